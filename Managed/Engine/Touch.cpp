// MoxelEngine.Touch's registration.
#include "Managed/Engine/Touch.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_STRUCT(MoxelEngine::Touch)
{
    OSTRAC_FIELD(m_FingerId).Private();
    OSTRAC_FIELD(m_Position).Private();
    OSTRAC_FIELD(m_RawPosition).Private();
    OSTRAC_FIELD(m_PositionDelta).Private();
    OSTRAC_FIELD(m_TimeDelta).Private();
    OSTRAC_FIELD(m_TapCount).Private();
    OSTRAC_FIELD(m_Phase).Private();
}
