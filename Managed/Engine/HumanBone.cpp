// The avatar records' registration.
#include "Managed/Engine/HumanBone.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_STRUCT(MoxelEngine::HumanLimit)
{
    OSTRAC_FIELD(m_Min).Private();
    OSTRAC_FIELD(m_Max).Private();
    OSTRAC_FIELD(m_Center).Private();
    OSTRAC_FIELD(m_AxisLength).Private();
    OSTRAC_FIELD(m_UseDefaultValues).Private();
}
MOXEL_ENGINE_STRUCT(MoxelEngine::HumanBone)
{
    OSTRAC_FIELD(m_BoneName).Private();
    OSTRAC_FIELD(m_HumanName).Private();
    OSTRAC_FIELD(limit);
}
MOXEL_ENGINE_STRUCT(MoxelEngine::SkeletonBone)
{
    OSTRAC_FIELD(name);
    OSTRAC_FIELD(position);
    OSTRAC_FIELD(rotation);
    OSTRAC_FIELD(scale);
    OSTRAC_FIELD(transformModified);
}
