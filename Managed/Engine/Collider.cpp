// The managed half of Collider: internal calls by full name.
#include "Managed/Engine/Collider.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Rigidbody.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
using ostrac::InternalCall;

bool Collider::enabled() const
{
    static InternalCall<bool(ostrac::Object*)> call("MoxelEngine.Collider::get_enabled()");
    return call(const_cast<Collider*>(this));
}

void Collider::set_enabled(bool value)
{
    static InternalCall<void(ostrac::Object*, bool)> call("MoxelEngine.Collider::set_enabled(System.Boolean)");
    call(this, value);
}

ostrac::Ref<Rigidbody> Collider::attachedRigidbody() const
{
    static InternalCall<ostrac::Ref<ostrac::Object>(ostrac::Object*)> call(
        "MoxelEngine.Collider::get_attachedRigidbody()");
    return ostrac::CastTo<Rigidbody>(call(const_cast<Collider*>(this)));
}

void Collider::set_isTrigger(bool value)
{
    static InternalCall<void(ostrac::Object*, bool)> call("MoxelEngine.Collider::set_isTrigger(System.Boolean)");
    call(this, value);
}

Bounds Collider::bounds() const
{
    return GetValueByCall<"MoxelEngine.Collider::INTERNAL_get_bounds(MoxelEngine.Bounds&)", Bounds>(this);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Collider, MoxelEngine::Component, "Collider") {}
