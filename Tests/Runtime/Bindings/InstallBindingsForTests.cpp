// Puts the bindings into the script runtime's start-up before the test
// environment starts the runtime, as the program's start-up does.
#include "Runtime/Bindings/BindingRegistration.h"

namespace
{
const bool s_BindingsInstalled = (InstallBindings(), true);
}  // namespace
