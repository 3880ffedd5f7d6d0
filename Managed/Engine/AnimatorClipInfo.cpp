// MoxelEngine.AnimatorClipInfo's registration.
#include "Managed/Engine/AnimatorClipInfo.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_STRUCT(MoxelEngine::AnimatorClipInfo)
{
    OSTRAC_FIELD(m_ClipInstanceID).Private();
    OSTRAC_FIELD(m_Weight).Private();
}
