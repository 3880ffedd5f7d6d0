// AssetBundleManager: the list of loaded asset bundles, whose answers to
// scene loading's lookups of scenes and preload data are "none".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class AssetBundle;

class AssetBundleManager
{
public:
    // A bundle is listed once.
    void AddBundle(const AssetBundle& bundle);
    void RemoveBundle(const AssetBundle& bundle);
    bool IsBundleLoaded(const AssetBundle& bundle) const;

    // The stream path of the scene in a loaded bundle; empty when none holds it.
    std::string GetSceneStreamPath(const std::string& sceneName) const;
    // Adds the instance IDs of the objects that the named dependencies bring in.
    void ExpandPreloadDependencies(const std::vector<std::string>& dependencies, std::vector<int32_t>& instanceIDs,
                                   bool flag) const;

private:
    // Instance IDs, in loading order.
    std::vector<int32_t> m_LoadedBundles;
};

AssetBundleManager& GetAssetBundleManager();
