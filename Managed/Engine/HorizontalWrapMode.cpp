// HorizontalWrapMode's registration.
#include "Managed/Engine/HorizontalWrapMode.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

OSTRAC_ENUM(MoxelEngine::HorizontalWrapMode, ::MoxelEngine::kEngineAssemblyFileName, ::MoxelEngine::kEngineNamespace,
            "HorizontalWrapMode");
