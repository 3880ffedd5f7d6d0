// The managed half of BoxCollider: internal calls by full name.
#include "Managed/Engine/BoxCollider.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
Vector3 BoxCollider::center() const
{
    return GetValueByCall<"MoxelEngine.BoxCollider::INTERNAL_get_center(MoxelEngine.Vector3&)", Vector3>(this);
}

void BoxCollider::set_center(Vector3 value)
{
    SetValueByCall<"MoxelEngine.BoxCollider::INTERNAL_set_center(MoxelEngine.Vector3&)">(this, value);
}

Vector3 BoxCollider::size() const
{
    return GetValueByCall<"MoxelEngine.BoxCollider::INTERNAL_get_size(MoxelEngine.Vector3&)", Vector3>(this);
}

void BoxCollider::set_size(Vector3 value)
{
    SetValueByCall<"MoxelEngine.BoxCollider::INTERNAL_set_size(MoxelEngine.Vector3&)">(this, value);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::BoxCollider, MoxelEngine::Collider, "BoxCollider") {}
