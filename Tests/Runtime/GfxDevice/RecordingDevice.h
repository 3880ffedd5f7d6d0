// A device whose buffers are CPU arrays and whose draws are recorded with a
// copy of the vertices and indices they read, so the base's immediate mode,
// scratch buffers and batching can be checked vertex by vertex.
#pragma once

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/GfxDevice/VertexFormat/GenericDynamicVBO.h"

template <class Base>
class CPUBuffer : public Base
{
public:
    size_t GetByteSize() const override { return bytes.size(); }
    std::vector<uint8_t> bytes;
    int updates = 0;
};
using CPUVertexBuffer = CPUBuffer<VertexBuffer>;
using CPUIndexBuffer = CPUBuffer<IndexBuffer>;

class RecordingDevice : public GfxDeviceNull
{
public:
    struct Draw
    {
        std::vector<DrawBuffersRange> ranges;
        std::vector<uint16_t> indices;
        std::vector<uint8_t> vertices;
        uint32_t stride = 0;
        VertexDeclaration* declaration = nullptr;
    };

    ~RecordingDevice() override { ReleaseScratchBuffers(); }

    IndexBuffer* CreateIndexBuffer() override { return refuseBuffers ? nullptr : new CPUIndexBuffer; }
    VertexBuffer* CreateVertexBuffer() override { return refuseBuffers ? nullptr : new CPUVertexBuffer; }
    void DeleteIndexBuffer(IndexBuffer* buffer) override { delete buffer; }
    void DeleteVertexBuffer(VertexBuffer* buffer) override { delete buffer; }
    void UpdateIndexBuffer(IndexBuffer* buffer, GfxBufferUsage, int, size_t bytes, const void* data, int) override
    {
        Update(static_cast<CPUIndexBuffer*>(buffer), bytes, data);
    }
    void UpdateVertexBuffer(VertexBuffer* buffer, GfxBufferUsage, int, size_t bytes, const void* data, int) override
    {
        Update(static_cast<CPUVertexBuffer*>(buffer), bytes, data);
    }
    void* BeginWriteIndices(IndexBuffer* buffer, size_t offset, size_t) override
    {
        return refuseLocks ? nullptr : static_cast<CPUIndexBuffer*>(buffer)->bytes.data() + offset;
    }
    void* BeginWriteVertices(VertexBuffer* buffer, size_t offset, size_t) override
    {
        return refuseLocks ? nullptr : static_cast<CPUVertexBuffer*>(buffer)->bytes.data() + offset;
    }
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& layout) override
    {
        lastLayout = layout;
        return &m_Declaration;
    }
    DynamicVBO* CreateDynamicVBO() override
    {
        return LabelNewObject<GenericDynamicVBO>(kMemGfxDeviceId, *this, kDynamicVBOExactSize, 0u, 0u);
    }
    void DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* streams, int, const DrawBuffersRange* ranges,
                     int rangeCount, VertexDeclaration* declaration, const VertexChannelMap&) override
    {
        Draw draw;
        draw.ranges.assign(ranges, ranges + rangeCount);
        draw.stride = streams[0].stride;
        draw.declaration = declaration;
        uint32_t vertexCount = 0;
        for (const DrawBuffersRange& range : draw.ranges)
        {
            vertexCount = std::max(vertexCount, range.firstVertex + range.vertexCount);
            if (indexBuffer != nullptr)
            {
                const auto& bytes = static_cast<CPUIndexBuffer*>(indexBuffer)->bytes;
                const auto* first = reinterpret_cast<const uint16_t*>(bytes.data() + range.firstIndexByte);
                draw.indices.insert(draw.indices.end(), first, first + range.indexCount);
            }
        }
        const auto& source = static_cast<CPUVertexBuffer*>(streams[0].buffer)->bytes;
        draw.vertices.assign(source.begin(),
                             source.begin() + std::min<size_t>(source.size(), vertexCount * streams[0].stride));
        draws.push_back(std::move(draw));
    }

    void ApplyShaderProperties(const Shadrix::PropertySheet&) override { ++propertyApplications; }

    // Float `component` of vertex `vertex` of a recorded draw.
    static float VertexFloat(const Draw& draw, int vertex, int component)
    {
        float value = 0.0f;
        std::memcpy(&value, draw.vertices.data() + vertex * draw.stride + component * sizeof(float), sizeof(float));
        return value;
    }

    std::vector<Draw> draws;
    VertexChannelsLayout lastLayout;
    int propertyApplications = 0;
    bool refuseBuffers = false;
    bool refuseLocks = false;

private:
    template <class Buffer>
    static void Update(Buffer* buffer, size_t bytes, const void* data)
    {
        buffer->bytes.assign(bytes, 0);
        if (data != nullptr)
            std::memcpy(buffer->bytes.data(), data, bytes);
        ++buffer->updates;
    }

    VertexDeclaration m_Declaration;
};
