// Loading an asset bundle from a file or from bytes in memory (a finished
// download's data). A bundle here is one serialized file holding the
// AssetBundle object at local identifier 1 or 2 and the assets it lists;
// the project's writer makes it. The file is mounted in the asset-bundle
// file system under its archive path ("archive:/<name>/<name>"), opened by
// the persistent manager, and the bundle object is loaded from it and
// listed with the asset-bundle manager. Unloading is UnloadAssetBundleFiles.
// Main thread only.
//
// Archive names: a file "books.bundle" becomes "CAB-books" (a name already
// beginning with "CAB" or "CustomAssetBundle" is kept); bytes in memory are
// named by their checksum, so the same bytes twice are the same files.
#pragma once

#include <cstddef>
#include <cstdint>

class AssetBundle;

// Null, with one error naming the display name (the path or a download's
// URL), when the file is missing or is no serialized file of this runtime,
// when a bundle with the same files is loaded already, or, with the check
// on, when the file holds no bundle object or one that this runtime cannot
// use (the bundle is then unloaded with its objects).
AssetBundle* LoadAssetBundleFromFile(const char* path, bool checkCompatibility = true);
// The bytes are copied into the memory file system for as long as the
// bundle lives.
AssetBundle* LoadAssetBundleFromMemory(const void* data, size_t size, const char* displayName,
                                       bool checkCompatibility = true);
// The bundle of a finished download's data, so that asking twice gives the
// same bundle: the one whose instance ID the download keeps (madeBundle)
// while it lives, else one loaded from the data now (checks on), whose
// instance ID it then keeps. Null, logged, when the data holds no bundle.
AssetBundle* GetAssetBundleOfDownload(int32_t& madeBundle, const void* data, size_t size, const char* url);
