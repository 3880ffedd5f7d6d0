// MoxelEngine.KeyCode's and IMECompositionMode's registration.
#include "Managed/Engine/KeyCode.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

OSTRAC_ENUM(MoxelEngine::KeyCode, ::MoxelEngine::kEngineAssemblyFileName, ::MoxelEngine::kEngineNamespace, "KeyCode");
OSTRAC_ENUM(MoxelEngine::IMECompositionMode, ::MoxelEngine::kEngineAssemblyFileName,
            ::MoxelEngine::kEngineNamespace, "IMECompositionMode");
