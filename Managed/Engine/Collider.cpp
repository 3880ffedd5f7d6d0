// The managed half of Collider: internal calls by full name.
#include "Managed/Engine/Collider.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Rigidbody.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/ColliderCalls.h"

namespace MoxelEngine
{

ostrac::Ref<Rigidbody> Collider::attachedRigidbody() const
{
    return ostrac::CastTo<Rigidbody>(Calls::Collider::get_attachedRigidbody(const_cast<Collider*>(this)));
}

void Collider::set_isTrigger(bool value) { Calls::Collider::set_isTrigger(this, value); }
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Collider, MoxelEngine::Component) {}
