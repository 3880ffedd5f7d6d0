// Mounting and unmounting an archive's redirects and the targets it owns.
#include "Runtime/AssetBundles/AssetBundleArchive.h"

#include <utility>

#include "Runtime/FileSystem/AssetBundleFileSystem.h"
#include "Runtime/FileSystem/FileFunctions.h"
#include "Runtime/Memory/LabelAllocation.h"

AssetBundleArchive::AssetBundleArchive(const char* prefix, FileList files) : m_Prefix(prefix), m_Files(std::move(files))
{
    for (const FileEntry& file : m_Files)
        GetAssetBundleFileSystem()->AddRedirect((m_Prefix + file.name).c_str(), file.target.c_str());
}

void AssetBundleArchive::Unmount(AssetBundleArchive* archive)
{
    if (archive == nullptr)
        return;
    for (const FileEntry& file : archive->m_Files)
    {
        GetAssetBundleFileSystem()->RemoveRedirect((archive->m_Prefix + file.name).c_str());
        if (file.ownsTarget)
            DeletePathRecursive(file.target.c_str());
    }
    archive->~AssetBundleArchive();
    LabelFree(archive, kMemFileId);
}
