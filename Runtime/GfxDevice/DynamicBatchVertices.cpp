// Packing a mesh's channels and a sprite's vertices into a dynamic batch.
#include "Runtime/GfxDevice/DynamicBatching.h"

#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/MeshVertexData.h"
#include "Runtime/Math/Simd/BatchVertexTransform.h"
#include "Runtime/Math/Simd/StridedVertexTransform.h"
#include "Runtime/Math/Simd/VectorKernels.h"

// TransformPackedVerticesInOnePass hands its flags to TransformVertices untranslated, so the two
// values have to be equal.
static_assert(kBatchNormalsInverseTranspose == kTransformVerticesInverseTranspose,
              "the device's batching flag is the vertex writer's");

// The running stride doubles as the offset of the next channel. Three-float position, three-float
// normal and two-float UV land at 0, 12 and 24 with a stride of 32. Channels outside the mask or
// missing from the source take no room and stay invalid in the result. Offsets are stored in 8
// bits, so each must stay below 256.
VertexChannelsLayout MakePackedVertexLayout(const VertexChannelsLayout& source, uint32_t mask, uint32_t& stride)
{
    VertexChannelsLayout packed;
    stride = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& info = source.channels[channel];
        if ((mask & (1u << channel)) == 0 || !info.IsValid())
            continue;
        packed.channels[channel] = {0, static_cast<uint8_t>(stride), info.format, info.dimension};
        stride += static_cast<uint32_t>(info.GetByteSize());
    }
    return packed;
}

namespace
{
// Shared walk of the transforming and the copying form: it works out where each packed channel is
// read and written, and leaves the per-channel work to `write`. Both forms therefore produce the
// same layout for the same mask.
template <class ChannelWriter>
void WritePacked(const MeshVertexData& source, int first, uint32_t mask, uint8_t* destination,
                 ChannelWriter write)
{
    uint32_t stride = 0;
    const VertexChannelsLayout packed = MakePackedVertexLayout(source.layout, mask, stride);
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& to = packed.channels[channel];
        if (!to.IsValid())
            continue;
        const ChannelInfo& from = source.layout.channels[channel];
        // The layout has already reserved room for this channel, so skipping it leaves its
        // destination bytes unwritten and does not move the channels after it.
        if (from.stream >= kMaxVertexStreams || source.streams[from.stream] == nullptr)
            continue;
        const uint8_t* stream = source.streams[from.stream];
        const size_t sourceStride = source.strides[from.stream];
        // With a source stride of 32, first 10 and channel offset 12, reading starts at byte 332
        // of the stream. The destination always starts at its own first vertex, without adding
        // `first`.
        write(channel, from, stream + sourceStride * first + from.offset, sourceStride, destination + to.offset,
              stride);
    }
}

// Four floats pass as well; callers that need exactly three also test the dimension.
bool IsFloat3(const ChannelInfo& info) { return info.format == kVertexFormatFloat && info.dimension >= 3; }

bool InMask(uint32_t mask, int channel) { return (mask & (1u << channel)) != 0; }

// Where the one-pass layout of `mask` finds each part of a vertex: the
// position at the start of a stream, the normal right after it, the copied
// channels contiguous after that and the tangent in the same stream, 20
// copied bytes at most. False when the mesh does not fit.
struct OnePassLayout
{
    // -1 marks a channel that the mask leaves out or the mesh does not have.
    int normalOffset = -1;
    int tangentOffset = -1;
    int copyOffset = 0;
    int copiedBytes = 0;
};

// Checks the channels in the order they lie in a vertex. On failure `found` may be partly filled,
// so it is to be read only after true.
bool FindOnePassLayout(const MeshVertexData& source, uint32_t mask, OnePassLayout& found)
{
    const VertexChannelsLayout& layout = source.layout;
    const ChannelInfo& position = layout.channels[kShaderChannelVertex];
    if (!InMask(mask, kShaderChannelVertex) || !position.IsValid() || !IsFloat3(position) || position.dimension != 3 ||
        position.offset != 0 || position.stream >= kMaxVertexStreams || source.streams[position.stream] == nullptr)
        return false;
    const uint8_t stream = position.stream;
    auto sameStream = [&](const ChannelInfo& info) {
        return info.IsValid() && info.stream == stream;
    };
    const ChannelInfo& normal = layout.channels[kShaderChannelNormal];
    const ChannelInfo& tangent = layout.channels[kShaderChannelTangent];
    const bool hasNormal = InMask(mask, kShaderChannelNormal) && normal.IsValid();
    const bool hasTangent = InMask(mask, kShaderChannelTangent) && tangent.IsValid();
    // Offset 12 is right behind the three floats of the position.
    if (hasNormal && (!sameStream(normal) || !IsFloat3(normal) || normal.dimension != 3 || normal.offset != 12))
        return false;
    // The tangent may lie at any offset of the stream, as its offset is passed on separately, but
    // it is accepted only together with a normal.
    if (hasTangent &&
        (!hasNormal || !sameStream(tangent) || tangent.format != kVertexFormatFloat || tangent.dimension != 4))
        return false;
    // Position and normal take 12 bytes each, so copying starts at 24, or at 12 without a normal.
    found.copyOffset = hasNormal ? 24 : 12;
    int copied = 0;
    // Relies on the channel numbering: those from colour up to, but excluding, the tangent are the
    // ones copied unchanged.
    for (int channel = kShaderChannelColor; channel < kShaderChannelTangent; ++channel)
    {
        const ChannelInfo& info = layout.channels[channel];
        if (!InMask(mask, channel) || !info.IsValid())
            continue;
        // The copied channels must form one block without gaps. After a normal, a 4-byte colour at
        // 24 and an 8-byte UV at 28 give 12 copied bytes; a UV at 32 fails. A channel left out of
        // the mask but lying between two copied ones makes such a gap too.
        if (!sameStream(info) || info.offset != found.copyOffset + copied)
            return false;
        copied += info.GetByteSize();
    }
    if (copied > kStridedMaxCopyBytes || copied % 4 != 0)
        return false;
    found.copiedBytes = copied;
    found.normalOffset = hasNormal ? normal.offset : -1;
    found.tangentOffset = hasTangent ? tangent.offset : -1;
    return true;
}
}  // namespace

bool TransformPackedVerticesInOnePass(const MeshVertexData& source, int first, int count, uint32_t mask,
                                      const Matrix4x4f& world, uint8_t* destination, uint32_t flags)
{
    OnePassLayout layout;
    // An empty range also answers false, before anything is written.
    if (count < 1 || !FindOnePassLayout(source, mask, layout))
        return false;
    const uint8_t stream = source.layout.channels[kShaderChannelVertex].stream;
    const int stride = static_cast<int>(source.strides[stream]);
    const uint8_t* vertices = source.streams[stream] + static_cast<size_t>(stride) * static_cast<size_t>(first);
    // The copied block lies in the position's stream, so both sources advance by the same stride.
    // The block's pointer is null when there is nothing to copy.
    TransformVertices(destination, world, count, vertices, layout.normalOffset, layout.tangentOffset, stride,
                      layout.copiedBytes > 0 ? vertices + layout.copyOffset : nullptr, layout.copiedBytes, stride,
                      flags);
    return true;
}

void TransformPackedVertices(const MeshVertexData& source, int first, int count, uint32_t mask,
                             const Matrix4x4f& world, const Matrix4x4f& normalMatrix, uint8_t* destination)
{
    // The kernel is chosen by channel and format together. A position, normal or tangent in a
    // format its kernel does not take falls through to the plain copy and keeps its untransformed
    // values.
    WritePacked(source, first, mask, destination,
                [&](int channel, const ChannelInfo& info, const uint8_t* from, size_t fromStride, uint8_t* to,
                    size_t toStride) {
                    if (channel == kShaderChannelVertex && IsFloat3(info))
                        TransformPointsStrided(world, from, fromStride, to, toStride, count);
                    else if (channel == kShaderChannelNormal && IsFloat3(info))
                        TransformVectorsStrided(normalMatrix, from, fromStride, to, toStride, count);
                    else if (channel == kShaderChannelTangent && info.format == kVertexFormatFloat &&
                             info.dimension == 4)
                        TransformTangentsStrided(normalMatrix, from, fromStride, to, toStride, count);
                    else
                        CopyStrided(from, fromStride, to, toStride, info.GetByteSize(), count);
                });
}

void CopyPackedVertices(const MeshVertexData& source, int first, int count, uint32_t mask, uint8_t* destination)
{
    WritePacked(source, first, mask, destination,
                [&](int, const ChannelInfo& info, const uint8_t* from, size_t fromStride, uint8_t* to,
                    size_t toStride) { CopyStrided(from, fromStride, to, toStride, info.GetByteSize(), count); });
}

void CopySpriteVerticesAndIndices(const Matrix4x4f& matrix, const uint8_t* spriteVertices, int vertexCount,
                                  const uint16_t* spriteIndices, int indexCount, uint32_t color, uint32_t channelMask,
                                  uint8_t* outVertices, uint16_t* outIndices, int baseVertex)
{
    MOXEL_ASSERT(vertexCount >= 0 && indexCount >= 0);
    // The source length goes in as bytes, not vertices: 4 vertices of 20 bytes make 80.
    WriteSpriteVertices(outVertices, matrix, vertexCount * kSpriteSourceStride, spriteVertices, color,
                        InMask(channelMask, kShaderChannelNormal), InMask(channelMask, kShaderChannelTangent));
    // With nothing to add, the indices can be copied as one block.
    if (baseVertex == 0)
    {
        std::memcpy(outIndices, spriteIndices, sizeof(uint16_t) * static_cast<size_t>(indexCount));
        return;
    }
    // The sum is narrowed to 16 bits, so the base plus the largest index must not exceed 65535.
    // Base 8 turns 0, 1, 2 into 8, 9, 10.
    for (int i = 0; i < indexCount; ++i)
        outIndices[i] = static_cast<uint16_t>(spriteIndices[i] + baseVertex);
}
