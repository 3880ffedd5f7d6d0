// The internal calls of GUILayer.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace MoxelEngine::Calls::GUILayer
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;

// The element under a screen position, or null.
inline const DeclaredCall<Ref<Object>(Object*, Vector3*)> INTERNAL_CALL_HitTest{
    "MoxelEngine.GUILayer::INTERNAL_CALL_HitTest(MoxelEngine.GUILayer,MoxelEngine.Vector3&)"};
}  // namespace MoxelEngine::Calls::GUILayer
