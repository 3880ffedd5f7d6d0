/*
 * Turns a native collision report into the script-side Collision object for one of the two bodies
 * involved. The conversion first looks up the script classes and fields, then wraps the other
 * side's rigid body and collider, builds the contact array, and only then creates the object and
 * fills it. The report's swap flag decides every side-dependent value, from the sign of the
 * velocity to each contact's normal and collider order, so these choices must change together. A
 * missing class or field, or a failed creation, gives null.
 */
#include "Runtime/Physics/CollisionToScripting.h"

#include <algorithm>
#include <cstring>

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
#include "Runtime/Objects/Object.h"

namespace
{
// An absent collider is passed to scripts as instance ID 0.
int32_t InstanceIDOf(Object* object) { return object != nullptr ? object->GetInstanceID() : 0; }

// Seen from the other side, the normal turns round and the two colliders trade places: a normal of
// (0, 1, 0) becomes (0, -1, 0), with collider B as this collider. The point is the same for both.
ScriptingContactPoint ContactSeenFromSide(const CollisionContactReport& contact, bool swap)
{
    if (swap)
        return {contact.point, -contact.normal, InstanceIDOf(contact.colliderB), InstanceIDOf(contact.colliderA)};
    return {contact.point, contact.normal, InstanceIDOf(contact.colliderA), InstanceIDOf(contact.colliderB)};
}

ostrac::Ref<ostrac::ArrayBase> CreateContactArray(const CollisionReport& report, ScriptingClassPtr contactPointClass)
{
    const int32_t listed = static_cast<int32_t>(report.contacts.size());
    if (report.contactCount != listed)
        LogError(FormatString("Collision report counts %d contacts but lists %d", report.contactCount, listed).c_str());
    // Takes the smaller of the two counts and never less than 0: a count of 5 with 3 listed gives
    // 3 elements, a count of -1 gives none. The loop therefore stays inside both arrays.
    const int32_t count = std::max(0, std::min(report.contactCount, listed));
    ostrac::Ref<ostrac::ArrayBase> contacts = CreateScriptingArray(contactPointClass, count);
    if (!contacts)
        return contacts;
    for (int32_t i = 0; i < count; ++i)
    {
        const ScriptingContactPoint element = ContactSeenFromSide(report.contacts[static_cast<size_t>(i)], report.swap);
        // The element is copied as raw bytes, which works because it holds only floats and
        // integers and no object references. Its layout has to match the script struct.
        std::memcpy(ScriptingArrayElementAddress(contacts.Get(), i, sizeof(ScriptingContactPoint)), &element,
                    sizeof(element));
    }
    return contacts;
}

ScriptingFieldPtr CollisionField(ScriptingClassPtr collisionClass, const char* name)
{
    ScriptingFieldPtr field = ScriptingClassGetFieldFromName(collisionClass, name);
    if (field == nullptr)
        LogError(FormatString("The script class Collision has no field %s", name).c_str());
    return field;
}
}  // namespace

ScriptingObjectRef ConvertCollisionToScripting(const CollisionReport& report)
{
    ScriptingManager* manager = GetScriptingManager();
    const CommonScriptingClasses* common = manager != nullptr ? &manager->GetCommonClasses() : nullptr;
    if (common == nullptr || common->collision == nullptr || common->contactPoint == nullptr)
    {
        LogError("Collision messages need the script classes Collision and ContactPoint");
        return nullptr;
    }

    // All four fields are looked up before any is tested, so one run logs every missing name.
    ScriptingFieldPtr velocityField = CollisionField(common->collision, "m_RelativeVelocity");
    ScriptingFieldPtr rigidbodyField = CollisionField(common->collision, "m_Rigidbody");
    ScriptingFieldPtr colliderField = CollisionField(common->collision, "m_Collider");
    ScriptingFieldPtr contactsField = CollisionField(common->collision, "m_Contacts");
    if (velocityField == nullptr || rigidbodyField == nullptr || colliderField == nullptr || contactsField == nullptr)
        return nullptr;

    // Without swap the other side is B and the velocity is negated: (0, -3, 0) is reported as (0,
    // 3, 0). With swap the other side is A and it passes unchanged.
    const Vector3f velocity = report.swap ? report.relativeVelocity : -report.relativeVelocity;
    ScriptingObjectRef rigidbody = GetScriptingWrapper(report.swap ? report.rigidbodyA : report.rigidbodyB);
    ScriptingObjectRef collider = GetScriptingWrapper(report.swap ? report.colliderA : report.colliderB);
    ostrac::Ref<ostrac::ArrayBase> contacts = CreateContactArray(report, common->contactPoint);

    ScriptingObjectRef collision = ScriptingInstantiateObject(common->collision);
    if (!collision)
        return nullptr;
    velocityField->SetValue(collision.Get(), &velocity);
    // SetValue gets the address of the value, so each reference needs a slot of its own here. A
    // null wrapper or array leaves a null slot.
    ScriptingObjectPtr references[] = {rigidbody.Get(), collider.Get(), contacts.Get()};
    rigidbodyField->SetValue(collision.Get(), &references[0]);
    colliderField->SetValue(collision.Get(), &references[1]);
    contactsField->SetValue(collision.Get(), &references[2]);
    return collision;
}
