// What a collision message gives scripts: the other side's rigid body and
// collider, the relative velocity and the contact points. The engine fills
// these fields by name when it converts a physics collision report.
#pragma once

#include <cstdint>

#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/ValueTypes.h"
#include "Platform/ScriptRuntime/Array.h"

namespace MoxelEngine
{
struct ContactPoint
{
    Vector3 m_Point;
    Vector3 m_Normal;
    int32_t m_ThisColliderInstanceID;
    int32_t m_OtherColliderInstanceID;
};
static_assert(sizeof(ContactPoint) == 32, "the engine writes contact points as 32-byte elements");

class Collision : public ostrac::Object
{
public:
    Vector3 m_RelativeVelocity{};
    ostrac::Ref<Object> m_Rigidbody;
    ostrac::Ref<Object> m_Collider;
    ostrac::Array<ContactPoint> m_Contacts;
};
}  // namespace MoxelEngine
