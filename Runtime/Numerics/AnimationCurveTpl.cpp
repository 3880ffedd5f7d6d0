// Segment search, segment cubics and clamped evaluation of the animation
// curves of one, three and four components.
#include "Runtime/Numerics/AnimationCurveTpl.h"

#include <algorithm>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Numerics/MathConstants.h"

namespace
{
// Evaluates keyframe curves by turning the segment around a time into a cubic and caching it, so
// that nearby times cost one polynomial. EvaluateClamp tries its cache first; on a miss it stores
// a constant outside the keys, or finds the key pair with FindIndexForSampling and has
// CalculateCacheData fill in the coefficients. Stepped tangents then replace those with the left
// key's value. The caches hold results derived from the keys, so replacing the keys has to reset
// them.
template <class T>
void HoldFirstKey(CurveCacheTpl<T>& cache, const KeyframeTpl<T>& k0)
{
    SetCacheConstant(cache, cache.time, cache.timeEnd, k0.value);
}

void ApplySteps(CurveCacheTpl<float>& cache, const Keyframe& k0, const Keyframe& k1)
{
    if (IsStepTangent(k0.outSlope, k1.inSlope))
        HoldFirstKey(cache, k0);
}

// Each component of a three-component curve steps on its own.
void ApplySteps(CurveCacheTpl<Vector3f>& cache, const KeyframeTpl<Vector3f>& k0, const KeyframeTpl<Vector3f>& k1)
{
    for (float Vector3f::*component : {&Vector3f::x, &Vector3f::y, &Vector3f::z})
    {
        if (!IsStepTangent(k0.outSlope.*component, k1.inSlope.*component))
            continue;
        // Only this component is frozen: x can hold until the next key while y and z still follow
        // their cubics.
        cache.cubic.*component = cache.quadratic.*component = cache.linear.*component = 0.0f;
        cache.constant.*component = k0.value.*component;
    }
}

// A rotation's components only make sense together: one step holds them all.
void ApplySteps(CurveCacheTpl<Quaternionf>& cache, const KeyframeTpl<Quaternionf>& k0,
                const KeyframeTpl<Quaternionf>& k1)
{
    for (float Quaternionf::*component : {&Quaternionf::x, &Quaternionf::y, &Quaternionf::z, &Quaternionf::w})
    {
        if (IsStepTangent(k0.outSlope.*component, k1.inSlope.*component))
        {
            HoldFirstKey(cache, k0);
            return;
        }
    }
}
} // namespace

template <class T>
void AnimationCurveTpl<T>::ResetCache()
{
    m_Cache = Cache();
    m_ClampCache = Cache();
}

template <class T>
std::pair<float, float> AnimationCurveTpl<T>::GetRange() const
{
    if (m_Curve.empty())
        return {kInfinity, -kInfinity};
    return {m_Curve[0].time, m_Curve.back().time};
}

template <class T>
T AnimationCurveTpl<T>::EvaluateClamp(float t)
{
    const int count = GetKeyCount();
    if (count == 0)
        return T{};
    if (count == 1)
        return m_Curve[0].value;
    if (!CacheHolds(m_ClampCache, t))
    {
        const Key& first = m_Curve[0];
        const Key& last = m_Curve.back();
        // Outside the keys the interval is made wide so that later times hit it: with a first key
        // at 0, t = −5 stores [−1005, 0). That start is finite because EvaluateCache multiplies dt
        // by the zero coefficients, and infinity times zero is NaN.
        if (t > last.time)
            SetCacheConstant(m_ClampCache, last.time, kInfinity, last.value);
        else if (t < first.time)
            SetCacheConstant(m_ClampCache, t - 1000.0f, first.time, first.value);
        else
        {
            int lhs, rhs;
            FindIndexForSampling(m_ClampCache, t, lhs, rhs);
            // At exactly the last key's time both indices name that key. The interval is then
            // empty, so the value comes out as the key's own and the next call searches again.
            CalculateCacheData(m_ClampCache, lhs, rhs, 0.0f);
        }
    }
    return EvaluateCache(m_ClampCache, t);
}

template <class T>
void AnimationCurveTpl<T>::FindIndexForSampling(const Cache& cache, float t, int& lhs, int& rhs) const
{
    const int count = GetKeyCount();
    if (count == 0)
    {
        lhs = rhs = -1;
        return;
    }
    // The cache's segment and its neighbours cover a curve played forward.
    const int hint = cache.index;
    if (hint >= 0 && hint < count)
    {
        if (t > m_Curve[hint].time)
        {
            // Tries up to three segments, beginning with the hint's own. A failed test shows that
            // t is not before the next key, so the first success brackets t.
            for (int i = hint; i < hint + 3 && i + 1 < count; ++i)
            {
                if (t < m_Curve[i + 1].time)
                {
                    lhs = i;
                    rhs = std::min(i + 1, count - 1);
                    return;
                }
            }
        }
        else if (t <= m_Curve[hint].time)
        {
            for (int i = hint; i > hint - 3 && i >= 0; --i)
            {
                if (t >= m_Curve[i].time)
                {
                    lhs = i;
                    rhs = std::min(i + 1, count - 1);
                    return;
                }
            }
        }
    }
    // A time before the first key takes the first key's segment start, not index −1.
    const int after = FindFirstKeyAfter(t);
    lhs = std::max(after - 1, 0);
    rhs = std::min(after, count - 1);
}

// Stored keys may be out of order, so this is a plain bounded bisection.
template <class T>
int AnimationCurveTpl<T>::FindFirstKeyAfter(float t) const
{
    // Keys below low are not later than t, and keys from high on are. With times 0, 1, 2, 3 and t
    // = 1 the range shrinks from [0, 4) to [0, 2) to [2, 2), giving 2 and so the segment (1, 2).
    int low = 0, high = GetKeyCount();
    while (low < high)
    {
        const int middle = low + (high - low) / 2;
        if (m_Curve[static_cast<size_t>(middle)].time > t)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

template <class T>
void AnimationCurveTpl<T>::CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const
{
    const int count = GetKeyCount();
    if (lhs < 0 || rhs < 0 || lhs >= count || rhs >= count)
    {
        LogError(FormatString("Animation curve segment (%d, %d) is outside its %d keys", lhs, rhs, count).c_str(),
                 __LINE__);
        cache = Cache();
        return;
    }
    const Key& k0 = m_Curve[static_cast<size_t>(lhs)];
    const Key& k1 = m_Curve[static_cast<size_t>(rhs)];
    cache.index = lhs;
    // The offset moves the segment without changing its shape: keys at 0 and 2 with offset 4 cover
    // [4, 6).
    cache.time = k0.time + timeOffset;
    cache.timeEnd = k1.time + timeOffset;

    // The lower limit keeps two keys at one time, or one key used as both ends, from dividing by
    // zero.
    const float dx = std::max(k1.time - k0.time, 0.0001f);
    const T dy = k1.value - k0.value;
    const T m1 = k0.outSlope * dx;
    const T m2 = k1.inSlope * dx;
    // Hermite form with the slopes scaled to the segment. Keys (0, 0) and (2, 4) with zero slopes
    // give cubic −1 and quadratic 3, so dt = 2 yields 12 − 8 = 4, the right key's value.
    cache.cubic = (m1 + m2 - dy * 2.0f) / (dx * dx * dx);
    cache.quadratic = (dy * 3.0f - m1 * 2.0f - m2) / (dx * dx);
    cache.linear = k0.outSlope;
    cache.constant = k0.value;
    // Has to come last, because a step overwrites the coefficients computed above.
    ApplySteps(cache, k0, k1);
}

template <class T>
void AnimationCurveTpl<T>::Assign(const Key* begin, const Key* end)
{
    m_Curve.assign(begin, end);
    // Otherwise a time inside an old cached interval would still be answered from the replaced
    // keys.
    ResetCache();
}

template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;
