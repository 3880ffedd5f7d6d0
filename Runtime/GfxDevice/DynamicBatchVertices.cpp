// Packing a mesh's channels into a dynamic batch's vertices.
#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/MeshVertexData.h"
#include "Runtime/Math/Simd/StridedVertexTransform.h"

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
}  // namespace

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
