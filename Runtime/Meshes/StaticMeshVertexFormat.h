// StaticMeshVertexFormat: a static holder of a channel mask whose shared
// vertex format (the single-stream default layout of the mask) is asked of
// the format manager once and kept; for code that draws a fixed layout.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/VertexFormat/MeshGeometry.h"

class StaticMeshVertexFormat
{
public:
    explicit constexpr StaticMeshVertexFormat(uint32_t channelMask) : m_ChannelMask(channelMask) {}

    const MeshVertexFormat* Get()
    {
        if (m_Format == nullptr)
            m_Format = GetMeshVertexFormatManager().GetVertexFormatForChannels(m_ChannelMask);
        return m_Format;
    }

private:
    uint32_t m_ChannelMask;
    const MeshVertexFormat* m_Format = nullptr;
};
