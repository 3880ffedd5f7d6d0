// Registrations of the collision message's classes.
#include "Managed/Engine/Collision.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

using namespace MoxelEngine;

MOXEL_ENGINE_STRUCT(ContactPoint)
{
    OSTRAC_FIELDS(m_Point, m_Normal, m_ThisColliderInstanceID, m_OtherColliderInstanceID).Private();
}
MOXEL_ENGINE_CLASS(Collision, ostrac::Object)
{
    OSTRAC_FIELDS(m_RelativeVelocity, m_Rigidbody, m_Collider, m_Contacts).Private();
}
