// The state of the xorshift128 generator behind the scripting API's Random:
// seeded from the wall clock when the program is loaded, then advanced by
// every draw. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Numerics/GlobalRandom.h"

using ScriptingRandomState = RandomState;

ScriptingRandomState* GetScriptingRandomState();

// Seeds the four words from a wall-clock time in seconds.
void SeedScriptingRandomState(uint32_t seconds);
