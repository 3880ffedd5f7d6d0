// Registrations of the collision message's classes.
#include "Managed/Engine/Collision.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

using namespace MoxelEngine;

MOXEL_ENGINE_STRUCT(ContactPoint)
{
    OSTRAC_FIELD(m_Point).Private();
    OSTRAC_FIELD(m_Normal).Private();
    OSTRAC_FIELD(m_ThisColliderInstanceID).Private();
    OSTRAC_FIELD(m_OtherColliderInstanceID).Private();
}
MOXEL_ENGINE_CLASS(Collision, ostrac::Object)
{
    OSTRAC_FIELD(m_RelativeVelocity).Private();
    OSTRAC_FIELD(m_Rigidbody).Private();
    OSTRAC_FIELD(m_Collider).Private();
    OSTRAC_FIELD(m_Contacts).Private();
}
