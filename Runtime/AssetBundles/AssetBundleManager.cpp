// Lookups of loaded asset bundles; none exist yet.
#include "Runtime/AssetBundles/AssetBundleManager.h"

std::string AssetBundleManager::GetSceneStreamPath(const std::string&) const { return std::string(); }

void AssetBundleManager::ExpandPreloadDependencies(const std::vector<std::string>&, std::vector<int32_t>&, bool) const
{
}

AssetBundleManager& GetAssetBundleManager()
{
    static AssetBundleManager manager;
    return manager;
}
