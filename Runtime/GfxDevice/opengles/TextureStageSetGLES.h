// The fixed-function texture stages of a pass as the GLES device keeps
// them: the stage descriptions, at most one per texture stage it emulates.
#pragma once

#include "Runtime/GfxDevice/ShaderProperties/TextureCombiners.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"

struct TextureStageSetGLES : DeviceTextureCombiners
{
    int stageCount = 0;
    Shadrix::TextureStage stages[kMaxFFStages];
};

// Null when the stages are not a valid set, or when the emulation would need
// more attribute locations than the context has (its texture coordinates use
// locations from 3 up); the caller frees the set with the graphics label.
TextureStageSetGLES* CreateTextureStageSet(int stageCount, const Shadrix::TextureStage* stages, int maxVertexAttribs);
