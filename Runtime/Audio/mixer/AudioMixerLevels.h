// The mixer's level arithmetic: the curves snapshot transitions follow and
// the fast decibel conversions of its gains and suspend threshold.
#pragma once

#include <cstddef>
#include <cstdint>

namespace audiomixer
{
// The value a parameter has at progress `p` (0 to 1) of a transition from
// `from` to `to` along curve `type`: 0 linear, 1 smoothstep, 2 squared, 3
// square root, 4 jump at the start, 5 jump at the end; any other type gives 0.
float EvaluateTransitionCurve(uint32_t type, float from, float to, float p);
// The same for count values at once: out[i] from from[i] to to[i].
void EvaluateTransitionCurves(uint32_t type, const float* from, const float* to, float p, float* out, size_t count);

// The linear gain of a level in decibels: 0 at -80 dB and below, and for a
// NaN level.
float DecibelToLinear(float level);

// The power ratio of a level in decibels, without a floor; 0 for NaN.
float DecibelToPowerRatio(float level);
}  // namespace audiomixer
