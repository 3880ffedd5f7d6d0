// MoxelEngine.WebCamDevice's registration.
#include "Managed/Engine/WebCamDevice.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Only the stored fields are registered; isFrontFacing() is worked out from m_Flags.
MOXEL_ENGINE_STRUCT(MoxelEngine::WebCamDevice) { OSTRAC_FIELDS(m_Name, m_Flags).Private(); }
