// AssetBundle: a loaded asset bundle, what it offers and where its files come
// from. Its stored form lists its assets by path (several records may share a
// path: an asset and its sub-assets), each with the slice of the preload table
// that must be loaded with it, and its main asset. Its files come from one of
// three sources, tested in this order by its unloading: a download stream
// holding the decompressed web container, a list of file names, or an archive
// mounted in the asset-bundle file system.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "Runtime/AssetBundles/AssetBundleArchive.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"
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

// One asset of a bundle: its object and the slice of the preload table
// (the asset itself included) to load with it.
struct AssetInfo
{
    static const char* GetTypeString() { return "AssetInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;
    PPtr<Object> asset;
};

class AssetBundle : public NamedObject
{
    DECLARE_OBJECT_CLASS(AssetBundle, NamedObject, 142, false)
public:
    using FileNameList = std::vector<CoreString, stl_allocator<CoreString, kMemFileId>>;
    // Keys ordered byte-wise; equal keys keep their insertion (file) order.
    using Container =
        std::multimap<CoreString, AssetInfo, std::less<>, stl_allocator<std::pair<const CoreString, AssetInfo>, kMemFileId>>;
    using Range = std::pair<Container::const_iterator, Container::const_iterator>;
    using NameList = std::vector<CoreString, stl_allocator<CoreString, kMemFileId>>;
    // The caller's type test of a loaded asset (engine class or script class).
    using AssetTypeMatch = bool (*)(Object& candidate, const void* wanted);
    using ObjectList = std::vector<Object*>;

    AssetBundle(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    // An archive still mounted is unmounted with the bundle.
    ~AssetBundle() override;

    bool ShouldIgnoreInDependencyTracking() const override { return true; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The records of a full path, or of a short name (no "/": the last path
    // component, without its extension unless the query has one); the query
    // is lowered (ASCII) and "\" read as "/", the stored keys are not.
    Range GetPathRange(std::string_view name) const;
    // Null when the bundle has none (an empty preload slice).
    Object* GetMainAsset();
    // The first object stored under the name that passes the test; null when none.
    Object* LoadAsset(std::string_view name, AssetTypeMatch match, const void* wanted);
    // Every such object, in container order; the whole container for an empty name.
    void LoadAssetWithSubAssets(std::string_view name, AssetTypeMatch match, const void* wanted, ObjectList& found);

    // Stored.
    DynamicArray<PPtr<Object>> m_PreloadTable;
    Container m_Container;
    AssetInfo m_MainAsset;
    // 0: not compatible with this runtime.
    uint32_t m_RuntimeCompatibility = 1;
    CoreString m_AssetBundleName;
    NameList m_Dependencies;
    bool m_IsStreamedSceneAssetBundle = false;

    // The download's stream, not owned; null when the bundle came from elsewhere.
    AssetBundleDownloadStream* m_DownloadStream = nullptr;
    FileNameList m_FileNames;
    // Owned while mounted; the unloading unmounts and deletes it.
    AssetBundleArchive* m_Archive = nullptr;

private:
    // Resolves the record's slice of the preload table in order; objects
    // that fail to load are skipped.
    void LoadPreloadSet(const AssetInfo& info);
    // The record's asset once its slice is loaded, when it passes the test.
    Object* LoadRecord(const AssetInfo& info, AssetTypeMatch match, const void* wanted);
};

// "archive:/" + the folder derived from the bundle's first file name + "/".
CoreString GetAssetBundleArchivePrefix(const char* firstFileName);
// Whether the path's extension is empty, "assets" or "sharedAssets".
bool IsSerializedFileExtension(const char* path);
