// The null device's dynamic batching, which every device deriving from it
// shares: small meshes transformed on the CPU into one chunk of the device's
// dynamic vertex buffer and drawn as one mesh.
#include <chrono>
#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/MeshVertexData.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Math/Simd/StridedVertexTransform.h"

namespace
{
// Gathers small submeshes into one vertex and index chunk and draws them together.
// BeginDynamicBatching resets the state below and acquires the chunk, the append calls fill it,
// and EndDynamicBatching commits and draws it. They share this one state, so a single batch can be
// open at a time and the calls must come in that order. A mesh's indices are written before its
// vertices are counted, because rebasing needs the vertex total from before the submesh. Without a
// chunk the appends write nothing and the end call draws nothing.
DynamicBatchState g_Batch;

uint64_t NowTicks()
{
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

bool IsStrip(GfxPrimitiveType topology) { return topology == kPrimitiveTriangleStrip; }

// Indices the batch still has room for; a submesh that does not fit is refused.
bool HasRoom(int vertexCount, int indexCount)
{
    return g_Batch.chunkObtained && g_Batch.verticesWritten + vertexCount <= g_Batch.maxVertices &&
           g_Batch.indicesWritten + indexCount <= g_Batch.maxIndices;
}

bool RangeInside(const MeshVertexData& vertices, int firstVertex, int vertexCount)
{
    return firstVertex >= 0 && vertexCount >= 0 && firstVertex + vertexCount <= vertices.vertexCount;
}

// Appends indices rebased onto the batch's vertices; strips are joined with
// degenerate triangles and an odd strip repeats its last index.
void WriteIndices(const uint16_t* indices, int indexCount, int firstVertex)
{
    // Moves indices from the mesh's numbering to the chunk's. With 100 vertices written and
    // firstVertex 10 the rebase is 90, so index 12 becomes 102; it is negative when the range
    // starts beyond the vertices written so far.
    const int rebase = g_Batch.verticesWritten - firstVertex;
    uint16_t* out = g_Batch.indexWrite;
    const bool strip = IsStrip(g_Batch.topology);
    // The indicesWritten test protects the read of out[-1], and the indexCount test protects the
    // read of indices[0].
    if (strip && g_Batch.verticesWritten > 0 && g_Batch.indicesWritten > 0 && indexCount > 0)
    {
        const uint16_t previousLast = out[-1];
        out[0] = previousLast;
        out[1] = static_cast<uint16_t>(indices[0] + rebase);
        out += 2;
    }
    for (int i = 0; i < indexCount; ++i)
        out[i] = static_cast<uint16_t>(indices[i] + rebase);
    out += indexCount;
    // Keeps the running total even, so the next strip starts on an even position and keeps its
    // winding. A first strip of 5 indices takes 6 slots; a second of 4 takes 2 joining slots plus
    // 4, making 12.
    if (strip && (indexCount & 1) != 0)
    {
        out[0] = out[-1];
        out += 1;
    }
    // Taken from the pointer's advance, so joining and padding indices are counted too.
    g_Batch.indicesWritten += static_cast<int>(out - g_Batch.indexWrite);
    g_Batch.indexWrite = out;
}

// Worst case for one strip: two indices to join it and one to pad an odd length. It returns the
// whole count, not just the extra.
int StripExtraIndices(int indexCount) { return indexCount + 3; }

// Quads (a, b, c, d) become triangles (a, b, c) and (a, c, d).
void WriteQuadIndices(const uint16_t* indices, int indexCount, int firstVertex)
{
    // The division comes first, so an incomplete quad is dropped: 10 indices give 2 quads and 12
    // triangle indices.
    const int triangleIndexCount = indexCount / 4 * 6;
    // Room for at least one index is requested, so an empty submesh does not ask for zero bytes.
    auto* triangles = static_cast<uint16_t*>(
        LabelAlloc(sizeof(uint16_t) * static_cast<size_t>(triangleIndexCount > 0 ? triangleIndexCount : 1), 16,
                   kMemTempAllocId));
    for (int quad = 0; quad < indexCount / 4; ++quad)
    {
        const uint16_t* q = indices + quad * 4;
        const uint16_t pattern[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
        std::memcpy(triangles + quad * 6, pattern, sizeof(pattern));
    }
    // The batch's topology is still quads here, so WriteIndices takes its plain path and adds no
    // strip joins.
    WriteIndices(triangles, triangleIndexCount, firstVertex);
    LabelFree(triangles, kMemTempAllocId);
}

// Must cover whatever the writers above emit, since HasRoom is the check that keeps them inside
// the chunk.
int BatchedIndexCount(GfxPrimitiveType topology, int indexCount)
{
    if (topology == kPrimitiveQuads)
        return indexCount / 4 * 6;
    return IsStrip(topology) ? StripExtraIndices(indexCount) : indexCount;
}
// Checks the submesh against the mesh and the batch's room and writes its
// indices; false when it is refused (the vertices are then not written either).
bool AppendIndices(const char* who, const MeshVertexData& vertices, int firstVertex, int vertexCount,
                   const uint16_t* indices, int indexCount)
{
    if (!RangeInside(vertices, firstVertex, vertexCount))
    {
        LogError(FormatString("%s: vertex range outside the mesh", who).c_str());
        return false;
    }
    // A full batch is refused without a log message and with the state unchanged, so a smaller
    // submesh can still be appended afterwards.
    if (!HasRoom(vertexCount, BatchedIndexCount(g_Batch.topology, indexCount)))
        return false;
    if (g_Batch.topology == kPrimitiveQuads)
        WriteQuadIndices(indices, indexCount, firstVertex);
    else
        WriteIndices(indices, indexCount, firstVertex);
    return true;
}

// Called after both indices and vertices are written; moving verticesWritten earlier would shift
// the rebase of the same submesh.
void AdvanceVertices(int vertexCount)
{
    g_Batch.vertexWrite += static_cast<size_t>(vertexCount) * g_Batch.stride;
    g_Batch.verticesWritten += vertexCount;
    ++g_Batch.objectsWritten;
}
}  // namespace

const DynamicBatchState& GetDynamicBatchState() { return g_Batch; }

void GfxDeviceNull::BeginDynamicBatching(const VertexChannelMap& channels, uint32_t channelMask, uint32_t stride,
                                         VertexDeclaration* declaration, int maxVertices, int maxIndices,
                                         GfxPrimitiveType topology)
{
    // Starts from a fresh state so that counts and pointers of the previous batch cannot carry
    // over.
    g_Batch = DynamicBatchState();
    g_Batch.channels = channels;
    g_Batch.channelMask = channelMask;
    g_Batch.stride = stride;
    g_Batch.declaration = declaration;
    g_Batch.maxVertices = maxVertices;
    // Quads are stored as triangles, so the limit grows from 4 to 6 indices per quad: 100 becomes
    // 150.
    g_Batch.maxIndices = topology == kPrimitiveQuads ? maxIndices / 4 * 6 : maxIndices;
    g_Batch.topology = topology;
    g_Batch.startTicks = NowTicks();
    DynamicVBO* vbo = GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    const GfxPrimitiveType chunkTopology = topology == kPrimitiveQuads ? kPrimitiveTriangles : topology;
    // The order matters: the device may have no dynamic buffer, and maxVertices is checked before
    // its cast to unsigned. A null index pointer is accepted only when no indices were asked for.
    g_Batch.chunkObtained =
        vbo != nullptr && maxVertices > 0 &&
        vbo->AcquireChunk(stride, static_cast<uint32_t>(maxVertices), static_cast<uint32_t>(g_Batch.maxIndices),
                          chunkTopology, &vertices, &indices) &&
        vertices != nullptr && (indices != nullptr || g_Batch.maxIndices == 0);
    g_Batch.vertexWrite = static_cast<uint8_t*>(vertices);
    g_Batch.indexWrite = static_cast<uint16_t*>(indices);
}

void GfxDeviceNull::DynamicBatchMesh(const Matrix4x4f& world, const MeshVertexData& vertices, int firstVertex,
                                     int vertexCount, const uint16_t* indices, int indexCount, uint32_t transformFlags)
{
    if (!AppendIndices("DynamicBatchMesh", vertices, firstVertex, vertexCount, indices, indexCount))
        return;
    // Tries the combined path first; when it declines, the general transform below writes the same
    // vertices to the same place.
    if (!TransformPackedVerticesInOnePass(vertices, firstVertex, vertexCount, g_Batch.channelMask, world,
                                          g_Batch.vertexWrite, transformFlags & kBatchNormalsInverseTranspose))
    {
        // Normals use the world matrix itself unless the caller asks for the inverse transpose,
        // which keeps them perpendicular under non-uniform scale.
        Matrix4x4f normalMatrix = world;
        if (transformFlags & kBatchNormalsInverseTranspose)
            InverseTranspose3x3(world, normalMatrix);
        TransformPackedVertices(vertices, firstVertex, vertexCount, g_Batch.channelMask, world, normalMatrix,
                                g_Batch.vertexWrite);
    }
    AdvanceVertices(vertexCount);
}

void GfxDeviceNull::DynamicBatchStaticMesh(const MeshVertexData& vertices, int firstVertex, int vertexCount,
                                           const uint16_t* indices, int indexCount)
{
    if (!AppendIndices("DynamicBatchStaticMesh", vertices, firstVertex, vertexCount, indices, indexCount))
        return;
    // Copied without a transform, so the source vertices must already be in the space the batch is
    // drawn in.
    CopyPackedVertices(vertices, firstVertex, vertexCount, g_Batch.channelMask, g_Batch.vertexWrite);
    AdvanceVertices(vertexCount);
}

void GfxDeviceNull::DynamicBatchSprite(const DynamicBatchSpriteWriter& sprite)
{
    const int vertexCount = sprite.GetVertexCount();
    const int indexCount = sprite.GetIndexCount();
    // Negative counts are rejected first because they would pass the sums in HasRoom.
    if (vertexCount < 0 || indexCount < 0 || !HasRoom(vertexCount, indexCount))
        return;
    // The writer receives the current vertex total as the base for its indices and returns how
    // many objects it wrote, so one call may count for several.
    const int objects = sprite.Write(g_Batch.vertexWrite, g_Batch.stride, g_Batch.indexWrite, g_Batch.verticesWritten);
    g_Batch.vertexWrite += static_cast<size_t>(vertexCount) * g_Batch.stride;
    g_Batch.indexWrite += indexCount;
    g_Batch.verticesWritten += vertexCount;
    g_Batch.indicesWritten += indexCount;
    g_Batch.objectsWritten += objects;
}

void GfxDeviceNull::EndDynamicBatching(TransformTypeFlags transformType)
{
    const bool drawn = g_Batch.chunkObtained;
    DynamicVBO* vbo = drawn ? GetDynamicVBO() : nullptr;
    if (vbo != nullptr)
    {
        vbo->CommitChunk(static_cast<uint32_t>(g_Batch.verticesWritten), static_cast<uint32_t>(g_Batch.indicesWritten));
        // The vertices were already transformed on the CPU, so the draw uses an identity world
        // matrix; transformType still supplies the winding.
        Matrix4x4f identity;
        identity.SetIdentity();
        SetWorldMatrixAndType(identity, transformType);
        vbo->DrawCommittedChunk(g_Batch.channels, g_Batch.declaration);
    }
    m_Stats.counters.dynamicBatchingTicks += static_cast<int64_t>(NowTicks() - g_Batch.startTicks);
    // Only a batch that reached the GPU counts as a draw.
    if (vbo != nullptr)
    {
        // Matches the index layout written: one quad is 6 indices and counts as two triangles.
        const GfxPrimitiveType counted =
            g_Batch.topology == kPrimitiveQuads ? kPrimitiveTriangles : g_Batch.topology;
        GfxDeviceStats::Counters& batches = m_Stats.counters.dynamicBatches;
        batches.calls += 1;
        batches.objects += g_Batch.objectsWritten;
        batches.primitives += GetPrimitiveCount(counted, g_Batch.indicesWritten);
        batches.vertices += g_Batch.verticesWritten;
    }
    // Later appends are refused until the next begin call, while the totals stay readable through
    // GetDynamicBatchState.
    g_Batch.chunkObtained = false;
    g_Batch.vertexWrite = nullptr;
    g_Batch.indexWrite = nullptr;
}
