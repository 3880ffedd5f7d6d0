// Vector3: the scripting API's 3D vector, laid out as the engine's Vector3f.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
struct Vector3
{
    static constexpr float kEpsilon = 1e-5f;

    float x, y, z;

    Vector3() = default;
    constexpr Vector3(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
    constexpr Vector3(float inX, float inY) : x(inX), y(inY), z(0.0f) {}

    static constexpr Vector3 zero() { return Vector3(0.0f, 0.0f, 0.0f); }
    static constexpr Vector3 one() { return Vector3(1.0f, 1.0f, 1.0f); }
    static constexpr Vector3 forward() { return Vector3(0.0f, 0.0f, 1.0f); }
    static constexpr Vector3 back() { return Vector3(0.0f, 0.0f, -1.0f); }
    static constexpr Vector3 up() { return Vector3(0.0f, 1.0f, 0.0f); }
    static constexpr Vector3 down() { return Vector3(0.0f, -1.0f, 0.0f); }
    static constexpr Vector3 left() { return Vector3(-1.0f, 0.0f, 0.0f); }
    static constexpr Vector3 right() { return Vector3(1.0f, 0.0f, 0.0f); }

    // 0, 1, 2 are x, y, z; any other index raises
    // System.IndexOutOfRangeException "Invalid Vector3 index!".
    float operator[](int32_t index) const;
    float& operator[](int32_t index);

    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    // The target itself once it is within reach; a negative delta moves away.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    static Vector3 Scale(const Vector3& a, const Vector3& b);
    void Scale(const Vector3& scale);
    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static float Distance(const Vector3& a, const Vector3& b);
    static float Magnitude(const Vector3& v);
    static float SqrMagnitude(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
    // (0, 0, 0) when the magnitude is not above 1e-5.
    static Vector3 Normalize(const Vector3& v);
    static Vector3 Min(const Vector3& a, const Vector3& b);
    static Vector3 Max(const Vector3& a, const Vector3& b);

    float magnitude() const { return Magnitude(*this); }
    float sqrMagnitude() const { return SqrMagnitude(*this); }
    Vector3 normalized() const { return Normalize(*this); }

    // Exact per component, NaN equal to NaN; false for anything but a boxed Vector3.
    bool Equals(const ostrac::Object* other) const;
    int32_t GetHashCode() const;
    // "(1.0, 2.0, 3.0)"
    ostrac::Ref<ostrac::String> ToString() const;
    // Each component through the float's ToString(format).
    ostrac::Ref<ostrac::String> ToString(const ostrac::Ref<ostrac::String>& format) const;
};

inline Vector3 operator+(const Vector3& a, const Vector3& b) { return Vector3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3 operator-(const Vector3& a, const Vector3& b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3 operator-(const Vector3& a) { return Vector3(-a.x, -a.y, -a.z); }
inline Vector3 operator*(const Vector3& a, float d) { return Vector3(a.x * d, a.y * d, a.z * d); }
inline Vector3 operator*(float d, const Vector3& a) { return Vector3(a.x * d, a.y * d, a.z * d); }
inline Vector3 operator/(const Vector3& a, float d) { return Vector3(a.x / d, a.y / d, a.z / d); }
// Tolerant: the squared distance below kEpsilon²; a NaN makes both == and != false.
bool operator==(const Vector3& lhs, const Vector3& rhs);
bool operator!=(const Vector3& lhs, const Vector3& rhs);

// The engine reads and writes it in place: 12 bytes, fields in declared order.
static_assert(sizeof(Vector3) == 12 && std::is_trivially_copyable_v<Vector3> && std::is_standard_layout_v<Vector3>);
}  // namespace MoxelEngine
