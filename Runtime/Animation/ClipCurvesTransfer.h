// The stored forms of a clip's curve records: every field in the order of
// the record, strings padded to 4, class IDs as 4-byte ints and scripts and
// key values as references.
#pragma once

#include "Runtime/Animation/ClipCurves.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/CurveTransfers.h"
#include "Runtime/Serialize/SerializeTraits.h"

template <class TransferFunction> void QuaternionCurve::Transfer(TransferFunction& transfer)
{
    TRANSFER(curve);
    TRANSFER(path);
}

template <class TransferFunction> void Vector3Curve::Transfer(TransferFunction& transfer)
{
    TRANSFER(curve);
    TRANSFER(path);
}

template <class TransferFunction> void FloatCurve::Transfer(TransferFunction& transfer)
{
    TRANSFER(curve);
    TRANSFER(attribute);
    TRANSFER(path);
    TRANSFER(classID);
    TRANSFER(script);
}

template <class TransferFunction> void PPtrKeyframe::Transfer(TransferFunction& transfer)
{
    TRANSFER(time);
    TRANSFER(value);
}

template <class TransferFunction> void PPtrCurve::Transfer(TransferFunction& transfer)
{
    TRANSFER(curve);
    TRANSFER(attribute);
    TRANSFER(path);
    TRANSFER(classID);
    TRANSFER(script);
}
