// The layout rule, resizing, format conversion between layouts, byte-order
// swapping and the checks of a read record.
#include "Runtime/GfxDevice/VertexFormat/VertexData.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/TempString.h"
#include "Runtime/Numerics/HalfConversion.h"

namespace
{
constexpr size_t kBlockAlignment = 32;
// Spare bytes after the data, so vector loads past the last vertex stay inside.
constexpr uint32_t kBlockSpareBytes = 16;
constexpr uint32_t kStreamAlignment = 16;
// Strides and channel offsets are stored in 8 bits, so no stream may take more than 255 bytes per
// vertex.
constexpr uint32_t kMaxStride = 255;
constexpr uint8_t kMaxStoredDimension = 4;
// This is 1/127: the bytes 127 and -127 become 1.0 and -1.0, and -128 lands slightly below -1.
constexpr float kSNorm8ToFloat = 0.007874016f;
constexpr uint8_t kColorFillByte = 0xFF;
// Older stored forms: six records (no UV2 and UV3) and none at all.
constexpr size_t kStoredRecordsWithoutUV23 = 6;
// In the six-record form the tangent is the last record, at index 5, and the mask-only form gives
// it bit 5. Channels 0 to 4 have the same numbers as today.
constexpr int kOldTangentRecord = 5;
constexpr uint32_t kOldTangentBit = 1u << 5;
constexpr uint32_t kOldKeptBits = 0x1F;

// Rounds 100 up to 112 for an alignment of 16. The sum can wrap near the 32-bit limit, which
// UpdateLayout rules out by bounding its offsets.
uint32_t AlignUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) / alignment * alignment; }

uint32_t ChannelBytes(const ChannelInfo& channel)
{
    return static_cast<uint32_t>(GetChannelFormatSize(channel.format)) * channel.dimension;
}

// Going through memcpy means the component needs no float alignment inside the vertex block.
float LoadFloat(const uint8_t* p)
{
    float value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

void StoreFloat(uint8_t* p, float value) { std::memcpy(p, &value, sizeof(value)); }

// One component from the source format into the destination's; false when
// the pair has no conversion.
using ComponentConversion = void (*)(const uint8_t* source, uint8_t* destination);

void Float16ToFloat32(const uint8_t* source, uint8_t* destination)
{
    uint16_t half;
    std::memcpy(&half, source, sizeof(half));
    StoreFloat(destination, ConvertHalfToFloat(half));
}

void UNorm8ToFloat32(const uint8_t* source, uint8_t* destination)
{
    StoreFloat(destination, static_cast<float>(*source) / 255.0f);
}

void SNorm8ToFloat32(const uint8_t* source, uint8_t* destination)
{
    // The cast to int8_t restores the sign: byte 0x81 is read as -127, not 129.
    StoreFloat(destination, static_cast<float>(static_cast<int8_t>(*source)) * kSNorm8ToFloat);
}

void Float32ToUNorm8(const uint8_t* source, uint8_t* destination)
{
    const float value = LoadFloat(source);
    // The negated comparison also catches NaN, which becomes 0 like any negative value. Values in
    // range round to the nearest step: 0.5 gives floor(128.0), so 128.
    if (!(value >= 0.0f))
        *destination = 0;
    else if (value > 1.0f)
        *destination = 255;
    else
        *destination = static_cast<uint8_t>(std::floor(value * 255.0f + 0.5f));
}

void Float32ToSNorm8(const uint8_t* source, uint8_t* destination)
{
    float value = LoadFloat(source);
    value = value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value);
    // NaN fails both comparisons of the clamp and comes through unchanged, and converting it to an
    // integer would be undefined. It must be replaced before the cast.
    if (std::isnan(value))
        value = 0.0f;
    *destination = static_cast<uint8_t>(static_cast<int8_t>(std::floor(value * 127.0f + 0.5f)));
}

// By source format, then destination format.
const ComponentConversion kConversions[kChannelFormatCount][kChannelFormatCount] = {
    {nullptr, nullptr, &Float32ToUNorm8, &Float32ToSNorm8},
    {&Float16ToFloat32, nullptr, nullptr, nullptr},
    {&UNorm8ToFloat32, nullptr, nullptr, nullptr},
    {&SNorm8ToFloat32, nullptr, nullptr, nullptr},
};

// Copies one channel whose component format is the same on both sides, though the dimension may
// differ. Going from two floats to four copies 8 bytes and zeroes 8; going from three to two
// copies 8 and drops the last component.
void CopySameFormat(uint32_t vertexCount, const uint8_t* source, uint32_t sourceStride, uint32_t sourceBytes,
                    uint8_t* destination, uint32_t destinationStride, uint32_t destinationBytes)
{
    const uint32_t copied = sourceBytes < destinationBytes ? sourceBytes : destinationBytes;
    const uint32_t zeroed = destinationBytes - copied;
    for (uint32_t v = 0; v < vertexCount; ++v, source += sourceStride, destination += destinationStride)
    {
        // Fixed sizes let the compiler emit plain word moves.
        switch (copied)
        {
            case 4:
                std::memcpy(destination, source, 4);
                break;
            case 8:
                std::memcpy(destination, source, 8);
                break;
            case 12:
                std::memcpy(destination, source, 12);
                break;
            default:
                std::memcpy(destination, source, copied);
                break;
        }
        if (zeroed != 0)
            std::memset(destination + copied, 0, zeroed);
    }
}

void ReverseBytes(uint8_t* p, int size)
{
    for (int i = 0; i < size / 2; ++i)
        std::swap(p[i], p[size - 1 - i]);
}
}  // namespace

// Indexed by channel number. All eight channels in one stream take 12 + 12 + 4 + 4 * 8 + 16 = 76
// bytes per vertex.
const ChannelFormatTable kDefaultChannelFormats = {
    {kChannelFormatFloat32, 3}, {kChannelFormatFloat32, 3}, {kChannelFormatUNorm8, 4},  {kChannelFormatFloat32, 2},
    {kChannelFormatFloat32, 2}, {kChannelFormatFloat32, 2}, {kChannelFormatFloat32, 2}, {kChannelFormatFloat32, 4},
};
const StreamMaskTable kDefaultStreamMasks = {0xFF, 0, 0, 0};
// Channels 0, 1 and 7 go to stream 0 and channels 2 to 6 to stream 1; in the default formats that
// makes strides of 40 and 36 bytes.
const StreamMaskTable kSplitStreamMasks = {0x83, 0x7C, 0, 0};

// An unknown format counts as 0 bytes, so a bad value never indexes past the size table.
int GetChannelFormatSize(int format)
{
    return format >= 0 && format < kChannelFormatCount ? kChannelFormatSizes[format] : 0;
}

VertexData::~VertexData() { FreeBlock(); }

// Overwrites m_Data without freeing it, so a caller that had a block must have kept the old
// pointer, as Resize does. The size is widened before the spare bytes are added.
void VertexData::AllocateBlock(uint32_t bytes)
{
    m_Data = static_cast<uint8_t*>(LabelAlloc(size_t(bytes) + kBlockSpareBytes, kBlockAlignment, kMemVertexDataId));
}

void VertexData::FreeBlock()
{
    // A wrapped block belongs to whoever passed it to WrapExternal, so only the pointer is
    // dropped.
    if (m_Data != nullptr && !m_External)
        LabelFree(m_Data, kMemVertexDataId);
    m_Data = nullptr;
}

// Only the bytes go: the channel tables, the vertex count and m_DataSize keep describing the
// layout.
void VertexData::FreeData() { FreeBlock(); }

void VertexData::Clear()
{
    // Must come before m_External is reset below, or a wrapped block would be freed as if this
    // record owned it.
    FreeBlock();
    for (ChannelInfo& channel : m_Channels)
        channel = ChannelInfo();
    for (StreamLayout& stream : m_Streams)
        stream = StreamLayout();
    m_VertexSize = 0;
    m_CurrentChannels = 0;
    m_VertexCount = 0;
    m_DataSize = 0;
    m_External = false;
}

// Takes the source's formats and stream assignment, limited to the channels in `channelMask`. A
// channel asked for but missing in the source is in none of its stream masks, so UpdateLayout
// leaves it out.
void VertexData::CopyConstruct(const VertexData& source, uint32_t channelMask)
{
    MOXEL_ASSERT_MSG(m_Data == nullptr && m_CurrentChannels == 0, "CopyConstruct fills an empty record");
    StreamMaskTable masks;
    ChannelFormatTable formats;
    source.GetStreamMasks(masks);
    source.GetChannelFormats(formats);
    UpdateLayout(source.m_VertexCount, channelMask, 0, masks, formats);
    if (source.m_Data == nullptr || m_DataSize == 0)
        return;
    AllocateBlock(m_DataSize);
    if (m_DataSize == source.m_DataSize)
        std::memcpy(m_Data, source.m_Data, m_DataSize);
    else
        CopyVertexChannels(m_VertexCount, channelMask & source.m_CurrentChannels, source.m_Streams, source.m_Channels,
                           source.m_Data, m_Streams, m_Channels, m_Data);
}

// Computes a complete new layout in local tables and stores it only at the end, so a refusal
// leaves the record unchanged. It never touches m_Data: after a success the caller has to make the
// block match the new tables.
bool VertexData::UpdateLayout(uint32_t vertexCount, uint32_t add, uint32_t remove, const StreamMaskTable streamMasks,
                              const ChannelFormatTable formats)
{
    // `add` wins over `remove`. With current channels 0x0B, add 0x80 and remove 0x08 the result is
    // 0x83. The final mask cuts off bits beyond the channel count, which callers passing an
    // inverted mask do set.
    const uint32_t wanted = (add | (m_CurrentChannels & ~remove)) & ((1u << kMeshChannelCount) - 1);
    ChannelInfo channels[kMeshChannelCount];
    StreamLayout streams[kVertexStreamCount];
    uint32_t current = 0;
    size_t vertexSize = 0;
    uint64_t offset = 0;
    for (int s = 0; s < kVertexStreamCount; ++s)
    {
        // A wanted channel that no stream mask names is left out. The masks must not overlap, or a
        // channel would take room in two streams while its record names only the later one.
        const uint32_t mask = wanted & streamMasks[s];
        if (mask == 0)
            continue;
        current |= mask;
        uint32_t stride = 0;
        for (int c = 0; c < kMeshChannelCount; ++c)
        {
            if ((mask & MeshChannelBit(c)) == 0)
                continue;
            ChannelInfo& channel = channels[c];
            channel.stream = static_cast<uint8_t>(s);
            channel.offset = static_cast<uint8_t>(stride);
            // An added channel takes the given format even if it already exists, which is how a
            // format is changed; a kept channel stays as it was.
            if ((add & MeshChannelBit(c)) != 0)
            {
                channel.format = formats[c].format;
                channel.dimension = formats[c].dimension;
            }
            else
            {
                channel.format = m_Channels[c].format;
                channel.dimension = m_Channels[c].dimension;
            }
            stride += ChannelBytes(channel);
            // Checked after every channel, so the next channel's offset always fits its 8 bits.
            if (stride > kMaxStride)
            {
                LogError(FormatTempString("Vertex layout refused: stream %d would need %u bytes per vertex (at most "
                                          "%u).",
                                          s, stride, kMaxStride)
                             .c_str());
                return false;
            }
        }
        // Every stream starts on a 16-byte boundary. Three vertices with strides 40 and 36 fill
        // bytes 0 to 119, the second stream starts at 128, and the total is 128 + 108 = 236.
        offset = AlignUp(static_cast<uint32_t>(offset), kStreamAlignment);
        streams[s].channelMask = mask;
        streams[s].offset = static_cast<uint32_t>(offset);
        streams[s].stride = static_cast<uint8_t>(stride);
        vertexSize += stride;
        offset += uint64_t(vertexCount) * stride;
        // The margin keeps both the next stream's rounding and the spare bytes of the block from
        // passing 32 bits.
        if (offset > UINT32_MAX - kStreamAlignment - kBlockSpareBytes)
        {
            LogError(FormatTempString("Vertex layout refused: %u vertices of %u bytes do not fit one block.",
                                      vertexCount, static_cast<uint32_t>(vertexSize))
                         .c_str());
            return false;
        }
    }
    std::memcpy(m_Channels, channels, sizeof(m_Channels));
    std::memcpy(m_Streams, streams, sizeof(m_Streams));
    m_CurrentChannels = current;
    m_VertexCount = vertexCount;
    m_VertexSize = vertexSize;
    m_DataSize = static_cast<uint32_t>(offset);
    return true;
}

// Changes the vertex count, the channel set or the formats while keeping the data that both
// layouts have. Nothing here writes values into new vertices or added channels; FillDefaultValues
// can do that. When it returns false, the old layout and block are still in place.
bool VertexData::Resize(uint32_t vertexCount, uint32_t add, uint32_t remove, const StreamMaskTable streamMasks,
                        const ChannelFormatTable formats)
{
    MOXEL_ASSERT_MSG(!m_External, "A wrapping view is never resized");
    // UpdateLayout overwrites both tables, and the copy below still needs the old ones to find its
    // way through the old block.
    ChannelInfo oldChannels[kMeshChannelCount];
    StreamLayout oldStreams[kVertexStreamCount];
    std::memcpy(oldChannels, m_Channels, sizeof(oldChannels));
    std::memcpy(oldStreams, m_Streams, sizeof(oldStreams));
    const uint32_t oldMask = m_CurrentChannels;
    const uint32_t oldCount = m_VertexCount;
    uint8_t* oldData = m_Data;
    if (!UpdateLayout(vertexCount, add, remove, streamMasks, formats))
        return false;
    // With no vertices the block is freed, but the new layout stays, so a later Resize can build
    // on its channels.
    if (vertexCount == 0)
    {
        FreeBlock();
        return true;
    }
    // With both tables equal, every old vertex keeps its position and the block can simply be
    // reallocated. A single stream always starts at 0, so a change of count alone comes here; with
    // several streams it usually shifts the later ones and needs the copy.
    if (oldData != nullptr && std::memcmp(oldChannels, m_Channels, sizeof(oldChannels)) == 0 &&
        std::memcmp(oldStreams, m_Streams, sizeof(oldStreams)) == 0)
    {
        m_Data = static_cast<uint8_t*>(
            LabelRealloc(oldData, size_t(m_DataSize) + kBlockSpareBytes, kBlockAlignment, kMemVertexDataId));
        return true;
    }
    AllocateBlock(m_DataSize);
    if (oldData != nullptr)
    {
        // Limited to the vertices and channels present on both sides, since the copy does no
        // checks of its own. The old block is freed only afterwards.
        CopyVertexChannels(vertexCount < oldCount ? vertexCount : oldCount, oldMask & m_CurrentChannels, oldStreams,
                           oldChannels, oldData, m_Streams, m_Channels, m_Data);
        LabelFree(oldData, kMemVertexDataId);
    }
    return true;
}

// Makes the record a view of tightly packed memory holding a single channel; the caller keeps
// ownership and must keep the memory alive while the view is used. Three floats per vertex, for
// example, give a stride of 12.
void VertexData::WrapExternal(void* data, uint32_t vertexCount, int channel, ChannelFormatDimension format)
{
    MOXEL_ASSERT_MSG(m_Data == nullptr && m_CurrentChannels == 0, "WrapExternal turns a zeroed record into a view");
    MOXEL_ASSERT(channel >= 0 && channel < kMeshChannelCount);
    m_External = true;
    m_Data = static_cast<uint8_t*>(data);
    m_VertexCount = vertexCount;
    m_VertexSize = static_cast<size_t>(GetChannelFormatSize(format.format)) * format.dimension;
    m_DataSize = static_cast<uint32_t>(vertexCount * m_VertexSize);
    m_CurrentChannels = MeshChannelBit(channel);
    // The stream offset is not set here: it is 0 because the record starts zeroed.
    m_Streams[0].channelMask = MeshChannelBit(channel);
    m_Streams[0].stride = static_cast<uint8_t>(m_VertexSize);
    m_Channels[channel] = {0, 0, format.format, format.dimension};
}

// Reverses the bytes of each multi-byte component in place, so a second call restores the data.
// One-byte formats need no change and are only stepped over.
void VertexData::SwapByteOrder()
{
    if (m_Data == nullptr)
        return;
    for (const StreamLayout& stream : m_Streams)
    {
        if (stream.stride == 0)
            continue;
        uint8_t* vertex = m_Data + stream.offset;
        for (uint32_t v = 0; v < m_VertexCount; ++v, vertex += stream.stride)
        {
            // The position is found by adding up channel sizes in channel order, the same order in
            // which UpdateLayout assigned the offsets. The two must stay in step.
            uint32_t position = 0;
            for (int c = 0; c < kMeshChannelCount; ++c)
            {
                if ((stream.channelMask & MeshChannelBit(c)) == 0)
                    continue;
                const ChannelInfo& channel = m_Channels[c];
                const int size = GetChannelFormatSize(channel.format);
                if (channel.format == kChannelFormatFloat32 || channel.format == kChannelFormatFloat16)
                {
                    for (int k = 0; k < channel.dimension; ++k)
                        ReverseBytes(vertex + position + k * size, size);
                }
                position += ChannelBytes(channel);
            }
        }
    }
}

void VertexData::FillDefaultValues(uint32_t firstVertex, uint32_t count, uint32_t channelMask)
{
    if (m_Data == nullptr || firstVertex >= m_VertexCount)
        return;
    // Subtracting avoids an overflow in firstVertex + count: with 100 vertices and a start of 90,
    // any larger count is cut to 10.
    if (count > m_VertexCount - firstVertex)
        count = m_VertexCount - firstVertex;
    for (int c = 0; c < kMeshChannelCount; ++c)
    {
        if ((channelMask & m_CurrentChannels & MeshChannelBit(c)) == 0)
            continue;
        const uint32_t stride = GetChannelStride(c);
        const uint32_t bytes = ChannelBytes(m_Channels[c]);
        uint8_t* p = GetChannelPointer(c) + size_t(firstVertex) * stride;
        // In the default one-byte colour format 0xFF reads as 1.0, so a filled colour is opaque
        // white. Every other channel becomes zero.
        const uint8_t fill = c == kMeshChannelColor ? kColorFillByte : 0;
        for (uint32_t v = 0; v < count; ++v, p += stride)
            std::memset(p, fill, bytes);
    }
}

void VertexData::Swap(VertexData& other)
{
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
    // The ownership flag has to travel with the data pointer, or a wrapped block could be freed
    // and an owned one leaked.
    std::swap(m_External, other.m_External);
}

// Together with GetStreamMasks this yields the tables UpdateLayout takes, so a caller can rebuild
// this layout or change part of it. Absent channels come out with dimension 0.
void VertexData::GetChannelFormats(ChannelFormatTable formats) const
{
    for (int c = 0; c < kMeshChannelCount; ++c)
        formats[c] = {m_Channels[c].format, m_Channels[c].dimension};
}

void VertexData::GetStreamMasks(StreamMaskTable masks) const
{
    for (int s = 0; s < kVertexStreamCount; ++s)
        masks[s] = m_Streams[s].channelMask;
}

uint8_t* VertexData::GetChannelPointer(int channel)
{
    // Forwards to the const overload so the address rule exists once. Casting const away is valid
    // because this object is not const.
    return const_cast<uint8_t*>(std::as_const(*this).GetChannelPointer(channel));
}

const uint8_t* VertexData::GetChannelPointer(int channel) const
{
    // Testing for the channel matters because an absent channel's zeroed record would otherwise
    // point at the start of stream 0.
    if (m_Data == nullptr || !HasChannel(channel))
        return nullptr;
    return m_Data + m_Streams[m_Channels[channel].stream].offset + m_Channels[channel].offset;
}

// Each used stream overwrites `end`, so the last one decides; this works because UpdateLayout
// places streams in ascending order. The result saturates instead of wrapping, so an oversized
// layout does not look small to ValidateAfterRead.
uint32_t VertexData::ComputeLayoutDataSize() const
{
    uint64_t end = 0;
    for (const StreamLayout& stream : m_Streams)
    {
        if (stream.channelMask != 0)
            end = uint64_t(stream.offset) + uint64_t(m_VertexCount) * stream.stride;
    }
    return end > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(end);
}

// Accepts three stored forms: a bare channel mask, six records or a full set. It turns them into
// one set of records and lets UpdateLayout build the layout. The stored offsets are ignored and
// computed afresh from stream, format and dimension.
void VertexData::TakeStoredChannels(const ChannelInfo* records, size_t count, uint32_t storedMask, uint32_t storedCount)
{
    ChannelInfo taken[kMeshChannelCount];
    if (count == 0)
    {
        // Moves the old tangent bit to its present place: a stored 0x2B keeps 0x0B and gains
        // today's tangent bit.
        const uint32_t tangent = (storedMask & kOldTangentBit) != 0 ? MeshChannelBit(kMeshChannelTangent) : 0;
        storedMask = (storedMask & kOldKeptBits) | tangent;
    }
    else if (count == kStoredRecordsWithoutUV23)
    {
        for (int c = 0; c < kOldTangentRecord; ++c)
            taken[c] = records[c];
        taken[kMeshChannelTangent] = records[kOldTangentRecord];
        // A byte colour always occupies four bytes, so a stored dimension of 1, for example,
        // becomes 4 and the stride comes out right.
        if (taken[kMeshChannelColor].format == kChannelFormatUNorm8 && taken[kMeshChannelColor].dimension != 0)
            taken[kMeshChannelColor].dimension = 4;
    }
    else if (count == static_cast<size_t>(kMeshChannelCount))
    {
        for (int c = 0; c < kMeshChannelCount; ++c)
            taken[c] = records[c];
    }
    else
    {
        // No record survives a read that cannot name its channels.
        LogError("Unknown shader channel count");
        // With no records taken and an empty mask, the layout built below has no channels.
        storedMask = 0;
    }

    // A record naming a stream, format or dimension outside the model is
    // kept out of the layout; ValidateAfterRead then drops the data.
    m_ReadRefused = false;
    ChannelFormatTable formats;
    StreamMaskTable masks = {0, 0, 0, 0};
    uint32_t present = 0;
    for (int c = 0; c < kMeshChannelCount; ++c)
    {
        formats[c] = {taken[c].format, taken[c].dimension};
        if (taken[c].dimension == 0)
            continue;
        // The stream is tested before it indexes `masks`, and the format before it reaches the
        // conversion table.
        if (taken[c].stream >= kVertexStreamCount || taken[c].format >= kChannelFormatCount ||
            taken[c].dimension > kMaxStoredDimension)
        {
            m_ReadRefused = true;
            continue;
        }
        present |= MeshChannelBit(c);
        masks[taken[c].stream] |= MeshChannelBit(c);
    }
    // Clearing the former channels ensures that nothing from an earlier layout is kept by
    // UpdateLayout.
    for (ChannelInfo& channel : m_Channels)
        channel = ChannelInfo();
    m_CurrentChannels = 0;
    if (m_ReadRefused)
        return;
    bool laidOut;
    // Usable records decide the layout. Without any, as in the mask-only form, the stored mask is
    // laid out in one stream with the default formats.
    if (present != 0)
        laidOut = UpdateLayout(storedCount, present, ~present, masks, formats);
    else
        laidOut = UpdateLayout(storedCount, storedMask, ~storedMask, kDefaultStreamMasks, kDefaultChannelFormats);
    // UpdateLayout may also refuse the stride or the total size; ValidateAfterRead handles that
    // like a bad record.
    m_ReadRefused = !laidOut;
}

// Runs after TakeStoredChannels and acts on the refusal it left in m_ReadRefused. More data than
// the layout needs is accepted; less would let channel pointers run past the block.
void VertexData::ValidateAfterRead()
{
    const char* reason = nullptr;
    if (m_ReadRefused)
        reason = "a channel names a stream, format or dimension outside the vertex model, or a stream exceeds 255 "
                 "bytes per vertex";
    else if (m_DataSize < ComputeLayoutDataSize())
        reason = "the stored data is smaller than its layout";
    // Reset on every path, since Clear does not touch this flag.
    m_ReadRefused = false;
    if (reason == nullptr)
        return;
    LogError(
        FormatTempString("The stored vertex data is invalid (%s); the mesh is left without vertices.", reason).c_str());
    Clear();
}

// Copies channel by channel between two layouts, converting where the formats differ. Every
// channel in the mask must exist in both tables, and the two blocks must not overlap.
void CopyVertexChannels(uint32_t vertexCount, uint32_t channelMask, const StreamLayout* sourceStreams,
                        const ChannelInfo* sourceChannels, const uint8_t* sourceData,
                        const StreamLayout* destinationStreams, const ChannelInfo* destinationChannels,
                        uint8_t* destinationData)
{
    for (int c = 0; c < kMeshChannelCount; ++c)
    {
        if ((channelMask & MeshChannelBit(c)) == 0)
            continue;
        const ChannelInfo& from = sourceChannels[c];
        const ChannelInfo& to = destinationChannels[c];
        const StreamLayout& fromStream = sourceStreams[from.stream];
        const StreamLayout& toStream = destinationStreams[to.stream];
        const uint8_t* source = sourceData + fromStream.offset + from.offset;
        uint8_t* destination = destinationData + toStream.offset + to.offset;
        if (from.format == to.format)
        {
            CopySameFormat(vertexCount, source, fromStream.stride, ChannelBytes(from), destination, toStream.stride,
                           ChannelBytes(to));
            continue;
        }
        const ComponentConversion convert = from.format < kChannelFormatCount && to.format < kChannelFormatCount
                                                ? kConversions[from.format][to.format]
                                                : nullptr;
        // Only float32 to either byte format and the three smaller formats to float32 have a
        // conversion. For another pair, such as float16 to UNorm8, the channel is skipped and its
        // destination bytes are not written.
        if (convert == nullptr)
        {
            LogError("Unsupported conversion of vertex formats");
            continue;
        }
        const int fromSize = GetChannelFormatSize(from.format);
        const int toSize = GetChannelFormatSize(to.format);
        // Components missing in the source become zero: three half floats going into four floats
        // convert three and clear the last 4 bytes.
        const int converted = from.dimension < to.dimension ? from.dimension : to.dimension;
        const int zeroBytes = (to.dimension - converted) * toSize;
        for (uint32_t v = 0; v < vertexCount; ++v, source += fromStream.stride, destination += toStream.stride)
        {
            for (int k = 0; k < converted; ++k)
                convert(source + k * fromSize, destination + k * toSize);
            if (zeroBytes > 0)
                std::memset(destination + converted * toSize, 0, static_cast<size_t>(zeroBytes));
        }
    }
}

// Packs the channels of the mask in channel order. In the default formats mask 0x0B gives offsets
// 0, 12 and 24 and a size of 32. Entries of absent channels are not written, and a null `offsets`
// asks for the size alone.
uint32_t ComputeChannelOffsets(uint32_t channelMask, const ChannelFormatTable formats, uint8_t* offsets)
{
    uint32_t size = 0;
    for (int c = 0; c < kMeshChannelCount; ++c)
    {
        if ((channelMask & MeshChannelBit(c)) == 0)
            continue;
        if (offsets != nullptr)
            offsets[c] = static_cast<uint8_t>(size);
        size += static_cast<uint32_t>(GetChannelFormatSize(formats[c].format)) * formats[c].dimension;
    }
    return size;
}

// Merges two channel sets into one packed stream; a channel in both takes its format from the
// first. Only channels in either mask are written, so the caller must pass a zeroed table for the
// others to count as absent.
uint32_t BuildSingleStreamChannels2(uint32_t maskA, const ChannelFormatTable formatsA, uint32_t maskB,
                                    const ChannelFormatTable formatsB, ChannelInfo channels[kMeshChannelCount])
{
    uint32_t stride = 0;
    for (int c = 0; c < kMeshChannelCount; ++c)
    {
        const uint32_t bit = MeshChannelBit(c);
        if (((maskA | maskB) & bit) == 0)
            continue;
        const ChannelFormatDimension& pair = (maskA & bit) != 0 ? formatsA[c] : formatsB[c];
        channels[c] = {0, static_cast<uint8_t>(stride), pair.format, pair.dimension};
        stride += static_cast<uint32_t>(GetChannelFormatSize(pair.format)) * pair.dimension;
    }
    return stride;
}

uint32_t GetVertexStrideForChannels(uint32_t channelMask)
{
    return ComputeChannelOffsets(channelMask, kDefaultChannelFormats);
}

uint32_t BuildSingleStreamChannels(uint32_t channelMask, const ChannelFormatTable formats,
                                   ChannelInfo channels[kMeshChannelCount])
{
    // The second mask is empty, so its formats are never read; passing the same table just fills
    // the parameter.
    return BuildSingleStreamChannels2(channelMask, formats, 0, formats, channels);
}

void CopyChannelTable(ChannelInfo* destination, const ChannelInfo* source)
{
    std::memcpy(destination, source, sizeof(ChannelInfo) * kMeshChannelCount);
}

bool ChannelTableLess(const ChannelInfo* a, const ChannelInfo* b)
{
    // A byte comparison is a valid strict order for a map key because a ChannelInfo is four single
    // bytes without padding: tables with equal fields compare equal.
    return std::memcmp(a, b, sizeof(ChannelInfo) * kMeshChannelCount) < 0;
}
