// Immediate-mode drawing: begin, vertices, end, flushing every 768 vertices
// so that strips continue across flushes.
#include "Runtime/GfxDevice/ImmediateModeData.h"

#include <cstring>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
// Indices are 16 bits wide: 768 vertices make 192 quads of 6 indices, 2304 bytes in all, and the
// highest index, 767, fits easily.
constexpr int kQuadIndexBytes = ImmediateModeData::kQuadIndexCount * 2;
constexpr int kVertexBufferBytes = ImmediateModeData::kMaxVertices * ImmediateModeData::kVertexStride;

// Slot 3 stays unbound: the four texture coordinates take slots 4 to 7.
VertexChannelMap MakeDefaultChannels()
{
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 0);
    channels.Bind(kShaderChannelColor, 1);
    channels.Bind(kShaderChannelNormal, 2);
    for (int unit = 0; unit < 4; ++unit)
        channels.Bind(static_cast<ShaderChannel>(kShaderChannelTexCoord0 + unit), 4 + unit);
    return channels;
}

// Offsets must match the 88 bytes that Vertex copies: position at 0, normal at 12, color at 24,
// then texture coordinates at 40, 52, 64 and 76, the last ending at 88.
VertexChannelsLayout MakeVertexLayout()
{
    VertexChannelsLayout layout;
    auto set = [&layout](int channel, int offset, int dimension) {
        layout.channels[channel] = {0, static_cast<uint8_t>(offset), kVertexFormatFloat,
                                    static_cast<uint8_t>(dimension)};
    };
    set(kShaderChannelVertex, 0, 3);
    set(kShaderChannelNormal, 12, 3);
    set(kShaderChannelColor, 24, 4);
    for (int unit = 0; unit < 4; ++unit)
        set(kShaderChannelTexCoord0 + unit, 40 + 12 * unit, 3);
    return layout;
}

// Keeps the channels whose bit is set in the mask, at their original offsets. Nothing is packed
// together, because the vertices in the buffer keep the full stride whichever channels are used.
VertexChannelsLayout LayoutForMask(const VertexChannelsLayout& layout, uint32_t mask)
{
    VertexChannelsLayout masked;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (mask & (1u << channel))
            masked.channels[channel] = layout.channels[channel];
    return masked;
}
}  // namespace

// The choice between dynamic and own vertex buffer is read from the caps once, here, so the caps
// must be filled in before this object is built.
ImmediateModeData::ImmediateModeData(GfxDevice& device)
    : m_Device(device), m_Channels(GetDefaultChannels()),
      m_UseDynamicVBO(GetDeviceCaps().usesDynamicVBOForImmediate)
{
}

const VertexChannelMap& ImmediateModeData::GetDefaultChannels()
{
    static const VertexChannelMap channels = MakeDefaultChannels();
    return channels;
}

const VertexChannelsLayout& ImmediateModeData::GetVertexLayout()
{
    static const VertexChannelsLayout layout = MakeVertexLayout();
    return layout;
}

// A Begin while a batch is open is ignored, so the open batch keeps its type and channels. The own
// vertex buffer is created on first use and kept for later batches. When no memory can be locked,
// IsOpen stays false and the following Vertex and End calls do nothing.
void ImmediateModeData::Begin(GfxPrimitiveType type, const VertexChannelMap* channels)
{
    if (IsOpen())
        return;
    if (!m_UseDynamicVBO && m_VertexBuffer == nullptr)
    {
        m_VertexBuffer = m_Device.CreateVertexBuffer();
        if (m_VertexBuffer != nullptr)
            m_Device.UpdateVertexBuffer(m_VertexBuffer, kGfxBufferUsageDynamic, kGfxBufferUpdateScratch,
                                        kVertexBufferBytes, nullptr, 0);
    }
    // Copied, so the caller's map need not outlive this call.
    m_Channels = channels != nullptr ? *channels : GetDefaultChannels();
    m_Type = type;
    m_VertexCount = 0;
    Lock();
}

void ImmediateModeData::Lock()
{
    // Cleared first, since after a Flush it still points into memory that has been given back.
    m_Write = nullptr;
    void* vertices = nullptr;
    if (m_UseDynamicVBO)
    {
        DynamicVBO* vbo = m_Device.GetDynamicVBO();
        // The buffer turns quads into triangles itself.
        if (vbo != nullptr && !vbo->AcquireChunk(kVertexStride, kMaxVertices, 0, m_Type, &vertices, nullptr))
            vertices = nullptr;
    }
    else if (m_VertexBuffer != nullptr)
        vertices = m_Device.BeginWriteVertices(m_VertexBuffer, 0, 0);
    m_Write = static_cast<uint8_t*>(vertices);
}

// Appends one vertex and draws the batch once 768 are stored. That count divides by 2, 3 and 4, so
// separate lines, triangles and quads never straddle two batches; only strips need vertices
// carried over.
void ImmediateModeData::Vertex(const void* current)
{
    if (!IsOpen())
        return;
    std::memcpy(m_Write, current, kVertexStride);
    m_Write += kVertexStride;
    const int written = m_VertexCount++;
    if (written + 1 < kMaxVertices - 1)
        return;
    // The vertex at index 766 is kept aside because the next call, which stores index 767 and
    // flushes, no longer has it in `current`, and the locked memory is gone by then.
    if (m_Type == kPrimitiveTriangleStrip && written == kMaxVertices - 2)
        std::memcpy(m_Saved, current, kVertexStride);
    if (written != kMaxVertices - 1)
        return;

    Flush();
    Lock();
    // If the new lock failed, the remaining vertices are dropped until the next Begin.
    if (!IsOpen())
        return;
    // Strips continue in the next batch: a triangle strip from its last two
    // vertices (keeping the winding), a line strip from its last vertex.
    if (m_Type == kPrimitiveTriangleStrip)
    {
        std::memcpy(m_Write, m_Saved, kVertexStride);
        std::memcpy(m_Write + kVertexStride, current, kVertexStride);
        m_Write += 2 * kVertexStride;
        // The two carried vertices count towards the new batch, so it flushes after 766 more. A
        // full strip draws 766 triangles, an even number, which is why the next one starts with
        // the same winding.
        m_VertexCount = 2;
    }
    else if (m_Type == kPrimitiveLineStrip)
    {
        std::memcpy(m_Write, current, kVertexStride);
        m_Write += kVertexStride;
        m_VertexCount = 1;
    }
}

void ImmediateModeData::End()
{
    if (!IsOpen())
        return;
    // Runs even without vertices, because the memory locked by Begin or by the last flush must be
    // given back.
    Flush();
    m_Write = nullptr;
    m_VertexCount = 0;
}

// Callers must hold a lock. m_Write is left stale here, so each caller follows with Lock or clears
// it.
void ImmediateModeData::Flush()
{
    const int count = m_VertexCount;
    m_VertexCount = 0;
    const int primitives = GetPrimitiveCount(m_Type, count);
    VertexDeclaration* declaration =
        m_Device.GetVertexDeclaration(LayoutForMask(GetVertexLayout(), m_Channels.channelMask));
    if (m_UseDynamicVBO)
    {
        DynamicVBO* vbo = m_Device.GetDynamicVBO();
        if (vbo == nullptr)
            return;
        // The acquired chunk is committed even when it holds no whole primitive; only the draw is
        // skipped.
        vbo->CommitChunk(count, 0);
        if (primitives > 0)
            vbo->DrawCommittedChunk(m_Channels, declaration);
        return;
    }
    // Writing has to end before the draw reads the buffer, and before the early returns below, or
    // the buffer would stay locked.
    m_Device.EndWriteVertices(m_VertexBuffer, static_cast<size_t>(count) * kVertexStride);
    if (primitives <= 0)
        return;
    IndexBuffer* indices = nullptr;
    DrawBuffersRange range;
    range.topology = m_Type;
    range.vertexCount = count;
    if (m_Type == kPrimitiveQuads && !GetDeviceCaps().hasNativeQuad)
    {
        indices = EnsureQuadIndexBuffer();
        if (indices == nullptr)
            return;
        range.topology = kPrimitiveTriangles;
        // Integer division drops an unfinished quad: 10 vertices give 2 quads and 12 indices.
        range.indexCount = count / 4 * 6;
    }
    VertexStreamSource stream;
    stream.buffer = m_VertexBuffer;
    stream.stride = kVertexStride;
    m_Device.DrawBuffers(indices, &stream, 1, &range, 1, declaration, m_Channels);
}

// Built once for the largest batch and reused, since smaller batches simply draw fewer of its
// indices.
IndexBuffer* ImmediateModeData::EnsureQuadIndexBuffer()
{
    if (m_QuadIndexBuffer != nullptr)
        return m_QuadIndexBuffer;
    m_QuadIndexBuffer = m_Device.CreateIndexBuffer();
    if (m_QuadIndexBuffer == nullptr)
        return nullptr;
    auto* indices = static_cast<uint16_t*>(LabelAlloc(kQuadIndexBytes, 16, kMemTempAllocId));
    for (int quad = 0; quad < kQuadIndexCount / 6; ++quad)
    {
        const uint16_t c = static_cast<uint16_t>(quad * 4);
        // Splits the quad along the diagonal from its first to its third corner, both triangles
        // keeping the quad's winding. Quad 1 has c = 4 and gives 5, 6, 4 and 6, 7, 4.
        const uint16_t pattern[6] = {static_cast<uint16_t>(c + 1), static_cast<uint16_t>(c + 2), c,
                                     static_cast<uint16_t>(c + 2), static_cast<uint16_t>(c + 3), c};
        std::memcpy(indices + quad * 6, pattern, sizeof(pattern));
    }
    m_Device.UpdateIndexBuffer(m_QuadIndexBuffer, kGfxBufferUsageStatic, kGfxBufferUpdateScratch, kQuadIndexBytes,
                               indices, 0);
    LabelFree(indices, kMemTempAllocId);
    return m_QuadIndexBuffer;
}

// Clearing the pointers lets a later Begin create the buffers again. An open batch is closed
// without being drawn.
void ImmediateModeData::ReleaseBuffers()
{
    if (m_VertexBuffer != nullptr)
        m_Device.DeleteVertexBuffer(m_VertexBuffer);
    if (m_QuadIndexBuffer != nullptr)
        m_Device.DeleteIndexBuffer(m_QuadIndexBuffer);
    m_VertexBuffer = nullptr;
    m_QuadIndexBuffer = nullptr;
    m_Write = nullptr;
}
