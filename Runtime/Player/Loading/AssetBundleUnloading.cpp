// The three sources of a bundle's files and what unloading does with each file.
#include "Runtime/Player/Loading/AssetBundleUnloading.h"

#include <set>
#include <utility>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/AssetBundles/WWW.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/FileSystem/AssetBundleFileSystem.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Persistent/PersistentManager.h"

namespace
{
using FileNames = AssetBundle::FileNameList;

enum class FileSource
{
    kNone,
    kDownloadStream,
    kFileNames,
    kArchive,
};

// The names of the first source that applies.
FileSource CollectFileNames(const AssetBundle& bundle, FileNames& names)
{
    if (bundle.m_DownloadStream != nullptr && !bundle.m_DownloadStream->IsDecompressing())
    {
        for (const AssetBundleDownloadStream::File& file : bundle.m_DownloadStream->files)
            names.push_back(file.name);
        return FileSource::kDownloadStream;
    }
    if (!bundle.m_FileNames.empty())
    {
        names = bundle.m_FileNames;
        return FileSource::kFileNames;
    }
    if (bundle.m_Archive != nullptr)
    {
        for (const AssetBundleArchive::FileEntry& file : bundle.m_Archive->GetFiles())
            names.push_back(file.name);
        return FileSource::kArchive;
    }
    return FileSource::kNone;
}
}  // namespace

void DestroyLoadedObjectsAtPath(const char* path)
{
    PersistentManager* manager = GetPersistentManager();
    std::set<int32_t> loaded;
    manager->CollectLoadedInstanceIDsAtPath(path, loaded);
    LockObjectCreation();
    for (int32_t instanceID : loaded)
    {
        if (Object* object = Object::IDToPointer(instanceID))
            Object::DestroyUnderLock(object);
    }
    UnlockObjectCreation();
    manager->ForgetPathInstanceIDs(path);
}

void UnloadAssetBundleFiles(AssetBundle& bundle, bool unloadAllLoadedObjects)
{
    GetAssetBundleManager().RemoveBundle(bundle);
    FileNames names;
    const FileSource source = CollectFileNames(bundle, names);
    if (source == FileSource::kNone)
    {
        LogError("Resource file has already been unloaded.", 0, bundle.GetInstanceID());
        return;
    }
    // Unmounted below, after the bundle itself is gone.
    AssetBundleArchive* archive = nullptr;
    if (source == FileSource::kArchive)
        std::swap(archive, bundle.m_Archive);

    // A bundle object stored in one of its own files goes with that file's
    // objects below; only its instance ID is used from there on.
    const int32_t bundleInstanceID = bundle.GetInstanceID();
    PersistentManager* manager = GetPersistentManager();
    const CoreString prefix = GetAssetBundleArchivePrefix(names.empty() ? "" : names.front().c_str());
    for (const CoreString& name : names)
    {
        const CoreString path = prefix + name;
        if (unloadAllLoadedObjects)
            DestroyLoadedObjectsAtPath(path.c_str());
        else
            manager->ForgetPathInstanceIDs(path.c_str());
        GetAssetBundleFileSystem()->RemoveRedirect(path.c_str());
    }

    Object::DestroyByInstanceID(bundleInstanceID);

    for (const CoreString& name : names)
    {
        const CoreString path = prefix + name;
        if (IsSerializedFileExtension(path.c_str()))
            manager->UnloadStream(path.c_str(), true);
    }
    AssetBundleArchive::Unmount(archive);
}

Object* GetAssetBundleFromCachedDownload(WWW& download)
{
    download.WaitForCompletion();
    WWW* inner = download.GetInnerDownload();
    if (inner != nullptr && !inner->HasFailed())
        return inner->GetAssetBundle();
    Object* cached = InstanceIDToObject(download.GetCachedAssetBundleInstanceID());
    if (cached != nullptr)
        download.SetServedFromCache(true);
    return cached;
}
