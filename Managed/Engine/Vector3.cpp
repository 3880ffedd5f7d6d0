// Vector3's members and registration.
#include "Managed/Engine/Vector3.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/ValueEquality.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
// Carries out the 3D vector's arithmetic, indexing, comparisons and text, then registers its three
// fields. Lengths build on one another: Distance calls Magnitude, which takes the root of
// SqrMagnitude, and Normalize divides by that length. The arithmetic returns new values; only the
// one-argument Scale and a write through the index operator change the vector itself.
constexpr char kBadIndex[] = "Invalid Vector3 index!";
}

// The cast only reaches the shared switch; the component is returned as a copy, so nothing is
// written.
float Vector3::operator[](int32_t index) const { return const_cast<Vector3&>(*this)[index]; }

float& Vector3::operator[](int32_t index)
{
    switch (index)
    {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: ostrac::Raise<ostrac::IndexOutOfRangeException>(kBadIndex);
    }
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t)
{
    t = Mathf::Clamp01(t);
    return Vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta)
{
    const Vector3 d = target - current;
    const float m = d.magnitude();
    // The zero test matters for a negative delta: with current equal to target, 0 <= -1 is false
    // and the division below would make NaN.
    if (m <= maxDistanceDelta || m == 0.0f)
        return target;
    // From (0, 0, 0) to (10, 0, 0) with a delta of 3, d / m is (1, 0, 0) and the result (3, 0, 0).
    return current + d / m * maxDistanceDelta;
}

Vector3 Vector3::Scale(const Vector3& a, const Vector3& b) { return Vector3(a.x * b.x, a.y * b.y, a.z * b.z); }

void Vector3::Scale(const Vector3& scale)
{
    x *= scale.x;
    y *= scale.y;
    z *= scale.z;
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
float Vector3::Magnitude(const Vector3& v) { return Mathf::Sqrt(SqrMagnitude(v)); }

Vector3 Vector3::Normalize(const Vector3& v)
{
    const float m = Magnitude(v);
    // A NaN length fails this test too, so it gives zero.
    return m > kEpsilon ? v / m : zero();
}

// Works per component, so the result may be neither input: (1, 5, 3) and (2, 4, 3) give (1, 4, 3).
Vector3 Vector3::Min(const Vector3& a, const Vector3& b)
{
    return Vector3(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z));
}

Vector3 Vector3::Max(const Vector3& a, const Vector3& b)
{
    return Vector3(Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z));
}

bool Vector3::Equals(const ostrac::Object* other) const
{
    const Vector3* v = UnboxExactly<Vector3>(other);
    return v != nullptr && FloatEquals(x, v->x) && FloatEquals(y, v->y) && FloatEquals(z, v->z);
}

int32_t Vector3::GetHashCode() const { return CombineHashes(FloatHash(x), FloatHash(y), FloatHash(z)); }

ostrac::Ref<ostrac::String> Vector3::ToString() const { return MoxelString::Format("({0:F1}, {1:F1}, {2:F1})", x, y, z); }

ostrac::Ref<ostrac::String> Vector3::ToString(const ostrac::Ref<ostrac::String>& format) const
{
    // The components are formatted first, so the outer pattern only joins finished strings.
    return MoxelString::Format("({0}, {1}, {2})", MoxelString::FormatSingle(x, format),
                               MoxelString::FormatSingle(y, format), MoxelString::FormatSingle(z, format));
}

// Being tolerant, it does not chain: x values of 0, 0.000008 and 0.000016 are equal to their
// neighbours, but the first is not equal to the last.
bool operator==(const Vector3& lhs, const Vector3& rhs) { return Vector3::SqrMagnitude(lhs - rhs) < kVectorEqualityBound; }
bool operator!=(const Vector3& lhs, const Vector3& rhs) { return Vector3::SqrMagnitude(lhs - rhs) >= kVectorEqualityBound; }
}  // namespace MoxelEngine

MOXEL_ENGINE_STRUCT(MoxelEngine::Vector3) { OSTRAC_FIELDS(x, y, z); }
