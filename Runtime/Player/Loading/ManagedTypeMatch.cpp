// The managed class test of loaded assets.
#include "Runtime/Player/Loading/ManagedTypeMatch.h"

#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingObjects.h"

WantedManagedType ReadWantedManagedType(ScriptingObjectPtr systemTypeInstance)
{
    RequireScriptingArgument(systemTypeInstance);
    return WantedManagedType{systemTypeInstance, ScriptingTypeObjectToClass(systemTypeInstance)};
}

bool IsOfWantedManagedType(Object& candidate, const void* wanted)
{
    const auto& type = *static_cast<const WantedManagedType*>(wanted);
    ScriptingObjectRef managed = NativeToScriptingObject(&candidate);
    return managed && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(managed.Get()), type.klass);
}
