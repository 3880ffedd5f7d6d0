// The asset bundle's stored form, its path lookup and its asset loads, its
// archive prefix and file kinds.
#include "Runtime/AssetBundles/AssetBundle.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Support/StringConversion.h"

namespace
{
constexpr char kArchivePrefix[] = "archive:/";
constexpr int kStoredVersion = 3;

// A path without a slash is returned whole, and one that ends in a slash gives an empty name.
std::string_view LastComponent(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Cuts at the last dot only: "hero.prefab.bak" becomes "hero.prefab".
std::string_view WithoutExtension(std::string_view name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// Looks at the last component alone, so the dot in "v1.2/hero" does not count as an extension.
bool HasExtension(std::string_view path) { return LastComponent(path).find('.') != std::string_view::npos; }
}  // namespace

template <class TransferFunction>
void AssetInfo::Transfer(TransferFunction& transfer)
{
    TRANSFER(preloadIndex);
    TRANSFER(preloadSize);
    TRANSFER(asset);
}

AssetBundle::~AssetBundle() { AssetBundleArchive::Unmount(m_Archive); }

template <class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kStoredVersion);
    // The order of these transfers is the order of the stored fields; moving one changes the
    // layout.
    TRANSFER(m_PreloadTable);
    TRANSFER(m_Container);
    TRANSFER(m_MainAsset);
    TRANSFER(m_RuntimeCompatibility);
    TRANSFER(m_AssetBundleName);
    TRANSFER(m_Dependencies);
    TRANSFER(m_IsStreamedSceneAssetBundle);
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFERS(AssetBundle)

AssetBundle::Range AssetBundle::GetPathRange(std::string_view name) const
{
    // The query is brought to lower case with forward slashes, "Assets\Hero.PNG" becoming
    // "assets/hero.png", so only keys stored in that form can be found.
    std::string query = ToLowerCopy(name);
    std::replace(query.begin(), query.end(), '\\', '/');
    if (query.find('/') == std::string::npos)
    {
        // A short name stands for the first key, in key order, that ends in it.
        const bool withExtension = HasExtension(query);
        // With keys "assets/a/hero.png" and "assets/b/hero.prefab", the query "hero" picks the
        // first and "hero.prefab" the second. This walks the container, while a name with a slash
        // goes straight to the keyed lookup.
        for (const auto& [key, info] : m_Container)
        {
            const std::string_view stored(key.data(), key.size());
            const std::string_view last = LastComponent(stored);
            const std::string_view shortName = withExtension ? last : WithoutExtension(last);
            if (shortName == query)
            {
                // The full key replaces the short name, so the lookup below returns every record
                // under that key. If nothing matches, the short name stays and the range is empty.
                query.assign(stored);
                break;
            }
        }
    }
    return m_Container.equal_range(std::string_view(query));
}

void AssetBundle::LoadPreloadSet(const AssetInfo& info)
{
    const int32_t count = static_cast<int32_t>(m_PreloadTable.size());
    // Both ends are held inside the table: index 8 with size 5 in a table of 10 covers entries 8
    // and 9, and a negative size covers none.
    const int32_t begin = std::clamp(info.preloadIndex, 0, count);
    const int32_t end = std::clamp(begin + std::max(info.preloadSize, 0), begin, count);
    // The returned object is ignored; the call is made to have each listed object resolved.
    for (int32_t i = begin; i < end; ++i)
        InstanceIDToObject(m_PreloadTable[static_cast<size_t>(i)].GetInstanceID());
}

Object* AssetBundle::GetMainAsset()
{
    // A preload size of zero means that there is no main asset, whatever the asset reference
    // holds.
    if (m_MainAsset.preloadSize == 0)
        return nullptr;
    LoadPreloadSet(m_MainAsset);
    return InstanceIDToObject(m_MainAsset.asset.GetInstanceID());
}

Object* AssetBundle::LoadRecord(const AssetInfo& info, AssetTypeMatch match, const void* wanted)
{
    Object* object = InstanceIDToObject(info.asset.GetInstanceID());
    // The type is checked before the preload set is touched, so a record of the wrong type does
    // not pull in its dependencies.
    if (object == nullptr || !match(*object, wanted))
        return nullptr;
    LoadPreloadSet(info);
    return object;
}

Object* AssetBundle::LoadAsset(std::string_view name, AssetTypeMatch match, const void* wanted)
{
    const Range range = GetPathRange(name);
    // Several records can share one path, so the walk goes on past those of another type and stops
    // at the first match.
    for (auto record = range.first; record != range.second; ++record)
    {
        if (Object* object = LoadRecord(record->second, match, wanted))
            return object;
    }
    return nullptr;
}

void AssetBundle::LoadAssetWithSubAssets(std::string_view name, AssetTypeMatch match, const void* wanted,
                                         ObjectList& found)
{
    // An empty name selects every record in the bundle.
    const Range range = name.empty() ? Range(m_Container.begin(), m_Container.end()) : GetPathRange(name);
    for (auto record = range.first; record != range.second; ++record)
    {
        if (Object* object = LoadRecord(record->second, match, wanted))
            found.push_back(object);
    }
}

CoreString GetAssetBundleArchivePrefix(const char* firstFileName)
{
    const char* name = firstFileName != nullptr ? firstFileName : "";
    // The folder ends at the first dot, not the last: "level0.assets.resS" gives
    // "archive:/level0/". A null name is treated as empty.
    const char* dot = std::strchr(name, '.');
    const CoreString folder(name, dot != nullptr ? static_cast<size_t>(dot - name) : std::strlen(name));
    return CoreString(kArchivePrefix) + folder + "/";
}

bool IsSerializedFileExtension(const char* path)
{
    // Only the part after the last slash is examined, so "v1.2/level0" has no extension and counts
    // as serialized. The path must not be null.
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr)
        return true;
    // The comparison is case-sensitive and uses the last extension: "a.sharedAssets" passes, while
    // "a.sharedassets" and "a.assets.resS" do not.
    return std::strcmp(dot + 1, "assets") == 0 || std::strcmp(dot + 1, "sharedAssets") == 0;
}
