// MoxelEngine.TouchPhase's registration.
#include "Managed/Engine/TouchPhase.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

OSTRAC_ENUM(MoxelEngine::TouchPhase, ::MoxelEngine::kEngineAssemblyFileName, ::MoxelEngine::kEngineNamespace,
            "TouchPhase");
