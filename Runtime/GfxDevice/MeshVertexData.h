// What batching reads of a mesh's vertices: the layout and, per stream, the
// CPU copy of the vertex bytes and their stride.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"

struct MeshVertexData
{
    VertexChannelsLayout layout;
    const uint8_t* streams[kMaxVertexStreams] = {};
    uint32_t strides[kMaxVertexStreams] = {};
    int vertexCount = 0;

    // Bit i: channel i is present.
    uint32_t GetChannelMask() const;
};
