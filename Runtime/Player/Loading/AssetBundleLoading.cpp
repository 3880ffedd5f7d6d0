// A bundle's file mounted under its archive path, opened, its bundle object
// found or made, checked and listed.
#include "Runtime/Player/Loading/AssetBundleLoading.h"

#include <cinttypes>
#include <string>
#include <utility>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleArchive.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/FileSystem/FileFunctions.h"
#include "Runtime/FileSystem/FileSystem.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/Loading/AssetBundleUnloading.h"
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Runtime/Support/Crc32.h"

namespace
{
constexpr char kMissingFile[] = "The AssetBundle '%s' can't be loaded because its file does not exist.";
constexpr char kDuplicateFiles[] =
    "The AssetBundle '%s' can't be loaded because another AssetBundle with the same files are already loaded";
constexpr char kUnreadableFile[] =
    "The AssetBundle '%s' can't be loaded because it was not built with the right version or build target.";
constexpr char kIncompatibleBundle[] =
    "The AssetBundle '%s' could not be loaded because it is not compatible with this newer version of the Moxel "
    "runtime. Rebuild the AssetBundle to fix this error.";
constexpr char kArchiveNamePrefix[] = "CAB-";
constexpr char kMemoryFolder[] = "mem:/AssetBundles/";
// The bundle object sits at one of these local identifiers of its file.
constexpr int64_t kBundleLocalIDs[] = {1, 2};
constexpr int kAwakeFromRuntimeCreation = 4;

void LogBundleError(const char* format, const char* displayName) { LogError(FormatString(format, displayName).c_str()); }

std::string ArchiveNameForFile(const char* path)
{
    std::string name(path);
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    if (name.starts_with("CAB") || name.starts_with("CustomAssetBundle"))
        return name;
    return kArchiveNamePrefix + name;
}

std::string ArchiveNameForBytes(const void* data, size_t size)
{
    const uint32_t checksum = Crc32Finish(Crc32Update(Crc32Init(), data, size));
    return FormatString("%s%08" PRIx32, kArchiveNamePrefix, checksum);
}

AssetBundle* FindStoredBundle(PersistentManager& manager, const char* path)
{
    for (int64_t localID : kBundleLocalIDs)
    {
        if (manager.GetSerializedClassIDAtPath(path, localID) != AssetBundle::kClassID)
            continue;
        const int32_t instanceID = manager.InstanceIDForPathAndLocalID(path, localID);
        return DynamicObjectCast<AssetBundle>(InstanceIDToObject(instanceID));
    }
    return nullptr;
}

// A file without a bundle object gives an empty one, which no check passes.
AssetBundle& MakeEmptyBundle()
{
    AssetBundle& bundle = *ProduceObject<AssetBundle>();
    bundle.Reset();
    bundle.AwakeFromLoad(kAwakeFromRuntimeCreation);
    bundle.m_RuntimeCompatibility = 0;
    return bundle;
}

// Another bundle of the same files is loaded: logged.
bool IsLoadedAlready(const std::string& name, const char* displayName)
{
    PersistentManager* manager = GetPersistentManager();
    const CoreString path = GetAssetBundleArchivePrefix(name.c_str()) + name.c_str();
    if (manager == nullptr || !manager->IsStreamLoaded(path.c_str()))
        return false;
    LogBundleError(kDuplicateFiles, displayName);
    return true;
}

// The archive's one file is name, its bytes at the file's target; the
// archive is unmounted again when the load fails (deleting a target it owns).
AssetBundle* LoadArchive(const std::string& name, AssetBundleArchive::FileEntry file, const char* displayName,
                         bool checkCompatibility)
{
    PersistentManager* manager = GetPersistentManager();
    const CoreString prefix = GetAssetBundleArchivePrefix(name.c_str());
    const CoreString path = prefix + name.c_str();
    AssetBundleArchive::FileList files;
    files.push_back(std::move(file));
    auto* archive = LabelNewObject<AssetBundleArchive>(kMemFileId, prefix.c_str(), std::move(files));
    if (manager == nullptr || !manager->LoadStream(path.c_str(), path.c_str(), kReadOptionSerializedFile, 0, -1))
    {
        LogBundleError(kUnreadableFile, displayName);
        AssetBundleArchive::Unmount(archive);
        return nullptr;
    }
    AssetBundle* bundle = FindStoredBundle(*manager, path.c_str());
    if (bundle == nullptr)
        bundle = &MakeEmptyBundle();
    bundle->m_Archive = archive;
    if (checkCompatibility && bundle->m_RuntimeCompatibility == 0)
    {
        LogBundleError(kIncompatibleBundle, displayName);
        UnloadAssetBundleFiles(*bundle, true);
        return nullptr;
    }
    GetAssetBundleManager().AddBundle(*bundle);
    return bundle;
}
}  // namespace

AssetBundle* LoadAssetBundleFromFile(const char* path, bool checkCompatibility)
{
    if (path == nullptr || !IsFileCreated(path))
    {
        LogBundleError(kMissingFile, path != nullptr ? path : "");
        return nullptr;
    }
    const std::string name = ArchiveNameForFile(path);
    if (IsLoadedAlready(name, path))
        return nullptr;
    return LoadArchive(name, {CoreString(name.c_str()), CoreString(ToAbsolutePath(path).c_str())}, path,
                       checkCompatibility);
}

AssetBundle* LoadAssetBundleFromMemory(const void* data, size_t size, const char* displayName,
                                       bool checkCompatibility)
{
    const char* shownName = displayName != nullptr ? displayName : "";
    if (data == nullptr)
        size = 0;
    const std::string name = ArchiveNameForBytes(data, size);
    if (IsLoadedAlready(name, shownName))
        return nullptr;
    const std::string target = kMemoryFolder + name;
    GetFileSystem()->MountMemoryFileSystem();
    if (!WriteBytesToFile(data, size, target.c_str()))
    {
        LogBundleError(kUnreadableFile, shownName);
        return nullptr;
    }
    return LoadArchive(name, {CoreString(name.c_str()), CoreString(target.c_str()), true}, shownName,
                       checkCompatibility);
}

AssetBundle* GetAssetBundleOfDownload(int32_t& madeBundle, const void* data, size_t size, const char* url)
{
    if (auto* made = DynamicObjectCast<AssetBundle>(Object::IDToPointer(madeBundle)))
        return made;
    AssetBundle* bundle = LoadAssetBundleFromMemory(data, size, url);
    madeBundle = bundle != nullptr ? bundle->GetInstanceID() : 0;
    return bundle;
}
