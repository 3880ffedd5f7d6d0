// GameObject bindings.
#include "Runtime/ObjectOperations/ObjectModelBindings.h"

#include "Runtime/InternalCalls/GameObjectCalls.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Mono/ScriptingComponentQueries.h"
#include "Runtime/Mono/ScriptingMessages.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/ObjectOperations/AddComponentFromScripting.h"
#include "Runtime/ObjectOperations/GameObjectQueries.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformPaths.h"

using Moxel::GameObject;

namespace
{
// Carries the script-side GameObject calls into the engine and registers them under their script
// names. The instance calls turn the managed self into a native game object, hand the work to
// engine queries or setters, and convert what comes back into a managed object, array or string.
// The tag setter and both tag searches share one step from name to number, which raises on a null
// or undefined name. Scripts can reach these functions through their bindings only after the
// registration at the end has run.
constexpr char kNewGameObjectName[] = "New Game Object";

GameObject& SelfGameObject(ScriptingObjectPtr self) { return ScriptingObjectToNative<GameObject>(self); }

// The tag number of a tag name, for the tag setter and the tag searches.
int TagFromScripting(ScriptingStringPtr name)
{
    ICallString tag{name};
    // Null is tested before the conversion, because a null name and an undefined one raise
    // different exceptions.
    if (tag.IsNull())
        RaiseNullExceptionWithMessage("Tag: tag name is null.");
    const std::string text = tag.ToUTF8();
    const TagManager* manager = GetTagManager();
    // Without a tag manager the number is -1, so every name then counts as undefined and raises
    // below.
    const int number = manager != nullptr ? manager->StringToTag(text.c_str()) : -1;
    if (number < 0)
        RaiseEngineException("Tag: %s is not defined.", text.c_str());
    return number;
}

ScriptingObjectRef GameObject_GetComponent(ScriptingObjectPtr self, ScriptingObjectPtr type)
{
    return ScriptingGetComponentOfType(SelfGameObject(self), type);
}

void GameObject_GetComponentFastPath(ScriptingObjectPtr self, ScriptingObjectPtr type, ScriptingResultSlot result)
{
    // The slot is cleared before the search, so it holds no stale value should the search leave
    // early with an exception.
    result = nullptr;
    WriteFirstComponentOfType(&SelfGameObject(self), type, result);
}

ScriptingArrayRef GameObject_GetComponentsInternal(ScriptingObjectPtr self, ScriptingObjectPtr type,
                                                   bool useSearchTypeAsArrayReturnType, bool recursive,
                                                   bool includeInactive, bool reverse, ScriptingObjectPtr resultList)
{
    GetComponentsArgs args;
    args.gameObject = &SelfGameObject(self);
    args.searchType = type;
    args.resultList = resultList;
    args.recursive = recursive;
    args.includeInactive = includeInactive;
    // The script's reverse flag picks the direction: true searches towards the parents, false
    // towards the children.
    args.direction = reverse ? kSearchParents : kSearchChildren;
    args.useSearchTypeAsArrayReturnType = useSearchTypeAsArrayReturnType;
    ScriptingObjectRef found = GetComponentsImplementation(args);
    return ScriptingArrayRef(ScriptingObjectToArray(found.Get()));
}

ScriptingObjectRef GameObject_get_transform(ScriptingObjectPtr self)
{
    return GameObjectTransformToScripting(SelfGameObject(self));
}

int32_t GameObject_get_layer(ScriptingObjectPtr self) { return static_cast<int32_t>(SelfGameObject(self).GetLayer()); }

// Negative layers reach the engine as values above 31, which it refuses.
void GameObject_set_layer(ScriptingObjectPtr self, int32_t layer)
{
    // A layer of -1, for instance, arrives as 4294967295.
    SelfGameObject(self).SetLayer(static_cast<uint32_t>(layer));
}

bool GameObject_get_activeInHierarchy(ScriptingObjectPtr self) { return SelfGameObject(self).IsActive(); }

void GameObject_SetActive(ScriptingObjectPtr self, bool value) { SelfGameObject(self).SetActive(value); }

bool GameObject_get_activeSelf(ScriptingObjectPtr self) { return SelfGameObject(self).IsSelfActive(); }

void GameObject_SetActiveRecursively(ScriptingObjectPtr self, bool state)
{
    SelfGameObject(self).SetActiveRecursively(state);
}

ScriptingStringRef GameObject_get_tag(ScriptingObjectPtr self)
{
    GameObject& gameObject = SelfGameObject(self);
    const TagManager* manager = GetTagManager();
    const char* name = manager != nullptr ? manager->TagToString(gameObject.GetTag()) : "";
    // A blank name counts as undefined, so the script gets an exception rather than empty text.
    if (name[0] == '\0')
        RaiseEngineException("GameObject has undefined tag!");
    return CreateScriptingString(name);
}

void GameObject_set_tag(ScriptingObjectPtr self, ScriptingStringPtr tag)
{
    GameObject& gameObject = SelfGameObject(self);
    // The name is resolved before SetTag runs, so an undefined tag raises and leaves the old one
    // in place. It also keeps -1 away from the 16-bit cast, which would turn it into 65535.
    gameObject.SetTag(static_cast<uint16_t>(TagFromScripting(tag)));
}

ScriptingObjectRef GameObject_FindGameObjectWithTag(ScriptingStringPtr tag)
{
    // An undefined tag raises here, while a defined tag that no active game object carries passes
    // null on to the conversion.
    return NativeToScriptingObject(::FindGameObjectWithTag(TagFromScripting(tag)));
}

ScriptingArrayRef GameObject_FindGameObjectsWithTag(ScriptingStringPtr tag)
{
    const int number = TagFromScripting(tag);
    DynamicArray<GameObject*> found(kMemTempAllocId);
    CollectGameObjectsWithTag(number, found);
    // The array builder takes a span of Object pointers, and a list of GameObject pointers cannot
    // be viewed as one, so each pointer is converted into a second list.
    DynamicArray<Object*> objects(kMemTempAllocId);
    for (GameObject* gameObject : found)
        objects.push_back(gameObject);
    // The span only views the storage of the list, which must therefore stay alive and unchanged
    // until the call returns.
    return CreateScriptingArrayOfObjects(std::span<Object* const>(objects.data(), objects.size()),
                                         GameObject::kClassID);
}

// The trailing integer has no name and no effect: whatever number the script passes, the message
// goes out the same way.
void GameObject_SendMessage(ScriptingObjectPtr self, ScriptingStringPtr methodName, ScriptingObjectPtr value, int32_t)
{
    SendMessageToGameObject(&SelfGameObject(self), methodName, value);
}

ScriptingObjectRef GameObject_Internal_AddComponentWithType(ScriptingObjectPtr self, ScriptingObjectPtr componentType)
{
    return NativeToScriptingObject(AddComponentFromScripting(SelfGameObject(self), componentType));
}

void GameObject_Internal_CreateGameObject(ScriptingObjectPtr managed, ScriptingStringPtr name)
{
    ICallString text{name};
    // Only a null name gets the default; an empty one is passed on as it is. The converted text is
    // a temporary that lives until the end of this statement, long enough for the call but not for
    // keeping the pointer.
    GameObject& gameObject = CreateGameObjectWithTransform(text.IsNull() ? kNewGameObjectName : text.ToUTF8().c_str());
    // Without a managed object the game object is still created, but no wrapper is bound to it
    // here.
    if (managed != nullptr)
        BindScriptingWrapper(managed, gameObject);
}

ScriptingObjectRef GameObject_Find(ScriptingStringPtr name)
{
    // The converted path is a temporary too, valid only while this statement runs.
    Transform* found = FindTransformWithAbsolutePath(ICallString{name}.ToUTF8().c_str());
    return found != nullptr ? NativeToScriptingObject(found->GetGameObjectPtr()) : nullptr;
}
}  // namespace

// Takes the component at index 0 to be the transform without checking its class, so code that adds
// or reorders components must keep the transform first. A game object without components gives
// null.
ScriptingObjectRef GameObjectTransformToScripting(const GameObject& gameObject)
{
    if (gameObject.GetComponentCount() == 0)
        return nullptr;
    return NativeToScriptingObject(gameObject.GetComponentPtrAtIndex(0));
}

// A null game object writes null instead of leaving the slot alone, so the caller can read the
// slot in either case.
void WriteFirstComponentOfType(GameObject* gameObject, ScriptingObjectPtr type, ScriptingResultSlot result)
{
    result = gameObject != nullptr ? ScriptingGetComponentOfType(*gameObject, type) : nullptr;
}

// A null game object drops the message before the method name is even converted.
void SendMessageToGameObject(GameObject* gameObject, ScriptingStringPtr methodName, ScriptingObjectPtr value)
{
    if (gameObject != nullptr)
        SendScriptingMessage(*gameObject, ICallString{methodName}.ToUTF8(), value);
}

void RegisterGameObjectBindings()
{
    RegisterBinding(Calls::GameObject::GetComponent, &GameObject_GetComponent);
    RegisterBinding(Calls::GameObject::GetComponentFastPath, &GameObject_GetComponentFastPath);
    RegisterBinding(Calls::GameObject::GetComponentsInternal, &GameObject_GetComponentsInternal);
    RegisterBinding(Calls::GameObject::get_transform, &GameObject_get_transform);
    RegisterBinding(Calls::GameObject::get_layer, &GameObject_get_layer);
    RegisterBinding(Calls::GameObject::set_layer, &GameObject_set_layer);
    // Two script names share one function: get_active reads IsActive, just as
    // get_activeInHierarchy does, and not the IsSelfActive state behind get_activeSelf.
    RegisterBinding(Calls::GameObject::get_active, &GameObject_get_activeInHierarchy);
    RegisterBinding(Calls::GameObject::get_activeInHierarchy, &GameObject_get_activeInHierarchy);
    RegisterBinding(Calls::GameObject::set_active, &GameObject_SetActive);
    RegisterBinding(Calls::GameObject::SetActive, &GameObject_SetActive);
    RegisterBinding(Calls::GameObject::get_activeSelf, &GameObject_get_activeSelf);
    RegisterBinding(Calls::GameObject::SetActiveRecursively, &GameObject_SetActiveRecursively);
    RegisterBinding(Calls::GameObject::get_tag, &GameObject_get_tag);
    RegisterBinding(Calls::GameObject::set_tag, &GameObject_set_tag);
    RegisterBinding(Calls::GameObject::FindGameObjectWithTag, &GameObject_FindGameObjectWithTag);
    RegisterBinding(Calls::GameObject::FindGameObjectsWithTag, &GameObject_FindGameObjectsWithTag);
    RegisterBinding(Calls::GameObject::SendMessage, &GameObject_SendMessage);
    RegisterBinding(Calls::GameObject::Internal_AddComponentWithType, &GameObject_Internal_AddComponentWithType);
    RegisterBinding(Calls::GameObject::Internal_CreateGameObject, &GameObject_Internal_CreateGameObject);
    RegisterBinding(Calls::GameObject::Find, &GameObject_Find);
}
