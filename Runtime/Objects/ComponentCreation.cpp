// Producing and attaching one component.
#include "Runtime/Objects/ComponentCreation.h"

#include "Runtime/Memory/TempString.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

Moxel::Component* AddComponentToGameObject(Moxel::GameObject& gameObject, int classID, TempString* error,
                                           const ComponentSetUp* setUp)
{
    using Moxel::Component;
    // Only a request for exactly Transform is refused here. A RectTransform request goes on, and
    // EnsureUniqueTransform deals with the transforms after attachment.
    if (classID == Transform::kClassID && gameObject.QueryComponentExactClassID(Transform::kClassID) != nullptr)
    {
        if (error != nullptr)
            *error = FormatTempString("Can't add a %s component because one is already added.",
                                      Object::ClassIDToString(classID));
        return nullptr;
    }

    Object* produced = Object::Produce(classID, 0, kMemBaseObjectId, kCreateAndRegister);
    Component* component = DynamicObjectCast<Component>(produced);
    if (component == nullptr)
    {
        // Only components can be attached; anything else made is let go.
        DestroySingleObject(produced);
        if (error != nullptr)
            *error = FormatTempString("Can't add component because the component '%s' can't be produced.",
                                      Object::ClassIDToString(classID));
        return nullptr;
    }

    component->Reset();
    gameObject.AddComponentInternal(component);
    if (setUp != nullptr)
    {
        // The set-up may destroy the component, so its ID is taken beforehand. Looking that ID up
        // afterwards compares pointers without touching a component that may be gone; this exit
        // leaves the error text unset.
        const int32_t instanceID = component->GetInstanceID();
        setUp->run(*component, setUp->context);
        if (Object::IDToPointer(instanceID) != component)
            return nullptr;
    }
    // The reset is repeated because the set-up may have changed what the defaults apply to, such
    // as the script of a script component.
    component->Reset();
    component->SmartReset();
    if (classID == Transform::kClassID || classID == Transform::kRectTransformClassID)
        gameObject.EnsureUniqueTransform(classID == Transform::kClassID, true);
    // Waking comes last, when the component is attached, has its defaults and the transforms are
    // settled.
    component->AwakeFromLoad(4);
    return component;
}
