// Building animation curves in tests: keys with tangents and whole curves.
#pragma once

#include <initializer_list>
#include <limits>
#include <vector>

#include "Runtime/Numerics/AnimationCurve.h"
#include "Runtime/Numerics/MathConstants.h"


// Slopes left out are T{}, so such a key has flat tangents and eases in and out. Passing kInfinity
// as a slope makes a stepped key.
template <class T>
KeyframeTpl<T> MakeKey(float time, const T& value, const T& inSlope = T{}, const T& outSlope = T{})
{
    KeyframeTpl<T> key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

// Nothing here sorts the keys, so list them by ascending time. Both ends clamp unless a mode is
// given.
inline AnimationCurve MakeCurve(const std::vector<Keyframe>& keys, int32_t preInfinity = kWrapClamp,
                                int32_t postInfinity = kWrapClamp)
{
    AnimationCurve curve;
    curve.Assign(keys.data(), keys.data() + keys.size());
    curve.SetPreInfinity(preInfinity);
    curve.SetPostInfinity(postInfinity);
    return curve;
}

// Keys (0, 0) and (1, 1) with flat tangents: 3t² − 2t³ between them.
inline AnimationCurve SmoothStep(int32_t preInfinity = kWrapClamp, int32_t postInfinity = kWrapClamp)
{
    return MakeCurve({MakeKey(0.0f, 0.0f), MakeKey(1.0f, 1.0f)}, preInfinity, postInfinity);
}

// Valid for t from 0 to 1 only, as t is not clamped: 0.25 gives 0.15625, but 2 gives −4. Wrap or
// clamp the time before calling.
inline float SmoothStepValue(float t)
{
    return t * t * (3.0f - 2.0f * t);
}
