// The managed half of Collider2D: internal calls by full name.
#include "Managed/Engine/Collider2D.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Rigidbody2D.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
ostrac::Ref<Rigidbody2D> Collider2D::attachedRigidbody() const
{
    static ostrac::InternalCall<ostrac::Ref<ostrac::Object>(ostrac::Object*)> call(
        "MoxelEngine.Collider2D::get_attachedRigidbody()");
    return ostrac::CastTo<Rigidbody2D>(call(const_cast<Collider2D*>(this)));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Collider2D, MoxelEngine::Component, "Collider2D") {}
