// OptimizedGradient: the table a gradient becomes for fast evaluation (one
// per gradient, filled by Gradient::BuildOptimized): its colours at every
// distinct key time, with the reciprocal of each segment's length.
#pragma once

#include <cstdint>

#include "Runtime/Numerics/ColorRGBA32.h"

struct OptimizedGradient
{
    static constexpr int kMaxEntries = 16;

    ColorRGBA32 m_Colors[kMaxEntries] = {};
    // Strictly increasing, 0..65535.
    uint32_t m_Times[kMaxEntries] = {};
    // m_Reciprocals[i] = 2^24 / (m_Times[i] − m_Times[i − 1]) + 1 for i ≥ 1; entry 0 is not used.
    uint32_t m_Reciprocals[kMaxEntries] = {};
    uint32_t m_Count = 0;
};

static_assert(sizeof(OptimizedGradient) == 49 * 4, "an optimized gradient is 49 words");
