// Unloading an asset bundle's files: the persistent manager forgets them
// (optionally destroying every object loaded from them), the asset-bundle
// file system drops them, their serialized files are closed and the bundle
// object is deleted.
#pragma once

class AssetBundle;
class Object;
class WWW;

// A bundle whose files are all gone already only logs "Resource file has
// already been unloaded.".
void UnloadAssetBundleFiles(AssetBundle& bundle, bool unloadAllLoadedObjects);
// Destroys, without checks, every object in memory that was loaded from the
// path, then makes the persistent manager forget the path's instance IDs.
void DestroyLoadedObjectsAtPath(const char* path);

// Waits for the download; the bundle of its inner download when that did not
// fail, else the bundle the download cache holds for it (marking the
// download as served from the cache), else null.
Object* GetAssetBundleFromCachedDownload(WWW& download);
