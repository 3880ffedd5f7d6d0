// MoxelEngine.Keyframe's registration.
#include "Managed/Engine/Keyframe.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_STRUCT(MoxelEngine::Keyframe)
{
    OSTRAC_FIELD(m_Time).Private();
    OSTRAC_FIELD(m_Value).Private();
    OSTRAC_FIELD(m_InTangent).Private();
    OSTRAC_FIELD(m_OutTangent).Private();
}
