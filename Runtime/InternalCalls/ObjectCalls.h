// The internal calls of Object.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace ostrac
{
// Declares the calls shared by engine objects: naming, cloning, destroying and finding by type. In
// the managed names, empty parentheses mark an instance call whose receiver is the first Object*,
// while a listed MoxelEngine.Object marks an argument of a static call. The C++ side shows Object*
// in both cases, so the text is what tells them apart.
class ArrayBase;
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::Object
{
using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<Ref<String>(Object*)> get_name{"MoxelEngine.Object::get_name()"};
inline const DeclaredCall<void(Object*, String*)> set_name{"MoxelEngine.Object::set_name(System.String)"};
// The enumeration crosses as an int32_t, though the managed name must still spell the
// enumeration's own type.
inline const DeclaredCall<void(Object*, int32_t)> set_hideFlags{
    "MoxelEngine.Object::set_hideFlags(MoxelEngine.HideFlags)"};
inline const DeclaredCall<Ref<String>(Object*)> ToString{"MoxelEngine.Object::ToString(MoxelEngine.Object)"};
inline const DeclaredCall<Ref<Object>(Object*)> Internal_CloneSingle{
    "MoxelEngine.Object::Internal_CloneSingle(MoxelEngine.Object)"};
// Position and rotation cross by address, and the new object comes back in the Ref.
inline const DeclaredCall<Ref<Object>(Object*, MoxelEngine::Vector3*, MoxelEngine::Quaternion*)>
    INTERNAL_CALL_Internal_InstantiateSingle{
        "MoxelEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle(MoxelEngine.Object,"
        "MoxelEngine.Vector3&,MoxelEngine.Quaternion&)"};
inline const DeclaredCall<void(Object*, float)> Destroy{
    "MoxelEngine.Object::Destroy(MoxelEngine.Object,System.Single)"};
inline const DeclaredCall<void(Object*, bool)> DestroyImmediate{
    "MoxelEngine.Object::DestroyImmediate(MoxelEngine.Object,System.Boolean)"};
inline const DeclaredCall<void(Object*)> DontDestroyOnLoad{"MoxelEngine.Object::DontDestroyOnLoad(MoxelEngine.Object)"};
// The Object* here is the System.Type to look for, not an instance of that type.
inline const DeclaredCall<Ref<ArrayBase>(Object*)> FindObjectsOfType{
    "MoxelEngine.Object::FindObjectsOfType(System.Type)"};
inline const DeclaredCall<Ref<ArrayBase>(Object*)> FindSceneObjectsOfType{
    "MoxelEngine.Object::FindSceneObjectsOfType(System.Type)"};
}  // namespace MoxelEngine::Calls::Object
