/*
 * Checks a pass's stage count and array, then copies the stages into a newly allocated set, so the
 * caller's array may go away afterwards.
 */
#include "Runtime/GfxDevice/opengles/TextureStageSetGLES.h"

#include <algorithm>

#include "Runtime/GfxDevice/opengles/FFProgramGLES.h"
#include "Runtime/Memory/LabelAllocation.h"

TextureStageSetGLES* CreateTextureStageSet(int stageCount, const Shadrix::TextureStage* stages, int maxVertexAttribs)
{
    if (stageCount < 0 || stageCount > kMaxFFStages || (stageCount > 0 && stages == nullptr))
        return nullptr;
    if (stageCount + kFFFirstTexCoordLocation >= maxVertexAttribs)
        return nullptr;
    auto* set = LabelNewObject<TextureStageSetGLES>(kMemGfxDeviceId);
    set->stageCount = stageCount;
    // A null array gets here just with a count of 0, which copies nothing.
    std::copy(stages, stages + stageCount, set->stages);
    return set;
}
