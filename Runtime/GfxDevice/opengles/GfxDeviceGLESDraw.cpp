// The GLES device's draws: buffer draws through a vertex declaration with
// their statistics, geometry-less draws, and the dynamic geometry buffer.
#include "Runtime/GfxDevice/opengles/ComputeBuffersGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/MemoryBarriersGLES.h"

#include <algorithm>

#include "Runtime/GfxDevice/VertexFormat/GenericDynamicVBO.h"
#include "Runtime/GfxDevice/opengles/DrawBufferGLES.h"
#include "Runtime/GfxDevice/opengles/VertexAttributeSetupGLES.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
// The program input the colour channel feeds.
constexpr int kVertexColorSlot = 1;

// Takes null because a buffer object can exist without storage behind it.
void MarkUsed(DataBufferGLES* buffer)
{
    if (buffer != nullptr)
        buffer->MarkUsed();
}
}  // namespace

VertexDeclaration* GfxDeviceGLES::GetVertexDeclaration(const VertexChannelsLayout& layout)
{
    return m_VertexDeclarations.GetVertexDecl(layout);
}

void GfxDeviceGLES::DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
                                const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration* declaration,
                                const VertexChannelMap& channels)
{
    // Without a declaration there is no layout to bind the streams by, so nothing is drawn or
    // counted.
    if (declaration == nullptr)
        return;
    // Attributes are set up once for all ranges, so the set-up is given the largest count: ranges
    // of 24 and 100 vertices pass 100.
    uint32_t maxVertices = 0;
    for (int i = 0; i < rangeCount; ++i)
        maxVertices = std::max(maxVertices, ranges[i].vertexCount);
    const VertexChannelsLayout& layout = static_cast<VertexDeclarationGLES*>(declaration)->GetLayout();
    SetupVertexAttributes(*this, m_Dispatch, channels, layout, streams, streamCount, static_cast<int>(maxVertices));
    // Has to be set before BeforeDrawCall, which builds the emulation program's key from m_State.
    m_State.vertexColorBound = channels.slots[kVertexColorSlot] == kShaderChannelColor;
    BeforeDrawCall();

    auto* indices = static_cast<IndexBufferGLES*>(indexBuffer);
    for (int i = 0; i < rangeCount; ++i)
    {
        const DrawBuffersRange& range = ranges[i];
        // An instance count of 0 stands for an ordinary draw and becomes 1.
        const int instances = static_cast<int>(std::max<uint32_t>(range.instanceCount, 1));
        int elements = 0;
        if (indices != nullptr)
        {
            // An index buffer without storage binds 0 instead of following a null pointer.
            m_Dispatch.BindElementBuffer(indices->GetDataBuffer() != nullptr ? indices->GetDataBuffer()->GetBuffer()
                                                                             : 0);
            m_Dispatch.DrawElements(range.topology, range.firstIndexByte, static_cast<int>(range.indexCount), 0,
                                    instances);
            elements = static_cast<int>(range.indexCount);
        }
        else
        {
            m_Dispatch.DrawArrays(range.topology, static_cast<int>(range.firstVertex),
                                  static_cast<int>(range.vertexCount), instances);
            elements = static_cast<int>(range.vertexCount);
        }
        // The statistics of this device count a quad as its two triangles.
        const int quadFactor = range.topology == kPrimitiveQuads ? 2 : 1;
        // Eight indices drawn as quads are two quads and count as 4 primitives. Instances are not
        // multiplied in.
        const int primitives = GetPrimitiveCount(range.topology, elements) * quadFactor;
        GfxDeviceStats::Counters& draws = m_Stats.counters.draws;
        draws.calls += 1;
        draws.objects += primitives;
        draws.primitives += primitives;
        draws.vertices += static_cast<int32_t>(range.vertexCount);
        // Counts the whole call once, while draws.calls counts ranges: three ranges add 1 here and
        // 3 there.
        if (i == 0)
            m_Stats.counters.drawCalls += 1;
    }
    // The pool must not hand these out while the GPU may still read them.
    if (indices != nullptr)
        MarkUsed(indices->GetDataBuffer());
    // A stream slot may be empty, so each is tested before its storage is marked.
    for (int i = 0; i < streamCount; ++i)
        if (streams[i].buffer != nullptr)
            MarkUsed(static_cast<VertexBufferGLES*>(streams[i].buffer)->GetDataBuffer());
}

void GfxDeviceGLES::DrawNullGeometry(GfxPrimitiveType topology, int vertexCount, int instanceCount)
{
    // No vertex attributes are set up and no statistics are counted on this path; the vertex
    // shader has to work without input from vertex buffers.
    BeforeDrawCall();
    m_Dispatch.DrawArrays(topology, 0, vertexCount, instanceCount);
}

void GfxDeviceGLES::DrawNullGeometryIndirect(GfxPrimitiveType topology, ComputeBufferID buffer, int argsOffset)
{
    const ComputeBufferGLES* arguments = FindComputeBuffer(m_State, buffer);
    // An unknown buffer or a negative offset returns before the barrier mask is touched. A
    // negative offset would otherwise turn into a huge address in the unsigned cast below.
    if (arguments == nullptr || argsOffset < 0)
        return;
    // Only an indirect draw may issue the command barrier its arguments need.
    m_State.barriers.barrierMask = kBarrierMaskIndirectDraw;
    // Issues the pending barriers as its last step, so the mask must already be set.
    BeforeDrawCall();
    m_Dispatch.BindDrawIndirectBuffer(arguments->data->GetBuffer());
    m_Dispatch.DrawArraysIndirect(topology, static_cast<uintptr_t>(argsOffset));
}

DynamicVBO* GfxDeviceGLES::CreateDynamicVBO()
{
    // A new object is made on each call and no pointer to it is kept here, so its lifetime is up
    // to the caller.
    return LabelNewObject<GenericDynamicVBO>(kMemGfxDeviceId, *this, kDynamicVBOExactSize, 0u, 0u);
}
