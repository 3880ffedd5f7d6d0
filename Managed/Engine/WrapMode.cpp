// MoxelEngine.WrapMode's registration.
#include "Managed/Engine/WrapMode.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

OSTRAC_ENUM(MoxelEngine::WrapMode, ::MoxelEngine::kEngineAssemblyFileName, ::MoxelEngine::kEngineNamespace, "WrapMode");
