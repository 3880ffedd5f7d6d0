// Particle's registration.
#include "Managed/Engine/Particle.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_STRUCT(MoxelEngine::Particle)
{
    OSTRAC_FIELD(m_Position).Private();
    OSTRAC_FIELD(m_Velocity).Private();
    OSTRAC_FIELD(m_Size).Private();
    OSTRAC_FIELD(m_Rotation).Private();
    OSTRAC_FIELD(m_AngularVelocity).Private();
    OSTRAC_FIELD(m_Energy).Private();
    OSTRAC_FIELD(m_StartEnergy).Private();
    OSTRAC_FIELD(m_Color).Private();
}
