// ImmediateModeData: the device's immediate-mode state between
// ImmediateBegin and ImmediateEnd. Vertices are written straight into locked
// vertex memory and drawn at the end, or every kMaxVertices vertices.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"

class GfxDevice;
class IndexBuffer;
class VertexBuffer;

class ImmediateModeData
{
public:
    static constexpr int kMaxVertices = 768;
    static constexpr int kVertexStride = 88;
    static constexpr int kQuadIndexCount = 1152;

    explicit ImmediateModeData(GfxDevice& device);
    ImmediateModeData(const ImmediateModeData&) = delete;
    ImmediateModeData& operator=(const ImmediateModeData&) = delete;

    void Begin(GfxPrimitiveType type, const VertexChannelMap* channels);
    // Writes the current vertex (88 bytes).
    void Vertex(const void* current);
    void End();
    // Deletes the device buffers; the device calls it before it goes.
    void ReleaseBuffers();

    bool IsOpen() const { return m_Write != nullptr; }
    GfxPrimitiveType GetType() const { return m_Type; }
    int GetVertexCount() const { return m_VertexCount; }
    VertexBuffer* GetVertexBuffer() const { return m_VertexBuffer; }
    IndexBuffer* GetQuadIndexBuffer() const { return m_QuadIndexBuffer; }
    static const VertexChannelMap& GetDefaultChannels();
    static const VertexChannelsLayout& GetVertexLayout();

private:
    void Lock();
    // Draws what the buffer holds and leaves it unlocked.
    void Flush();
    IndexBuffer* EnsureQuadIndexBuffer();

    GfxDevice& m_Device;
    VertexChannelMap m_Channels;
    VertexBuffer* m_VertexBuffer = nullptr;
    IndexBuffer* m_QuadIndexBuffer = nullptr;
    uint8_t* m_Write = nullptr;
    uint8_t m_Saved[kVertexStride] = {};
    GfxPrimitiveType m_Type = kPrimitiveTriangles;
    int m_VertexCount = 0;
    bool m_UseDynamicVBO = false;
};
