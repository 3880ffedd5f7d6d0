// Creating script components without game objects for scriptable objects.
#include "Runtime/Mono/ScriptableObjectCreation.h"

#include <string>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ScriptingWrapper.h"
#include "Runtime/Core/LogMessage.h"

namespace
{

// A script component of the script, bound to the existing managed object
// when one is given; reset and awake.
MonoBehaviour* CreateScriptComponent(MonoScript& script, ScriptingObjectPtr existing)
{
    // Null when the object cannot be produced; the callers pass that on through ManagedObjectOf.
    auto* behaviour = ProduceObject<MonoBehaviour>(0, kMemBaseObjectId);
    if (behaviour == nullptr)
        return nullptr;
    // Setting the script builds the managed instance (or binds the given one).
    behaviour->SetScript(script.GetInstanceID(), existing);
    // Has to follow SetScript, so that reset and awake find the managed instance in place.
    ResetAndAwakeFromCode(*behaviour);
    return behaviour;
}

// Takes a null behaviour as well, so the result of CreateScriptComponent can be passed straight
// in. A component without a managed object also gives null, which is how callers learn that the
// script object could not be made.
ScriptingObjectRef ManagedObjectOf(MonoBehaviour* behaviour)
{
    if (behaviour == nullptr || behaviour->GetCachedScriptingObject() == nullptr)
        return nullptr;
    return ScriptingObjectRef(FromEngineWrapper(behaviour->GetCachedScriptingObject()));
}

// Prefers the script the manager already knows for the class and creates one only when there is
// none, or when there is no manager yet. The result can still be null, and both callers check it.
MonoScript* ScriptForClass(ScriptingClassPtr klass)
{
    ScriptingManager* manager = GetScriptingManager();
    MonoScript* script = manager != nullptr ? manager->FindScriptForClass(klass) : nullptr;
    return script != nullptr ? script : CreateMonoScriptForClass(klass);
}
}  // namespace

ScriptingObjectRef CreateScriptableObjectFromType(ScriptingObjectPtr typeObject)
{
    ScriptingClassPtr klass = ScriptingTypeObjectToClass(typeObject);
    if (klass == nullptr)
        return nullptr;
    MonoScript* script = ScriptForClass(klass);
    MonoBehaviour* behaviour = script != nullptr ? CreateScriptComponent(*script, nullptr) : nullptr;
    ScriptingObjectRef managed = ManagedObjectOf(behaviour);
    // A component whose script object could not be made is of no use to anyone.
    if (managed == nullptr && behaviour != nullptr)
        DestroySingleObject(behaviour);
    return managed;
}

ScriptingObjectRef CreateScriptableObject(const char* className)
{
    ScriptingManager* manager = GetScriptingManager();
    MonoScript* script = manager != nullptr ? manager->FindScriptByClassName(className) : nullptr;
    // A null class name becomes an empty string here, because building a std::string from a null
    // pointer is undefined; the messages below can then use it freely.
    const std::string name = className != nullptr ? className : "";
    if (script == nullptr)
    {
        LogError(("Instance of " + name + " couldn't be created because there is no script with that name.").c_str());
        return nullptr;
    }
    // The checks run from the general to the particular, so the log names the first reason that
    // applies: no script, then the wrong kind of script, then a script whose class is missing.
    if (script->GetScriptType() != kScriptTypeScriptableObject)
    {
        LogError(("Instance of " + name +
                  " couldn't be created. The the script class needs to derive from ScriptableObject.")
                     .c_str());
        return nullptr;
    }
    if (script->GetClass() == nullptr)
    {
        LogError(("Instance of " + name + " couldn't be created. All script needs to successfully compile first!")
                     .c_str());
        return nullptr;
    }
    return ManagedObjectOf(CreateScriptComponent(*script, nullptr));
}

ScriptingObjectRef CreateScriptableObjectForManagedObject(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return nullptr;
    // A non-zero instance ID means the object already belongs to an engine object. It is returned
    // as it is, without a warning and without a second component.
    if (ScriptingObjectGetInstanceID(ToEngineWrapper(object)) != 0)
        return ScriptingObjectRef(object);
    ScriptingClassPtr klass = ScriptingObjectGetClass(object);
    const std::string nameSpace = ScriptingClassGetNamespace(klass);
    const std::string name = ScriptingClassGetName(klass);
    // The dot appears only with a namespace: class Settings in namespace Game is reported as
    // Game.Settings, and without a namespace as plain Settings.
    LogWarning((nameSpace + (nameSpace.empty() ? "" : ".") + name +
                " must be instantiated using the ScriptableObject.CreateInstance method instead of new " + name + ".")
                   .c_str());
    MonoScript* script = ScriptForClass(klass);
    // The caller's own object is handed down to SetScript, which binds it instead of building
    // another instance.
    return script != nullptr ? ManagedObjectOf(CreateScriptComponent(*script, object)) : nullptr;
}
