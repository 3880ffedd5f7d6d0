// The records a draw is described by: ranges of a buffer set to draw, the
// vertex streams they read, and the primitive count rule every device and
// the statistics share.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class VertexBuffer;

struct DrawBuffersRange
{
    int32_t topology = kPrimitiveTriangles;
    uint32_t firstIndexByte = 0;
    uint32_t indexCount = 0;
    int32_t baseVertex = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    // 0 and 1 both draw one instance.
    uint32_t instanceCount = 0;
};
static_assert(sizeof(DrawBuffersRange) == 28);

struct VertexStreamSource
{
    VertexBuffer* buffer = nullptr;
    uint32_t stride = 0;
    uint32_t reserved = 0;
};

constexpr int kMaxVertexStreams = 4;

// Primitives drawn by `elements` indices or vertices of the topology, a quad
// counting as one; 0 for a topology no device knows.
int GetPrimitiveCount(int topology, int elements);
