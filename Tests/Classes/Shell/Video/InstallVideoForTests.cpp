// Puts the video layer into the shell before any test runs, as the program's start-up does.
#include "Classes/Shell/Video/InstallVideo.h"

namespace
{
const bool s_VideoInstalled = (InstallVideo(), true);
}  // namespace
