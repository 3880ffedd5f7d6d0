// The internal calls of Application, all static. The platform and the
// reachability cross as int32_t.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
// Pairs a typed C++ signature with the script signature string of each Application call. No call
// has an object, so there is no leading Object* and the C++ arguments match those in the string
// one for one. Return types stand in the C++ type alone, so the string gives no hint when one is
// wrong.
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::Application
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<int32_t()> get_loadedLevel{"MoxelEngine.Application::get_loadedLevel()"};
// A string that is returned comes as a Ref<String>, while strings passed in go as raw String*
// pointers.
inline const DeclaredCall<Ref<String>()> get_loadedLevelName{"MoxelEngine.Application::get_loadedLevelName()"};
// The int32_t and the two bools convert to one another silently in C++, so their order has to be
// checked against the string by hand.
inline const DeclaredCall<Ref<Object>(String*, int32_t, bool, bool)> LoadLevelAsync{
    "MoxelEngine.Application::LoadLevelAsync(System.String,System.Int32,System.Boolean,System.Boolean)"};
inline const DeclaredCall<bool()> get_isPlaying{"MoxelEngine.Application::get_isPlaying()"};
inline const DeclaredCall<bool()> get_isEditor{"MoxelEngine.Application::get_isEditor()"};
inline const DeclaredCall<bool()> get_isWebPlayer{"MoxelEngine.Application::get_isWebPlayer()"};
inline const DeclaredCall<int32_t()> get_platform{"MoxelEngine.Application::get_platform()"};
inline const DeclaredCall<Ref<String>()> get_moxelVersion{"MoxelEngine.Application::get_moxelVersion()"};
inline const DeclaredCall<Ref<String>()> get_dataPath{"MoxelEngine.Application::get_dataPath()"};
inline const DeclaredCall<Ref<String>()> get_persistentDataPath{"MoxelEngine.Application::get_persistentDataPath()"};
inline const DeclaredCall<void(String*)> Internal_ExternalCall{
    "MoxelEngine.Application::Internal_ExternalCall(System.String)"};
inline const DeclaredCall<void(String*)> OpenURL{"MoxelEngine.Application::OpenURL(System.String)"};
inline const DeclaredCall<int32_t()> get_internetReachability{"MoxelEngine.Application::get_internetReachability()"};
inline const DeclaredCall<void()> Quit{"MoxelEngine.Application::Quit()"};
// Both arguments have the same type, so a swapped pair still compiles.
inline const DeclaredCall<Ref<String>(String*, String*)> GetConfiguredAddress{
    "MoxelEngine.Application::GetConfiguredAddress(System.String,System.String)"};
}  // namespace MoxelEngine::Calls::Application
