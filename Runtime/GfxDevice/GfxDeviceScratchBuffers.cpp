// The base device's scratch buffers (custom indices, constant-colour
// streams, the dynamic vertex buffer) and the immediate-mode entry points.
#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Memory/MemoryAlignment.h"
#include "Runtime/GfxDevice/ImmediateModeData.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
constexpr uint32_t kConstantColorRecords[2][2] = {{0x00000000u, 0xFFFFFFFFu}, {0x000000FFu, 0x00FF0000u}};
constexpr uint32_t kConstantColorStride = 8;

}  // namespace

IndexBuffer* GfxDevice::GetCustomIndexBuffer(size_t bytes)
{
    if (m_CustomIndexBuffer == nullptr)
        m_CustomIndexBuffer = CreateIndexBuffer();
    if (m_CustomIndexBuffer == nullptr)
        return nullptr;
    const size_t size = NextPowerOfTwo(bytes);
    if (m_CustomIndexBuffer->GetByteSize() < size)
        UpdateIndexBuffer(m_CustomIndexBuffer, kGfxBufferUsageDynamic, kGfxBufferUpdateScratch, size, nullptr, 0);
    if (m_CustomIndexBuffer->GetByteSize() < size)
    {
        LogError(FormatString("Could not create custom index buffer of size %ld", static_cast<long>(size)).c_str());
        return nullptr;
    }
    return m_CustomIndexBuffer;
}

void GfxDevice::DrawCustomIndexed(const uint16_t* indices, int indexCount, const VertexStreamSource* streams,
                                  int streamCount, GfxPrimitiveType topology, int firstVertex, int vertexCount,
                                  VertexDeclaration* declaration, const VertexChannelMap& channels)
{
    if (indexCount <= 0)
        return;
    const size_t bytes = static_cast<size_t>(indexCount) * sizeof(uint16_t);
    IndexBuffer* buffer = GetCustomIndexBuffer(bytes);
    if (buffer == nullptr)
        return;
    void* target = BeginWriteIndices(buffer, 0, bytes);
    if (target == nullptr)
    {
        LogError("Failed to lock custom index buffer");
        return;
    }
    std::memcpy(target, indices, bytes);
    EndWriteIndices(buffer, bytes);
    DrawBuffersRange range;
    range.topology = topology;
    range.indexCount = static_cast<uint32_t>(indexCount);
    range.firstVertex = static_cast<uint32_t>(firstVertex);
    range.vertexCount = static_cast<uint32_t>(vertexCount);
    DrawBuffers(buffer, streams, streamCount, &range, 1, declaration, channels);
}

VertexStreamSource GfxDevice::GetDefaultVertexBuffer(int which, int vertexCount)
{
    VertexStreamSource stream;
    stream.stride = kConstantColorStride;
    if (which < 0 || which > 1)
        return stream;
    VertexBuffer*& buffer = m_ConstantColorBuffers[which];
    if (buffer == nullptr)
        buffer = CreateVertexBuffer();
    if (buffer == nullptr)
        return stream;
    const size_t needed = static_cast<size_t>(vertexCount < 1 ? 1 : vertexCount);
    if (buffer->GetByteSize() < needed * kConstantColorStride)
    {
        const size_t records = NextPowerOfTwo(needed);
        const size_t bytes = records * kConstantColorStride;
        auto* data = static_cast<uint32_t*>(LabelAlloc(bytes, 16, kMemTempAllocId));
        for (size_t i = 0; i < records; ++i)
            std::memcpy(data + 2 * i, kConstantColorRecords[which], kConstantColorStride);
        UpdateVertexBuffer(buffer, kGfxBufferUsageStatic, kGfxBufferUpdateScratch, bytes, data, 0);
        LabelFree(data, kMemTempAllocId);
    }
    stream.buffer = buffer;
    return stream;
}

DynamicVBO* GfxDevice::GetDynamicVBO()
{
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = CreateDynamicVBO();
    return m_DynamicVBO;
}

void GfxDevice::ReleaseScratchBuffers()
{
    if (m_ImmediateData != nullptr)
    {
        m_ImmediateData->ReleaseBuffers();
        LabelDeleteObject(m_ImmediateData, kMemGfxDeviceId);
        m_ImmediateData = nullptr;
    }
    if (m_CustomIndexBuffer != nullptr)
        DeleteIndexBuffer(m_CustomIndexBuffer);
    m_CustomIndexBuffer = nullptr;
    for (VertexBuffer*& buffer : m_ConstantColorBuffers)
    {
        if (buffer != nullptr)
            DeleteVertexBuffer(buffer);
        buffer = nullptr;
    }
    // Its buffers go through this device's delete operations, which a base
    // destructor could no longer reach.
    ReleaseDynamicVBO();
}

void GfxDevice::ReleaseDynamicVBO()
{
    if (m_DynamicVBO != nullptr)
        LabelDeleteObject(m_DynamicVBO, kMemGfxDeviceId);
    m_DynamicVBO = nullptr;
}

void GfxDevice::ImmediateBegin(GfxPrimitiveType type, const VertexChannelMap* channels)
{
    if (m_ImmediateData == nullptr || m_ImmediateData->IsOpen())
        return;
    m_ImmediateData->Begin(type, channels);
    m_Immediate = ImmediateAttributes();
}

void GfxDevice::ImmediateVertex(float x, float y, float z)
{
    if (m_ImmediateData == nullptr)
        return;
    m_Immediate.position[0] = x;
    m_Immediate.position[1] = y;
    m_Immediate.position[2] = z;
    m_ImmediateData->Vertex(&m_Immediate);
}

void GfxDevice::ImmediateTexCoordAll(float x, float y, float z)
{
    for (int unit = 0; unit < 4; ++unit)
        ImmediateTexCoord(unit, x, y, z);
}

void GfxDevice::ImmediateEnd()
{
    if (m_ImmediateData != nullptr)
        m_ImmediateData->End();
}
