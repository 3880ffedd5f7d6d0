// Object operations of the glue over the script runtime.
#include "Runtime/Mono/ScriptingObjects.h"

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Invoke.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Objects/Object.h"

// Lets engine code read, create, box and cast script objects by forwarding to the script runtime,
// with most functions testing for null before they use a pointer. Boxing and unboxing are passed
// on without a check here. Creating a wrapper by class ID is the one operation that needs the
// scripting manager, which maps the native class to a managed one.
ScriptingClassPtr ScriptingObjectGetClass(ScriptingObjectPtr object)
{
    return object != nullptr ? object->GetClass() : nullptr;
}

ScriptingObjectRef ScriptingInstantiateObject(ScriptingClassPtr klass)
{
    return klass != nullptr ? klass->Instantiate() : nullptr;
}

ScriptingObjectRef InstantiateScriptingWrapperForClassID(int classID)
{
    const ScriptingManager* manager = GetScriptingManager();
    if (manager == nullptr || Object::ClassIDToClassInfo(classID) == nullptr)
        return nullptr;
    ScriptingClassPtr klass = manager->GetScriptingClassForClassID(classID);
    return klass != nullptr ? klass->Instantiate() : nullptr;
}

ScriptingObjectRef ScriptingBoxValue(ScriptingClassPtr klass, const void* value)
{
    return ostrac::BoxValue(klass, value);
}

void* ScriptingUnboxValue(ScriptingObjectPtr boxed) { return ostrac::UnboxValue(boxed); }

ScriptingArrayPtr ScriptingObjectToArray(ScriptingObjectPtr object)
{
    // Null is tested first because the class is read through the object. The static_cast below
    // checks nothing itself, so it depends on IsArray.
    if (object == nullptr || !object->GetClass()->IsArray())
        return nullptr;
    return static_cast<ScriptingArrayPtr>(object);
}

ScriptingMethodPtr ScriptingObjectGetVirtualMethod(ScriptingObjectPtr object, ScriptingMethodPtr method)
{
    return object != nullptr && method != nullptr ? ostrac::GetVirtualMethod(object, method) : nullptr;
}
