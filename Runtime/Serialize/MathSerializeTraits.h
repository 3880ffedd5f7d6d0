// The stored forms of the math values: "Quaternionf" (x, y, z, w),
// "Vector3f" (x, y, z), "Vector2f" (x, y) and "Rectf" (version 2: x, y,
// width, height), each component a "float"; and
// "ColorRGBA": one "unsigned int" whose bytes keep the colour's r, g, b, a
// order whatever the byte order of the stream.
#pragma once

#include <bit>
#include <cstdint>

#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Rect.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Serialize/ByteSwap.h"
#include "Runtime/Serialize/SerializeTraitsBase.h"
#include "Runtime/Serialize/Transfer.h"

template <>
struct SerializeTraits<Quaternionf>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 16;
    static const char* GetTypeString() { return "Quaternionf"; }

    template <class TransferFunction>
    static void Transfer(Quaternionf& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
        transfer.Transfer(data.w, "w");
    }
};

template <>
struct SerializeTraits<Vector3f>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 12;
    static const char* GetTypeString() { return "Vector3f"; }

    template <class TransferFunction>
    static void Transfer(Vector3f& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
    }
};

template <>
struct SerializeTraits<Vector2f>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 8;
    static const char* GetTypeString() { return "Vector2f"; }

    template <class TransferFunction>
    static void Transfer(Vector2f& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
    }
};

template <>
struct SerializeTraits<Rectf>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 16;
    static const char* GetTypeString() { return "Rectf"; }

    template <class TransferFunction>
    static void Transfer(Rectf& data, TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.width, "width");
        transfer.Transfer(data.height, "height");
    }
};

template <bool kSwap>
class StreamedBinaryRead;

// Whether a reading transfer reverses the byte order of the basic values it
// reads: the binary readers by their kind, any other reader (the converting
// read) when the stored data is flagged as byte-swapped.
template <class TransferFunction>
struct SwapsStoredBytes
{
    static bool Get(const TransferFunction& transfer) { return (transfer.GetFlags() & kTransferSwapByteOrder) != 0; }
};

template <bool kSwap>
struct SwapsStoredBytes<StreamedBinaryRead<kSwap>>
{
    static bool Get(const StreamedBinaryRead<kSwap>&) { return kSwap; }
};

template <class TransferFunction>
void ColorRGBA32::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    uint32_t rgba = std::bit_cast<uint32_t>(*this);
    transfer.Transfer(rgba, "rgba");
    if constexpr (TransferFunction::kIsReading)
    {
        // The bytes are colour channels, not a number: undo the reader's swap.
        if (SwapsStoredBytes<TransferFunction>::Get(transfer))
            rgba = SwapByteOrder(rgba);
        *this = std::bit_cast<ColorRGBA32>(rgba);
    }
}

// The compound math types mark every node of theirs in a type tree. An
// explicit specialization is not inline by itself: without it each
// translation unit defines its own copy.
template <>
inline constexpr TransferMetaFlags kTypeTreeNodeMetaFlags<Quaternionf> = kMetaCompoundMathType;
template <>
inline constexpr TransferMetaFlags kTypeTreeNodeMetaFlags<Vector3f> = kMetaCompoundMathType;
template <>
inline constexpr TransferMetaFlags kTypeTreeNodeMetaFlags<Vector2f> = kMetaCompoundMathType;
