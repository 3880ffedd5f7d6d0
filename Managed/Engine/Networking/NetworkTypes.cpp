// Registration of the identifier types.
#include "Managed/Engine/Networking/NetworkTypes.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace Types = MoxelEngine::Networking::Types;

OSTRAC_ENUM_IN(::MoxelEngine::kNetworkTypesScope, Types::SourceID);
OSTRAC_ENUM_IN(::MoxelEngine::kNetworkTypesScope, Types::AppID);
OSTRAC_ENUM_IN(::MoxelEngine::kNetworkTypesScope, Types::NetworkID);
OSTRAC_ENUM_IN(::MoxelEngine::kNetworkTypesScope, Types::NodeID);
