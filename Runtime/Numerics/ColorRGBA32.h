// ColorRGBA32: a colour of four bytes r, g, b, a in memory order, and its
// stored form "ColorRGBA": one "unsigned int" whose bytes keep that order
// whatever the byte order of the stream.
#pragma once

#include <cstdint>

struct ColorRGBA32
{
    // The transfer is defined with the math serialization traits
    // (Serialize/MathSerializeTraits.h).
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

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
