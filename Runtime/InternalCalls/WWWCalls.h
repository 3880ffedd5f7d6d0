// The internal calls of WWW.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
// Types the calls that start a web request, poll it, and read its headers, bytes, error, texture
// or asset bundle. The request object is the first argument throughout.
class ArrayBase;
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::WWW
{
using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

// The two arrays are a byte array and then a string array, but both have the C++ type ArrayBase*.
// Swapping them compiles, so the order in the name is the one to follow.
inline const DeclaredCall<void(Object*, String*, ArrayBase*, ArrayBase*)> InitWWW{
    "MoxelEngine.WWW::InitWWW(System.String,System.Byte[],System.String[])"};
inline const DeclaredCall<void(Object*, bool)> DestroyWWW{"MoxelEngine.WWW::DestroyWWW(System.Boolean)"};
inline const DeclaredCall<Ref<String>(Object*)> get_responseHeadersString{
    "MoxelEngine.WWW::get_responseHeadersString()"};
inline const DeclaredCall<Ref<ArrayBase>(Object*)> get_bytes{"MoxelEngine.WWW::get_bytes()"};
inline const DeclaredCall<Ref<String>(Object*)> get_error{"MoxelEngine.WWW::get_error()"};
inline const DeclaredCall<Ref<Object>(Object*, bool)> GetTexture{"MoxelEngine.WWW::GetTexture(System.Boolean)"};
inline const DeclaredCall<bool(Object*)> get_isDone{"MoxelEngine.WWW::get_isDone()"};
inline const DeclaredCall<float(Object*)> get_progress{"MoxelEngine.WWW::get_progress()"};
inline const DeclaredCall<Ref<Object>(Object*)> get_assetBundle{"MoxelEngine.WWW::get_assetBundle()"};
}  // namespace MoxelEngine::Calls::WWW
