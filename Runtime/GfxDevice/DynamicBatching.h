// The dynamic batch in progress (one at a time, process-wide) and the
// vertex packing batching uses: the batch's vertices hold the channels of
// its mask, in channel order, tightly packed in one stream.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"

class VertexDeclaration;
struct MeshVertexData;
struct Matrix4x4f;

// DynamicBatchMesh's transform flag: normals and tangents by the inverse transpose.
constexpr uint32_t kBatchNormalsInverseTranspose = 16;

struct DynamicBatchState
{
    VertexChannelMap channels;
    uint32_t channelMask = 0;
    uint32_t stride = 0;
    VertexDeclaration* declaration = nullptr;
    int maxVertices = 0;
    int maxIndices = 0;
    GfxPrimitiveType topology = kPrimitiveTriangles;
    uint8_t* vertexWrite = nullptr;
    uint16_t* indexWrite = nullptr;
    int verticesWritten = 0;
    int indicesWritten = 0;
    int objectsWritten = 0;
    uint64_t startTicks = 0;
    bool chunkObtained = false;
};

const DynamicBatchState& GetDynamicBatchState();

// Writes one sprite's geometry into a dynamic batch (the sprite renderer's
// geometry writer implements it).
class DynamicBatchSpriteWriter
{
public:
    virtual ~DynamicBatchSpriteWriter() = default;
    virtual int GetVertexCount() const = 0;
    virtual int GetIndexCount() const = 0;
    // Writes the vertices in the batch's layout and indices counted from
    // `firstVertex`; answers the sprites written.
    virtual int Write(uint8_t* vertices, uint32_t stride, uint16_t* indices, int firstVertex) const = 0;
};

// The single-stream layout of `mask`'s channels of `source`, packed in
// channel order; `stride` receives the vertex size.
VertexChannelsLayout MakePackedVertexLayout(const VertexChannelsLayout& source, uint32_t mask, uint32_t& stride);

// Writes `count` vertices from `first` of `source` into `destination` in the
// packed layout of `mask`: positions by `world`, normals and tangents by
// `normalMatrix`'s 3x3 part, the other channels copied.
void TransformPackedVertices(const MeshVertexData& source, int first, int count, uint32_t mask,
                             const Matrix4x4f& world, const Matrix4x4f& normalMatrix, uint8_t* destination);
// The same in one pass of TransformVertices, with `world` for normals too
// (its inverse transpose with kBatchNormalsInverseTranspose in `flags`) and
// for tangents; false, writing nothing, when the mesh's layout does not fit
// it (then the channel-by-channel form above serves).
bool TransformPackedVerticesInOnePass(const MeshVertexData& source, int first, int count, uint32_t mask,
                                      const Matrix4x4f& world, uint8_t* destination, uint32_t flags = 0);
// The same without a transform.
void CopyPackedVertices(const MeshVertexData& source, int first, int count, uint32_t mask, uint8_t* destination);

// Writes a sprite's 20-byte vertices (position, UV) by `matrix` with the
// constant `color` in the sprite layout of `channelMask` (normal and tangent
// when it holds them), and its indices with `baseVertex` added.
void CopySpriteVerticesAndIndices(const Matrix4x4f& matrix, const uint8_t* spriteVertices, int vertexCount,
                                  const uint16_t* spriteIndices, int indexCount, uint32_t color, uint32_t channelMask,
                                  uint8_t* outVertices, uint16_t* outIndices, int baseVertex);
