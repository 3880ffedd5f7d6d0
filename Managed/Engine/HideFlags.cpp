// MoxelEngine.HideFlags's registration.
#include "Managed/Engine/HideFlags.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

OSTRAC_ENUM(MoxelEngine::HideFlags, ::MoxelEngine::kEngineAssemblyFileName, ::MoxelEngine::kEngineNamespace,
            "HideFlags");
