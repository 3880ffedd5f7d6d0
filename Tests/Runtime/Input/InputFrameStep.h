// The frame time the input tests update axes and the input manager with.
#pragma once

inline constexpr float kFrame = 0.1f;
