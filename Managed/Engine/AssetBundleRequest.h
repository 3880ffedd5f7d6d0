// MoxelEngine.AssetBundleRequest: a load of one asset of a bundle that a
// coroutine can wait for. Its maker sets the bundle, the name and the type;
// the asset is loaded when it is asked for.
#pragma once

#include "Managed/Engine/AssetBundle.h"
#include "Managed/Engine/YieldInstructions.h"

namespace MoxelEngine
{
class AssetBundleRequest : public AsyncOperation
{
public:
    // LoadAsset of the bundle with the path and type; a request without a
    // bundle raises NullReferenceException.
    ostrac::Ref<MoxelEngine::Object> asset() const;
    // Every asset of the path and type, as LoadAssetWithSubAssets_Internal.
    ostrac::Ref<ostrac::ArrayBase> allAssets() const;

    ostrac::Ref<AssetBundle> m_AssetBundle;
    ostrac::Ref<ostrac::String> m_Path;
    ostrac::Ref<ostrac::Object> m_Type;

private:
    AssetBundle& Bundle() const;
};
}  // namespace MoxelEngine
