// The list of loaded asset bundles and the lookups of their scenes.
#include "Runtime/AssetBundles/AssetBundleManager.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleArchive.h"

namespace
{
// The last path component without its extension.
std::string_view LevelName(std::string_view key)
{
    const size_t slash = key.rfind('/');
    if (slash != std::string_view::npos)
        key.remove_prefix(slash + 1);
    const size_t dot = key.rfind('.');
    return dot != std::string_view::npos ? key.substr(0, dot) : key;
}

// The loaded bundles are one-file archives: the bundle object and the
// objects of its container entries share the archive's first file.
std::string StreamPathOf(const AssetBundle& bundle)
{
    if (bundle.m_Archive == nullptr || bundle.m_Archive->GetFiles().empty())
        return std::string();
    return (bundle.m_Archive->GetPrefix() + bundle.m_Archive->GetFiles().front().name).c_str();
}

const AssetBundle* BundleOf(int32_t instanceID)
{
    LockObjectCreation();
    const AssetBundle* bundle = DynamicObjectCast<AssetBundle>(Object::IDToPointer(instanceID));
    UnlockObjectCreation();
    return bundle;
}
}  // namespace

void AssetBundleManager::AddBundle(const AssetBundle& bundle)
{
    Mutex::AutoLock lock(m_Mutex);
    if (!IsBundleLoaded(bundle))
        m_LoadedBundles.push_back(bundle.GetInstanceID());
}

void AssetBundleManager::RemoveBundle(const AssetBundle& bundle)
{
    Mutex::AutoLock lock(m_Mutex);
    m_LoadedBundles.erase(std::remove(m_LoadedBundles.begin(), m_LoadedBundles.end(), bundle.GetInstanceID()),
                          m_LoadedBundles.end());
}

bool AssetBundleManager::IsBundleLoaded(const AssetBundle& bundle) const
{
    Mutex::AutoLock lock(m_Mutex);
    return std::find(m_LoadedBundles.begin(), m_LoadedBundles.end(), bundle.GetInstanceID()) != m_LoadedBundles.end();
}

std::string AssetBundleManager::GetSceneStreamPath(const std::string& sceneName) const
{
    Mutex::AutoLock lock(m_Mutex);
    for (int32_t bundleID : m_LoadedBundles)
    {
        const AssetBundle* bundle = BundleOf(bundleID);
        if (bundle == nullptr || !bundle->m_IsStreamedSceneAssetBundle)
            continue;
        for (const auto& record : bundle->m_Container)
        {
            if (LevelName(std::string_view(record.first.c_str(), record.first.size())) == sceneName)
                return StreamPathOf(*bundle);
        }
    }
    return std::string();
}

const AssetBundle* AssetBundleManager::FindBundleNamed(const char* name) const
{
    // Bundles without a name cannot be depended on.
    if (name[0] == '\0')
        return nullptr;
    for (int32_t bundleID : m_LoadedBundles)
    {
        const AssetBundle* bundle = BundleOf(bundleID);
        if (bundle != nullptr && std::strcmp(bundle->m_AssetBundleName.c_str(), name) == 0)
            return bundle;
    }
    return nullptr;
}

void AssetBundleManager::ExpandWith(const std::vector<std::string>& dependencies, size_t first,
                                    std::vector<int32_t>& instanceIDs, std::set<int32_t>& listed) const
{
    const size_t end = instanceIDs.size();
    for (size_t i = first; i < end; ++i)
    {
        const int32_t instanceID = instanceIDs[i];
        for (const std::string& name : dependencies)
        {
            const AssetBundle* bundle = FindBundleNamed(name.c_str());
            if (bundle == nullptr)
                continue;
            const size_t added = instanceIDs.size();
            bool holdsIt = false;
            for (const auto& record : bundle->m_Container)
            {
                const AssetInfo& info = record.second;
                if (info.asset.GetInstanceID() != instanceID)
                    continue;
                holdsIt = true;
                const int32_t sliceEnd = std::min<int32_t>(info.preloadIndex + info.preloadSize,
                                                           static_cast<int32_t>(bundle->m_PreloadTable.size()));
                for (int32_t at = std::max(info.preloadIndex, 0); at < sliceEnd; ++at)
                {
                    const int32_t loaded = bundle->m_PreloadTable[at].GetInstanceID();
                    if (listed.insert(loaded).second)
                        instanceIDs.push_back(loaded);
                }
            }
            if (!holdsIt)
                continue;
            const std::vector<std::string> own(bundle->m_Dependencies.begin(), bundle->m_Dependencies.end());
            ExpandWith(own, added, instanceIDs, listed);
            break;
        }
    }
}

void AssetBundleManager::ExpandPreloadDependencies(const std::vector<std::string>& dependencies,
                                                   std::vector<int32_t>& instanceIDs) const
{
    if (dependencies.empty())
        return;
    Mutex::AutoLock lock(m_Mutex);
    std::set<int32_t> listed(instanceIDs.begin(), instanceIDs.end());
    ExpandWith(dependencies, 0, instanceIDs, listed);
}

AssetBundleManager& GetAssetBundleManager()
{
    static AssetBundleManager manager;
    return manager;
}
