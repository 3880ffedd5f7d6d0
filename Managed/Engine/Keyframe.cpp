// MoxelEngine.Keyframe's registration.
#include "Managed/Engine/Keyframe.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Describes the curve key's four floats to the script runtime, all marked private.
MOXEL_ENGINE_STRUCT(MoxelEngine::Keyframe) { OSTRAC_FIELDS(m_Time, m_Value, m_InTangent, m_OutTangent).Private(); }
