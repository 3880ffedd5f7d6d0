// The collision report the 3D physics hands over for one collision message,
// and its conversion to the script-side Collision object.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Numerics/Vector3.h"

class Object;

struct CollisionContactReport
{
    Object* colliderA;
    Object* colliderB;
    Vector3f point;
    Vector3f normal;
};

struct CollisionReport
{
    // Set while side A's rigid body and collider are reported, the report
    // then being seen from B; clear for the other side.
    bool swap = false;
    Object* rigidbodyA = nullptr;
    Object* rigidbodyB = nullptr;
    Object* colliderA = nullptr;
    Object* colliderB = nullptr;
    Vector3f relativeVelocity{0.0f, 0.0f, 0.0f};
    DynamicArray<CollisionContactReport> contacts{kMemPhysicsId};
    int32_t contactCount = 0;
};

// The layout of one element of the script contact array.
struct ScriptingContactPoint
{
    Vector3f point;
    Vector3f normal;
    int32_t thisColliderInstanceID;
    int32_t otherColliderInstanceID;
};
static_assert(sizeof(ScriptingContactPoint) == 32, "script contact points are 32 bytes");

// A new script Collision; null (logged) without the script manager's
// collision and contact-point classes. The contact array holds no more than
// the report's list has, whatever its count says.
ScriptingObjectRef ConvertCollisionToScripting(const CollisionReport& report);

// The record the collision messages carry through IPhysics.
struct Collision : CollisionReport
{
};
