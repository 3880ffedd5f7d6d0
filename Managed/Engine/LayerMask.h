// LayerMask: one bit per layer 0..31, and the engine's lookups between
// layer numbers and names.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
struct LayerMask
{
    int32_t m_Mask;

    LayerMask() = default;
    constexpr LayerMask(int32_t mask) : m_Mask(mask) {}
    constexpr operator int32_t() const { return m_Mask; }

    int32_t value() const { return m_Mask; }
    void set_value(int32_t mask) { m_Mask = mask; }

    static ostrac::Ref<ostrac::String> LayerToName(int32_t layer);
    // -1 for a name that is no layer's.
    static int32_t NameToLayer(const ostrac::Ref<ostrac::String>& layerName);
    // Each name's layer bit (mod 32); layer 0 adds nothing, an unknown name
    // (-1) sets bit 31. A null list raises System.NullReferenceException.
    static int32_t GetMask(const ostrac::Array<ostrac::Ref<ostrac::String>>& layerNames);
};

// The engine reads and writes it in place: 4 bytes, fields in declared order.
static_assert(sizeof(LayerMask) == 4 && std::is_trivially_copyable_v<LayerMask> && std::is_standard_layout_v<LayerMask>);
}  // namespace MoxelEngine
