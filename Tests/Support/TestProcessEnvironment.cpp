// The environment every test program sets up before its first test, which
// the pellmora processes the tests start inherit.
// - Caches live in the build folder, never in the user's: the engine's
//   program binaries and Mesa's shader cache both follow XDG_CACHE_HOME.
//   A started process often gets a cache folder of its own, for the engine's
//   caches; Mesa's compiled shaders stay shared with every test program all
//   the same, since compiling them again is half of a short run's time.
// - Mesa's software rasteriser draws on the calling thread: its worker
//   threads cost a fifth more processor time in their hand-overs, and the
//   test command already runs as many programs at once as there are cores.
//   Pixels are the same for every thread count.
// A rasteriser thread count or a shader cache folder the developer set stays.
#include <cstdlib>

namespace
{
const bool g_TestEnvironment = setenv("XDG_CACHE_HOME", MOXEL_TEST_CACHES_FOLDER, 1) == 0 &&
                               setenv("MESA_SHADER_CACHE_DIR", MOXEL_TEST_CACHES_FOLDER "/mesa_shader_cache", 0) == 0 &&
                               setenv("LP_NUM_THREADS", "0", 0) == 0;
}  // namespace
