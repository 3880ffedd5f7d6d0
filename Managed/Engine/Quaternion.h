// Quaternion: a rotation (x, y, z, w; w the scalar part), laid out as the
// engine's Quaternionf. Look rotation, interpolation, inversion and the
// Euler conversions are the engine's, through internal calls.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Managed/Engine/Vector3.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
struct Quaternion
{
    float x, y, z, w;

    Quaternion() = default;
    constexpr Quaternion(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    static constexpr Quaternion identity() { return Quaternion(0.0f, 0.0f, 0.0f, 1.0f); }

    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    // Up is (0, 1, 0). A forward of length 1e-5 or less logs "Look rotation
    // viewing vector is zero" and gives the identity.
    static Quaternion LookRotation(const Vector3& forward);
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards);
    // t is clamped to 0..1.
    static Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t);
    // The conjugate (-x, -y, -z, w), not divided by the squared length.
    static Quaternion Inverse(const Quaternion& rotation);
    // Degrees, applied about z, then x, then y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler);

    // Degrees, each within -0.0057 .. 360.
    Vector3 eulerAngles() const;

    bool Equals(const ostrac::Object* other) const;
    int32_t GetHashCode() const;
    // "(0.0, 0.0, 0.0, 1.0)"
    ostrac::Ref<ostrac::String> ToString() const;

    // The internal calls themselves: value arguments by address, and value
    // results through the address of a zeroed local, as the engine takes them.
    static Quaternion INTERNAL_CALL_LookRotation(Vector3& forward, Vector3& upwards);
    static Quaternion INTERNAL_CALL_Slerp(Quaternion& from, Quaternion& to, float t);
    static Quaternion INTERNAL_CALL_Inverse(Quaternion& rotation);
    static Vector3 INTERNAL_CALL_Internal_ToEulerRad(Quaternion& rotation);
    static Quaternion INTERNAL_CALL_Internal_FromEulerRad(Vector3& euler);
};

// Hamilton product: rhs applies first.
Quaternion operator*(const Quaternion& lhs, const Quaternion& rhs);
// The point rotated by the quaternion as given (not normalised).
Vector3 operator*(const Quaternion& rotation, const Vector3& point);
// Dot product above 0.999999: the same rotation up to rounding; a
// quaternion and its negation are not ==.
bool operator==(const Quaternion& lhs, const Quaternion& rhs);
bool operator!=(const Quaternion& lhs, const Quaternion& rhs);

// The engine reads and writes it in place: 16 bytes, fields in declared order.
static_assert(sizeof(Quaternion) == 16 && std::is_trivially_copyable_v<Quaternion> && std::is_standard_layout_v<Quaternion>);
}  // namespace MoxelEngine
