// Object and ScriptableObject bindings, and the operations module's
// descriptor, which registers the object model's binding groups.
#include "Runtime/ObjectOperations/ObjectModelBindings.h"

#include "Runtime/InternalCalls/ObjectCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"
#include "Runtime/InternalCalls/ScriptableObjectCalls.h"
#include "Runtime/Modules/ModuleDescriptor.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/ScriptableObjectCreation.h"
#include "Runtime/Mono/ScriptingObjectQueries.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/ObjectOperations/DestroyObjectFromScripting.h"
#include "Runtime/ObjectOperations/GameObjectQueries.h"
#include "Runtime/Objects/ObjectCloning.h"

namespace
{
// Forwards script calls on objects and scriptable objects to the native operations and converts
// values both ways. The wrappers turn managed handles into what an operation takes, be it a native
// object, an instance ID, UTF-8 text or the handle itself, and hand back results as managed
// values. RegisterObjectBindings ties them to their call names, and the module descriptor at the
// end reaches it through RegisterObjectModelBindings, so a new wrapper has no effect until it is
// registered there. The wrappers keep no state of their own.
ScriptingObjectRef Object_Internal_CloneSingle(ScriptingObjectPtr data)
{
    return NativeToScriptingObject(CloneObject(ScriptingObjectToNative<Object>(data)));
}

ScriptingObjectRef Object_INTERNAL_CALL_Internal_InstantiateSingle(ScriptingObjectPtr data,
                                                                   MoxelEngine::Vector3* position,
                                                                   MoxelEngine::Quaternion* rotation)
{
    Object& original = ScriptingObjectToNative<Object>(data);
    // Position and rotation come in as pointers to the managed structs and are read into native
    // math types before the clone is made.
    const Vector3f place = ReadScriptingValue<Vector3f>(position);
    const Quaternionf turn = ReadScriptingValue<Quaternionf>(rotation);
    return NativeToScriptingObject(InstantiateObject(original, place, turn));
}

void Object_Destroy(ScriptingObjectPtr object, float delay)
{
    // Passes the instance ID, not a native pointer, so this wrapper never needs the native object
    // itself.
    DestroyObjectFromScripting(ScriptingObjectToInstanceID(object), delay);
}

void Object_DestroyImmediate(ScriptingObjectPtr object, bool allowDestroyingAssets)
{
    // The optional conversion yields a pointer that may be null, so a managed object without a
    // native one reaches the operation as null.
    DestroyObjectFromScriptingImmediate(ScriptingObjectToOptionalNative<Object>(object), allowDestroyingAssets);
}

ScriptingArrayRef Object_FindObjectsOfType(ScriptingObjectPtr type)
{
    // The result comes back as a plain object reference, held in a local while it is converted to
    // the array type that the call returns.
    ScriptingObjectRef found = FindObjectsOfTypeForScripting(type, kFindSceneObjects);
    return ScriptingArrayRef(ScriptingObjectToArray(found.Get()));
}

ScriptingStringRef Object_get_name(ScriptingObjectPtr self)
{
    return CreateScriptingString(ScriptingObjectToNative<Object>(self).GetName());
}

void Object_set_name(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Object& object = ScriptingObjectToNative<Object>(self);
    // The UTF-8 copy is a temporary that lives until the end of this statement, so the pointer
    // holds for the whole SetName call and no longer.
    object.SetName(ICallString{name}.ToUTF8().c_str());
}

void Object_set_hideFlags(ScriptingObjectPtr self, int32_t flags)
{
    // The managed side uses a signed value; the cast keeps its bit pattern, so -1 becomes
    // 0xFFFFFFFF.
    ScriptingObjectToNative<Object>(self).SetHideFlags(static_cast<uint32_t>(flags));
}

ScriptingStringRef Object_ToString(ScriptingObjectPtr object)
{
    // Goes through the optional conversion, unlike the name getter, so that an object without a
    // native half can still be described.
    return CreateScriptingString(DescribeObject(ScriptingObjectToOptionalNative<Object>(object)).c_str());
}

void ScriptableObject_Internal_CreateScriptableObject(ScriptingObjectPtr self)
{
    CreateScriptableObjectForManagedObject(self);
}

ScriptingObjectRef ScriptableObject_CreateInstance(ScriptingStringPtr className)
{
    return CreateScriptableObject(ICallString{className}.ToUTF8().c_str());
}

ScriptingObjectRef ScriptableObject_CreateInstanceFromType(ScriptingObjectPtr type)
{
    // A null type gives a null result here and never reaches the creation code.
    return type != nullptr ? CreateScriptableObjectFromType(type) : nullptr;
}
}  // namespace

void RegisterObjectBindings()
{
    RegisterBinding(Calls::Object::Internal_CloneSingle, &Object_Internal_CloneSingle);
    RegisterBinding(Calls::Object::INTERNAL_CALL_Internal_InstantiateSingle,
                    &Object_INTERNAL_CALL_Internal_InstantiateSingle);
    RegisterBinding(Calls::Object::Destroy, &Object_Destroy);
    RegisterBinding(Calls::Object::DestroyImmediate, &Object_DestroyImmediate);
    RegisterBinding(Calls::Object::FindObjectsOfType, &Object_FindObjectsOfType);
    // Two call names share one wrapper, so a change to Object_FindObjectsOfType alters both.
    RegisterBinding(Calls::Object::FindSceneObjectsOfType, &Object_FindObjectsOfType);
    RegisterBinding(Calls::Object::get_name, &Object_get_name);
    RegisterBinding(Calls::Object::set_name, &Object_set_name);
    RegisterBinding(Calls::Object::set_hideFlags, &Object_set_hideFlags);
    RegisterBinding(Calls::Object::ToString, &Object_ToString);
    RegisterBinding(Calls::ScriptableObject::Internal_CreateScriptableObject,
                    &ScriptableObject_Internal_CreateScriptableObject);
    RegisterBinding(Calls::ScriptableObject::CreateInstance, &ScriptableObject_CreateInstance);
    RegisterBinding(Calls::ScriptableObject::CreateInstanceFromType, &ScriptableObject_CreateInstanceFromType);
}

namespace
{
void RegisterObjectModelBindings()
{
    // One descriptor covers all three groups, so each must be called from here for its calls to be
    // bound.
    RegisterObjectBindings();
    RegisterComponentBindings();
    RegisterGameObjectBindings();
}
}  // namespace

MOXEL_BINDING_MODULE(moxel_objectoperations, &RegisterObjectModelBindings);
