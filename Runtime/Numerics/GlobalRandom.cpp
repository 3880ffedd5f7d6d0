// The global random state and its start-up seeding.
#include "Runtime/Numerics/GlobalRandom.h"

#include <ctime>

#include "Runtime/Core/StaticInitCleanup.h"

namespace
{
GlobalRandomState g_GlobalRandomState;

StaticInitCleanupEntry g_SeedAtStartup([](void*) { SeedGlobalRandom(); }, nullptr, 0);
} // namespace

GlobalRandomState& GetGlobalRandomState()
{
    return g_GlobalRandomState;
}

void SeedRandomState(GlobalRandomState& state, uint32_t seed)
{
    constexpr uint32_t kMultiplier = 1812433253u;
    state.x = seed;
    state.y = state.x * kMultiplier + 1u;
    state.z = state.y * kMultiplier + 1u;
    state.w = state.z * kMultiplier + 1u;
}

void SeedGlobalRandom()
{
    SeedRandomState(g_GlobalRandomState, static_cast<uint32_t>(std::time(nullptr)));
}
