// The core shared by the one-, three- and four-component animation curves:
// keys in increasing time order, two evaluation caches, the search for the
// segment of a time, the cubic of a segment, and evaluation clamped to the
// key range. The float curve adds its wrap modes in AnimationCurve.h.
//
// Evaluation updates a cache, so one curve must not be evaluated from two
// threads at once.
#pragma once

#include <cstdint>
#include <limits>
#include <utility>

#include "Runtime/Numerics/Keyframe.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Memory/DynamicArray.h"

// What a curve does before its first key and after its last.
enum CurveWrapMode : int32_t
{
    kWrapPingPong = 0,
    kWrapRepeat = 1,
    kWrapClamp = 2,
};

// The cubic of one segment, placed in time: for time ≤ t < timeEnd the value
// is constant + dt·(linear + dt·(quadratic + dt·cubic)) with dt = t − time.
// A reset cache starts at +infinity, so no time hits it.
template <class T>
struct CurveCacheTpl
{
    int32_t index = 0;
    float time = std::numeric_limits<float>::infinity();
    float timeEnd = std::numeric_limits<float>::infinity();
    T cubic{};
    T quadratic{};
    T linear{};
    T constant{};
};

using CurveCache = CurveCacheTpl<float>;

template <class T>
class AnimationCurveTpl
{
public:
    using Key = KeyframeTpl<T>;
    using Cache = CurveCacheTpl<T>;

    // All three value types store as "AnimationCurve" version 2; the
    // transfer is defined with the other value-type transfers
    // (Serialize/CurveTransfers.h).
    static const char* GetTypeString() { return "AnimationCurve"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void ResetCache();

    // (first key time, last key time); (+infinity, −infinity) without keys.
    std::pair<float, float> GetRange() const;

    // The value at t on the clamp cache, holding the end keys' values outside
    // the key range; the wrap modes are not consulted. Zero without keys.
    T EvaluateClamp(float t);

    // The keys (lhs, rhs) around t, trying the cache's segment and its
    // neighbours before a binary search; (n − 1, n − 1) at or beyond the last
    // key, (0, 0) before the first, (−1, −1) without keys.
    void FindIndexForSampling(const Cache& cache, float t, int& lhs, int& rhs) const;

    // Fills cache with the cubic of the segment (lhs, rhs), shifted by timeOffset.
    void CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const;

    // Replaces the keys, which the caller gives in increasing time order.
    void Assign(const Key* begin, const Key* end);

    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const Key& GetKey(int index) const { return m_Curve[static_cast<size_t>(index)]; }

    int32_t GetPreInfinity() const { return m_PreInfinity; }
    int32_t GetPostInfinity() const { return m_PostInfinity; }
    void SetPreInfinity(int32_t mode) { m_PreInfinity = mode; }
    void SetPostInfinity(int32_t mode) { m_PostInfinity = mode; }

    const Cache& GetCache() const { return m_Cache; }
    const Cache& GetClampCache() const { return m_ClampCache; }

protected:
    // The index of the first key later than t; the key count when none is.
    int FindFirstKeyAfter(float t) const;

    Cache m_Cache;
    Cache m_ClampCache;
    DynamicArray<Key> m_Curve;
    int32_t m_PreInfinity = kWrapClamp;
    int32_t m_PostInfinity = kWrapClamp;
};

template <class T>
inline T EvaluateCache(const CurveCacheTpl<T>& cache, float t)
{
    const float dt = t - cache.time;
    return cache.constant + (cache.linear + (cache.quadratic + cache.cubic * dt) * dt) * dt;
}

// Makes cache hold value over [time, timeEnd).
template <class T>
inline void SetCacheConstant(CurveCacheTpl<T>& cache, float time, float timeEnd, const T& value)
{
    cache.time = time;
    cache.timeEnd = timeEnd;
    cache.cubic = cache.quadratic = cache.linear = T{};
    cache.constant = value;
}

// Cache hits: the cache's segment holds t.
template <class T>
inline bool CacheHolds(const CurveCacheTpl<T>& cache, float t)
{
    return cache.time <= t && t < cache.timeEnd;
}

using AnimationCurveVec3 = AnimationCurveTpl<Vector3f>;
using AnimationCurveQuaternion = AnimationCurveTpl<Quaternionf>;

extern template class AnimationCurveTpl<float>;
extern template class AnimationCurveTpl<Vector3f>;
extern template class AnimationCurveTpl<Quaternionf>;
