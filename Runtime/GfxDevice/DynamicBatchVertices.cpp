// Packing a mesh's channels into a dynamic batch's vertices.
#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/MeshVertexData.h"
#include "Runtime/Math/Simd/StridedVertexTransform.h"
#include "Runtime/Math/Simd/VectorKernels.h"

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
        if (from.stream >= kMaxVertexStreams || source.streams[from.stream] == nullptr)
            continue;
        const uint8_t* stream = source.streams[from.stream];
        const size_t sourceStride = source.strides[from.stream];
        write(channel, from, stream + sourceStride * first + from.offset, sourceStride, destination + to.offset,
              stride);
    }
}

bool IsFloat3(const ChannelInfo& info) { return info.format == kVertexFormatFloat && info.dimension >= 3; }

bool InMask(uint32_t mask, int channel) { return (mask & (1u << channel)) != 0; }

// The member of TransformVerticesStridedTable that writes the packed layout
// of `mask` in one pass: the position at the start of a stream, the normal
// right after it, the copied channels contiguous after that and the tangent
// in the same stream, 20 copied bytes at most. -1 when the mesh does not fit.
int StridedKernelIndex(const MeshVertexData& source, uint32_t mask, int& copyOffset, int& tangentOffset)
{
    const VertexChannelsLayout& layout = source.layout;
    const ChannelInfo& position = layout.channels[kShaderChannelVertex];
    if (!InMask(mask, kShaderChannelVertex) || !position.IsValid() || !IsFloat3(position) || position.dimension != 3 ||
        position.offset != 0 || position.stream >= kMaxVertexStreams || source.streams[position.stream] == nullptr)
        return -1;
    const uint8_t stream = position.stream;
    auto sameStream = [&](const ChannelInfo& info) {
        return info.IsValid() && info.stream == stream;
    };
    const ChannelInfo& normal = layout.channels[kShaderChannelNormal];
    const ChannelInfo& tangent = layout.channels[kShaderChannelTangent];
    const bool hasNormal = InMask(mask, kShaderChannelNormal) && normal.IsValid();
    const bool hasTangent = InMask(mask, kShaderChannelTangent) && tangent.IsValid();
    if (hasNormal && (!sameStream(normal) || !IsFloat3(normal) || normal.dimension != 3 || normal.offset != 12))
        return -1;
    if (hasTangent &&
        (!hasNormal || !sameStream(tangent) || tangent.format != kVertexFormatFloat || tangent.dimension != 4))
        return -1;
    copyOffset = hasNormal ? 24 : 12;
    int copied = 0;
    for (int channel = kShaderChannelColor; channel < kShaderChannelTangent; ++channel)
    {
        const ChannelInfo& info = layout.channels[channel];
        if (!InMask(mask, channel) || !info.IsValid())
            continue;
        if (!sameStream(info) || info.offset != copyOffset + copied)
            return -1;
        copied += info.GetByteSize();
    }
    if (copied > kStridedMaxCopyBytes || copied % 4 != 0)
        return -1;
    tangentOffset = hasTangent ? tangent.offset : 0;
    const int set = hasTangent ? kStridedPositionNormalTangent : hasNormal ? kStridedPositionNormal : kStridedPosition;
    return TransformVerticesStridedIndex(set, copied);
}
}  // namespace

bool TransformPackedVerticesInOnePass(const MeshVertexData& source, int first, int count, uint32_t mask,
                                      const Matrix4x4f& world, uint8_t* destination)
{
    int copyOffset = 0, tangentOffset = 0;
    const int index = StridedKernelIndex(source, mask, copyOffset, tangentOffset);
    if (index < 0 || count < 1)
        return false;
    const uint8_t stream = source.layout.channels[kShaderChannelVertex].stream;
    const size_t stride = source.strides[stream];
    const uint8_t* vertices = source.streams[stream] + stride * static_cast<size_t>(first);
    TransformVerticesStridedTable[static_cast<size_t>(index)](vertices, vertices + stride * static_cast<size_t>(count),
                                                              vertices + copyOffset, &world, destination,
                                                              static_cast<int>(stride), vertices + tangentOffset);
    return true;
}

void TransformPackedVertices(const MeshVertexData& source, int first, int count, uint32_t mask,
                             const Matrix4x4f& world, const Matrix4x4f& normalMatrix, uint8_t* destination)
{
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
