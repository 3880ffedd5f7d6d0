// The failure half of MOXEL_ASSERT, out of line so the check itself stays
// one comparison and a call.
#include "Runtime/Core/Assert.h"

#include <cstdio>
#include <cstdlib>

#include "Runtime/Core/LogMessage.h"

void ReportAssertionFailure(const char* expression, const char* message, const char* file, int line)
{
    char text[1024];
    if (message != nullptr)
        snprintf(text, sizeof(text), "Assertion failed: %s: %s", expression, message);
    else
        snprintf(text, sizeof(text), "Assertion failed: %s", expression);
    LogMessage(text, 0, file, line, kLogModeFatal);
    abort();
}
