// RaycastHit: what a 3D ray query reports, laid out as the engine fills it
// (48 bytes).
#pragma once

#include <cstdint>
#include <type_traits>

#include "Managed/Engine/Collider.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/Engine/Vector3.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace MoxelEngine
{
class Rigidbody;
class Transform;

struct RaycastHit
{
    Vector3 m_Point;
    Vector3 m_Normal;
    int32_t m_FaceID;
    float m_Distance;
    Vector2 m_UV;
    ostrac::Ref<Collider> m_Collider;

    Vector3 point() const { return m_Point; }
    Vector3 normal() const { return m_Normal; }
    float distance() const { return m_Distance; }
    // Null when nothing was hit.
    ostrac::Ref<Collider> collider() const { return m_Collider; }
    // The collider's rigid body; null when the collider is null or destroyed.
    ostrac::Ref<Rigidbody> rigidbody() const;
    // The rigid body's transform when there is a live body, else the
    // collider's when it is alive, else null.
    ostrac::Ref<Transform> transform() const;
};

static_assert(sizeof(RaycastHit) == 48 && std::is_standard_layout_v<RaycastHit>,
              "the engine fills hits as 48-byte records");
}  // namespace MoxelEngine
