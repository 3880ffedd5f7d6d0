// What a 2D collision message gives scripts: the other side's rigid body
// and collider, the contact points, the relative velocity and whether the
// contact was enabled. The engine fills these fields by name from the
// pair's record, one object per receiving method.
#pragma once

#include <type_traits>

#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/Vector2.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace MoxelEngine
{
class Collider2D;
class Rigidbody2D;

struct ContactPoint2D
{
    Vector2 m_Point;
    // From the collider towards the other collider.
    Vector2 m_Normal;
    // The side the message names, the receiver's counterpart.
    ostrac::Ref<Collider2D> m_Collider;
    // The receiver's own side.
    ostrac::Ref<Collider2D> m_OtherCollider;

    Vector2 point() const { return m_Point; }
    Vector2 normal() const { return m_Normal; }
    ostrac::Ref<Collider2D> collider() const { return m_Collider; }
    ostrac::Ref<Collider2D> otherCollider() const { return m_OtherCollider; }
};
static_assert(sizeof(ContactPoint2D) == 32 && std::is_standard_layout_v<ContactPoint2D>,
              "the engine writes 2D contact points as 32-byte elements");

class Collision2D : public ostrac::Object
{
public:
    ostrac::Ref<Rigidbody2D> m_Rigidbody;
    ostrac::Ref<Collider2D> m_Collider;
    ostrac::Array<ContactPoint2D> m_Contacts;
    Vector2 m_RelativeVelocity{};
    bool m_Enabled = true;

    // The other side's rigid body; null when it has none.
    ostrac::Ref<Rigidbody2D> rigidbody() const { return m_Rigidbody; }
    // The other side's collider.
    ostrac::Ref<Collider2D> collider() const { return m_Collider; }
    Vector2 relativeVelocity() const { return m_RelativeVelocity; }
    bool enabled() const { return m_Enabled; }
};
}  // namespace MoxelEngine
