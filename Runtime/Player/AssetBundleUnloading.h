// Unloading an asset bundle's files: the persistent manager forgets them
// (optionally destroying every object loaded from them), the asset-bundle
// file system drops them, their serialized files are closed and the bundle
// object is deleted.
#pragma once

class AssetBundle;

// A bundle whose files are all gone already only logs "Resource file has
// already been unloaded.".
void UnloadAssetBundleFiles(AssetBundle& bundle, bool unloadAllLoadedObjects);
// Destroys, without checks, every object in memory that was loaded from the
// path, then makes the persistent manager forget the path's instance IDs.
void DestroyLoadedObjectsAtPath(const char* path);
