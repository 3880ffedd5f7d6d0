// Puts the bindings into the script runtime's start-up before the test
// environment starts the runtime, as the program's start-up does, with
// those of the tests' own script classes.
#include "BindingTestScripts.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"

namespace
{
void RegisterBindingsForTests()
{
    RegisterAllBindings();
    RegisterScriptClassFormBindings();
}

const bool s_BindingsInstalled = (SetBindingsRegistration(&RegisterBindingsForTests), true);
}  // namespace
