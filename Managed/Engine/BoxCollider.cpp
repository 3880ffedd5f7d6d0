// The managed half of BoxCollider: internal calls by full name.
#include "Managed/Engine/BoxCollider.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/BoxColliderCalls.h"

namespace MoxelEngine
{
Vector3 BoxCollider::center() const { return GetValueByCall(Calls::BoxCollider::INTERNAL_get_center, this); }

void BoxCollider::set_center(Vector3 value) { SetValueByCall(Calls::BoxCollider::INTERNAL_set_center, this, value); }

Vector3 BoxCollider::size() const { return GetValueByCall(Calls::BoxCollider::INTERNAL_get_size, this); }

void BoxCollider::set_size(Vector3 value) { SetValueByCall(Calls::BoxCollider::INTERNAL_set_size, this, value); }
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::BoxCollider, MoxelEngine::Collider) {}
