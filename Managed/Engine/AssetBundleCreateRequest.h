// MoxelEngine.AssetBundleCreateRequest: the making of an asset bundle that a
// coroutine can wait for; the engine sets m_Ptr to its creation operation.
#pragma once

#include "Managed/Engine/AssetBundle.h"
#include "Managed/Engine/YieldInstructions.h"

namespace MoxelEngine
{
class AssetBundleCreateRequest : public AsyncOperation
{
public:
    // The bundle made; null while there is none.
    ostrac::Ref<AssetBundle> assetBundle() const;
    // The bundle is taken even when it was made for another version of the
    // runtime.
    void DisableCompatibilityChecks();
};
}  // namespace MoxelEngine
