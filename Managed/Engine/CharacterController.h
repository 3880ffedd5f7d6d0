// MoxelEngine.CharacterController: the upright capsule that moves by
// displacement, and MoxelEngine.ControllerColliderHit, what each of its
// moves hands to "OnControllerColliderHit" for every collider it touched.
#pragma once

#include <cstdint>

#include "Managed/Engine/Collider.h"
#include "Managed/Engine/ValueTypes.h"

namespace MoxelEngine
{
class CharacterController : public Collider
{
public:
    // Which sides touched something: 1 the sides, 2 above, 4 below.
    int32_t Move(Vector3 motion);
};

class ControllerColliderHit : public ostrac::Object
{
public:
    ostrac::Ref<CharacterController> controller() const;
    ostrac::Ref<Collider> collider() const;
    Vector3 point() const { return m_Point; }
    Vector3 normal() const { return m_Normal; }
    Vector3 moveDirection() const { return m_MoveDirection; }
    float moveLength() const { return m_MoveLength; }

    // Filled by the engine, by name, in this order.
    ostrac::Ref<Object> m_Controller;
    ostrac::Ref<Object> m_Collider;
    Vector3 m_Point{};
    Vector3 m_Normal{};
    Vector3 m_MoveDirection{};
    float m_MoveLength = 0.0f;
    int32_t m_Push = 0;
};
}  // namespace MoxelEngine
