// The managed half of AssetBundle.
#include "Managed/Engine/AssetBundle.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
using ostrac::InternalCall;
using ostrac::Ref;
using ObjectRef = Ref<ostrac::Object>;

constexpr char kNullName[] = "The input asset name cannot be null.";
constexpr char kEmptyName[] = "The input asset name cannot be empty.";
constexpr char kNullType[] = "The input type cannot be null.";

ostrac::Object* Receiver(const AssetBundle* bundle) { return const_cast<AssetBundle*>(bundle); }
}  // namespace

Ref<Object> AssetBundle::mainAsset() const
{
    static InternalCall<ObjectRef(ostrac::Object*)> call("MoxelEngine.AssetBundle::get_mainAsset()");
    return ostrac::CastTo<Object>(call(Receiver(this)));
}

Ref<Object> AssetBundle::LoadAsset(const ostrac::Ref<ostrac::String>& name, ostrac::Object* type)
{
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
    static InternalCall<ObjectRef(ostrac::Object*, ostrac::String*, ostrac::Object*)> call(
        "MoxelEngine.AssetBundle::LoadAsset_Internal(System.String,System.Type)");
    return ostrac::CastTo<Object>(call(this, name.Get(), type));
}

Ref<ostrac::ArrayBase> AssetBundle::LoadAssetWithSubAssets_Internal(const ostrac::Ref<ostrac::String>& name,
                                                                    ostrac::Object* type)
{
    static InternalCall<Ref<ostrac::ArrayBase>(ostrac::Object*, ostrac::String*, ostrac::Object*)> call(
        "MoxelEngine.AssetBundle::LoadAssetWithSubAssets_Internal(System.String,System.Type)");
    return call(this, name.Get(), type);
}

void AssetBundle::Unload(bool unloadAllLoadedObjects)
{
    static InternalCall<void(ostrac::Object*, bool)> call("MoxelEngine.AssetBundle::Unload(System.Boolean)");
    call(this, unloadAllLoadedObjects);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::AssetBundle, MoxelEngine::Object, "AssetBundle") {}
