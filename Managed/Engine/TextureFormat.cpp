// MoxelEngine.TextureFormat's registration.
#include "Managed/Engine/TextureFormat.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

OSTRAC_ENUM(MoxelEngine::TextureFormat, ::MoxelEngine::kEngineAssemblyFileName, ::MoxelEngine::kEngineNamespace,
            "TextureFormat");
