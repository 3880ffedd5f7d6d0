// AssetBundleManager: the list of loaded asset bundles, which scene loading
// asks for the file of a streamed scene and for the objects that a scene's
// dependencies on other bundles bring in.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Mutex.h"

class AssetBundle;

class AssetBundleManager
{
public:
    // A bundle is listed once.
    void AddBundle(const AssetBundle& bundle);
    void RemoveBundle(const AssetBundle& bundle);
    bool IsBundleLoaded(const AssetBundle& bundle) const;

    // The stream path of the scene in a loaded streamed-scene bundle (the
    // archive file that holds the container entry named like the scene: its
    // last path component without extension); empty when none holds it.
    // The first loaded bundle that holds the name answers.
    std::string GetSceneStreamPath(const std::string& sceneName) const;
    // Adds, once each, the instance IDs that come with the listed ones: for
    // an ID, the first named bundle whose container holds it gives the
    // preload slices of those records, expanded again with that bundle's
    // own dependencies. Called on the loading thread as well.
    void ExpandPreloadDependencies(const std::vector<std::string>& dependencies,
                                   std::vector<int32_t>& instanceIDs) const;

private:
    const AssetBundle* FindBundleNamed(const char* name) const;
    void ExpandWith(const std::vector<std::string>& dependencies, size_t first, std::vector<int32_t>& instanceIDs,
                    std::set<int32_t>& listed) const;

    // Instance IDs, in loading order.
    std::vector<int32_t> m_LoadedBundles;
    mutable Mutex m_Mutex;
};

AssetBundleManager& GetAssetBundleManager();
