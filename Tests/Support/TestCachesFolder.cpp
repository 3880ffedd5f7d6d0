// Test programs keep their caches in the build folder, never in the user's:
// the engine's program binaries and Mesa's shader cache both follow
// XDG_CACHE_HOME, and so do the pellmora processes the tests start.
#include <cstdlib>

namespace
{
const bool g_CachesInBuildFolder = setenv("XDG_CACHE_HOME", MOXEL_TEST_CACHES_FOLDER, 1) == 0;
}  // namespace
