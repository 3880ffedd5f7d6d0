// The glue's own internal calls, then those of the installed bindings.
#include "Runtime/Mono/ScriptingInternalCalls.h"

#include "Runtime/Mono/CoroutineBindings.h"

namespace
{
void (*g_RegisterBindings)() = nullptr;
}  // namespace

void SetBindingsRegistration(void (*registerBindings)()) { g_RegisterBindings = registerBindings; }

void RegisterScriptingInternalCalls()
{
    RegisterCoroutineBindings();
    if (g_RegisterBindings != nullptr)
        g_RegisterBindings();
}
