// DynamicVBO: the device's buffer for geometry made every frame. A caller
// acquires room for one chunk, writes at most what it asked for, commits
// what it wrote (after every successful acquire, also when it wrote
// nothing) and draws the committed chunk any number of times until the
// next acquire. Quad chunks are turned into triangles at commit when the
// device draws no quads.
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
    // 16-bit indices (none asked: no index pointer). False when no memory
    // was given: no vertices, sizes that do not fit, a non-indexed quad
    // chunk of more vertices than 16-bit indices reach, or a device refusal.
    virtual bool AcquireChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType topology,
                              void** outVertices, void** outIndices) = 0;
    // Counts above those acquired are clamped to them.
    virtual void CommitChunk(uint32_t vertexCount, uint32_t indexCount) = 0;
    virtual void DrawCommittedChunk(const VertexChannelMap& channels, VertexDeclaration* declaration) = 0;
};
