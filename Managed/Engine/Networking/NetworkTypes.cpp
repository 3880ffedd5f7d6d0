// Registration of the identifier types.
#include "Managed/Engine/Networking/NetworkTypes.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace Types = MoxelEngine::Networking::Types;

OSTRAC_ENUM(Types::SourceID, ::MoxelEngine::kEngineAssemblyFileName, Types::kTypesNamespace, "SourceID");
OSTRAC_ENUM(Types::AppID, ::MoxelEngine::kEngineAssemblyFileName, Types::kTypesNamespace, "AppID");
OSTRAC_ENUM(Types::NetworkID, ::MoxelEngine::kEngineAssemblyFileName, Types::kTypesNamespace, "NetworkID");
OSTRAC_ENUM(Types::NodeID, ::MoxelEngine::kEngineAssemblyFileName, Types::kTypesNamespace, "NodeID");
