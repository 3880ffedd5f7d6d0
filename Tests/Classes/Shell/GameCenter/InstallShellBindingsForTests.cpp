// Puts the engine's bindings and the Game Center layer's internal calls into
// the script runtime's start-up before the test environment starts it, as
// the program's start-up does.
#include "Classes/Shell/GameCenter/GameCenterLayer.h"

namespace
{
const bool s_BindingsInstalled = (InstallShellBindings(), true);
}  // namespace
