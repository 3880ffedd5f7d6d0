// AssetBundle (least form): a loaded asset bundle and where its files come
// from, tested in this order by its unloading: a download stream holding the
// decompressed web container, a list of file names, or an archive mounted in
// the asset-bundle file system. Its stored contents (preload table,
// container, main asset) arrive with the asset-bundle loader.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "Runtime/AssetBundles/AssetBundleArchive.h"
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Support/CoreString.h"

// The decompressed web container of a download: its decompression state and
// its file table.
struct AssetBundleDownloadStream
{
    // 0 and 2: decompression is not running.
    static constexpr int32_t kNotStarted = 0;
    static constexpr int32_t kDecompressing = 1;
    static constexpr int32_t kDecompressed = 2;

    struct File
    {
        CoreString name;
        uint32_t size = 0;
    };

    std::atomic<int32_t> state{kNotStarted};
    std::vector<File> files;

    bool IsDecompressing() const { return state.load() != kNotStarted && state.load() != kDecompressed; }
};

class AssetBundle : public NamedObject
{
    DECLARE_OBJECT_CLASS(AssetBundle, NamedObject, 142, false)
public:
    using FileNameList = std::vector<CoreString, stl_allocator<CoreString, kMemFileId>>;

    AssetBundle(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    // An archive still mounted is unmounted with the bundle.
    ~AssetBundle() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The download's stream, not owned; null when the bundle came from elsewhere.
    AssetBundleDownloadStream* m_DownloadStream = nullptr;
    FileNameList m_FileNames;
    // Owned while mounted; the unloading unmounts and deletes it.
    AssetBundleArchive* m_Archive = nullptr;
};

// "archive:/" + the folder derived from the bundle's first file name + "/".
CoreString GetAssetBundleArchivePrefix(const char* firstFileName);
// Whether the path's extension is empty, "assets" or "sharedAssets".
bool IsSerializedFileExtension(const char* path);
