// Color32: an RGBA colour of four bytes, laid out as the engine's ColorRGBA32.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Managed/Engine/Color.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
struct Color32
{
    uint8_t r, g, b, a;

    Color32() = default;
    constexpr Color32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}
    // Per channel: below 0 gives 0, above 1 gives 255, otherwise the channel
    // × 255 truncated; a NaN channel gives 0.
    Color32(const Color& c);
    // Per channel: byte / 255.
    operator Color() const;

    // "RGBA(255, 0, 0, 255)"
    ostrac::Ref<ostrac::String> ToString() const;
};

// The engine reads and writes it in place: 4 bytes, fields in declared order.
static_assert(sizeof(Color32) == 4 && std::is_trivially_copyable_v<Color32> && std::is_standard_layout_v<Color32>);
}  // namespace MoxelEngine
