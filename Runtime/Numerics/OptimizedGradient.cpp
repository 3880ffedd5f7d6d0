// Building the precomputed table of a gradient.
#include "Runtime/Numerics/OptimizedGradient.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Numerics/Gradient.h"

namespace
{
void AddDistinct(uint32_t* times, uint32_t& count, const uint16_t* keyTimes, int keyCount)
{
    for (int i = 0; i < keyCount; ++i)
    {
        if (std::find(times, times + count, keyTimes[i]) == times + count)
            times[count++] = keyTimes[i];
    }
}

// Evaluation takes the time through the float fraction that callers pass.
uint32_t ThroughFraction(uint32_t time)
{
    const float fraction = std::clamp(static_cast<float>(time) / 65535.0f, 0.0f, 1.0f);
    return static_cast<uint32_t>(std::lround(fraction * 65535.0f));
}
} // namespace

void Gradient::BuildOptimized(OptimizedGradient& table) const
{
    // At most 8 + 8 distinct times, so the table always has room.
    table = OptimizedGradient();
    AddDistinct(table.m_Times, table.m_Count, m_ColorTimes, GetColorKeyCount());
    AddDistinct(table.m_Times, table.m_Count, m_AlphaTimes, GetAlphaKeyCount());
    std::sort(table.m_Times, table.m_Times + table.m_Count);
    for (uint32_t i = 0; i < table.m_Count; ++i)
    {
        table.m_Colors[i] = Evaluate(ThroughFraction(table.m_Times[i]));
        if (i > 0)
            table.m_Reciprocals[i] = (1u << 24) / (table.m_Times[i] - table.m_Times[i - 1]) + 1;
    }
}
