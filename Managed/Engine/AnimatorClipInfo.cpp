// MoxelEngine.AnimatorClipInfo's registration.
#include "Managed/Engine/AnimatorClipInfo.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Both fields are listed in declaration order, which together make up the struct's 8 bytes.
MOXEL_ENGINE_STRUCT(MoxelEngine::AnimatorClipInfo) { OSTRAC_FIELDS(m_ClipInstanceID, m_Weight).Private(); }
