// A device whose draws are recorded with a copy of the vertices and indices
// they read from the null device's memory-backed buffers, so the base's
// immediate mode, scratch buffers and batching can be checked vertex by
// vertex; it can also refuse buffers or writes.
#pragma once

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/MemoryGfxBuffer.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/GfxDevice/VertexFormat/GenericDynamicVBO.h"
#include "Runtime/Memory/LabelAllocation.h"

// The bytes a null-device buffer holds.
template <class Base>
std::vector<uint8_t> BufferBytes(const Base* buffer)
{
    // The cast is unchecked, so the buffer must have been created by the null device. A buffer of
    // another class would be read through the wrong layout.
    const auto* memory = static_cast<const MemoryGfxBuffer<Base>*>(buffer);
    return std::vector<uint8_t>(memory->GetData(), memory->GetData() + memory->GetByteSize());
}

// Creation and write calls pass to the null device unless a refuse flag is set, so the data lands
// in ordinary memory. DrawBuffers then copies that memory into draws, which is what the tests
// inspect.
class RecordingDevice : public GfxDeviceNull
{
public:
    // Holds copies of the index and vertex bytes, so a record stays readable after the base reuses
    // its scratch buffers for the next draw. The declaration is a plain pointer that the record
    // does not own.
    struct Draw
    {
        std::vector<DrawBuffersRange> ranges;
        std::vector<uint16_t> indices;
        std::vector<uint8_t> vertices;
        uint32_t stride = 0;
        VertexDeclaration* declaration = nullptr;
    };

    // Released here because virtual calls made from a base destructor no longer reach this class,
    // and m_Declaration is already gone by then.
    ~RecordingDevice() override { ReleaseScratchBuffers(); }

    IndexBuffer* CreateIndexBuffer() override { return refuseBuffers ? nullptr : GfxDeviceNull::CreateIndexBuffer(); }
    VertexBuffer* CreateVertexBuffer() override
    {
        return refuseBuffers ? nullptr : GfxDeviceNull::CreateVertexBuffer();
    }
    void UpdateIndexBuffer(IndexBuffer* buffer, GfxBufferUsage usage, GfxBufferUpdateMode mode, size_t bytes,
                           const void* data, int flags) override
    {
        // Counts the calls themselves, before the base handles them, so tests can tell a resize
        // from a reuse.
        ++indexBufferUpdates;
        GfxDeviceNull::UpdateIndexBuffer(buffer, usage, mode, bytes, data, flags);
    }
    void* BeginWriteIndices(IndexBuffer* buffer, size_t offset, size_t bytes) override
    {
        // A null result stands for a failed lock, and the buffer itself stays as it was.
        return refuseLocks ? nullptr : GfxDeviceNull::BeginWriteIndices(buffer, offset, bytes);
    }
    void* BeginWriteVertices(VertexBuffer* buffer, size_t offset, size_t bytes) override
    {
        return refuseLocks ? nullptr : GfxDeviceNull::BeginWriteVertices(buffer, offset, bytes);
    }
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& layout) override
    {
        // Every layout gets the same declaration, so the returned pointer cannot tell layouts
        // apart. Tests compare lastLayout, which holds the most recent request.
        lastLayout = layout;
        return &m_Declaration;
    }
    DynamicVBO* CreateDynamicVBO() override
    {
        return LabelNewObject<GenericDynamicVBO>(kMemGfxDeviceId, *this, kDynamicVBOExactSize, 0u, 0u);
    }
    // Records stream 0 alone, so callers must pass at least one stream with a buffer. Further
    // streams, the stream count and the channel map are not kept.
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
            // Takes the furthest vertex end over all ranges, because the copy below starts at
            // vertex 0. Ranges of 4 vertices from 0 and 8 from 4 give 12.
            vertexCount = std::max(vertexCount, range.firstVertex + range.vertexCount);
            if (indexBuffer != nullptr)
            {
                // firstIndexByte is an offset in bytes, so it is added to the byte pointer before
                // the cast to 16-bit indices. The indices of all ranges are appended to one list
                // in range order, with their values unchanged.
                const uint8_t* bytes = static_cast<MemoryIndexBuffer*>(indexBuffer)->GetData();
                const auto* first = reinterpret_cast<const uint16_t*>(bytes + range.firstIndexByte);
                draw.indices.insert(draw.indices.end(), first, first + range.indexCount);
            }
        }
        const auto* source = static_cast<const MemoryVertexBuffer*>(streams[0].buffer);
        // The copy is cut at the buffer's size, so a range that names more vertices than are
        // stored does not read past the end: 12 vertices of 8 bytes from a 64-byte buffer copy 64
        // bytes, not 96.
        draw.vertices.assign(source->GetData(), source->GetData() + std::min<size_t>(source->GetByteSize(),
                                                                                     vertexCount * streams[0].stride));
        draws.push_back(std::move(draw));
    }

    void ApplyShaderProperties(const Shadrix::PropertySheet&) override { ++propertyApplications; }

    // Float `component` of vertex `vertex` of a recorded draw.
    static float VertexFloat(const Draw& draw, int vertex, int component)
    {
        float value = 0.0f;
        // Copies the bytes because a byte array has no promised float alignment. Component 7 of
        // vertex 0 starts at byte 28. The vertex must lie within the recorded bytes, and the
        // component within the stride.
        std::memcpy(&value, draw.vertices.data() + vertex * draw.stride + component * sizeof(float), sizeof(float));
        return value;
    }

    std::vector<Draw> draws;
    VertexChannelsLayout lastLayout;
    int propertyApplications = 0;
    int indexBufferUpdates = 0;
    // This flag makes creation return null, while refuseLocks lets buffers exist but fails their
    // writes. Both are read on each call, so a test can switch them midway.
    bool refuseBuffers = false;
    bool refuseLocks = false;

private:
    // Recorded draws and callers hold pointers to this member, so those pointers are valid only as
    // long as the device.
    VertexDeclaration m_Declaration;
};
