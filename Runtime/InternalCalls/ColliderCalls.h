// The internal calls of Collider.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/InternalCalls/PropertyCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

// The bounds are in world space.
#define MOXEL_COLLIDER_PROPERTIES(Property)                                                                            \
    Property(Collider, enabled, bool, ByValue) Property(Collider, bounds, MoxelEngine::Bounds, ByAddressReadOnly)

namespace MoxelEngine::Calls::Collider
{
// Expands the property list for enabled and bounds, beside which the rigidbody getter and the
// trigger setter are written out by hand.
MOXEL_COLLIDER_PROPERTIES(MOXEL_DECLARE_PROPERTY_CALLS)

using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;

// Collider2D has a call of the same name, so the namespace decides which kind of collider is
// asked.
inline const DeclaredCall<Ref<Object>(Object*)> get_attachedRigidbody{"MoxelEngine.Collider::get_attachedRigidbody()"};
// There is no getter here, so the flag cannot be read back through this header.
inline const DeclaredCall<void(Object*, bool)> set_isTrigger{"MoxelEngine.Collider::set_isTrigger(System.Boolean)"};
}  // namespace MoxelEngine::Calls::Collider
