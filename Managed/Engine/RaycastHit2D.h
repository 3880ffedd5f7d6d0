// RaycastHit2D: what a 2D ray query reports, laid out as the engine fills
// it (40 bytes). A hit is a record whose collider is set.
#pragma once

#include <type_traits>

#include "Managed/Engine/Collider2D.h"
#include "Managed/Engine/Vector2.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace MoxelEngine
{
class Rigidbody2D;
class Transform;

struct RaycastHit2D
{
    Vector2 m_Centroid;
    Vector2 m_Point;
    Vector2 m_Normal;
    float m_Distance;
    float m_Fraction;
    ostrac::Ref<Collider2D> m_Collider;

    Vector2 point() const { return m_Point; }
    Vector2 normal() const { return m_Normal; }
    float fraction() const { return m_Fraction; }
    // Null when nothing was hit.
    ostrac::Ref<Collider2D> collider() const { return m_Collider; }
    // The collider's rigid body; null when the collider is null or destroyed.
    ostrac::Ref<Rigidbody2D> rigidbody() const;
    // The rigid body's transform when there is a live body, else the
    // collider's when it is alive, else null.
    ostrac::Ref<Transform> transform() const;
};

static_assert(sizeof(RaycastHit2D) == 40 && std::is_standard_layout_v<RaycastHit2D>,
              "the engine fills 2D hits as 40-byte records");
}  // namespace MoxelEngine
