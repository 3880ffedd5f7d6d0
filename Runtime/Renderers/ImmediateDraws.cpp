// Mesh and procedural draws with the device's current state.
#include "Runtime/Renderers/ImmediateDraws.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Meshes/Batching/MeshBatch.h"
#include "Runtime/Meshes/Mesh.h"

namespace
{
// The renderer types whose devices have no mesh buffers of their own: the
// unset device and type 18. No device of this system reports either.
constexpr GfxRendererType kRendererWithoutBuffers = kGfxRendererUnset;
constexpr int kRendererTypeCopiedImmediate = 18;

// Decides whether DrawMeshImmediate may copy the mesh into the dynamic vertex buffer or has to use
// the mesh's own streams.
bool CopiesMeshesImmediately(GfxRendererType type)
{
    return type == kRendererWithoutBuffers || static_cast<int>(type) == kRendererTypeCopiedImmediate;
}

// True when the mesh's vertex block is laid out exactly as the packed
// single stream of the mask, so vertex count x stride bytes can be read.
bool HasPackedLayoutOf(const Mesh& mesh, uint32_t channelMask)
{
    const VertexData& vertices = mesh.GetVertexData();
    const uint32_t stride = GetVertexStrideForChannels(channelMask);
    // The size test covers the bytes that DrawMeshImmediate copies: 100 vertices with a stride of
    // 24 need a block of at least 2400.
    if (vertices.GetChannelMask() != channelMask || vertices.GetDataPtr() == nullptr ||
        vertices.GetStream(0).stride != stride || vertices.GetStream(0).offset != 0 ||
        vertices.GetDataSize() < vertices.GetVertexCount() * stride)
        return false;
    ChannelInfo packed[kMeshChannelCount];
    // The same mask and stride do not prove the same layout: two channels of equal size could be
    // swapped. The expected layout is therefore built and compared channel by channel.
    BuildSingleStreamChannels(channelMask, kDefaultChannelFormats, packed);
    for (int channel = 0; channel < kMeshChannelCount; ++channel)
    {
        // A channel outside the mask takes no room in the packed vertex, so its description does
        // not matter.
        if ((channelMask & MeshChannelBit(channel)) == 0)
            continue;
        const ChannelInfo& own = vertices.GetChannel(channel);
        if (own.stream != 0 || own.offset != packed[channel].offset || own.format != packed[channel].format ||
            own.dimension != packed[channel].dimension)
            return false;
    }
    return true;
}

void CountProceduralDraw(GfxDevice& device, int64_t drawnElements)
{
    // A script's counts can multiply past the 32-bit counters.
    const int32_t elements = static_cast<int32_t>(std::clamp<int64_t>(drawnElements, 0, INT32_MAX));
    GfxDeviceStats::FrameCounters& counters = device.GetFrameStats().counters;
    counters.drawCalls += 1;
    counters.draws.calls += 1;
    counters.draws.objects += elements;
    counters.draws.primitives += elements;
    counters.draws.vertices += elements;
}
}  // namespace

void DrawMeshRaw(const VertexChannelMap& channels, Mesh& mesh, int subMeshIndex, Mesh* additionalStreams)
{
    // The pass's own channel mask selects the streams, so the mesh may hold more channels than are
    // bound.
    DrawMeshStreams(GetGfxDevice(), mesh, subMeshIndex, additionalStreams, channels, channels.channelMask);
}

void DrawMeshImmediate(const VertexChannelMap& channels, Mesh& mesh, uint32_t channelMask)
{
    GfxDevice& device = GetGfxDevice();
    // A mesh stored another way would be read past its vertex block: such
    // meshes draw from their own streams.
    if (!CopiesMeshesImmediately(device.GetRenderer()) || !HasPackedLayoutOf(mesh, channelMask))
    {
        DrawMeshRaw(channels, mesh, 0);
        return;
    }
    DynamicVBO* vbo = device.GetDynamicVBO();
    // Without a dynamic buffer, or when no chunk can be acquired below, the mesh is not drawn at
    // all; there is no fallback to its streams.
    if (vbo == nullptr)
        return;
    const uint32_t stride = GetVertexStrideForChannels(channelMask);
    const uint32_t vertexCount = static_cast<uint32_t>(mesh.GetVertexCount());
    const uint32_t indexCount = mesh.GetIndexCount();
    void* vertexWrite = nullptr;
    void* indexWrite = nullptr;
    // The chunk has room for every vertex and the mesh's whole index buffer, which is drawn as one
    // triangle list.
    if (!vbo->AcquireChunk(stride, vertexCount, indexCount, kPrimitiveTriangles, &vertexWrite, &indexWrite))
        return;
    // HasPackedLayoutOf has shown that the source holds this many bytes. The cast widens the
    // product before it is multiplied.
    std::memcpy(vertexWrite, mesh.GetVertexData().GetDataPtr(), static_cast<size_t>(vertexCount) * stride);
    // Indices are 16 bits wide, so 300 of them copy 600 bytes. A chunk without index memory skips
    // the copy.
    if (indexWrite != nullptr && indexCount != 0)
        std::memcpy(indexWrite, mesh.GetIndexBuffer().data(), static_cast<size_t>(indexCount) * sizeof(uint16_t));
    // The commit follows both copies and precedes the draw, which uses the committed chunk.
    vbo->CommitChunk(vertexCount, indexCount);
    // The declaration comes from the mask that gave the stride, so it describes the bytes just
    // copied; the pass's channel map may have a different mask.
    const MeshVertexFormat* format = GetMeshVertexFormatManager().GetVertexFormatForChannels(channelMask);
    vbo->DrawCommittedChunk(channels, format->GetVertexDeclaration(channelMask));
}

void DrawMeshNow(const VertexChannelMap& channels, Mesh& mesh, const Matrix4x4f& world, int subMeshIndex,
                 int transformType)
{
    GfxDevice& device = GetGfxDevice();
    // Copies, not references: the calls below overwrite the device's matrices.
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    // Without a current camera the device's view matrix stays in use.
    if (const Camera* camera = GetRenderManager().GetCurrentCamera())
        device.SetViewMatrix(camera->GetWorldToCameraMatrix());
    device.SetWorldMatrixAndType(world, ToTransformTypeFlags(transformType));
    if (subMeshIndex == -1)
    {
        // A mesh with no sub-meshes draws nothing, and the matrices are still put back.
        for (int subMesh = 0; subMesh < mesh.GetSubMeshCount(); ++subMesh)
            DrawMeshRaw(channels, mesh, subMesh);
    }
    else
        DrawMeshRaw(channels, mesh, subMeshIndex);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

void DrawMeshNowAt(const VertexChannelMap& channels, Mesh& mesh, const Vector3f& position, const Quaternionf& rotation,
                   int subMeshIndex)
{
    Matrix4x4f world;
    // Translation and rotation only, so the matrix has no scale and transform type 0 fits.
    world.SetTR(position, rotation);
    DrawMeshNow(channels, mesh, world, subMeshIndex, 0);
}

void DrawMeshNowUniform(const VertexChannelMap& channels, Mesh& mesh, const Matrix4x4f& world, int subMeshIndex)
{
    DrawMeshNow(channels, mesh, world, subMeshIndex, 1);
}

void DrawProcedural(GfxPrimitiveType topology, int vertexCount, int instanceCount)
{
    // A count of 0 or 1 passes even without instancing support. A refused draw returns before it
    // reaches the device or the statistics.
    if (instanceCount >= 2 && !GetDeviceCaps().hasInstancing)
    {
        LogError("Can't do instanced Graphics.DrawProcedural");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    device.DrawNullGeometry(topology, vertexCount, instanceCount);
    // One factor is widened first: 100,000 vertices times 50,000 instances is 5,000,000,000, which
    // would overflow an int before the counter could clamp it.
    CountProceduralDraw(device, static_cast<int64_t>(vertexCount) * instanceCount);
}

void DrawProceduralIndirect(GfxPrimitiveType topology, ComputeBufferID arguments, int argumentsOffset)
{
    const DeviceCaps& caps = GetDeviceCaps();
    // Tested before the buffer, so a device lacking either capability reports that error even when
    // the buffer is invalid too.
    if (!caps.hasInstancing || !caps.hasComputeShaders)
    {
        LogError("Can't do indirect Graphics.DrawProcedural");
        return;
    }
    if (arguments == 0)
    {
        LogError("Graphics.DrawProcedural with invalid buffer");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    device.DrawNullGeometryIndirect(topology, arguments, argumentsOffset);
    // The real counts lie in the argument buffer and are not read back here, so the draw adds 1 to
    // each counter.
    CountProceduralDraw(device, 1);
}
