/*
 * Checks a caller's index before it reaches a fixed-size cache array, logging and refusing one
 * that does not fit.
 */
#include "Runtime/GfxDevice/opengles/GLStateCacheGLES.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

bool GLCacheIndexInRange(const char* what, int index, int count)
{
    if (index >= 0 && index < count)
        return true;
    LogError(FormatString("OpenGL ES: %s %d is outside 0 to %d; the request is ignored.", what, index, count - 1)
                 .c_str());
    return false;
}
