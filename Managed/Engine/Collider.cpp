// The managed half of Collider: internal calls by full name.
#include "Managed/Engine/Collider.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Rigidbody.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/ColliderCalls.h"

namespace MoxelEngine
{

bool Collider::enabled() const { return Calls::Collider::get_enabled(const_cast<Collider*>(this)); }

void Collider::set_enabled(bool value) { Calls::Collider::set_enabled(this, value); }

ostrac::Ref<Rigidbody> Collider::attachedRigidbody() const
{
    return ostrac::CastTo<Rigidbody>(Calls::Collider::get_attachedRigidbody(const_cast<Collider*>(this)));
}

void Collider::set_isTrigger(bool value) { Calls::Collider::set_isTrigger(this, value); }

Bounds Collider::bounds() const { return GetValueByCall(Calls::Collider::INTERNAL_get_bounds, this); }
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Collider, MoxelEngine::Component) {}
