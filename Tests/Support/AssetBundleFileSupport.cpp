/*
 * Turns live objects into an asset-bundle file and reads files back as bytes. WriteAssetBundleFile
 * gathers the spec's objects, has MakeBundleObject build the bundle object that refers to them by
 * instance ID, and passes the combined list to WriteSceneFile. It then destroys what it listed, so
 * the object pointers in the spec must not be used after the call.
 */
#include "Tests/Support/AssetBundleFileSupport.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Tests/Support/SceneFileSupport.h"

namespace
{
PPtr<Object> Reference(const Object* object) { return PPtr<Object>(object != nullptr ? object->GetInstanceID() : 0); }

// Each asset's slice of the preload table: the asset, then what comes with it.
AssetBundle& MakeBundleObject(const BundleSpec& spec)
{
    AssetBundle& bundle = *ProduceObject<AssetBundle>();
    bundle.m_RuntimeCompatibility = spec.runtimeCompatibility;
    bundle.m_IsStreamedSceneAssetBundle = spec.streamedScene;
    bundle.m_AssetBundleName = spec.name.c_str();
    for (const std::string& dependency : spec.dependencies)
        bundle.m_Dependencies.emplace_back(dependency.c_str());
    for (size_t i = 0; i < spec.assets.size(); ++i)
    {
        const BundleAssetSpec& asset = spec.assets[i];
        AssetInfo info;
        // Taken before anything is added, so the slice starts at the asset itself. A first asset
        // with two companions gets index 0 and size 3, and the next one starts at 3. A null
        // companion still fills an entry, which keeps the size right.
        info.preloadIndex = static_cast<int32_t>(bundle.m_PreloadTable.size());
        info.preloadSize = static_cast<int32_t>(1 + asset.loadedWithIt.size());
        info.asset = Reference(asset.object);
        bundle.m_PreloadTable.push_back(info.asset);
        for (const Object* loaded : asset.loadedWithIt)
            bundle.m_PreloadTable.push_back(Reference(loaded));
        bundle.m_Container.emplace(CoreString(asset.path.c_str()), info);
        if (static_cast<int>(i) == spec.mainAsset)
            bundle.m_MainAsset = info;
    }
    return bundle;
}

// Keeps the order of first appearance, which decides the order in the file, and drops nulls.
void AddOnce(std::vector<Object*>& objects, Object* object)
{
    if (object != nullptr && std::find(objects.begin(), objects.end(), object) == objects.end())
        objects.push_back(object);
}
}  // namespace

bool WriteAssetBundleFile(const std::string& path, const BundleSpec& spec)
{
    std::vector<Object*> objects;
    for (const BundleAssetSpec& asset : spec.assets)
    {
        AddOnce(objects, asset.object);
        for (Object* loaded : asset.loadedWithIt)
            AddOnce(objects, loaded);
    }
    // IDs are kept instead of pointers because destroying one object can take others in the list
    // with it; looking up an ID then gives null where a pointer would dangle.
    std::vector<int32_t> written;
    for (const Object* object : objects)
        written.push_back(object->GetInstanceID());
    if (spec.bundleLocalID > 0)
    {
        AssetBundle& bundle = MakeBundleObject(spec);
        // Local IDs count from 1, so ID 1 is position 0. An ID past the end is clamped: 10 with
        // three objects puts the bundle last, at position 3.
        const size_t position = std::min(static_cast<size_t>(spec.bundleLocalID - 1), objects.size());
        objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(position), &bundle);
        written.push_back(bundle.GetInstanceID());
    }
    // The result is held until the cleanup is done, so the objects are destroyed after a failed
    // write too.
    const bool writtenWhole = WriteSceneFile(path, objects);
    // Game objects went with their hierarchies; the rest goes now.
    for (int32_t instanceID : written)
    {
        if (Object* object = Object::IDToPointer(instanceID))
            DestroySingleObject(object);
    }
    return writtenWhole;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
