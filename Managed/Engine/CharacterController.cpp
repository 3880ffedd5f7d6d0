// The managed half of CharacterController and the registration of its hit
// record.
#include "Managed/Engine/CharacterController.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/CharacterControllerCalls.h"

namespace MoxelEngine
{
int32_t CharacterController::Move(Vector3 motion)
{
    return Calls::CharacterController::INTERNAL_CALL_Move(AsReceiver(this), &motion);
}

ostrac::Ref<CharacterController> ControllerColliderHit::controller() const
{
    return ostrac::CastTo<CharacterController>(m_Controller);
}

ostrac::Ref<Collider> ControllerColliderHit::collider() const { return ostrac::CastTo<Collider>(m_Collider); }
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::CharacterController, MoxelEngine::Collider) {}
MOXEL_ENGINE_CLASS(MoxelEngine::ControllerColliderHit, ostrac::Object)
{
    OSTRAC_FIELDS(m_Controller, m_Collider, m_Point, m_Normal, m_MoveDirection, m_MoveLength, m_Push).Private();
}
