#include "Runtime/Camera/GlobalCallbacks.h"

namespace
{
// Constant-initialised, so a registration from any static initialiser finds it zeroed.
constinit GlobalCallbacks g_GlobalCallbacks;
}  // namespace

GlobalCallbacks& GetGlobalCallbacks() { return g_GlobalCallbacks; }
