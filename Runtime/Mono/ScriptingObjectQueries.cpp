// The object search by managed type with its scene filter.
#include "Runtime/Mono/ScriptingObjectQueries.h"

#include <string>
#include <vector>

#include "Platform/ScriptRuntime/Array.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClassMapping.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Core/LogMessage.h"

namespace
{
// Objects with this hide flag are left out of scene searches.
constexpr uint32_t kHideFlagDontSave = 4;

// The kind is read from the script asset, reached through its instance ID; a behaviour whose
// script cannot be found counts as no scriptable object.
bool IsScriptableObject(const MonoBehaviour& behaviour)
{
    const auto* script = dynamic_cast<MonoScript*>(InstanceIDToObject(behaviour.GetScriptInstanceID()));
    return script != nullptr && script->GetScriptType() == kScriptTypeScriptableObject;
}

// The tests run from the specific to the general. Game objects and attached components follow the
// active state of the game object, a component without one passes only as a scriptable object, and
// an object that is neither passes once it is known not to be persistent.
bool IsInScene(Object& object)
{
    if (object.IsPersistent())
        return false;
    if (auto* gameObject = dynamic_cast<Moxel::GameObject*>(&object))
        return gameObject->IsActive();
    if (auto* component = dynamic_cast<Moxel::Component*>(&object))
    {
        // GetGameObject yields a reference, so the pointer is tested before it is used.
        if (component->GetGameObjectPtr() != nullptr)
            return component->GetGameObject().IsActive();
        auto* behaviour = dynamic_cast<MonoBehaviour*>(component);
        return behaviour != nullptr && IsScriptableObject(*behaviour);
    }
    return true;
}

// Mode kFindAllObjects bypasses both the hide flag and the scene test; any other value gets both.
// Hide flags of 5 contain the bit (5 & 4 is 4) and drop the object, while flags of 3 do not (3 & 4
// is 0) and leave the decision to IsInScene.
bool Keeps(Object& object, FindObjectsMode mode)
{
    if (mode == kFindAllObjects)
        return true;
    return (object.GetHideFlags() & kHideFlagDontSave) == 0 && IsInScene(object);
}
}  // namespace

ostrac::Ref<ostrac::ArrayBase> CreateScriptingObjectArray(ScriptingObjectPtr const* objects, int count,
                                             ScriptingClassPtr elementClass)
{
    ostrac::Ref<ostrac::ArrayBase> array = CreateScriptingArray(elementClass, count);
    if (array == nullptr)
        return nullptr;
    for (int i = 0; i < count; ++i)
        SetScriptingArrayElementPtr(array.Get(), i, objects[i]);
    return array;
}

ScriptingObjectRef FindObjectsOfTypeForScripting(ScriptingObjectPtr typeObject, FindObjectsMode mode)
{
    ScriptingClassPtr klass = ScriptingTypeObjectToClass(typeObject);
    if (klass == nullptr)
    {
        LogError("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    const int classID = ScriptingClassToClassID(klass);
    // The sign is tested first, so the class info lookup is never asked about a negative ID.
    if (classID < 0 || Object::ClassIDToClassInfo(classID) == nullptr)
    {
        LogError((std::string("FindAllObjectsOfType: The type has to be derived from MoxelEngine.Object. Type is ") +
                  ScriptingClassGetName(klass) + ".")
                     .c_str());
        return nullptr;
    }
    InstanceIDList ids;
    // The native search only narrows the candidates: behaviours of different script classes share
    // one class ID, so the managed class is compared again for each wrapper below.
    Object::FindAllDerivedObjectIDs(classID, &ids, true);
    // Counted references keep wrappers alive that were first made in this loop; raw pointers alone
    // would not hold them until the array is filled.
    std::vector<ScriptingObjectRef, stl_allocator<ScriptingObjectRef, kMemTempAllocId>> kept;
    for (int32_t id : ids)
    {
        Object* object = InstanceIDToObject(id);
        if (object == nullptr || !Keeps(*object, mode))
            continue;
        // No wrapper comes back for a script component without an instance or for a class with no
        // managed counterpart; such objects are left out.
        ScriptingObjectRef wrapper = GetScriptingWrapper(object);
        if (wrapper != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper.Get()), klass))
            kept.push_back(std::move(wrapper));
    }
    // The array function takes plain pointers in one block. They are borrowed from kept, which
    // therefore has to outlive the call. Without a match the count is 0, and an array of no
    // elements is requested.
    std::vector<ScriptingObjectPtr, stl_allocator<ScriptingObjectPtr, kMemTempAllocId>> pointers;
    for (const ScriptingObjectRef& object : kept)
        pointers.push_back(object.Get());
    return CreateScriptingObjectArray(pointers.data(), static_cast<int>(pointers.size()), klass);
}
