// MoxelEngine.SendMessageOptions's registration.
#include "Managed/Engine/SendMessageOptions.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

OSTRAC_ENUM(MoxelEngine::SendMessageOptions, ::MoxelEngine::kEngineAssemblyFileName, ::MoxelEngine::kEngineNamespace,
            "SendMessageOptions");
