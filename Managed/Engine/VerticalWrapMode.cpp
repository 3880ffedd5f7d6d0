// VerticalWrapMode's registration.
#include "Managed/Engine/VerticalWrapMode.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

OSTRAC_ENUM(MoxelEngine::VerticalWrapMode, ::MoxelEngine::kEngineAssemblyFileName, ::MoxelEngine::kEngineNamespace,
            "VerticalWrapMode");
