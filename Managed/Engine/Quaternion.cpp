// Quaternion's members, its internal calls and registration.
#include "Managed/Engine/Quaternion.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/ValueEquality.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/QuaternionCalls.h"

namespace MoxelEngine
{
namespace
{
// Provides rotations for scripts: products, comparison and hashing are computed here, while look
// rotation, slerp, inverse and Euler conversion are left to the engine. Public methods copy their
// const arguments into locals and pass them to the INTERNAL_CALL wrappers, which hand over
// addresses and return the result the engine wrote. Angles are degrees on the script side and
// radians on the engine side.
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kDegreesToRadians = 0.0174532924f;
// For unit quaternions the dot product is the cosine of half the angle between them, so this
// allows a difference of about 0.16 degrees.
constexpr float kSameRotationDot = 0.999999f;
}  // namespace

Quaternion Quaternion::INTERNAL_CALL_LookRotation(Vector3& forward, Vector3& upwards)
{
    // The engine writes its answer through the last pointer; the zeroed value gives it a defined
    // start. The wrappers below work the same way.
    Quaternion result{};
    Calls::Quaternion::INTERNAL_CALL_LookRotation(&forward, &upwards, &result);
    return result;
}

Quaternion Quaternion::INTERNAL_CALL_Slerp(Quaternion& from, Quaternion& to, float t)
{
    Quaternion result{};
    Calls::Quaternion::INTERNAL_CALL_Slerp(&from, &to, t, &result);
    return result;
}

Quaternion Quaternion::INTERNAL_CALL_Inverse(Quaternion& rotation)
{
    Quaternion result{};
    Calls::Quaternion::INTERNAL_CALL_Inverse(&rotation, &result);
    return result;
}

Vector3 Quaternion::INTERNAL_CALL_Internal_ToEulerRad(Quaternion& rotation)
{
    Vector3 result{};
    Calls::Quaternion::INTERNAL_CALL_Internal_ToEulerRad(&rotation, &result);
    return result;
}

Quaternion Quaternion::INTERNAL_CALL_Internal_FromEulerRad(Vector3& euler)
{
    Quaternion result{};
    Calls::Quaternion::INTERNAL_CALL_Internal_FromEulerRad(&euler, &result);
    return result;
}

Quaternion Quaternion::LookRotation(const Vector3& forward) { return LookRotation(forward, Vector3::up()); }

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards)
{
    // The wrapper takes non-const references, so it gets copies.
    Vector3 f = forward;
    Vector3 u = upwards;
    return INTERNAL_CALL_LookRotation(f, u);
}

Quaternion Quaternion::Slerp(const Quaternion& from, const Quaternion& to, float t)
{
    Quaternion a = from;
    Quaternion b = to;
    return INTERNAL_CALL_Slerp(a, b, t);
}

Quaternion Quaternion::Inverse(const Quaternion& rotation)
{
    Quaternion q = rotation;
    return INTERNAL_CALL_Inverse(q);
}

Quaternion Quaternion::Euler(float x, float y, float z)
{
    // Euler(0, 90, 0) hands the engine a y of about 1.5708.
    Vector3 radians(x * kDegreesToRadians, y * kDegreesToRadians, z * kDegreesToRadians);
    return INTERNAL_CALL_Internal_FromEulerRad(radians);
}

Quaternion Quaternion::Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }

Vector3 Quaternion::eulerAngles() const
{
    Quaternion q = *this;
    const Vector3 radians = INTERNAL_CALL_Internal_ToEulerRad(q);
    // Only the unit changes here; the angles keep whatever range the engine returned.
    return Vector3(radians.x * kRadiansToDegrees, radians.y * kRadiansToDegrees, radians.z * kRadiansToDegrees);
}

bool Quaternion::Equals(const ostrac::Object* other) const
{
    // Null here means there is no Quaternion to compare, which makes the result false. Components
    // are compared one by one, which is stricter than operator==.
    const Quaternion* q = UnboxExactly<Quaternion>(other);
    return q != nullptr && FloatEquals(x, q->x) && FloatEquals(y, q->y) && FloatEquals(z, q->z) && FloatEquals(w, q->w);
}

// Goes with Equals, not with operator==: two rotations that are nearly the same may compare equal
// there and still hash differently.
int32_t Quaternion::GetHashCode() const { return CombineHashes(FloatHash(x), FloatHash(y), FloatHash(z), FloatHash(w)); }

ostrac::Ref<ostrac::String> Quaternion::ToString() const
{
    return MoxelString::Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", x, y, z, w);
}

Quaternion operator*(const Quaternion& lhs, const Quaternion& rhs)
{
    // The Hamilton product. The result applies rhs first and then lhs, so swapping the operands
    // generally gives another rotation.
    return Quaternion(lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
                      lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
                      lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
                      lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z);
}

Vector3 operator*(const Quaternion& rotation, const Vector3& point)
{
    // The doubled products below are the terms of the rotation matrix. They assume a unit
    // quaternion; nothing is normalized here.
    const float x = rotation.x * 2.0f;
    const float y = rotation.y * 2.0f;
    const float z = rotation.z * 2.0f;
    const float xx = rotation.x * x;
    const float yy = rotation.y * y;
    const float zz = rotation.z * z;
    const float xy = rotation.x * y;
    const float xz = rotation.x * z;
    const float yz = rotation.y * z;
    const float wx = rotation.w * x;
    const float wy = rotation.w * y;
    const float wz = rotation.w * z;
    // A quarter turn about z has z = w = 0.7071, so zz and wz are both about 1, and the point (1,
    // 0, 0) moves to (0, 1, 0).
    return Vector3((1.0f - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z,
                   (xy + wz) * point.x + (1.0f - (xx + zz)) * point.y + (yz - wx) * point.z,
                   (xz - wy) * point.x + (yz + wx) * point.y + (1.0f - (xx + yy)) * point.z);
}

// A negated quaternion describes the same rotation but gives a dot of -1, so it compares unequal.
// The all-zero quaternion has a dot of 0 and is not even equal to itself.
bool operator==(const Quaternion& lhs, const Quaternion& rhs) { return Quaternion::Dot(lhs, rhs) > kSameRotationDot; }
bool operator!=(const Quaternion& lhs, const Quaternion& rhs) { return Quaternion::Dot(lhs, rhs) <= kSameRotationDot; }
}  // namespace MoxelEngine

// The four components are registered without the private mark that Plane and Particle put on
// theirs.
MOXEL_ENGINE_STRUCT(MoxelEngine::Quaternion) { OSTRAC_FIELDS(x, y, z, w); }
