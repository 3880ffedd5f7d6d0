// The internal calls of Animator.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
// Pairs C++ call types with the script signature strings of four Animator calls. In the three
// instance calls the first Object* is the animator, which the string leaves out; StringToHash
// takes no object. Being inline, each constant is one object shared by all files that include the
// header.
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::Animator
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<int32_t(String*)> StringToHash{"MoxelEngine.Animator::StringToHash(System.String)"};
inline const DeclaredCall<void(Object*, String*)> SetTriggerString{
    "MoxelEngine.Animator::SetTriggerString(System.String)"};
inline const DeclaredCall<void(Object*, String*)> ResetTriggerString{
    "MoxelEngine.Animator::ResetTriggerString(System.String)"};
inline const DeclaredCall<Ref<Object>(Object*)> get_runtimeAnimatorController{
    "MoxelEngine.Animator::get_runtimeAnimatorController()"};
}  // namespace MoxelEngine::Calls::Animator
