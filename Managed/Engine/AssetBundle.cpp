// The managed half of AssetBundle.
#include "Managed/Engine/AssetBundle.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/AssetBundleCalls.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;

// Loads and unloads a bundle's assets by forwarding to the engine's internal calls and casting
// single results back to the managed Object. LoadAsset is the checked way in: it refuses bad
// arguments with these messages before it reaches LoadAsset_Internal, while LoadAsset_Internal and
// LoadAssetWithSubAssets_Internal pass their arguments on unchecked.
constexpr char kNullName[] = "The input asset name cannot be null.";
constexpr char kEmptyName[] = "The input asset name cannot be empty.";
constexpr char kNullType[] = "The input type cannot be null.";

// The internal call takes a non-const object, so a const getter such as mainAsset needs the
// constness cast away.
ostrac::Object* Receiver(const AssetBundle* bundle) { return const_cast<AssetBundle*>(bundle); }
}  // namespace

Ref<Object> AssetBundle::mainAsset() const
{
    return ostrac::CastTo<Object>(Calls::AssetBundle::get_mainAsset(Receiver(this)));
}

Ref<Object> AssetBundle::LoadAsset(const ostrac::Ref<ostrac::String>& name, ostrac::Object* type)
{
    // This test must come before the length test, which reads through the name. The order also
    // decides the exception: an empty name with a null type raises ArgumentException, not
    // NullReferenceException.
    if (name == nullptr)
        ostrac::Raise<ostrac::NullReferenceException>(kNullName);
    if (name->GetLength() == 0)
        ostrac::Raise<ostrac::ArgumentException>(kEmptyName);
    if (type == nullptr)
        ostrac::Raise<ostrac::NullReferenceException>(kNullType);
    return LoadAsset_Internal(name, type);
}

Ref<Object> AssetBundle::LoadAsset_Internal(const ostrac::Ref<ostrac::String>& name, ostrac::Object* type)
{
    return ostrac::CastTo<Object>(Calls::AssetBundle::LoadAsset_Internal(this, name.Get(), type));
}

Ref<ostrac::ArrayBase> AssetBundle::LoadAssetWithSubAssets_Internal(const ostrac::Ref<ostrac::String>& name,
                                                                    ostrac::Object* type)
{
    return Calls::AssetBundle::LoadAssetWithSubAssets_Internal(this, name.Get(), type);
}

void AssetBundle::Unload(bool unloadAllLoadedObjects)
{
    Calls::AssetBundle::Unload(this, unloadAllLoadedObjects);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::AssetBundle, MoxelEngine::Object) {}
