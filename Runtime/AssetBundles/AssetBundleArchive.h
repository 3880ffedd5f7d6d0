// AssetBundleArchive: an archive mounted in the asset-bundle file system,
// each of its files redirected from its archive path to where its bytes lie.
#pragma once

#include <vector>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Support/CoreString.h"

class AssetBundleArchive
{
public:
    struct FileEntry
    {
        // The name under the archive's prefix.
        CoreString name;
        CoreString target;
        // The target was written for this archive (a download's bytes in
        // the memory file system) and is deleted when it is unmounted.
        bool ownsTarget = false;
    };
    using FileList = std::vector<FileEntry, stl_allocator<FileEntry, kMemFileId>>;

    // Redirects each file's archive path (prefix + name) to its target.
    AssetBundleArchive(const char* prefix, FileList files);
    AssetBundleArchive(const AssetBundleArchive&) = delete;
    AssetBundleArchive& operator=(const AssetBundleArchive&) = delete;

    const FileList& GetFiles() const { return m_Files; }
    const CoreString& GetPrefix() const { return m_Prefix; }

    // Removes the redirects of its files still in the file system and
    // deletes the targets it owns; the archive is then deleted with its file
    // table.
    static void Unmount(AssetBundleArchive* archive);

private:
    ~AssetBundleArchive() = default;

    CoreString m_Prefix;
    FileList m_Files;
};
