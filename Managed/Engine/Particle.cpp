// Particle's registration.
#include "Managed/Engine/Particle.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Registers Particle's eight fields with the script runtime as private, in the struct's declared
// order.
MOXEL_ENGINE_STRUCT(MoxelEngine::Particle)
{
    OSTRAC_FIELDS(m_Position, m_Velocity, m_Size, m_Rotation, m_AngularVelocity, m_Energy, m_StartEnergy, m_Color)
        .Private();
}
