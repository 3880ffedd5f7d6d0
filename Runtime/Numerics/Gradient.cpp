// Gradient defaults, fixed-point evaluation and the key-count repair after reads.
#include "Runtime/Numerics/Gradient.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
constexpr uint16_t kLastTime = 65535;

struct GradientSegment
{
    int index;
    // Position inside the segment, 0..256.
    int32_t fraction;
};

// The first segment whose end time reaches time, after clamping time to the
// key range. Stored times need not be sorted, so the arithmetic is wide and
// the fraction clamped: any key data keeps every channel inside its byte.
bool FindSegment(const uint16_t* times, int count, uint32_t time, GradientSegment& segment)
{
    int64_t t = time < times[0] ? times[0] : time;
    if (t > times[count - 1])
        t = times[count - 1];
    for (int k = 0; k + 1 < count; ++k)
    {
        if (times[k + 1] < t)
            continue;
        int64_t span = int64_t(times[k + 1]) - times[k];
        if (span == 0)
            span = 1;
        const int64_t fraction = ((t - times[k]) * 65536 / span) >> 8;
        segment.index = k;
        segment.fraction = static_cast<int32_t>(fraction < 0 ? 0 : fraction > 256 ? 256 : fraction);
        return true;
    }
    return false;
}

// from + floor(fraction·(to − from)/256): channel by channel, this is bit for
// bit what the packed two-lane form of the evaluation computes.
uint8_t Blend(uint8_t from, uint8_t to, int32_t fraction)
{
    return static_cast<uint8_t>(from + ((fraction * (int32_t(to) - from)) >> 8));
}

void RepairCount(uint8_t& count, const char* kind)
{
    if (count <= Gradient::kMaxKeys)
        return;
    LogError(FormatString("Gradient has %d %s keys; only the first %d are used", count, kind, Gradient::kMaxKeys)
                 .c_str(),
             __LINE__);
    count = Gradient::kMaxKeys;
}
} // namespace

Gradient::Gradient() : m_ColorTimes{0, kLastTime}, m_AlphaTimes{0, kLastTime}, m_NumColorKeys(2), m_NumAlphaKeys(2)
{
    m_Keys[0] = m_Keys[1] = ColorRGBA32(255, 255, 255, 255);
}

ColorRGBA32 Gradient::Evaluate(uint32_t time) const
{
    ColorRGBA32 result(255, 255, 255, 255);
    GradientSegment segment;
    const int colorCount = GetColorKeyCount();
    if (colorCount >= 2 && FindSegment(m_ColorTimes, colorCount, time, segment))
    {
        const ColorRGBA32& w = m_Keys[segment.index];
        const ColorRGBA32& v = m_Keys[segment.index + 1];
        result = ColorRGBA32(Blend(w.r, v.r, segment.fraction), Blend(w.g, v.g, segment.fraction),
                             Blend(w.b, v.b, segment.fraction), Blend(w.a, v.a, segment.fraction));
    }
    const int alphaCount = GetAlphaKeyCount();
    if (alphaCount >= 2 && FindSegment(m_AlphaTimes, alphaCount, time, segment))
        result.a = Blend(m_Keys[segment.index].a, m_Keys[segment.index + 1].a, segment.fraction);
    return result;
}

void Gradient::RepairKeyCounts()
{
    RepairCount(m_NumColorKeys, "colour");
    RepairCount(m_NumAlphaKeys, "alpha");
    if (m_NumColorKeys < 2)
    {
        m_NumColorKeys = 2;
        m_Keys[1] = ColorRGBA32(m_Keys[0].r, m_Keys[0].g, m_Keys[0].b, m_Keys[1].a);
        m_ColorTimes[0] = 0;
        m_ColorTimes[1] = kLastTime;
    }
    if (m_NumAlphaKeys < 2)
    {
        m_NumAlphaKeys = 2;
        m_Keys[1].a = m_Keys[0].a;
        m_AlphaTimes[0] = 0;
        m_AlphaTimes[1] = kLastTime;
    }
}
