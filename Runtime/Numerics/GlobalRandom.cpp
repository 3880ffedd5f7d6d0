// The generator step, the seeding and the global state's start-up seed.
#include "Runtime/Numerics/GlobalRandom.h"

#include <ctime>

#include "Runtime/Core/StaticInitCleanup.h"

namespace
{
// Keeps one shared generator state, seeded from the clock during static initialisation.
GlobalRandomState g_GlobalRandomState;

StaticInitCleanupEntry g_SeedAtStartup([](void*) { SeedGlobalRandom(); }, nullptr, 0);
} // namespace

GlobalRandomState& GetGlobalRandomState()
{
    return g_GlobalRandomState;
}

void SeedRandomState(RandomState& state, uint32_t seed)
{
    constexpr uint32_t kMultiplier = 1812433253u;
    state.x = seed;
    // The added 1 keeps seed 0 from producing an all-zero state, which RandomNext could never
    // leave: x = 0 gives y = 1.
    state.y = state.x * kMultiplier + 1u;
    state.z = state.y * kMultiplier + 1u;
    state.w = state.z * kMultiplier + 1u;
}

uint32_t RandomNext(RandomState& state)
{
    // Taken before the shift below overwrites x.
    const uint32_t t = state.x ^ (state.x << 11);
    state.x = state.y;
    state.y = state.z;
    state.z = state.w;
    state.w = state.w ^ (state.w >> 19) ^ t ^ (t >> 8);
    return state.w;
}

void SeedGlobalRandom()
{
    SeedRandomState(g_GlobalRandomState, static_cast<uint32_t>(std::time(nullptr)));
}
