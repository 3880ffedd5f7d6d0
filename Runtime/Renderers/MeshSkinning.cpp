// CPU deformation of a skin record: blend shapes into a temporary copy, then
// bones through the vector kernels when stream 0 is packed as they read it,
// else through the portable routine that honours strides and offsets.
#include "Runtime/Renderers/MeshSkinning.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/VertexFormat/SharedMeshData.h"
#include "Runtime/Math/Simd/BoneInfluences.h"
#include "Runtime/Math/Simd/VectorKernels.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/MemoryHub.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
// The matrices start right after the header. 192 is a multiple of the 64-byte block alignment, so
// they are aligned to 64 as well; a new header size has to keep that and still hold SkinMeshInfo.
constexpr size_t kSkinInfoHeaderSize = 192;
constexpr size_t kSkinInfoAlignment = 64;
// Weights and factors at or below this count as zero. The tests are written as !(x > epsilon), so
// a NaN is skipped too.
constexpr float kBlendEpsilon = 1e-4f;
static_assert(sizeof(SkinMeshInfo) <= kSkinInfoHeaderSize);

// The weighted sum of the matrices' top three rows, the only ones a vertex
// transform reads.
template <int kCount>
void BlendRows(const Matrix4x4f* bones, const int32_t* indices, const float* weights, Matrix4x4f& out)
{
    // The bone count is a template argument, so the inner loop has a fixed length. The weights are
    // used as given, without normalising, so they should add up to 1.
    const Matrix4x4f* m[kCount];
    for (int b = 0; b < kCount; ++b)
        m[b] = &bones[indices[b]];
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
        {
            // Elements are stored column by column: column 3, row 1 is element 13.
            const int e = column * 4 + row;
            float sum = m[0]->m_Data[e] * weights[0];
            for (int b = 1; b < kCount; ++b)
                sum += m[b]->m_Data[e] * weights[b];
            out.m_Data[e] = sum;
        }
    }
}

// The weighted sum of the vertex's bone matrices.
void BlendMatrix(const SkinMeshInfo& info, int vertex, Matrix4x4f& out)
{
    const Matrix4x4f* bones = info.boneMatrices;
    switch (info.bonesPerVertex)
    {
    case 1:
        // With one bone the influence is a bare bone index with no weight, and the matrix is
        // copied whole.
        out = bones[static_cast<const int32_t*>(info.influences)[vertex]];
        return;
    case 2: {
        const BoneInfluence2& influence = static_cast<const BoneInfluence2*>(info.influences)[vertex];
        BlendRows<2>(bones, influence.boneIndex, influence.weight, out);
        return;
    }
    default: {
        const BoneWeight& influence = static_cast<const BoneWeight*>(info.influences)[vertex];
        BlendRows<4>(bones, influence.boneIndex, influence.weight, out);
        return;
    }
    }
}

Vector3f Load3(const uint8_t* at)
{
    // Copied bytewise, since a vertex channel may start at any offset and need not be aligned for
    // a Vector3f.
    Vector3f value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

void Store3(uint8_t* at, const Vector3f& value) { std::memcpy(at, &value, sizeof(value)); }

// Positions, and normals and tangents when the record has them (tangents
// only with normals), with strides and offsets as the record gives them.
void SkinPortable(const SkinMeshInfo& info, const uint8_t* source, uint8_t* destination)
{
    const bool normals = info.hasNormals;
    const bool tangents = info.hasNormals && info.hasTangents;
    for (int v = 0; v < info.vertexCount; ++v)
    {
        const uint8_t* in = source + static_cast<size_t>(v) * info.sourceStride;
        uint8_t* out = destination + static_cast<size_t>(v) * info.destinationStride;
        Matrix4x4f m;
        BlendMatrix(info, v, m);
        // Positions take the translation; normals and tangents below go through MultiplyVector3,
        // which leaves it out.
        Store3(out, m.MultiplyPoint3(Load3(in)));
        if (normals)
            Store3(out + info.normalOffset, m.MultiplyVector3(Load3(in + info.normalOffset)));
        if (tangents)
        {
            Store3(out + info.tangentOffset, m.MultiplyVector3(Load3(in + info.tangentOffset)));
            // The tangent's fourth float, 12 bytes in, is not part of the direction and is carried
            // over unchanged.
            std::memcpy(out + info.tangentOffset + 12, in + info.tangentOffset + 12, sizeof(float));
        }
    }
}

void SkinBones(const SkinMeshInfo& info, const uint8_t* source, uint8_t* destination)
{
    if (info.packedStream)
    {
        const int channels = info.hasTangents  ? kSkinPositionNormalTangent
                             : info.hasNormals ? kSkinPositionNormal
                                               : kSkinPosition;
        const SkinVerticesFunction skin = GetSkinVerticesFunction(info.bonesPerVertex, channels);
        // The second source pointer is the end of the vertices, one past the last, which tells the
        // kernel where to stop.
        skin(info.boneMatrices, source, source + static_cast<size_t>(info.vertexCount) * info.sourceStride,
             info.influences, destination);
        return;
    }
    // The channels the routine does not skin (colours, UVs) keep their bytes.
    if (!info.hasTangents || info.hasNormals)
        std::memcpy(destination, source, static_cast<size_t>(info.vertexCount) * info.sourceStride);
    SkinPortable(info, source, destination);
}

// Adds factor x of one frame's deltas to the copy.
void ApplyBlendFrame(const SkinMeshInfo& info, const BlendShapeData& shapes, int frame, float factor, uint8_t* vertices)
{
    // Also drops the zero factor that arises when a weight falls exactly on a frame.
    if (!(factor > kBlendEpsilon))
        return;
    // A weight above the only frame's full weight stops at the full shape: 120 of 100 gives 1.2,
    // applied as 1.
    factor = std::min(factor, 1.0f);
    const MeshBlendShape& shape = shapes.shapes[static_cast<size_t>(frame)];
    // Summed in 64 bits, because two 32-bit values could wrap and pass the test. A frame reaching
    // past the stored deltas is skipped whole.
    if (uint64_t{shape.firstVertex} + shape.vertexCount > shapes.vertices.size())
        return;
    const bool normals = info.hasNormals && shape.hasNormals;
    const bool tangents = normals && info.hasTangents && shape.hasTangents;
    for (uint32_t i = 0; i < shape.vertexCount; ++i)
    {
        // Deltas are sparse: each names the vertex it moves, and one naming a vertex the mesh does
        // not have is skipped.
        const BlendShapeVertex& delta = shapes.vertices[shape.firstVertex + i];
        if (delta.index >= static_cast<uint32_t>(info.vertexCount))
            continue;
        uint8_t* vertex = vertices + static_cast<size_t>(delta.index) * info.sourceStride;
        Store3(vertex, Load3(vertex) + delta.vertex * factor);
        if (normals)
            Store3(vertex + info.normalOffset, Load3(vertex + info.normalOffset) + delta.normal * factor);
        if (tangents)
            Store3(vertex + info.tangentOffset, Load3(vertex + info.tangentOffset) + delta.tangent * factor);
    }
}

void ApplyBlendShapes(const SkinMeshInfo& info, uint8_t* vertices)
{
    const BlendShapeData& shapes = *info.blendShapes;
    // Weights without a channel, and channels without a weight, are ignored.
    const int channelCount = std::min(info.blendCount, static_cast<int>(shapes.channels.size()));
    for (int c = 0; c < channelCount; ++c)
    {
        const float weight = info.blendWeights[c];
        if (!(weight > kBlendEpsilon))
            continue;
        const MeshBlendShapeChannel& channel = shapes.channels[static_cast<size_t>(c)];
        const int64_t first = channel.frameIndex;
        const int64_t count = channel.frameCount;
        // Checked at load; checked again here since a bad range reads outside the shapes.
        if (first < 0 || count < 1 || first + count > static_cast<int64_t>(shapes.shapes.size()) ||
            first + count > static_cast<int64_t>(shapes.fullWeights.size()))
            continue;
        const int f = static_cast<int>(first);
        const float* full = shapes.fullWeights.data();
        // Below the first frame the shape fades in from the undeformed mesh: weight 25 with a
        // first full weight of 50 applies half of it. A single frame takes this path for all
        // weights.
        if (weight < full[f] || count == 1)
        {
            // A full weight that is not above 0 cannot scale: the frame applies whole.
            ApplyBlendFrame(info, shapes, f, full[f] > 0.0f ? weight / full[f] : 1.0f, vertices);
            continue;
        }
        int upper = -1;
        // Finds the first later frame whose full weight reaches the weight; this relies on full
        // weights rising within a channel.
        for (int j = f + 1; j < f + static_cast<int>(count); ++j)
        {
            if (full[j] >= weight)
            {
                upper = j;
                break;
            }
        }
        // Past the last frame the shape is held at that frame and not extrapolated.
        if (upper < 0)
        {
            ApplyBlendFrame(info, shapes, f + static_cast<int>(count) - 1, 1.0f, vertices);
            continue;
        }
        const int lower = upper - 1;
        const float span = full[upper] - full[lower];
        // With full weights 50 and 100, weight 75 gives a = 0.5, so each frame adds half its
        // deltas. Weight 50 gives a = 0, the lower frame alone. Equal full weights would divide by
        // zero, so the upper frame is taken.
        const float a = span != 0.0f ? (weight - full[lower]) / span : 1.0f;
        ApplyBlendFrame(info, shapes, lower, 1.0f - a, vertices);
        ApplyBlendFrame(info, shapes, upper, a, vertices);
    }
}

// The cloth case: positions through the 3x3 part of the record's one matrix.
void ApplyClothMatrix(const SkinMeshInfo& info, uint8_t* destination)
{
    const Matrix4x4f& m = info.boneMatrices[0];
    for (int v = 0; v < info.vertexCount; ++v)
    {
        uint8_t* vertex = destination + static_cast<size_t>(v) * info.destinationStride;
        // Works in place on the destination, which must already hold the copied vertices. Normals
        // and tangents are not touched.
        Store3(vertex, m.MultiplyVector3(Load3(vertex)));
    }
}
}  // namespace

size_t GetSkinMeshInfoSize(int matrixCount, int blendCount)
{
    if (matrixCount < 0 || blendCount < 0)
        return 0;
    // With neither matrices nor weights one matrix is still reserved, which leaves room for the
    // cloth matrix.
    const uint64_t matrices = std::max<uint64_t>(static_cast<uint64_t>(matrixCount), blendCount == 0 ? 1u : 0u);
    // Computed in 64 bits so large counts cannot wrap before the limit is tested. With 64-byte
    // matrices, 2 matrices and 3 weights need 192 + 128 + 12 = 332 bytes.
    const uint64_t size = kSkinInfoHeaderSize + matrices * sizeof(Matrix4x4f) + uint64_t{4} * blendCount;
    return size <= MemoryHub::kJobBlockSize ? static_cast<size_t>(size) : 0;
}

SkinMeshInfo* AllocateSkinMeshInfo(int matrixCount, int blendCount)
{
    const size_t size = GetSkinMeshInfoSize(matrixCount, blendCount);
    if (size == 0)
        return nullptr;
    auto* block = static_cast<uint8_t*>(LabelAlloc(size, kSkinInfoAlignment, kMemTempJobAllocId));
    auto* info = new (block) SkinMeshInfo();
    info->boneMatrices = reinterpret_cast<Matrix4x4f*>(block + kSkinInfoHeaderSize);
    // The weights follow the matrices; the matrix count here must match the one
    // GetSkinMeshInfoSize uses, or the weights would run past the block.
    info->blendWeights = reinterpret_cast<float*>(block + kSkinInfoHeaderSize +
                                                  static_cast<size_t>(std::max(matrixCount, blendCount == 0 ? 1 : 0)) *
                                                      sizeof(Matrix4x4f));
    return info;
}

void FreeSkinInfo(SkinMeshInfo* info)
{
    if (info == nullptr)
        return;
    // A job may still be writing the matrices inside this block, so the wait comes before anything
    // is released.
    SyncJobFence(info->fence);
    if (info->meshData != nullptr)
        info->meshData->Release();
    info->~SkinMeshInfo();
    LabelFree(info, kMemTempJobAllocId);
}

void DeformSkinnedMesh(SkinMeshInfo& info)
{
    // The pose job fills boneMatrices, so it must have finished before they are read.
    SyncJobFence(info.fence);
    if (info.destination == nullptr || info.source == nullptr || info.vertexCount <= 0)
        return;
    // One byte count serves both buffers, and whole vertices are copied between them, so the
    // strides have to agree.
    MOXEL_ASSERT(info.sourceStride == info.destinationStride);
    const size_t bytes = static_cast<size_t>(info.vertexCount) * info.sourceStride;
    auto* destination = static_cast<uint8_t*>(info.destination);
    const uint8_t* from = info.source;
    uint8_t* blended = nullptr;
    if (info.blendCount > 0 && info.blendShapes != nullptr)
    {
        // Blend shapes add onto the vertices, so they work on a copy; the source is the mesh's
        // shared data and must stay unchanged.
        blended = static_cast<uint8_t*>(LabelAlloc(bytes, kMinimumAlignment, kMemTempJobAllocId));
        std::memcpy(blended, info.source, bytes);
        ApplyBlendShapes(info, blended);
        from = blended;
    }
    // Bones come after the blend shapes, whose deltas are thus added in the mesh's unskinned
    // space.
    if (info.boneCount > 0)
    {
        SkinBones(info, from, destination);
    }
    else
    {
        std::memcpy(destination, from, bytes);
        if (info.clothMatrix)
            ApplyClothMatrix(info, destination);
    }
    LabelFree(blended, kMemTempJobAllocId);
}

void DeformSkinnedMeshJob(void* info, void* mappedMemory)
{
    auto* record = static_cast<SkinMeshInfo*>(info);
    // Without mapped memory the destination already in the record stands.
    if (mappedMemory != nullptr)
        record->destination = mappedMemory;
    DeformSkinnedMesh(*record);
    // The job owns the record and frees it even when nothing was deformed; the caller must not use
    // it afterwards.
    FreeSkinInfo(record);
}
