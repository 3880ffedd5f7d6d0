// The stored forms of the curves and gradients: "Keyframe" (time, value and
// the two slopes), "AnimationCurve" (its keys and wrap modes; the caches are
// reset after a read) and "GradientNEW" (eight colour keys, eight colour and
// eight alpha times, the two counts, all hidden; the counts are repaired after
// a read).
#pragma once

#include "Runtime/Numerics/AnimationCurve.h"
#include "Runtime/Numerics/Gradient.h"
#include "Runtime/Numerics/Keyframe.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

template <class T>
template <class TransferFunction>
void KeyframeTpl<T>::Transfer(TransferFunction& transfer)
{
    TRANSFER(time);
    TRANSFER(value);
    TRANSFER(inSlope);
    TRANSFER(outSlope);
}

template <class TransferFunction>
void AnimationCurve::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Curve);
    TRANSFER(m_PreInfinity);
    TRANSFER(m_PostInfinity);
    if constexpr (TransferFunction::kIsReading)
        ResetCache();
}

template <class TransferFunction>
void Gradient::Transfer(TransferFunction& transfer)
{
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_Keys[i], kKeyNames[i], kMetaHidden);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_ColorTimes[i], kColorTimeNames[i], kMetaHidden);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_AlphaTimes[i], kAlphaTimeNames[i], kMetaHidden);
    transfer.Transfer(m_NumColorKeys, "m_NumColorKeys", kMetaHidden);
    transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys", kMetaHidden);
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
        RepairKeyCounts();
}
