// The ad networks' script assembly file name; each SDK keeps its own namespace.
#pragma once

#include "Platform/ScriptRuntime/Registration.h"

namespace AdNetworks
{
inline constexpr const char kAdNetworksAssemblyFileName[] = "AdNetworks.dll";
}  // namespace AdNetworks

#define AD_NETWORKS_CLASS(Type, Parent, nameSpace, name)                                                               \
    OSTRAC_CLASS(Type, Parent, ::AdNetworks::kAdNetworksAssemblyFileName, nameSpace, name)
