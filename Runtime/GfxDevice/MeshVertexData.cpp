/*
 * Builds a mask of a mesh's valid channels: channels 0 and 3 give 9.
 */
#include "Runtime/GfxDevice/MeshVertexData.h"

uint32_t MeshVertexData::GetChannelMask() const
{
    uint32_t mask = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (layout.channels[channel].IsValid())
            mask |= 1u << channel;
    return mask;
}
