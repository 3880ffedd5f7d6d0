// The internal calls of Collider.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace MoxelEngine::Calls::Collider
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;

inline const DeclaredCall<bool(Object*)> get_enabled{"MoxelEngine.Collider::get_enabled()"};
inline const DeclaredCall<void(Object*, bool)> set_enabled{"MoxelEngine.Collider::set_enabled(System.Boolean)"};
inline const DeclaredCall<Ref<Object>(Object*)> get_attachedRigidbody{"MoxelEngine.Collider::get_attachedRigidbody()"};
inline const DeclaredCall<void(Object*, bool)> set_isTrigger{"MoxelEngine.Collider::set_isTrigger(System.Boolean)"};
inline const DeclaredCall<void(Object*, MoxelEngine::Bounds*)> INTERNAL_get_bounds{
    "MoxelEngine.Collider::INTERNAL_get_bounds(MoxelEngine.Bounds&)"};
}  // namespace MoxelEngine::Calls::Collider
