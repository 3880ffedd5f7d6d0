// Wrap modes, cached and uncached evaluation, and key editing of the float
// animation curve.
#include "Runtime/Numerics/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Numerics/MathConstants.h"

namespace
{
// With all keys at one time there is no period to repeat: the keys' time.
float RepeatTime(float t, float first, float last)
{
    const float range = last - first;
    // Written as a negation so that a NaN range is caught along with zero and negative ones,
    // before the division below.
    if (!(range > 0.0f))
        return first;
    const float d = t - first;
    // floor rounds towards minus infinity, so times before the first key wrap correctly too: with
    // keys from 0 to 2, t = -0.5 gives -0.5 + 2 = 1.5.
    return first + (d - range * std::floor(d / range));
}

float PingPongTime(float t, float first, float last)
{
    const float range = last - first;
    if (!(range > 0.0f))
        return first;
    const float d = t - first;
    // The period is twice the range, and the distance from its middle is folded back. With keys
    // from 0 to 2, t = 3 gives 2 - |3 - 0 - 2| = 1, on the way back.
    return first + (range - std::fabs(d - 2.0f * range * std::floor(d / (2.0f * range)) - range));
}

// Not std::clamp: keys read from a file may give first > last.
float ClampTime(float t, float first, float last)
{
    return std::max(first, std::min(t, last));
}
} // namespace

// Fills m_Cache as it goes, so neighbouring times can be answered from one segment's data.
// EvaluateWithoutCache computes the value directly and leaves the curve unchanged.
float AnimationCurve::Evaluate(float t)
{
    const int count = GetKeyCount();
    if (count == 0)
        return 0.0f;
    if (count == 1)
        return m_Curve[0].value;
    // The cache is asked with the unwrapped time, which is why every range stored below is
    // expressed in t's own period.
    if (CacheHolds(m_Cache, t))
        return EvaluateCache(m_Cache, t);

    const Keyframe& first = m_Curve[0];
    const Keyframe& last = m_Curve.back();
    // The segment holding the wrapped time, shifted to where t lies.
    float wrapped = t;
    if (t >= last.time)
    {
        if (m_PostInfinity == kWrapClamp)
        {
            SetCacheConstant(m_Cache, last.time, kInfinity, last.value);
            return EvaluateCache(m_Cache, t);
        }
        // Ping-pong runs every other period backwards, which a segment merely shifted in time
        // cannot represent, so it is evaluated uncached.
        if (m_PostInfinity != kWrapRepeat)
            return EvaluateWithoutCache(t);
        // Rounding in RepeatTime can land slightly outside the keys; the clamp keeps the segment
        // search within them.
        wrapped = ClampTime(RepeatTime(t, first.time, last.time), first.time, last.time);
    }
    else if (t < first.time)
    {
        if (m_PreInfinity == kWrapClamp)
        {
            SetCacheConstant(m_Cache, t - 1000.0f, first.time, first.value);
            return EvaluateCache(m_Cache, t);
        }
        if (m_PreInfinity != kWrapRepeat)
            return EvaluateWithoutCache(t);
        wrapped = RepeatTime(t, first.time, last.time);
    }
    int lhs, rhs;
    FindIndexForSampling(m_Cache, wrapped, lhs, rhs);
    // The offset moves the segment to t's period. With keys from 0 to 2 and t = 5, the wrapped
    // time is 1 and the offset 4.
    CalculateCacheData(m_Cache, lhs, rhs, t - wrapped);
    return EvaluateCache(m_Cache, t);
}

float AnimationCurve::EvaluateWithoutCache(float t) const
{
    const int count = GetKeyCount();
    if (count == 0)
        return 0.0f;
    if (count == 1)
        return m_Curve[0].value;

    const float wrapped = WrapTime(t);
    int lhs, rhs;
    FindIndexForSampling(m_Cache, wrapped, lhs, rhs);
    const Keyframe& k0 = m_Curve[static_cast<size_t>(lhs)];
    const Keyframe& k1 = m_Curve[static_cast<size_t>(rhs)];
    const float dx = k1.time - k0.time;
    // Keys at the same time would divide by zero below, and a step tangent holds the left key's
    // value until the next key.
    if (dx == 0.0f || IsStepTangent(k0.outSlope, k1.inSlope))
        return k0.value;

    // Cubic Hermite interpolation with s running from 0 to 1 across the segment. Slopes are per
    // unit of time, so they are multiplied by dx to match. At s = 0.5 each value weighs 0.5 and
    // the slope terms are outSlope * dx / 8 and -inSlope * dx / 8.
    const float s = (wrapped - k0.time) / dx;
    const float s2 = s * s;
    const float s3 = s2 * s;
    return k0.value * (2.0f * s3 - 3.0f * s2 + 1.0f) + k0.outSlope * dx * (s3 - 2.0f * s2 + s) +
           k1.value * (3.0f * s2 - 2.0f * s3) + k1.inSlope * dx * (s3 - s2);
}

float AnimationCurve::WrapTime(float t) const
{
    if (m_Curve.empty())
        return t;
    const float first = m_Curve[0].time;
    const float last = m_Curve.back().time;
    int32_t mode;
    if (t < first)
        mode = m_PreInfinity;
    else if (t > last)
        mode = m_PostInfinity;
    else
        return t;

    if (mode == kWrapClamp)
        return t < first ? first : last;
    if (mode == kWrapPingPong)
        return PingPongTime(t, first, last);
    // Any mode other than clamp and ping-pong repeats.
    return RepeatTime(t, first, last);
}

int AnimationCurve::AddKey(const Keyframe& key)
{
    // A NaN or infinite time would upset the ordering and the range arithmetic that evaluation
    // relies on.
    if (!std::isfinite(key.time))
    {
        LogError(FormatString("Cannot add an animation curve key at time %f", key.time).c_str(), __LINE__);
        return -1;
    }
    const int position = FindFirstKeyAfter(key.time);
    // The position is that of the first later key, so only the key just before it can share the
    // time. Adding time 1 to keys at 0, 1 and 2 finds position 2, sees key 1 and refuses.
    if (position > 0 && m_Curve[static_cast<size_t>(position - 1)].time == key.time)
        return -1;
    m_Curve.insert(m_Curve.begin() + position, key);
    // The cached segment was computed from the old keys and must not answer for the new ones.
    ResetCache();
    return position;
}

void AnimationCurve::RemoveKeys(int first, int end)
{
    // The range is half-open: first == end is valid and removes nothing.
    if (first < 0 || first > end || end > GetKeyCount())
    {
        LogError(FormatString("Cannot remove animation curve keys [%d, %d) of %d", first, end, GetKeyCount()).c_str(),
                 __LINE__);
        return;
    }
    m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + end);
    ResetCache();
}

void ScaleCurveTime(AnimationCurve& curve, float factor)
{
    // Zero or negative factors would break the keys' time order.
    if (!(factor > 0.0f) || !std::isfinite(factor))
    {
        LogError(FormatString("Cannot scale an animation curve's time by %f", factor).c_str(), __LINE__);
        return;
    }
    for (Keyframe& key : curve.m_Curve)
    {
        // Slopes are value per time, so they shrink as time stretches. With factor 2, a key at
        // time 3 with slope 4 moves to time 6 with slope 2, and the curve keeps its shape.
        key.time *= factor;
        key.inSlope /= factor;
        key.outSlope /= factor;
    }
    curve.ResetCache();
}
