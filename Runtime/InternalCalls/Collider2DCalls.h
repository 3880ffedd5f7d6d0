// The internal calls of Collider2D.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace MoxelEngine::Calls::Collider2D
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;

// Pairs the C++ and script signatures for getting a 2D collider's attached rigidbody, returned as
// a Ref<Object>.
inline const DeclaredCall<Ref<Object>(Object*)> get_attachedRigidbody{
    "MoxelEngine.Collider2D::get_attachedRigidbody()"};
}  // namespace MoxelEngine::Calls::Collider2D
