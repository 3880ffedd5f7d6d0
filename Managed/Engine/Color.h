// Color: an RGBA colour of four floats (nominally 0..1), laid out as the
// engine's ColorRGBAf.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Managed/Engine/Vector4.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
struct Color
{
    float r, g, b, a;

    Color() = default;
    constexpr Color(float inR, float inG, float inB, float inA) : r(inR), g(inG), b(inB), a(inA) {}
    // Opaque: a = 1.
    constexpr Color(float inR, float inG, float inB) : r(inR), g(inG), b(inB), a(1.0f) {}

    static constexpr Color white() { return Color(1.0f, 1.0f, 1.0f, 1.0f); }
    static constexpr Color red() { return Color(1.0f, 0.0f, 0.0f, 1.0f); }
    static constexpr Color green() { return Color(0.0f, 1.0f, 0.0f, 1.0f); }
    static constexpr Color black() { return Color(0.0f, 0.0f, 0.0f, 1.0f); }
    // 235/255 and 4/255.
    static constexpr Color yellow() { return Color(1.0f, 0.921568632f, 0.0156862754f, 1.0f); }
    static constexpr Color grey() { return Color(0.5f, 0.5f, 0.5f, 1.0f); }

    // t clamped to 0..1.
    static Color Lerp(const Color& a, const Color& b, float t);

    constexpr operator Vector4() const { return Vector4(r, g, b, a); }

    bool Equals(const ostrac::Object* other) const;
    // The hash of the colour as a Vector4.
    int32_t GetHashCode() const { return Vector4(*this).GetHashCode(); }
    // "RGBA(1.000, 0.000, 0.000, 1.000)"
    ostrac::Ref<ostrac::String> ToString() const;
};

// All four components, alpha included.
inline Color operator*(const Color& a, float b) { return Color(a.r * b, a.g * b, a.b * b, a.a * b); }

// The engine reads and writes it in place: 16 bytes, fields in declared order.
static_assert(sizeof(Color) == 16 && std::is_trivially_copyable_v<Color> && std::is_standard_layout_v<Color>);
}  // namespace MoxelEngine
