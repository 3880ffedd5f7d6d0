// AnimationCurve: the float curve of animation clips, audio roll-off,
// particles and script fields. Adds to the shared curve core the wrap modes
// before the first and after the last key (m_PreInfinity, m_PostInfinity),
// key editing and the stored form "AnimationCurve".
#pragma once

#include "Runtime/Numerics/AnimationCurveTpl.h"

class AnimationCurve : public AnimationCurveTpl<float>
{
public:
    // The value at t on the main cache, outside the keys by the wrap modes;
    // ping-pong is evaluated without the cache. 0 without keys.
    float Evaluate(float t);

    // The value at WrapTime(t), leaving both caches untouched.
    float EvaluateWithoutCache(float t) const;

    // t brought into the key range by the wrap mode of its side. With all
    // keys at one time, repeat and ping-pong give that time.
    float WrapTime(float t) const;

    // The sorted position of the new key, or −1 when a key has exactly that
    // time or the time is not a finite number (nothing inserted).
    int AddKey(const Keyframe& key);

    // Removes the keys [first, end); a range outside the keys is refused.
    void RemoveKeys(int first, int end);

    // Every key's time ×factor and slopes ÷factor; the factor must be a
    // positive finite number.
    friend void ScaleCurveTime(AnimationCurve& curve, float factor);
};

void ScaleCurveTime(AnimationCurve& curve, float factor);
