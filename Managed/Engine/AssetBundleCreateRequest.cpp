// The managed half of AssetBundleCreateRequest.
#include "Managed/Engine/AssetBundleCreateRequest.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/AssetBundleCalls.h"

namespace MoxelEngine
{
// Both members forward to the engine's internal calls with the request itself as receiver. The
// getter is const while its call takes a non-const object, hence the const_cast, and the result is
// cast to AssetBundle on return.
ostrac::Ref<AssetBundle> AssetBundleCreateRequest::assetBundle() const
{
    return ostrac::CastTo<AssetBundle>(
        Calls::AssetBundleCreateRequest::get_assetBundle(const_cast<AssetBundleCreateRequest*>(this)));
}

void AssetBundleCreateRequest::DisableCompatibilityChecks()
{
    Calls::AssetBundleCreateRequest::DisableCompatibilityChecks(this);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::AssetBundleCreateRequest, MoxelEngine::AsyncOperation) {}
