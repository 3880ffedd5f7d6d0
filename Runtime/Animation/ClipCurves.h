// The curve records an animation clip stores: rotation tracks
// ("QuaternionCurve"), position and scale tracks ("Vector3Curve"), float
// property tracks ("FloatCurve") and object-reference tracks ("PPtrCurve"
// of "PPtrKeyframe"). Each names the animated object by its transform path;
// float and reference tracks add the property, the component's class ID and
// the script class when the property belongs to a script. The transfers are
// in ClipCurvesTransfer.h.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/AnimationCurve.h"
#include "Runtime/Numerics/AnimationCurveTpl.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/Transfer.h"

class MonoScript;
class Object;

// A curve held by a clip's record starts without keys and clamps at both ends.
template <class Curve> Curve MakeClampedCurve()
{
    Curve curve;
    curve.SetPreInfinity(kWrapClamp);
    curve.SetPostInfinity(kWrapClamp);
    return curve;
}

struct QuaternionCurve
{
    DECLARE_SERIALIZE(QuaternionCurve)

    std::string path;
    AnimationCurveQuaternion curve = MakeClampedCurve<AnimationCurveQuaternion>();
    // The legacy binding's identifier of the record, cached by the binder;
    // never stored.
    mutable uint32_t hash = 0;
};

struct Vector3Curve
{
    DECLARE_SERIALIZE(Vector3Curve)

    std::string path;
    AnimationCurveVec3 curve = MakeClampedCurve<AnimationCurveVec3>();
    // The legacy binding's identifier of the record, cached by the binder;
    // never stored.
    mutable uint32_t hash = 0;
};

struct FloatCurve
{
    DECLARE_SERIALIZE(FloatCurve)

    std::string path;
    std::string attribute;
    int32_t classID = 0;
    PPtr<MonoScript> script;
    AnimationCurve curve = MakeClampedCurve<AnimationCurve>();
    // The legacy binding's identifier of the record, cached by the binder;
    // never stored.
    mutable uint32_t hash = 0;
};

struct PPtrKeyframe
{
    DECLARE_SERIALIZE(PPtrKeyframe)

    float time = 0.0f;
    PPtr<Object> value;
};

struct PPtrCurve
{
    DECLARE_SERIALIZE(PPtrCurve)

    std::string path;
    std::string attribute;
    int32_t classID = 0;
    PPtr<MonoScript> script;
    DynamicArray<PPtrKeyframe> curve;
};
