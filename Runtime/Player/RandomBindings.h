// The engine's draws on the process-wide xorshift-128 state that Random's
// internal calls make: a float between two bounds, both included, and an
// integer between two bounds, one excluded.
#pragma once

#include <cstdint>

#include "Runtime/Player/ScriptingRandomState.h"

// f × min + (1 − f) × max for f from 0 to 1 inclusive; always one step.
float RandomRange(ScriptingRandomState& state, float min, float max);
// [min, max) or (max, min]; equal bounds give min without a step. The
// difference is taken in unsigned 32-bit arithmetic, so every pair of
// bounds (int.MinValue to int.MaxValue too) has a defined result.
int32_t RandomRangeInt(ScriptingRandomState& state, int32_t min, int32_t max);
