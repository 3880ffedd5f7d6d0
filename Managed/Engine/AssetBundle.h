// MoxelEngine.AssetBundle: a loaded asset bundle, whose assets scripts load
// by name and type.
//
//   ostrac::Ref<Object> shelf = bundle->LoadAsset("Shelf"_str.Get(), ostrac::TypeOf<GameObject>());
#pragma once

#include "Managed/Engine/Object.h"

namespace MoxelEngine
{
class AssetBundle : public Object
{
public:
    // Null when the bundle has none.
    ostrac::Ref<Object> mainAsset() const;
    // The first asset stored under the name (a full path or a short name)
    // that is of the type or derives from it; null when none. Refused before
    // the engine is asked: a null name (NullReferenceException), an empty
    // name (ArgumentException), then a null type (NullReferenceException).
    ostrac::Ref<Object> LoadAsset(const ostrac::Ref<ostrac::String>& name, ostrac::Object* type);
    ostrac::Ref<Object> LoadAsset_Internal(const ostrac::Ref<ostrac::String>& name, ostrac::Object* type);
    // Every such asset in the bundle's order, as an array of Object; every
    // one of the bundle for an empty name.
    ostrac::Ref<ostrac::ArrayBase> LoadAssetWithSubAssets_Internal(const ostrac::Ref<ostrac::String>& name,
                                                                   ostrac::Object* type);
    // Gives the bundle's files back, destroying the assets loaded from them
    // when asked to; the bundle object is destroyed.
    void Unload(bool unloadAllLoadedObjects);
};
}  // namespace MoxelEngine
