// The managed half of AssetBundleCreateRequest.
#include "Managed/Engine/AssetBundleCreateRequest.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
ostrac::Ref<AssetBundle> AssetBundleCreateRequest::assetBundle() const
{
    static ostrac::InternalCall<ostrac::Ref<ostrac::Object>(ostrac::Object*)> call(
        "MoxelEngine.AssetBundleCreateRequest::get_assetBundle()");
    return ostrac::CastTo<AssetBundle>(call(const_cast<AssetBundleCreateRequest*>(this)));
}

void AssetBundleCreateRequest::DisableCompatibilityChecks()
{
    static ostrac::InternalCall<void(ostrac::Object*)> call(
        "MoxelEngine.AssetBundleCreateRequest::DisableCompatibilityChecks()");
    call(this);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::AssetBundleCreateRequest, MoxelEngine::AsyncOperation, "AssetBundleCreateRequest") {}
