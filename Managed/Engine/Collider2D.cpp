// The managed half of Collider2D: internal calls by full name.
#include "Managed/Engine/Collider2D.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Rigidbody2D.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/Collider2DCalls.h"

namespace MoxelEngine
{
ostrac::Ref<Rigidbody2D> Collider2D::attachedRigidbody() const
{
    return ostrac::CastTo<Rigidbody2D>(Calls::Collider2D::get_attachedRigidbody(const_cast<Collider2D*>(this)));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Collider2D, MoxelEngine::Component) {}
