// Keyframe: one key of an animation curve, its time, value and the tangents
// into and out of it; the three- and four-component curves use the same shape
// with vector values. An outSlope or inSlope of +infinity makes the segment
// hold the earlier key's value (a stepped key).
#pragma once

#include <limits>

template <class T>
struct KeyframeTpl
{
    static const char* GetTypeString() { return "Keyframe"; }

    float time = 0.0f;
    T value{};
    T inSlope{};
    T outSlope{};

    KeyframeTpl() = default;
    // Both slopes 0.
    KeyframeTpl(float inTime, const T& inValue) : time(inTime), value(inValue) {}

    // Defined with the other value-type transfers (Serialize/CurveTransfers.h).
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

using Keyframe = KeyframeTpl<float>;

// Whether the segment between a key with outSlope and the next key with
// inSlope holds the first key's value. Only +infinity marks a step.
inline bool IsStepTangent(float outSlope, float inSlope)
{
    return outSlope == std::numeric_limits<float>::infinity() || inSlope == std::numeric_limits<float>::infinity();
}
