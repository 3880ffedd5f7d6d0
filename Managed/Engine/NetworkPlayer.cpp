// NetworkPlayer's registration.
#include "Managed/Engine/NetworkPlayer.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Registers the struct with its single field, which is not made private.
MOXEL_ENGINE_STRUCT(MoxelEngine::NetworkPlayer) { OSTRAC_FIELDS(index); }
