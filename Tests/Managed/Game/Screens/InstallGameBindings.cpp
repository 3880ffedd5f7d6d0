// Puts the engine's bindings into the script runtime's start-up before the
// test environment starts the runtime, as the program's start-up does.
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"

namespace
{
const bool s_BindingsInstalled = (SetBindingsRegistration(&RegisterAllBindings), true);
}  // namespace
