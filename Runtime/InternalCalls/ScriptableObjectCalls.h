// The internal calls of ScriptableObject.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
// Declares the ways a scriptable object comes into being: from a string, from a System.Type, or on
// an existing script object.
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::ScriptableObject
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<Ref<Object>(String*)> CreateInstance{
    "MoxelEngine.ScriptableObject::CreateInstance(System.String)"};
inline const DeclaredCall<Ref<Object>(Object*)> CreateInstanceFromType{
    "MoxelEngine.ScriptableObject::CreateInstanceFromType(System.Type)"};
// Returns nothing because the script object already exists and is passed in; the two calls above
// return a new one.
inline const DeclaredCall<void(Object*)> Internal_CreateScriptableObject{
    "MoxelEngine.ScriptableObject::Internal_CreateScriptableObject(MoxelEngine.ScriptableObject)"};
}  // namespace MoxelEngine::Calls::ScriptableObject
