// Destruction requested by scripts.
#include "Runtime/ObjectOperations/DestroyObjectFromScripting.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/DestroyObjectDelayed.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// clang-format off
const char* const kDestroyInEditMode = "Destroy may not be called from edit mode! Use DestroyImmediate instead.\nAlso think twice if you really want to destroy something in edit mode. Since this will destroy objects permanently.";
// clang-format on
}  // namespace

// Walks the component list by index; the cast gives null for a component that is not a behaviour,
// such as a Transform, and that one is passed over.
void DisableBehaviours(Moxel::GameObject& gameObject)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (auto* behaviour = DynamicObjectCast<Behaviour>(gameObject.GetComponentPtrAtIndex(i)))
            behaviour->SetEnabled(false);
    }
}

void DestroyObjectFromScripting(int32_t instanceID, float delay)
{
    if (!IsWorldPlaying())
    {
        LogError(kDestroyInEditMode);
        return;
    }
    // An object a load still reads is neither waited for nor read on demand:
    // this destruction runs again once the load has handed it over.
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    // Only an ID without a live object is looked up among the pending ones.
    Object* pending = Object::IDToPointer(instanceID) == nullptr && manager != nullptr
                          ? manager->FindPendingObject(instanceID)
                          : nullptr;
    // The ID and delay go along, so the later run starts again with the same arguments. A false
    // result lets this call carry on.
    if (pending != nullptr && DeferDestroyWhileRead(*pending, instanceID, &DestroyObjectFromScripting, delay))
        return;
    Object* object = InstanceIDToObject(instanceID);
    if (object == nullptr)
        return;
    // Zero and negative delays count as none; with a delay of 2 the behaviours stay as they are
    // until the object goes.
    if (delay <= 0.0f)
    {
        if (auto* behaviour = DynamicObjectCast<Behaviour>(object))
            behaviour->SetEnabled(false);
        if (auto* gameObject = DynamicObjectCast<Moxel::GameObject>(object))
        {
            DisableBehaviours(*gameObject);
            if (Transform* transform = gameObject->QueryTransform())
            {
                // Goes one level down only: for A/B/C, destroying A disables behaviours here on A
                // and B but not on C.
                for (int i = 0; i < transform->GetChildrenCount(); ++i)
                    DisableBehaviours(transform->GetChild(i)->GetGameObject());
            }
        }
    }
    DestroyObjectDelayed(object, delay);
}

// Has no IsWorldPlaying test, unlike DestroyObjectFromScripting, whose error text sends edit-mode
// callers to this path.
void DestroyObjectFromScriptingImmediate(Object* object, bool) { DestroyObjectWithChecks(object, false); }
