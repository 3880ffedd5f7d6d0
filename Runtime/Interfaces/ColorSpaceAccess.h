// How engine areas below the player learn the player's colour space: the
// player installs its query at start-up. Without one the engine renders in
// gamma space.
#pragma once

#include <cstdint>

// The colour-space value of linear rendering.
constexpr int32_t kActiveColorSpaceLinear = 1;
// The colour-space value of gamma rendering.
constexpr int32_t kActiveColorSpaceGamma = 0;

using ActiveColorSpaceQuery = int32_t (*)();

// Null removes the query.
void SetActiveColorSpaceQuery(ActiveColorSpaceQuery query);
// The installed query's answer; -1 when none is installed.
int32_t QueryActiveColorSpace();
inline bool IsActiveColorSpaceLinear() { return QueryActiveColorSpace() == kActiveColorSpaceLinear; }
