// The process-wide random state, seeded during static initialisation.
#include "Runtime/Player/ScriptingRandomState.h"

#include <ctime>

namespace
{
constinit ScriptingRandomState g_RandomState = {};
}

ScriptingRandomState* GetScriptingRandomState() { return &g_RandomState; }

void SeedScriptingRandomState(uint32_t seconds)
{
    g_RandomState.x = seconds;
    g_RandomState.y = seconds * 1812433253u + 1u;
    g_RandomState.z = seconds * 88293849u + 1812433254u;
    g_RandomState.w = seconds * 1790253981u + 1900727103u;
}

namespace
{
const bool s_RandomStateSeeded = (SeedScriptingRandomState(static_cast<uint32_t>(std::time(nullptr))), true);
}
