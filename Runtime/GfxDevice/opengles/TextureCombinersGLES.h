// The fixed-function texture stages of a pass as the GLES device keeps
// them: the stage descriptions, at most one per texture stage it emulates.
#pragma once

#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/Shaders/Properties/TextureCombiners.h"

struct TextureCombinersGLES
{
    int stageCount = 0;
    Shadrix::TextureStageDescription stages[kMaxFFStages];
};
