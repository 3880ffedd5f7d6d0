// Scene loads as the scripting API requests them.
#include "Runtime/Player/SceneLoadRequests.h"

#include <string>

#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/LoadedSceneRecord.h"

LoadSceneOperation* LoadSceneAsync(const char* name, int32_t index, bool additive, bool mustCompleteNextFrame)
{
    // Resolution fills both paths and the build index from either the name or the index. No
    // operation is created until it succeeds, so a failure leaves the caller nothing to release.
    std::string scenePath, sharedAssetsPath;
    int32_t resolvedIndex = -1;
    if (!ResolveSceneForLoad(name, index, scenePath, sharedAssetsPath, resolvedIndex))
        return nullptr;
    const LoadSceneOperation::LoadingMode mode =
        additive ? LoadSceneOperation::kLoadAdditive : LoadSceneOperation::kLoadSingle;
    return CreateLoadSceneOperation(scenePath, sharedAssetsPath, resolvedIndex, mode, mustCompleteNextFrame);
}
