// The list of loaded asset bundles and the lookups of their scenes.
#include "Runtime/AssetBundles/AssetBundleManager.h"

#include <algorithm>

#include "Runtime/AssetBundles/AssetBundle.h"

void AssetBundleManager::AddBundle(const AssetBundle& bundle)
{
    if (!IsBundleLoaded(bundle))
        m_LoadedBundles.push_back(bundle.GetInstanceID());
}

void AssetBundleManager::RemoveBundle(const AssetBundle& bundle)
{
    m_LoadedBundles.erase(std::remove(m_LoadedBundles.begin(), m_LoadedBundles.end(), bundle.GetInstanceID()),
                          m_LoadedBundles.end());
}

bool AssetBundleManager::IsBundleLoaded(const AssetBundle& bundle) const
{
    return std::find(m_LoadedBundles.begin(), m_LoadedBundles.end(), bundle.GetInstanceID()) != m_LoadedBundles.end();
}

std::string AssetBundleManager::GetSceneStreamPath(const std::string&) const { return std::string(); }

void AssetBundleManager::ExpandPreloadDependencies(const std::vector<std::string>&, std::vector<int32_t>&, bool) const
{
}

AssetBundleManager& GetAssetBundleManager()
{
    static AssetBundleManager manager;
    return manager;
}
