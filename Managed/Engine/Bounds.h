// Bounds: an axis-aligned box of centre and extents (half the size), laid
// out as the engine's AABB. The four box queries are the engine's, through
// internal calls.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Managed/Engine/Ray.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
struct Bounds
{
    Vector3 m_Center;
    Vector3 m_Extents;

    Bounds() = default;
    Bounds(const Vector3& center, const Vector3& size) : m_Center(center), m_Extents(size * 0.5f) {}

    Vector3 center() const { return m_Center; }
    void set_center(const Vector3& value) { m_Center = value; }
    Vector3 extents() const { return m_Extents; }
    void set_extents(const Vector3& value) { m_Extents = value; }
    Vector3 size() const { return m_Extents * 2.0f; }
    void set_size(const Vector3& value) { m_Extents = value * 0.5f; }
    Vector3 min() const { return m_Center - m_Extents; }
    void set_min(const Vector3& value) { SetMinMax(value, max()); }
    Vector3 max() const { return m_Center + m_Extents; }
    void set_max(const Vector3& value) { SetMinMax(min(), value); }

    void SetMinMax(const Vector3& min, const Vector3& max);
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& bounds);
    // Grows the size by amount (the extents by half of it).
    void Expand(float amount);
    void Expand(const Vector3& amount);
    // Touching boxes intersect.
    bool Intersects(const Bounds& bounds) const;

    // Inside or on the surface.
    bool Contains(const Vector3& point) const;
    // 0 inside.
    float SqrDistance(const Vector3& point) const;
    bool IntersectRay(const Ray& ray) const;
    // distance: along the ray to the entry point.
    bool IntersectRay(const Ray& ray, float& distance) const;
    // The point itself when inside.
    Vector3 ClosestPoint(const Vector3& point) const;

    bool Equals(const ostrac::Object* other) const;
    int32_t GetHashCode() const;
    // "Center: (0.0, 0.0, 0.0), Extents: (1.0, 1.0, 1.0)"
    ostrac::Ref<ostrac::String> ToString() const;
    ostrac::Ref<ostrac::String> ToString(const ostrac::Ref<ostrac::String>& format) const;

    // The internal calls themselves: value arguments by address, and value
    // results through the address of a zeroed local, as the engine takes them.
    static bool INTERNAL_CALL_Internal_Contains(Bounds& m, Vector3& point);
    static float INTERNAL_CALL_Internal_SqrDistance(Bounds& m, Vector3& point);
    static bool INTERNAL_CALL_Internal_IntersectRay(Ray& ray, Bounds& bounds, float& distance);
    static Vector3 INTERNAL_CALL_Internal_GetClosestPoint(Bounds& bounds, Vector3& point);
};

// Centres and extents each closer than the vectors' == bound.
bool operator==(const Bounds& lhs, const Bounds& rhs);
bool operator!=(const Bounds& lhs, const Bounds& rhs);

// The engine reads and writes it in place: 24 bytes, fields in declared order.
static_assert(sizeof(Bounds) == 24 && std::is_trivially_copyable_v<Bounds> && std::is_standard_layout_v<Bounds>);
}  // namespace MoxelEngine
