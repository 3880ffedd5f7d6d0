// The process-wide random state, seeded during static initialisation.
#include "Runtime/Player/ScriptingRandomState.h"

#include <ctime>

namespace
{
// constinit sets the zero state before any dynamic initialisation, so no later constructor can
// overwrite the seed stored further down.
constinit ScriptingRandomState g_RandomState = {};
}

ScriptingRandomState* GetScriptingRandomState() { return &g_RandomState; }

void SeedScriptingRandomState(uint32_t seconds) { SeedRandomState(g_RandomState, seconds); }

namespace
{
const bool s_RandomStateSeeded = (SeedScriptingRandomState(static_cast<uint32_t>(std::time(nullptr))), true);
}
