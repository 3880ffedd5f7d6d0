// A new script Collision2D with its contact array, filled by field name.
#include "Runtime/Physics2D/Collision2DScripting.h"

#include <algorithm>

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Collision2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
// One element of the script contact array.
struct ScriptingContactPoint2D
{
    Vector2f point;
    Vector2f normal;
    ScriptingObjectRef collider;
    ScriptingObjectRef otherCollider;
};
// Each element is written raw over the script array's memory, so the member order here has to
// match the script struct. With two floats in each vector, point and normal take 16 bytes, which
// leaves 8 for each reference.
static_assert(sizeof(ScriptingContactPoint2D) == 32, "scripts read 2D contact points as 32-byte elements");

ScriptingFieldPtr CollisionField(ScriptingClassPtr collisionClass, const char* name)
{
    ScriptingFieldPtr field = ScriptingClassGetFieldFromName(collisionClass, name);
    if (field == nullptr)
        LogError(FormatString("The script class Collision2D has no field %s", name).c_str());
    return field;
}
}  // namespace

// Looks up the classes, then the fields, then picks the receiver's view, and only after that
// creates and fills the objects. Any failure gives null, so a caller never gets a half-filled
// collision.
ScriptingObjectRef CreateCollision2DObject(const Collision2D& record)
{
    ScriptingManager* manager = GetScriptingManager();
    const CommonScriptingClasses* common = manager != nullptr ? &manager->GetCommonClasses() : nullptr;
    if (common == nullptr || common->collision2D == nullptr || common->contactPoint2D == nullptr)
    {
        LogError("2D collision messages need the script classes Collision2D and ContactPoint2D");
        return nullptr;
    }
    // All five lookups run before the shared null test, so one call logs every missing field
    // rather than just the first. The names must match the script class's private fields exactly.
    ScriptingFieldPtr rigidbodyField = CollisionField(common->collision2D, "m_Rigidbody");
    ScriptingFieldPtr colliderField = CollisionField(common->collision2D, "m_Collider");
    ScriptingFieldPtr contactsField = CollisionField(common->collision2D, "m_Contacts");
    ScriptingFieldPtr velocityField = CollisionField(common->collision2D, "m_RelativeVelocity");
    ScriptingFieldPtr enabledField = CollisionField(common->collision2D, "m_Enabled");
    if (rigidbodyField == nullptr || colliderField == nullptr || contactsField == nullptr || velocityField == nullptr ||
        enabledField == nullptr)
        return nullptr;

    // The stored normal points from A to B. With flip set, a normal of (0, 1) becomes (0, -1) and
    // the relative velocity turns with it, while the named body and collider switch from A to B.
    const float direction = record.flip ? -1.0f : 1.0f;
    Rigidbody2D* rigidbody = record.flip ? record.rigidbodyB : record.rigidbodyA;
    Collider2D* collider = record.flip ? record.colliderB : record.colliderA;
    Collider2D* other = record.flip ? record.colliderA : record.colliderB;
    const Vector2f normal = record.normal * direction;
    const Vector2f velocity = record.relativeVelocity * direction;

    ScriptingObjectRef rigidbodyObject = GetScriptingWrapper(rigidbody);
    ScriptingObjectRef colliderObject = GetScriptingWrapper(collider);
    ScriptingObjectRef otherObject = GetScriptingWrapper(other);
    // The count may be 0, as for a pair that has had no pre-solve; the script then gets an empty
    // array, not a null one. The upper bound keeps the copy loop inside the record's two point
    // slots.
    const int pointCount = std::clamp(record.pointCount, 0, Collision2D::kMaxPoints);
    ostrac::Ref<ostrac::ArrayBase> contacts = CreateScriptingArray(common->contactPoint2D, pointCount);
    ScriptingObjectRef collision = ScriptingInstantiateObject(common->collision2D);
    if (!contacts || !collision)
        return nullptr;
    auto* elements = static_cast<ScriptingContactPoint2D*>(contacts->GetElements());
    // The points differ, but the normal and the two colliders are facts of the whole pair, so
    // every element repeats them.
    for (int i = 0; i < pointCount; ++i)
        elements[i] = ScriptingContactPoint2D{record.points[i], normal, colliderObject, otherObject};

    // SetValue takes the address of the value to store. For a reference field that is the address
    // of a slot holding the object pointer, hence this array of slots; the velocity and the
    // enabled flag pass their own addresses.
    ScriptingObjectPtr references[] = {rigidbodyObject.Get(), colliderObject.Get(), contacts.Get()};
    rigidbodyField->SetValue(collision.Get(), &references[0]);
    colliderField->SetValue(collision.Get(), &references[1]);
    contactsField->SetValue(collision.Get(), &references[2]);
    velocityField->SetValue(collision.Get(), &velocity);
    const bool enabled = record.enabled;
    enabledField->SetValue(collision.Get(), &enabled);
    return collision;
}
