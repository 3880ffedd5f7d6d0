/*
 * Splits a packed 32-bit combiner word into sources, modifiers, operation and scale; bit 15
 * decides whether the bits below it, from bit 8 up, describe a third argument or the operation
 * number. For example, 0x01050004 gives source 1 with modifier 1, source 0 with modifier 1,
 * operation 0 and scale 1.
 */
#include "Runtime/GfxDevice/ShaderProperties/TextureCombiners.h"

namespace Shadrix
{
namespace
{
// The count must stay below 32, or the shift is undefined.
uint32_t Bits(uint32_t word, int first, int count) { return (word >> first) & ((1u << count) - 1u); }

constexpr uint32_t kThreeArgumentBit = 1u << 15;
constexpr uint32_t kMultiplyAddBits = (1u << 13) | (1u << 14);
constexpr uint32_t kThirdModifierMask = 6;
}  // namespace

DecodedCombiner DecodeTextureCombiner(uint32_t word)
{
    DecodedCombiner decoded;
    decoded.sources[0] = static_cast<int>(Bits(word, 16, 2));
    decoded.modifiers[0] = static_cast<int>(Bits(word, 18, 6));
    decoded.sources[1] = static_cast<int>(Bits(word, 0, 2));
    decoded.modifiers[1] = static_cast<int>(Bits(word, 2, 6));
    decoded.scale = static_cast<int>(Bits(word, 24, 8));
    if (word & kThreeArgumentBit)
    {
        decoded.sources[2] = static_cast<int>(Bits(word, 8, 2));
        // The mask drops bit 10, so the result is 1, 3, 5 or 7.
        decoded.modifiers[2] = static_cast<int>((Bits(word, 10, 3) & kThirdModifierMask) + 1);
        decoded.operation = (word & kMultiplyAddBits) != 0 ? kCombinerMultiplyAdd : kCombinerLerp;
    }
    else
        decoded.operation = static_cast<int>(Bits(word, 8, 8));
    return decoded;
}
}  // namespace Shadrix
