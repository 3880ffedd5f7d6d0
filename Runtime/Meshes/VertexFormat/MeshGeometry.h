// What the graphics device reads of a mesh: shared vertex formats and their
// declarations, submesh records, and a mesh's geometry as uploaded (device
// streams and index buffer) beside its CPU copy (for batching).
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/MeshVertexData.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"

class GfxDevice;
class IndexBuffer;

// A vertex layout shared by every mesh that has it.
class MeshVertexFormat
{
public:
    explicit MeshVertexFormat(const VertexChannelsLayout& layout) : m_Layout(layout) {}
    const VertexChannelsLayout& GetLayout() const { return m_Layout; }
    // The device's declaration of the channels of `channelMask` the format has.
    VertexDeclaration* GetVertexDeclaration(GfxDevice& device, uint32_t channelMask) const;

private:
    VertexChannelsLayout m_Layout;
};

class MeshVertexFormatManager
{
public:
    // The one format object of the layout, made on first use.
    const MeshVertexFormat* GetVertexFormat(const VertexChannelsLayout& layout);

private:
    std::map<VertexChannelsLayout, MeshVertexFormat> m_Formats;
};
MeshVertexFormatManager& GetMeshVertexFormatManager();

struct SubMesh
{
    GfxPrimitiveType topology = kPrimitiveTriangles;
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    int32_t baseVertex = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    // The triangle list made of a quad or strip submesh, in the same buffer.
    uint32_t triangulatedFirstByte = 0;
    uint32_t triangulatedIndexCount = 0;
};

struct MeshDrawData
{
    MeshVertexData vertices;
    const MeshVertexFormat* format = nullptr;
    VertexStreamSource streams[kMaxVertexStreams];
    int streamCount = 0;
    IndexBuffer* indexBuffer = nullptr;
    // The CPU copy of the index buffer's contents.
    const uint16_t* indices = nullptr;
    uint32_t indexCount = 0;
    const SubMesh* submeshes = nullptr;
    int submeshCount = 0;

    // The device streams for a draw of `channelMask`; false when the mask
    // needs positions the mesh lacks or the mesh has no uploaded vertices.
    bool GetVertexStreams(uint32_t channelMask, const VertexStreamSource*& streamsOut, int& countOut) const;
    // The submesh's indices in the CPU copy; null for a submesh outside the mesh.
    const uint16_t* GetSubMeshIndexData(int submesh) const;
    const SubMesh* GetSubMesh(int submesh) const;
};
