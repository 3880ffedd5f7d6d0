// Registrations of the 2D collision message's classes.
#include "Managed/Engine/Collision2D.h"

#include "Managed/Engine/Collider2D.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Rigidbody2D.h"
#include "Platform/ScriptRuntime/Registration.h"

using namespace MoxelEngine;

MOXEL_ENGINE_STRUCT(ContactPoint2D) { OSTRAC_FIELDS(m_Point, m_Normal, m_Collider, m_OtherCollider).Private(); }
MOXEL_ENGINE_CLASS(Collision2D, ostrac::Object)
{
    OSTRAC_FIELDS(m_Rigidbody, m_Collider, m_Contacts, m_RelativeVelocity, m_Enabled).Private();
}
