// MoxelEngine.Touch's registration.
#include "Managed/Engine/Touch.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Registers Touch as a script struct, its seven fields listed in memory order and marked private.
MOXEL_ENGINE_STRUCT(MoxelEngine::Touch)
{
    OSTRAC_FIELDS(m_FingerId, m_Position, m_RawPosition, m_PositionDelta, m_TimeDelta, m_TapCount, m_Phase).Private();
}
