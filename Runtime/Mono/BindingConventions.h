// The rules every internal call of the engine classes follows: reaching the
// native object behind a script object, the native structure behind an m_Ptr
// owner, required arguments, strings, arrays read in place, array and object
// results, value types by address, the typed result slot of the fast
// component query, and the exceptions raised at the boundary.
//
// A binding is a plain function registered under "Namespace.Class::Method".
// Its C++ signature is the call site's, built from what script code holds:
//   engine objects, owners, reflection types  ScriptingObjectPtr (ostrac::Object*)
//   strings                                   ScriptingStringPtr (ostrac::String*)
//   arrays                                    ScriptingArrayPtr (ostrac::ArrayBase*)
//   value types by address                    pointer to the script value type,
//                                             declared here only by name
//   results                                   ScriptingObjectRef, ScriptingStringRef,
//                                             ScriptingArrayRef, or the value
// Exceptions are raised only in the binding's own frame, before or after its
// engine calls, so no script exception unwinds through engine code.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <typeinfo>

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ScriptingWrapper.h"

// The declarations of the calls (Runtime/InternalCalls), one namespace per class.
namespace MoxelEngine::Calls
{}
namespace Calls = MoxelEngine::Calls;

using ScriptingStringRef = ostrac::Ref<ostrac::String>;
using ScriptingArrayRef = ostrac::Ref<ostrac::ArrayBase>;

// Messages of the exception table that more than one binding raises.
inline constexpr char kNullArgumentMessage[] = "(null)";
inline constexpr char kReleasedStructureMessage[] = "GetRef";

// Registers the binding of a declared call (Runtime/InternalCalls) under
// its managed name without parameter types, where call sites asking with
// the parameter list find it by the text before "("; a binding whose
// signature differs from the declaration's does not compile.
template <class R, class... A>
void RegisterBinding(const ostrac::DeclaredCall<R(A...)>& call, std::type_identity_t<R (*)(A...)> binding)
{
    call.Register(binding);
}

// --- Engine objects ------------------------------------------------------

// The native object of a script object: null for null, for an unbound or
// destroyed object (m_CachedPtr null) and for a native of another class.
// Optional arguments (a new parent, a context object) read this way, so a
// destroyed one clears the reference.
// A call's declaration names the class it expects, and the native is
// nearly always exactly of that class: its class ID and its C++ type
// settle it without the class table or a walk of the bases.
template <class T>
T* ScriptingObjectToOptionalNative(ScriptingObjectPtr object)
{
    Object* native = ScriptingObjectGetCachedPtr(ToEngineWrapper(object));
    if (native != nullptr && native->GetCachedClassID() == T::kClassID && &typeid(*native) == &typeid(T))
        return static_cast<T*>(native);
    return DynamicObjectCast<T>(native);
}

// `this` and required engine-object arguments: null or destroyed raises
// System.NullReferenceException without a message.
template <class T>
T& ScriptingObjectToNative(ScriptingObjectPtr object)
{
    T* native = ScriptingObjectToOptionalNative<T>(object);
    if (native == nullptr)
        RaiseNullException();
    return *native;
}

// m_InstanceID, 0 for null: for operations that take objects by ID.
int32_t ScriptingObjectToInstanceID(ScriptingObjectPtr object);

// The managed object of an engine object (null for null; a script component
// without its instance gives null). Hot paths may read the cached one first.
inline ScriptingObjectRef NativeToScriptingObject(Object* object) { return GetScriptingWrapper(object); }

// --- Owners of native structures (one field m_Ptr) -------------------------

// The address in the owner's m_Ptr; null for a null owner or pointer. For
// the bindings whose rows give a neutral result instead of raising.
void* ScriptingOwnerToOptionalStructure(ScriptingObjectPtr owner);

// A null owner or m_Ptr raises System.NullReferenceException "GetRef".
template <class T>
T& ScriptingOwnerToStructure(ScriptingObjectPtr owner)
{
    void* structure = ScriptingOwnerToOptionalStructure(owner);
    if (structure == nullptr)
        RaiseNullExceptionWithMessage("%s", kReleasedStructureMessage);
    return *static_cast<T*>(structure);
}

// --- Required reference arguments ------------------------------------------

// A routine, method name or type that must not be null: null raises
// System.NullReferenceException "(null)".
template <class T>
T* RequireScriptingArgument(T* argument)
{
    if (argument == nullptr)
        RaiseNullExceptionWithMessage("%s", kNullArgumentMessage);
    return argument;
}

// --- Strings -----------------------------------------------------------------
// ICallString (Runtime/Mono/ScriptingStrings.h) reads a string argument:
// null reads as empty, unpaired surrogates as three-byte sequences; IsNull
// tells a missing text from an empty one. CreateScriptingString makes a
// result; a binding whose engine call yields no string returns null.

// --- Arrays --------------------------------------------------------------------

// An array argument read in place: its elements as E, none for a null array.
// The array's element class must be the expected one, since an array of
// another class would be read with the wrong element size: a mismatch
// raises System.ArgumentException.
void CheckScriptingArrayElementClass(ScriptingArrayPtr array, ScriptingClassPtr expectedElementClass,
                                     int32_t elementSize);

template <class E>
std::span<E> ScriptingArrayInPlace(ScriptingArrayPtr array, ScriptingClassPtr expectedElementClass)
{
    if (array == nullptr)
        return {};
    CheckScriptingArrayElementClass(array, expectedElementClass, static_cast<int32_t>(sizeof(E)));
    return {static_cast<E*>(array->GetElements()), static_cast<size_t>(array->GetLength())};
}

// A new array of exactly the objects' count, of the managed class bound to
// the class ID (1 GameObject, 4 Transform, ...): element i is the managed
// object of object i. Null (logged) when the class ID has no managed class.
ScriptingArrayRef CreateScriptingArrayOfObjects(std::span<Object* const> objects, int classID);
// The same with an element class of the caller's choice.
ScriptingArrayRef CreateScriptingArrayOfObjects(std::span<Object* const> objects, ScriptingClassPtr elementClass);

// --- Value types by address ---------------------------------------------------
// The script value types have their engine types' layouts (asserted beside
// them), so a binding copies bytes; a null address is a null reference.

template <class Engine, class Script>
Engine ReadScriptingValue(const Script* address)
{
    static_assert(std::is_trivially_copyable_v<Engine>, "value types cross as plain bytes");
    if (address == nullptr)
        RaiseNullException();
    Engine value;
    std::memcpy(&value, static_cast<const void*>(address), sizeof(Engine));
    return value;
}

template <class Script, class Engine>
void WriteScriptingValue(Script* address, const Engine& value)
{
    static_assert(std::is_trivially_copyable_v<Engine>, "value types cross as plain bytes");
    if (address == nullptr)
        RaiseNullException();
    std::memcpy(static_cast<void*>(address), &value, sizeof(Engine));
}

// --- Results through a slot -------------------------------------------------------
// The fast component query writes into a typed out slot (a reference to the
// caller's result field), never through an address computed by the caller.
using ScriptingResultSlot = ScriptingObjectRef&;

// --- Objects created by script constructors -----------------------------------------

// The five steps of an Internal_Create-style binding: allocates and
// registers a native object of the class under the object label with a new
// instance ID, resets it, runs the type's own set-up, binds the script
// object to it (unless it already has one) and wakes it with the mode of
// objects created by scripts. A class the engine cannot make raises
// MoxelEngine.MoxelException "Internal error." before anything is bound.
Object& ProduceNativeForScripting(int classID);
void BindAndAwakeFromScripting(ScriptingObjectPtr managed, Object& native);

template <class T, class Setup>
T& CreateNativeForScripting(ScriptingObjectPtr managed, Setup&& setUp)
{
    T& native = static_cast<T&>(ProduceNativeForScripting(T::kClassID));
    setUp(native);
    BindAndAwakeFromScripting(managed, native);
    return native;
}

// The mode AwakeFromLoad gets for objects created by scripts.
inline constexpr int kAwakeFromScripting = 4;
