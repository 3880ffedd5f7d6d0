// AssetBundleManager (least form): what scene loading asks of loaded asset
// bundles. No bundle can be loaded yet, so every lookup answers "none".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class AssetBundleManager
{
public:
    // The stream path of the scene in a loaded bundle; empty when none holds it.
    std::string GetSceneStreamPath(const std::string& sceneName) const;
    // Adds the instance IDs of the objects that the named dependencies bring in.
    void ExpandPreloadDependencies(const std::vector<std::string>& dependencies, std::vector<int32_t>& instanceIDs,
                                   bool flag) const;
};

AssetBundleManager& GetAssetBundleManager();
