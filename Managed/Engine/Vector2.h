// Vector2: the scripting API's 2D vector, laid out as the engine's Vector2f.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Managed/Engine/Vector3.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
struct Vector2
{
    static constexpr float kEpsilon = 1e-5f;

    float x, y;

    Vector2() = default;
    constexpr Vector2(float inX, float inY) : x(inX), y(inY) {}
    // Drops z.
    constexpr Vector2(const Vector3& v) : x(v.x), y(v.y) {}
    constexpr operator Vector3() const { return Vector3(x, y, 0.0f); }

    static constexpr Vector2 zero() { return Vector2(0.0f, 0.0f); }
    static constexpr Vector2 one() { return Vector2(1.0f, 1.0f); }
    static constexpr Vector2 up() { return Vector2(0.0f, 1.0f); }

    // 0 is x, 1 is y; any other index raises
    // System.IndexOutOfRangeException "Invalid Vector2 index!".
    float operator[](int32_t index) const;
    float& operator[](int32_t index);

    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    static Vector2 Scale(const Vector2& a, const Vector2& b) { return Vector2(a.x * b.x, a.y * b.y); }
    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float SqrMagnitude(const Vector2& a) { return a.x * a.x + a.y * a.y; }
    float magnitude() const;
    float sqrMagnitude() const { return SqrMagnitude(*this); }

    bool Equals(const ostrac::Object* other) const;
    int32_t GetHashCode() const;
    // "(1.0, 2.0)"
    ostrac::Ref<ostrac::String> ToString() const;
};

inline Vector2 operator+(const Vector2& a, const Vector2& b) { return Vector2(a.x + b.x, a.y + b.y); }
inline Vector2 operator-(const Vector2& a, const Vector2& b) { return Vector2(a.x - b.x, a.y - b.y); }
inline Vector2 operator-(const Vector2& a) { return Vector2(-a.x, -a.y); }
inline Vector2 operator*(const Vector2& a, float d) { return Vector2(a.x * d, a.y * d); }
inline Vector2 operator/(const Vector2& a, float d) { return Vector2(a.x / d, a.y / d); }
// Tolerant as Vector3's ==.
bool operator==(const Vector2& lhs, const Vector2& rhs);
bool operator!=(const Vector2& lhs, const Vector2& rhs);

// The engine reads and writes it in place: 8 bytes, fields in declared order.
static_assert(sizeof(Vector2) == 8 && std::is_trivially_copyable_v<Vector2> && std::is_standard_layout_v<Vector2>);
}  // namespace MoxelEngine
