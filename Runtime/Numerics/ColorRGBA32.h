// ColorRGBA32: a colour of four bytes r, g, b, a in memory order, and its
// stored form "ColorRGBA": one "unsigned int" whose bytes keep that order
// whatever the byte order of the stream.
#pragma once

#include <bit>
#include <cstdint>

#include "Runtime/Serialize/ByteSwap.h"
#include "Runtime/Serialize/Transfer.h"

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

struct ColorRGBA32
{
    DECLARE_SERIALIZE(ColorRGBA)

    uint8_t r = 0, g = 0, b = 0, a = 0;

    ColorRGBA32() = default;
    constexpr ColorRGBA32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}

    // r in the low byte, a in the high byte.
    constexpr uint32_t GetPacked() const
    {
        return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
    }
};

static_assert(sizeof(ColorRGBA32) == 4, "a ColorRGBA32 is one 32-bit word");

inline bool operator==(const ColorRGBA32& x, const ColorRGBA32& y) { return x.GetPacked() == y.GetPacked(); }
inline bool operator!=(const ColorRGBA32& x, const ColorRGBA32& y) { return !(x == y); }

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
