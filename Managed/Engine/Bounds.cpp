// Bounds' members, its internal calls and registration.
#include "Managed/Engine/Bounds.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/ValueEquality.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/BoundsCalls.h"

namespace MoxelEngine
{
// Keeps an axis-aligned box as centre and extents and derives its corners when they are needed.
// SetMinMax turns a pair of corners back into the stored form, and Encapsulate builds on it, while
// Expand alters the extents directly. The queries about points and rays hand copies of the box and
// argument to the engine's internal calls; Intersects, the comparisons and the formatting are
// worked out from the stored vectors.
void Bounds::SetMinMax(const Vector3& min, const Vector3& max)
{
    // The extents come first because the centre is built from them: corners 0 and 4 on an axis
    // give extent 2 and centre 0 + 2 = 2. Corners in the wrong order are not swapped and leave a
    // negative extent.
    m_Extents = (max - min) * 0.5f;
    m_Center = min + m_Extents;
}

// The box grows from what it already covers, so a zero-sized one at the origin keeps the origin:
// adding (5, 5, 5) gives corners 0 and 5 on each axis.
void Bounds::Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }

void Bounds::Encapsulate(const Bounds& bounds)
{
    // Two opposite corners are enough, since the minimum and maximum are taken per axis.
    Encapsulate(bounds.m_Center - bounds.m_Extents);
    Encapsulate(bounds.m_Center + bounds.m_Extents);
}

void Bounds::Expand(float amount)
{
    // An amount of 2 adds 1 to each extent, so a size of 2 becomes 4. A negative amount shrinks
    // the box.
    const float half = amount * 0.5f;
    m_Extents = m_Extents + Vector3(half, half, half);
}

void Bounds::Expand(const Vector3& amount) { m_Extents = m_Extents + amount * 0.5f; }

bool Bounds::Intersects(const Bounds& bounds) const
{
    const Vector3 a0 = min(), a1 = max(), b0 = bounds.min(), b1 = bounds.max();
    // One separated axis is enough to fail. The comparisons include equality, so x ranges 0 to 1
    // and 1 to 2 still overlap on x.
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

bool Bounds::INTERNAL_CALL_Internal_Contains(Bounds& m, Vector3& point)
{
    return Calls::Bounds::INTERNAL_CALL_Internal_Contains(&m, &point);
}

float Bounds::INTERNAL_CALL_Internal_SqrDistance(Bounds& m, Vector3& point)
{
    return Calls::Bounds::INTERNAL_CALL_Internal_SqrDistance(&m, &point);
}

bool Bounds::INTERNAL_CALL_Internal_IntersectRay(Ray& ray, Bounds& bounds, float& distance)
{
    return Calls::Bounds::INTERNAL_CALL_Internal_IntersectRay(&ray, &bounds, &distance);
}

Vector3 Bounds::INTERNAL_CALL_Internal_GetClosestPoint(Bounds& bounds, Vector3& point)
{
    Vector3 result{};
    Calls::Bounds::INTERNAL_CALL_Internal_GetClosestPoint(&bounds, &point, &result);
    return result;
}

bool Bounds::Contains(const Vector3& point) const
{
    // The internal call takes non-const references, which a const method cannot give to its own
    // box or argument, hence the copies.
    Bounds box = *this;
    Vector3 p = point;
    return INTERNAL_CALL_Internal_Contains(box, p);
}

float Bounds::SqrDistance(const Vector3& point) const
{
    Bounds box = *this;
    Vector3 p = point;
    return INTERNAL_CALL_Internal_SqrDistance(box, p);
}

bool Bounds::IntersectRay(const Ray& ray) const
{
    float distance;
    return IntersectRay(ray, distance);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const
{
    Ray r = ray;
    Bounds box = *this;
    return INTERNAL_CALL_Internal_IntersectRay(r, box, distance);
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const
{
    Bounds box = *this;
    Vector3 p = point;
    return INTERNAL_CALL_Internal_GetClosestPoint(box, p);
}

bool Bounds::Equals(const ostrac::Object* other) const
{
    const Bounds* b = UnboxExactly<Bounds>(other);
    // A null unboxed pointer ends the test before it is read. The components go through
    // FloatEquals, not the vectors' tolerant == that operator== uses.
    return b != nullptr && FloatEquals(m_Center.x, b->m_Center.x) && FloatEquals(m_Center.y, b->m_Center.y) &&
           FloatEquals(m_Center.z, b->m_Center.z) && FloatEquals(m_Extents.x, b->m_Extents.x) &&
           FloatEquals(m_Extents.y, b->m_Extents.y) && FloatEquals(m_Extents.z, b->m_Extents.z);
}

int32_t Bounds::GetHashCode() const { return CombineHashes(m_Center.GetHashCode(), m_Extents.GetHashCode()); }

ostrac::Ref<ostrac::String> Bounds::ToString() const
{
    return MoxelString::Format("Center: {0}, Extents: {1}", m_Center, m_Extents);
}

ostrac::Ref<ostrac::String> Bounds::ToString(const ostrac::Ref<ostrac::String>& format) const
{
    // The format is applied to the two vectors first, and the outer template only joins the
    // finished strings.
    return MoxelString::Format("Center: {0}, Extents: {1}", m_Center.ToString(format), m_Extents.ToString(format));
}

bool operator==(const Bounds& lhs, const Bounds& rhs)
{
    return lhs.m_Center == rhs.m_Center && lhs.m_Extents == rhs.m_Extents;
}

bool operator!=(const Bounds& lhs, const Bounds& rhs) { return !(lhs == rhs); }
}  // namespace MoxelEngine

MOXEL_ENGINE_STRUCT(MoxelEngine::Bounds) { OSTRAC_FIELDS(m_Center, m_Extents).Private(); }
