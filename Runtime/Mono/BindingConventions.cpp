// The shared parts of the binding rules that need no template.
#include "Runtime/Mono/BindingConventions.h"

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClassMapping.h"
#include "Runtime/Mono/ScriptingMembers.h"

int32_t ScriptingObjectToInstanceID(ScriptingObjectPtr object)
{
    return object != nullptr ? ScriptingObjectGetInstanceID(ToEngineWrapper(object)) : 0;
}

void* ScriptingOwnerToOptionalStructure(ScriptingObjectPtr owner)
{
    void** slot = ScriptingObjectGetNativePointerSlot(owner);
    // A missing slot and a slot holding null give the same result, which ScriptingOwnerToStructure
    // turns into its exception.
    return slot != nullptr ? *slot : nullptr;
}

// The array must not be null; ScriptingArrayInPlace returns an empty span for null before it calls
// this.
void CheckScriptingArrayElementClass(ScriptingArrayPtr array, ScriptingClassPtr expectedElementClass,
                                     int32_t elementSize)
{
    ScriptingClassPtr elementClass = array->GetElementClass();
    // The class must be identical, so an array of a derived class is refused as well. The size is
    // compared too because the caller steps through the elements by sizeof(E).
    if (elementClass == expectedElementClass && array->GetElementSize() == elementSize)
        return;
    RaiseArgumentException("An array of %s was passed where an array of %s is expected.",
                           elementClass != nullptr ? elementClass->GetName() : "(unknown)",
                           expectedElementClass != nullptr ? expectedElementClass->GetName() : "(unknown)");
}

ScriptingArrayRef CreateScriptingArrayOfObjects(std::span<Object* const> objects, ScriptingClassPtr elementClass)
{
    ScriptingArrayRef array = CreateScriptingArray(elementClass, static_cast<int>(objects.size()));
    if (!array)
        return nullptr;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        // A null object yields a null wrapper, so its element stays null and the positions still
        // match those of the input. The reference holds the wrapper until it is stored.
        ScriptingObjectRef wrapper = GetScriptingWrapper(objects[i]);
        SetScriptingArrayElementPtr(array.Get(), static_cast<int32_t>(i), wrapper.Get());
    }
    return array;
}

// Resolves the class ID first, so an unbound class is logged and no array is allocated.
ScriptingArrayRef CreateScriptingArrayOfObjects(std::span<Object* const> objects, int classID)
{
    ScriptingClassPtr elementClass = GetScriptingClassForClassID(classID);
    if (elementClass == nullptr)
    {
        LogError(FormatString("No script class is bound to the engine class %d", classID).c_str());
        return nullptr;
    }
    return CreateScriptingArrayOfObjects(objects, elementClass);
}

Object& ProduceNativeForScripting(int classID)
{
    Object* native = Object::Produce(classID, 0, kMemBaseObjectId, kCreateAndRegister);
    // Raised while no script object is bound yet, so a failure leaves the caller's object as it
    // was.
    if (native == nullptr)
        RaiseEngineException("Internal error.");
    // Defaults are set here, before CreateNativeForScripting runs the type's set-up; a later reset
    // could undo what the set-up wrote.
    native->Reset();
    return *native;
}

void BindAndAwakeFromScripting(ScriptingObjectPtr managed, Object& native)
{
    // Binding comes before waking, so AwakeFromLoad runs on an object that already has its script
    // side. Without a script object the native is still woken.
    if (managed != nullptr)
        BindScriptingWrapper(managed, native);
    native.AwakeFromLoad(kAwakeFromScripting);
}
