// The float values stored forms, settings and scripts must refuse or keep
// apart from finite ones, named once for every test file.
#pragma once

#include <limits>

inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
