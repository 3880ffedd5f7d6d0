// Ray: an origin and a unit direction, laid out as the engine's Ray.
#pragma once

#include <type_traits>

#include "Managed/Engine/Vector3.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
struct Ray
{
    Vector3 m_Origin;
    Vector3 m_Direction;

    Ray() = default;
    // The direction is normalised (a direction of length 1e-5 or less becomes zero).
    Ray(const Vector3& origin, const Vector3& direction);

    Vector3 origin() const { return m_Origin; }
    Vector3 direction() const { return m_Direction; }
    Vector3 GetPoint(float distance) const { return m_Origin + m_Direction * distance; }

    // "Origin: (0.0, 0.0, 0.0), Dir: (0.0, 0.0, 1.0)"
    ostrac::Ref<ostrac::String> ToString() const;
};

// The engine reads and writes it in place: 24 bytes, fields in declared order.
static_assert(sizeof(Ray) == 24 && std::is_trivially_copyable_v<Ray> && std::is_standard_layout_v<Ray>);
}  // namespace MoxelEngine
