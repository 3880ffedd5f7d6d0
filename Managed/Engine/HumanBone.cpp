// The avatar records' registration.
#include "Managed/Engine/HumanBone.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Describes three avatar records to the script runtime, marking the m_ fields private.
MOXEL_ENGINE_STRUCT(MoxelEngine::HumanLimit)
{
    OSTRAC_FIELDS(m_Min, m_Max, m_Center, m_AxisLength, m_UseDefaultValues).Private();
}
MOXEL_ENGINE_STRUCT(MoxelEngine::HumanBone)
{
    // The list is split in two so that Private covers the names but not limit.
    OSTRAC_FIELDS(m_BoneName, m_HumanName).Private();
    OSTRAC_FIELDS(limit);
}
MOXEL_ENGINE_STRUCT(MoxelEngine::SkeletonBone) { OSTRAC_FIELDS(name, position, rotation, scale, transformModified); }
