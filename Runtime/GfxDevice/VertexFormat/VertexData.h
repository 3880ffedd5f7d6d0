// VertexData: a mesh's vertex store. Up to eight channels (numbered as the
// device numbers them: bit n of a channel mask is channel n) packed in
// ascending channel order into up to four interleaved streams of one
// 32-byte aligned block; each non-empty stream after the first starts on a
// 16-byte boundary. The channel table (eight ChannelInfo records) is also
// the key of the shared vertex formats.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/Serialize/Transfer.h"

enum MeshVertexChannel : int
{
    kMeshChannelPosition = 0,
    kMeshChannelNormal = 1,
    kMeshChannelColor = 2,
    kMeshChannelUV0 = 3,
    kMeshChannelUV1 = 4,
    kMeshChannelUV2 = 5,
    kMeshChannelUV3 = 6,
    kMeshChannelTangent = 7,
};
inline constexpr int kMeshChannelCount = 8;
inline constexpr int kMeshUVSetCount = 4;
inline constexpr int kVertexStreamCount = 4;
inline constexpr uint32_t MeshChannelBit(int channel) { return 1u << channel; }
static_assert(kMeshChannelCount == kShaderChannelCount);

// Component formats; the values are the device's vertex formats.
enum ChannelFormat : uint8_t
{
    kChannelFormatFloat32 = kVertexFormatFloat,
    kChannelFormatFloat16 = kVertexFormatFloat16,
    kChannelFormatUNorm8 = kVertexFormatColor,
    kChannelFormatSNorm8 = kVertexFormatSNorm8,
};
inline constexpr int kChannelFormatCount = 4;
inline constexpr uint8_t kChannelFormatSizes[kChannelFormatCount] = {4, 2, 1, 1};
// Bytes of one component; 0 for a value that is no format.
int GetChannelFormatSize(int format);

// The format and dimension of one channel (dimension 0: absent).
struct ChannelFormatDimension
{
    uint8_t format = 0;
    uint8_t dimension = 0;
};
static_assert(sizeof(ChannelFormatDimension) == 2);
using ChannelFormatTable = ChannelFormatDimension[kMeshChannelCount];
using StreamMaskTable = uint32_t[kVertexStreamCount];

// Position, Normal Float32 x 3; Color UNorm8 x 4; UV0-UV3 Float32 x 2; Tangent Float32 x 4.
extern const ChannelFormatTable kDefaultChannelFormats;
// Every channel in stream 0.
extern const StreamMaskTable kDefaultStreamMasks;
// Position, Normal, Tangent in stream 0; Color and the UVs in stream 1.
extern const StreamMaskTable kSplitStreamMasks;

struct StreamLayout
{
    uint32_t channelMask = 0;
    uint32_t offset = 0;
    uint8_t stride = 0;
};

class VertexData
{
public:
    DECLARE_SERIALIZE(VertexData)

    VertexData() = default;
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    // Makes this empty record the source's layout with `channelMask` added
    // (the source's streams and formats) and copies the source's values.
    void CopyConstruct(const VertexData& source, uint32_t channelMask);

    // The layout rule: channels `add` | (current & ~`remove`), placed by the
    // stream masks; added channels take their format from the table, kept
    // ones keep theirs. Neither the pointer nor the data change. A layout of
    // more than 255 bytes per vertex in a stream is refused with a logged
    // error and nothing changes (false).
    bool UpdateLayout(uint32_t vertexCount, uint32_t add, uint32_t remove, const StreamMaskTable streamMasks,
                      const ChannelFormatTable formats);
    // UpdateLayout with the block following the layout, keeping the values
    // both layouts hold. An unchanged layout keeps the block in place. Added
    // channels and vertices hold whatever the block held; callers fill them.
    bool Resize(uint32_t vertexCount, uint32_t add, uint32_t remove, const StreamMaskTable streamMasks,
                const ChannelFormatTable formats);

    // Turns this zeroed record into a view of one channel of an outside
    // array, which it neither owns nor frees.
    void WrapExternal(void* data, uint32_t vertexCount, int channel, ChannelFormatDimension format);

    // Reverses the bytes of every Float32 and Float16 component.
    void SwapByteOrder();
    // 0xFF in every byte of the colour channel, 0 in the other channels' bytes.
    void FillDefaultValues(uint32_t firstVertex, uint32_t count, uint32_t channelMask);
    void Swap(VertexData& other);
    // No vertices, no channels, no block.
    void Clear();
    // Frees the block; the layout and the vertex count stay.
    void FreeData();

    void GetChannelFormats(ChannelFormatTable formats) const;
    void GetStreamMasks(StreamMaskTable masks) const;

    const ChannelInfo* GetChannels() const { return m_Channels; }
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const StreamLayout* GetStreams() const { return m_Streams; }
    const StreamLayout& GetStream(int stream) const { return m_Streams[stream]; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    bool HasChannel(int channel) const { return (m_CurrentChannels & MeshChannelBit(channel)) != 0; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    size_t GetVertexSize() const { return m_VertexSize; }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint8_t* GetDataPtr() { return m_Data; }
    const uint8_t* GetDataPtr() const { return m_Data; }
    // The channel's first component and the stride of its stream; null
    // when the channel is absent or there is no block.
    uint8_t* GetChannelPointer(int channel);
    const uint8_t* GetChannelPointer(int channel) const;
    uint32_t GetChannelStride(int channel) const { return m_Streams[m_Channels[channel].stream].stride; }

private:
    // Bytes of the layout's streams for its vertex count.
    uint32_t ComputeLayoutDataSize() const;
    // After a read: channels 0-3 of streams, formats and dimensions in
    // range, strides within 255 and enough bytes; otherwise logs and
    // leaves no vertex data.
    void ValidateAfterRead();
    void AllocateBlock(uint32_t bytes);
    void FreeBlock();
    // Applies the read channel records as the stored form says (0, 6 or 8 of
    // them) and rebuilds the layout.
    void TakeStoredChannels(const ChannelInfo* records, size_t count, uint32_t storedMask, uint32_t storedCount);

    ChannelInfo m_Channels[kMeshChannelCount];
    StreamLayout m_Streams[kVertexStreamCount];
    size_t m_VertexSize = 0;
    uint8_t* m_Data = nullptr;
    uint32_t m_CurrentChannels = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_DataSize = 0;
    // A view made by WrapExternal, which never frees its data.
    bool m_External = false;
    // Set by a read whose channel records the model cannot hold.
    bool m_ReadRefused = false;
};

// Copies the channels of the mask for vertices 0 to count - 1 between two
// layouts, converting formats. A pair of formats with no conversion logs
// "Unsupported conversion of vertex formats" and leaves that channel.
void CopyVertexChannels(uint32_t vertexCount, uint32_t channelMask, const StreamLayout* sourceStreams,
                        const ChannelInfo* sourceChannels, const uint8_t* sourceData,
                        const StreamLayout* destinationStreams, const ChannelInfo* destinationChannels,
                        uint8_t* destinationData);

// The packed size of a vertex holding the mask's channels in ascending
// order; with a table, each such channel's offset is written into it.
uint32_t ComputeChannelOffsets(uint32_t channelMask, const ChannelFormatTable formats, uint8_t* offsets = nullptr);
// The bytes per vertex of the mask's channels packed in their default formats.
uint32_t GetVertexStrideForChannels(uint32_t channelMask);
// Writes {stream 0, running offset, format, dimension} for the mask's
// channels into the table (others keep their record); answers the stride.
uint32_t BuildSingleStreamChannels(uint32_t channelMask, const ChannelFormatTable formats,
                                   ChannelInfo channels[kMeshChannelCount]);
// The same over maskA | maskB, a channel of A taking A's pair.
uint32_t BuildSingleStreamChannels2(uint32_t maskA, const ChannelFormatTable formatsA, uint32_t maskB,
                                    const ChannelFormatTable formatsB, ChannelInfo channels[kMeshChannelCount]);
void CopyChannelTable(ChannelInfo* destination, const ChannelInfo* source);
// Byte-wise unsigned order of the 32 bytes: the key order of every map
// keyed by a channel table.
bool ChannelTableLess(const ChannelInfo* a, const ChannelInfo* b);

#include "Runtime/GfxDevice/VertexFormat/VertexDataTransfer.h"
