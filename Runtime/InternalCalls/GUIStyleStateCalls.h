// The internal calls of GUIStyleState: the native state behind m_Ptr.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace MoxelEngine::Calls::GUIStyleState
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;

// Ties a script style state to the native calls that work on it, with the state object as the
// first argument throughout. The text colour crosses by address in both directions: the getter
// returns void and writes into the caller's Color, while the background comes back as a Ref.
inline const DeclaredCall<void(Object*)> Init{"MoxelEngine.GUIStyleState::Init()"};
inline const DeclaredCall<void(Object*)> Cleanup{"MoxelEngine.GUIStyleState::Cleanup()"};
inline const DeclaredCall<Ref<Object>(Object*)> GetBackgroundInternal{
    "MoxelEngine.GUIStyleState::GetBackgroundInternal()"};
inline const DeclaredCall<void(Object*, Color*)> INTERNAL_get_textColor{
    "MoxelEngine.GUIStyleState::INTERNAL_get_textColor(MoxelEngine.Color&)"};
inline const DeclaredCall<void(Object*, Color*)> INTERNAL_set_textColor{
    "MoxelEngine.GUIStyleState::INTERNAL_set_textColor(MoxelEngine.Color&)"};
}  // namespace MoxelEngine::Calls::GUIStyleState
