// The stored forms of a clip's curve records: every field in the order of
// the record, strings padded to 4, class IDs as 4-byte ints and scripts and
// key values as references.
#pragma once

#include "Runtime/Animation/ClipCurves.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/CurveTransfers.h"
#include "Runtime/Serialize/SerializeTraits.h"

// Transform tracks: the curve, then the path.
template <class Record, class TransferFunction>
void TransferTransformTrack(Record& record, TransferFunction& transfer)
{
    transfer.Transfer(record.curve, "curve");
    transfer.Transfer(record.path, "path");
}

// Property tracks: the curve, the property, the path, the class and the script.
template <class Record, class TransferFunction>
void TransferPropertyTrack(Record& record, TransferFunction& transfer)
{
    transfer.Transfer(record.curve, "curve");
    transfer.Transfer(record.attribute, "attribute");
    transfer.Transfer(record.path, "path");
    transfer.Transfer(record.classID, "classID");
    transfer.Transfer(record.script, "script");
}

template <class TransferFunction>
void QuaternionCurve::Transfer(TransferFunction& transfer)
{
    TransferTransformTrack(*this, transfer);
}

template <class TransferFunction>
void Vector3Curve::Transfer(TransferFunction& transfer)
{
    TransferTransformTrack(*this, transfer);
}

template <class TransferFunction>
void FloatCurve::Transfer(TransferFunction& transfer)
{
    TransferPropertyTrack(*this, transfer);
}

template <class TransferFunction>
void PPtrKeyframe::Transfer(TransferFunction& transfer)
{
    TRANSFER(time);
    TRANSFER(value);
}

template <class TransferFunction>
void PPtrCurve::Transfer(TransferFunction& transfer)
{
    TransferPropertyTrack(*this, transfer);
}
