// The stored forms of the math values: "Quaternionf" (x, y, z, w),
// "Vector4f" (x, y, z, w), "Vector3f" (x, y, z), "Vector2f" (x, y), "Rectf"
// (version 2: x, y, width, height) and the floating "ColorRGBA" (r, g, b,
// a), each component a "float"; "Matrix4x4f" (sixteen "float" named e
// + row + column, row by row); the byte "ColorRGBA" (version 2): one
// "unsigned int" whose bytes keep the colour's r, g, b, a order whatever the
// byte order of the stream; "BitField" (version 2: "m_Bits"); and
// "SphericalHarmonicsL2" (27 "float" named "sh[ 0]" ... "sh[26]").
#pragma once

#include <bit>
#include <cstdint>

#include "Runtime/Numerics/BitField.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Rect.h"
#include "Runtime/Numerics/SphericalHarmonicsL2.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Numerics/Vector4.h"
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
struct SerializeTraits<Vector4f>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 16;
    static const char* GetTypeString() { return "Vector4f"; }

    template <class TransferFunction>
    static void Transfer(Vector4f& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
        transfer.Transfer(data.w, "w");
    }
};

template <>
struct SerializeTraits<ColorRGBAf>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 16;
    static const char* GetTypeString() { return "ColorRGBA"; }

    template <class TransferFunction>
    static void Transfer(ColorRGBAf& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.r, "r");
        transfer.Transfer(data.g, "g");
        transfer.Transfer(data.b, "b");
        transfer.Transfer(data.a, "a");
    }
};

// The coefficients in memory order; single digits carry a blank before them.
template <> struct SerializeTraits<SphericalHarmonicsL2>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = SphericalHarmonicsL2::kFloatCount * sizeof(float);
    static const char* GetTypeString() { return "SphericalHarmonicsL2"; }

    template <class TransferFunction> static void Transfer(SphericalHarmonicsL2& data, TransferFunction& transfer)
    {
        static constexpr char kNames[SphericalHarmonicsL2::kFloatCount][7] = {
            "sh[ 0]", "sh[ 1]", "sh[ 2]", "sh[ 3]", "sh[ 4]", "sh[ 5]", "sh[ 6]", "sh[ 7]", "sh[ 8]",
            "sh[ 9]", "sh[10]", "sh[11]", "sh[12]", "sh[13]", "sh[14]", "sh[15]", "sh[16]", "sh[17]",
            "sh[18]", "sh[19]", "sh[20]", "sh[21]", "sh[22]", "sh[23]", "sh[24]", "sh[25]", "sh[26]"};
        for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
            transfer.Transfer(data.coefficients[i], kNames[i]);
    }
};

// The stream lists the matrix row by row; memory keeps columns together.
template <>
struct SerializeTraits<Matrix4x4f>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 64;
    static const char* GetTypeString() { return "Matrix4x4f"; }

    template <class TransferFunction>
    static void Transfer(Matrix4x4f& data, TransferFunction& transfer)
    {
        static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        for (int row = 0; row < 4; ++row)
        {
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(data.Get(row, column), kNames[row * 4 + column]);
        }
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

template <class TransferFunction>
void BitField::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_Bits, "m_Bits", kMetaHidden | kMetaBitMask);
    if constexpr (TransferFunction::kIsReading)
    {
        // Version 1 stored one bit for "everything above the first five layers".
        constexpr uint32_t kOldEverythingBit = 0x20;
        if constexpr (requires { transfer.IsStoredVersion(int16_t(1)); })
        {
            if (transfer.IsStoredVersion(1) && (m_Bits & kOldEverythingBit) != 0)
                m_Bits |= 0xFFFF0000u;
        }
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
template <>
inline constexpr TransferMetaFlags kTypeTreeNodeMetaFlags<Vector4f> = kMetaCompoundMathType;
template <>
inline constexpr TransferMetaFlags kTypeTreeNodeMetaFlags<ColorRGBAf> = kMetaCompoundMathType;
