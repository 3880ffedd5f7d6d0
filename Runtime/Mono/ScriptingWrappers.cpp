// Making and binding the managed objects of native objects.
#include "Runtime/Mono/ScriptingWrappers.h"

#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ScriptingWrapper.h"

namespace
{
// Finds or makes the managed object of a native one and links the two: the managed side stores the
// native address and instance ID, and the native side caches the managed object. A request tries
// the cache, then instantiates and binds. Binding looks at the cache again under the
// object-creation lock, so when two threads race, the later one receives the object already bound.
// Lookups by instance ID end in the same path.
constexpr int kMonoBehaviourClassID = 114;
}  // namespace

ScriptingObjectRef GetScriptingWrapper(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (ScriptingObject* cached = object->GetCachedScriptingObject())
        return ScriptingObjectRef(FromEngineWrapper(cached));
    // The class ID alone cannot tell which script class to instantiate, so a behaviour with
    // nothing cached gets null.
    if (object->GetCachedClassID() == kMonoBehaviourClassID)
        return nullptr;
    ScriptingObjectRef wrapper = InstantiateScriptingWrapperForClassID(object->GetCachedClassID());
    if (wrapper == nullptr)
        return nullptr;
    // The result may be another object than the one just made, so callers must use what is
    // returned.
    return BindScriptingWrapper(wrapper.Get(), *object);
}

ScriptingObjectRef BindScriptingWrapper(ScriptingObjectPtr wrapper, Object& object)
{
    LockObjectCreation();
    if (ScriptingObject* cached = object.GetCachedScriptingObject())
    {
        UnlockObjectCreation();
        return ScriptingObjectRef(FromEngineWrapper(cached));
    }
    // All three writes happen under the lock, so no other holder of it finds a half-linked pair.
    ScriptingObject* engineWrapper = ToEngineWrapper(wrapper);
    ScriptingObjectSetCachedPtr(engineWrapper, &object);
    ScriptingObjectSetInstanceID(engineWrapper, object.GetInstanceID());
    object.SetCachedScriptingObject(engineWrapper);
    UnlockObjectCreation();
    return ScriptingObjectRef(wrapper);
}

ScriptingObjectRef InstanceIDToScriptingWrapper(int32_t instanceID)
{
    return instanceID != 0 ? GetScriptingWrapper(InstanceIDToObject(instanceID)) : nullptr;
}

ScriptingObjectRef ScriptingObjectFromInstanceID(int32_t instanceID, uint32_t transferFlags)
{
    if (instanceID == 0)
        return nullptr;
    if (transferFlags == 0)
        return InstanceIDToScriptingWrapper(instanceID);
    LockObjectCreation();
    Object* object = Object::IDToPointer(instanceID);
    // Making a wrapper takes the same lock again in BindScriptingWrapper, so this relies on a
    // thread being able to re-enter it.
    ScriptingObjectRef wrapper = object != nullptr ? GetScriptingWrapper(object) : nullptr;
    UnlockObjectCreation();
    // An object in memory settles the answer even when its wrapper is null; only an ID not found
    // there goes on to the loading objects.
    if (object != nullptr)
        return wrapper;
    // Then the objects being loaded, each only while it cannot go.
    VisitObjectForThread(
        instanceID, false,
        [](Object& object, bool, void* user) {
            *static_cast<ScriptingObjectRef*>(user) = GetScriptingWrapper(&object);
        },
        &wrapper);
    return wrapper;
}
