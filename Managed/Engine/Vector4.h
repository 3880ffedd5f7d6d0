// Vector4: the scripting API's four-component vector, laid out as the
// engine's Vector4f.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Managed/Engine/Vector2.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
struct Vector4
{
    float x, y, z, w;

    Vector4() = default;
    constexpr Vector4(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
    // (v.x, v.y, 0, 0)
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}

    static constexpr Vector4 zero() { return Vector4(0.0f, 0.0f, 0.0f, 0.0f); }

    // 0..3 are x, y, z, w; any other index raises
    // System.IndexOutOfRangeException "Invalid Vector4 index!".
    float operator[](int32_t index) const;
    float& operator[](int32_t index);

    static float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float SqrMagnitude(const Vector4& a) { return Dot(a, a); }
    float sqrMagnitude() const { return Dot(*this, *this); }

    bool Equals(const ostrac::Object* other) const;
    int32_t GetHashCode() const;
    // "(1.0, 2.0, 3.0, 4.0)"
    ostrac::Ref<ostrac::String> ToString() const;
};

inline Vector4 operator-(const Vector4& a, const Vector4& b) { return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
inline Vector4 operator*(const Vector4& a, float d) { return Vector4(a.x * d, a.y * d, a.z * d, a.w * d); }
inline Vector4 operator/(const Vector4& a, float d) { return Vector4(a.x / d, a.y / d, a.z / d, a.w / d); }
// Tolerant: the squared length of the difference below 9.99999944e-11.
bool operator==(const Vector4& lhs, const Vector4& rhs);
bool operator!=(const Vector4& lhs, const Vector4& rhs);

// The engine reads and writes it in place: 16 bytes, fields in declared order.
static_assert(sizeof(Vector4) == 16 && std::is_trivially_copyable_v<Vector4> && std::is_standard_layout_v<Vector4>);
}  // namespace MoxelEngine
