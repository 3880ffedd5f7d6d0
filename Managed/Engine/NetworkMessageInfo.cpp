// NetworkMessageInfo's registration.
#include "Managed/Engine/NetworkMessageInfo.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Registers the three fields as private, in the order the struct declares them.
MOXEL_ENGINE_STRUCT(MoxelEngine::NetworkMessageInfo) { OSTRAC_FIELDS(m_TimeStamp, m_Sender, m_ViewID).Private(); }
