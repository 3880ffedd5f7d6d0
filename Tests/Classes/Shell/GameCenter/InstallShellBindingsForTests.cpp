// Puts the engine's bindings, with the Game Center layer under theirs, into
// the script runtime's start-up before the test environment starts it, as
// the program's start-up does.
#include "Classes/Shell/GameCenter/GameCenterLayer.h"

namespace
{
const bool s_BindingsInstalled = (InstallShellBindings(), true);
}  // namespace
