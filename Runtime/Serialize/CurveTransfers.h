// The stored forms of the curves and gradients: "Keyframe" (time, value and
// the two slopes; 16, 40 or 52 bytes for float, Vector3f and Quaternionf
// values), "AnimationCurve" (version 2: its keys and wrap modes, all hidden;
// the caches are reset after a read) and "GradientNEW" (eight colour keys, eight colour and
// eight alpha times, the two counts, all hidden; the counts are repaired after
// a read).
#pragma once

#include <type_traits>

#include "Runtime/Numerics/AnimationCurve.h"
#include "Runtime/Numerics/Gradient.h"
#include "Runtime/Numerics/Keyframe.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Serialize/Transfer.h"

template <class T>
template <class TransferFunction>
void KeyframeTpl<T>::Transfer(TransferFunction& transfer)
{
    // Vector and quaternion values are marked as compound math values.
    constexpr TransferMetaFlags valueFlags = std::is_same_v<T, float> ? kNoTransferMetaFlags : kMetaCompoundMathType;
    TRANSFER(time);
    TRANSFER_WITH_FLAGS(value, valueFlags);
    TRANSFER_WITH_FLAGS(inSlope, valueFlags);
    TRANSFER_WITH_FLAGS(outSlope, valueFlags);
}

// The streamed reads, which can take a curve's keys as one block.
template <class TransferFunction>
concept StreamedKeyRead = requires(TransferFunction& transfer, void* destination)
{
    transfer.ReadDirect(destination, size_t(0));
    transfer.GetCachedReader().MarkCorrupted();
};

// Every stored value of a key is a 4-byte float, laid out in memory as in
// the stream, so the keys are read in one block (and reversed word by word
// for the other byte order). A count the bytes left cannot hold leaves the
// keys as they were and marks the read corrupted.
template <bool kSwap, class Key> void ReadKeyBlock(StreamedBinaryRead<kSwap>& transfer, DynamicArray<Key>& keys)
{
    static_assert(sizeof(Key) % sizeof(float) == 0 && std::is_trivially_copyable_v<Key>);
    int32_t count = 0;
    transfer.Transfer(count, "size");
    CachedBlockReader& reader = transfer.GetCachedReader();
    if (count < 0 || !reader.HasBytesLeft(static_cast<uint64_t>(count) * SerializeTraits<Key>::kMinimumStoredSize))
    {
        reader.MarkCorrupted();
        return;
    }
    ResizeSTLStyleArray(keys, static_cast<size_t>(count), transfer.GetMemoryLabel());
    transfer.ReadDirect(keys.data(), keys.size() * sizeof(Key));
    if constexpr (kSwap)
        SwapByteOrderArray(reinterpret_cast<float*>(keys.data()), keys.size() * sizeof(Key) / sizeof(float));
}

template <class T> template <class TransferFunction> void AnimationCurveTpl<T>::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    if constexpr (StreamedKeyRead<TransferFunction>)
        ReadKeyBlock(transfer, m_Curve);
    else
        TRANSFER_WITH_FLAGS(m_Curve, kMetaHidden);
    TRANSFER_WITH_FLAGS(m_PreInfinity, kMetaHidden);
    TRANSFER_WITH_FLAGS(m_PostInfinity, kMetaHidden);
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
