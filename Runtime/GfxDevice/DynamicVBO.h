// DynamicVBO: the device's scratch geometry buffer. A caller takes a chunk of
// vertex (and index) memory, writes into it, releases it with what it really
// wrote and draws it. One chunk at a time.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class VertexDeclaration;
struct VertexChannelMap;

class DynamicVBO
{
public:
    virtual ~DynamicVBO() = default;

    // Memory for `maxVertices` vertices of `stride` bytes and `maxIndices`
    // 16-bit indices (none asked: no index pointer). Quads are not a chunk
    // topology: callers ask for triangles. False when no memory was given.
    virtual bool GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType topology,
                          void** outVertices, void** outIndices) = 0;
    virtual void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) = 0;
    virtual void DrawChunk(const VertexChannelMap& channels, VertexDeclaration* declaration) = 0;
};
