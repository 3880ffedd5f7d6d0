// The ad networks' script assembly file name; each SDK keeps its own namespace.
#pragma once

#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/ScriptScope.h"

namespace AdNetworks
{
inline constexpr const char kAdNetworksAssemblyFileName[] = "AdNetworks.dll";
inline constexpr ostrac::ScriptScope kAdNetworksScope{kAdNetworksAssemblyFileName, "AdNetworks"};
// Each SDK's own namespace.
inline constexpr ostrac::ScriptScope kAdColonyScope{kAdNetworksAssemblyFileName, ""};
inline constexpr ostrac::ScriptScope kChartboostScope{kAdNetworksAssemblyFileName, "ChartboostSDK"};
inline constexpr ostrac::ScriptScope kGoogleMobileAdsScope{kAdNetworksAssemblyFileName, "GoogleMobileAds.Api"};
inline constexpr ostrac::ScriptScope kAdvertisementsScope{kAdNetworksAssemblyFileName, "MoxelEngine.Advertisements"};
}  // namespace AdNetworks

// Classes of the AdNetworks namespace.
#define AD_NETWORKS_CLASS(Type, Parent, ...)                                                                           \
    OSTRAC_CLASS_IN(::AdNetworks::kAdNetworksScope, Type, Parent __VA_OPT__(, ) __VA_ARGS__)
