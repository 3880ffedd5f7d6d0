// The engine's xorshift-128 generator: its one state type and step, the
// seeding every state shares, and the process-wide global state seeded at
// start-up.
#pragma once

#include <cstdint>

struct RandomState
{
    uint32_t x, y, z, w;
};

using GlobalRandomState = RandomState;

GlobalRandomState& GetGlobalRandomState();

// x = seed, then each next word = previous·1812433253 + 1 (modulo 2³²).
void SeedRandomState(RandomState& state, uint32_t seed);
// One generator step: the state advances and the new w is the output.
uint32_t RandomNext(RandomState& state);
// Seeds the global state from the calendar time in whole seconds; run once by
// the static initialisation at program start.
void SeedGlobalRandom();
