// Component and Behaviour bindings: a component forwards its queries and
// messages to its game object; a detached one finds and sends nothing.
#include "Runtime/ObjectOperations/ObjectModelBindings.h"

#include "Runtime/InternalCalls/ComponentCalls.h"
#include "Runtime/Mono/PropertyBindings.h"
#include "Runtime/Mono/ScriptingComponentQueries.h"
#include "Runtime/Mono/ScriptingMessages.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"

using Moxel::Component;
using Moxel::GameObject;

namespace
{
// Null for a detached component. Callers differ in what they make of it: get_transform raises,
// BroadcastMessage does nothing, the others pass the null on.
GameObject* GameObjectOf(ScriptingObjectPtr self)
{
    return ScriptingObjectToNative<Component>(self).GetGameObjectPtr();
}

ScriptingObjectRef Component_get_transform(ScriptingObjectPtr self)
{
    GameObject* gameObject = GameObjectOf(self);
    // The raise has to leave the function, since the next line dereferences the pointer.
    if (gameObject == nullptr)
        RaiseEngineException("The component is not attached to any game object!");
    return GameObjectTransformToScripting(*gameObject);
}

ScriptingObjectRef Component_get_gameObject(ScriptingObjectPtr self)
{
    return NativeToScriptingObject(GameObjectOf(self));
}

void Component_GetComponentFastPath(ScriptingObjectPtr self, ScriptingObjectPtr type, ScriptingResultSlot result)
{
    // Cleared before the search, so a search that writes nothing leaves null and not an earlier
    // value.
    result = nullptr;
    WriteFirstComponentOfType(GameObjectOf(self), type, result);
}

void Component_GetComponentsForListInternal(ScriptingObjectPtr self, ScriptingObjectPtr searchType,
                                            ScriptingObjectPtr resultList)
{
    GetComponentsArgs args;
    args.gameObject = GameObjectOf(self);
    args.searchType = searchType;
    args.resultList = resultList;
    args.includeInactive = true;
    // The matches come back through resultList, as the binding returns nothing.
    GetComponentsImplementation(args);
}

// The unnamed last argument is part of the signature but has no effect here, nor in
// Component_BroadcastMessage.
void Component_SendMessage(ScriptingObjectPtr self, ScriptingStringPtr methodName, ScriptingObjectPtr value, int32_t)
{
    SendMessageToGameObject(GameObjectOf(self), methodName, value);
}

void Component_BroadcastMessage(ScriptingObjectPtr self, ScriptingStringPtr methodName, ScriptingObjectPtr parameter,
                                int32_t)
{
    // Tested here because the broadcast takes a reference. The converted name is a temporary that
    // lives until the end of the whole statement, so it outlasts the call.
    if (GameObject* gameObject = GameObjectOf(self))
        BroadcastScriptingMessage(*gameObject, ICallString{methodName}.ToUTF8(), parameter);
}
}  // namespace

// The functions above are internal to the file and are reached only through this registration.
void RegisterComponentBindings()
{
    RegisterBinding(Calls::Component::get_transform, &Component_get_transform);
    RegisterBinding(Calls::Component::get_gameObject, &Component_get_gameObject);
    RegisterBinding(Calls::Component::GetComponentFastPath, &Component_GetComponentFastPath);
    RegisterBinding(Calls::Component::GetComponentsForListInternal, &Component_GetComponentsForListInternal);
    RegisterBinding(Calls::Component::SendMessage, &Component_SendMessage);
    RegisterBinding(Calls::Component::BroadcastMessage, &Component_BroadcastMessage);
    BindProperty<&Behaviour::GetEnabled, &Behaviour::SetEnabled>(Calls::Behaviour::enabled);
    // Bound with a getter alone, so it can't be set, and it reports whether the behaviour is added
    // to its manager, not the enabled flag.
    BindProperty<&Behaviour::IsAddedToManager>(Calls::Behaviour::isActiveAndEnabled);
}
