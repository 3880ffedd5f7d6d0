// NetworkViewID's registration.
#include "Managed/Engine/NetworkViewID.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Registers the three fields as private, in their order in memory.
MOXEL_ENGINE_STRUCT(MoxelEngine::NetworkViewID) { OSTRAC_FIELDS(m_LevelPrefix, m_ID, m_Type).Private(); }
