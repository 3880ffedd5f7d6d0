// Asset-bundle files for tests and benchmarks: live objects written with
// the data builder's writer as one serialized file that holds the bundle
// object and its assets, and then destroyed, so the bundle exists only on
// disk (or as bytes, for loading from memory).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Object;

// One asset of the bundle: its path in the bundle (stored as given), its
// object, and what is loaded with it (its sub-assets, a game object's
// components and children).
struct BundleAssetSpec
{
    std::string path;
    Object* object = nullptr;
    std::vector<Object*> loadedWithIt;
};

struct BundleSpec
{
    std::vector<BundleAssetSpec> assets;
    // The asset that is the main asset; -1 for none.
    int mainAsset = -1;
    uint32_t runtimeCompatibility = 1;
    // A streamed-scene bundle offers its assets' paths as scenes.
    bool streamedScene = false;
    // The name other bundles depend on it by, and the names it depends on.
    std::string name;
    std::vector<std::string> dependencies;
    // Where the bundle object is stored; 0 writes none.
    int64_t bundleLocalID = 1;
};

// The bundle object under bundleLocalID, the assets' objects after it in
// list order (each object once). The objects are destroyed afterwards (a
// game object with its hierarchy). False when the file cannot be written.
bool WriteAssetBundleFile(const std::string& path, const BundleSpec& bundle);
// The whole file; empty when it cannot be read.
std::vector<uint8_t> ReadWholeFile(const std::string& path);
