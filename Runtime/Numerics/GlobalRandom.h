// The process-wide state of the engine's xorshift-128 random generator and its
// seeding at start-up. The generator itself lives with the scripting API.
#pragma once

#include <cstdint>

struct GlobalRandomState
{
    uint32_t x, y, z, w;
};

GlobalRandomState& GetGlobalRandomState();

// x = seed, then each next word = previous·1812433253 + 1 (modulo 2³²).
void SeedRandomState(GlobalRandomState& state, uint32_t seed);
// Seeds the global state from the calendar time in whole seconds; run once by
// the static initialisation at program start.
void SeedGlobalRandom();
