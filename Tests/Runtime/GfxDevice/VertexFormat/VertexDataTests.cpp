// The vertex store: the layout rule's offsets and strides, resizing that
// keeps values, format conversions, default values, byte-order swapping and
// the stored form in its current and older shapes, with the checks a read
// record must pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/GfxDevice/VertexFormat/VertexData.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// In a channel mask bit c stands for channel c, with position at 0, normal at 1, colour at 2, UV0
// at 3 and tangent at 7. So 0x0B is 1 + 2 + 8: position, normal and UV0.
constexpr uint32_t kPositionNormalUV0 = 0x0B;
constexpr uint32_t kPositionNormalColor = 0x07;
constexpr uint32_t kAllChannels = 0xFF;
constexpr char kUnsupportedConversion[] = "Unsupported conversion of vertex formats";

// Copies the four bytes out instead of casting the pointer, so the read is valid at any address
// and under the aliasing rules.
float FloatAt(const uint8_t* p)
{
    float value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

// A record holding the channels of the mask under the masks' streams.
void Lay(VertexData& data, uint32_t count, uint32_t mask, const StreamMaskTable masks = kDefaultStreamMasks)
{
    // The mask goes in as channels to add, with nothing to remove, so calling this on data that
    // already has channels keeps those too. A failed ASSERT leaves only this helper, not the test
    // that called it, and it needs a void function to compile.
    ASSERT_TRUE(data.Resize(count, mask, 0, masks, kDefaultChannelFormats));
}

// One channel of one vertex, `dimension` floats, set to value, value + 1, ...
void SetFloats(VertexData& data, int channel, uint32_t vertex, float value)
{
    // Finds the component by the channel's start plus whole strides, so the same code works for
    // interleaved and split streams. Components are written 4 bytes apart, so the channel must be
    // stored as 32-bit floats; a channel of dimension 0 gets nothing.
    uint8_t* p = data.GetChannelPointer(channel) + size_t(vertex) * data.GetChannelStride(channel);
    for (int k = 0; k < data.GetChannel(channel).dimension; ++k)
    {
        const float component = value + static_cast<float>(k);
        std::memcpy(p + 4 * k, &component, 4);
    }
}
}  // namespace

TEST(VertexDataLayout, AllChannelsInOneStreamPackInChannelOrder)
{
    VertexData data;
    ASSERT_TRUE(data.UpdateLayout(1, kAllChannels, 0, kDefaultStreamMasks, kDefaultChannelFormats));
    // Each offset is the sum of the sizes before it: position 12, normal 12, colour 4, four UV
    // sets of 8 each, then tangent 16. That puts tangent at 60 and makes the stride 60 + 16 = 76.
    const uint8_t offsets[] = {0, 12, 24, 28, 36, 44, 52, 60};
    for (int c = 0; c < kMeshChannelCount; ++c)
        EXPECT_EQ(offsets[c], data.GetChannel(c).offset) << c;
    EXPECT_EQ(76, data.GetStream(0).stride);
    EXPECT_EQ(76u, data.GetVertexSize());
}

TEST(VertexDataLayout, SplitStreamsStartOnSixteenByteBoundaries)
{
    VertexData data;
    ASSERT_TRUE(data.UpdateLayout(3, kAllChannels, 0, kSplitStreamMasks, kDefaultChannelFormats));
    // Stream 0 holds position, normal and tangent, 12 + 12 + 16 = 40 bytes. Stream 1 holds colour
    // and the four UV sets, 4 + 4 * 8 = 36. Channel offsets count from the start of a vertex
    // within its own stream, which is why UV3 is at 4 + 3 * 8 = 28.
    EXPECT_EQ(40, data.GetStream(0).stride);
    EXPECT_EQ(36, data.GetStream(1).stride);
    EXPECT_EQ(24, data.GetChannel(kMeshChannelTangent).offset);
    EXPECT_EQ(28, data.GetChannel(kMeshChannelUV3).offset);
    EXPECT_EQ(128u, data.GetStream(1).offset);  // 120 rounded up

    VertexData small;
    ASSERT_TRUE(small.UpdateLayout(3, kPositionNormalColor, 0, kSplitStreamMasks, kDefaultChannelFormats));
    EXPECT_EQ(24, small.GetStream(0).stride);
    EXPECT_EQ(4, small.GetStream(1).stride);
    // Three vertices of 24 bytes end at 72, and the next multiple of 16 is 80. The last stream is
    // not padded at its end: 80 + 3 * 4 = 92, so the block size need not be a multiple of 16.
    EXPECT_EQ(80u, small.GetStream(1).offset);
    EXPECT_EQ(92u, small.GetDataSize());
}

TEST(VertexDataLayout, TenVerticesOfPositionNormalUV0TakeThreeHundredTwentyBytes)
{
    VertexData data;
    ASSERT_TRUE(data.UpdateLayout(10, kPositionNormalUV0, 0, kDefaultStreamMasks, kDefaultChannelFormats));
    EXPECT_EQ(0, data.GetChannel(kMeshChannelPosition).offset);
    EXPECT_EQ(12, data.GetChannel(kMeshChannelNormal).offset);
    EXPECT_EQ(24, data.GetChannel(kMeshChannelUV0).offset);
    EXPECT_EQ(32, data.GetStream(0).stride);
    EXPECT_EQ(320u, data.GetDataSize());
}

TEST(VertexDataLayout, NoVerticesGiveZeroOffsetsAndNoBlock)
{
    VertexData data;
    // Strides do not depend on the vertex count but stream offsets do: with no vertices stream 0
    // takes 0 bytes, so stream 1 starts at 0 as well.
    ASSERT_TRUE(data.UpdateLayout(0, kAllChannels, 0, kSplitStreamMasks, kDefaultChannelFormats));
    EXPECT_EQ(0u, data.GetStream(1).offset);
    EXPECT_EQ(0u, data.GetDataSize());
    Lay(data, 4, kPositionNormalUV0);
    ASSERT_NE(nullptr, data.GetDataPtr());
    // Going from four vertices to none has to drop the block that the previous step allocated, not
    // just set the size to 0.
    Lay(data, 0, 0);
    EXPECT_EQ(nullptr, data.GetDataPtr());
}

TEST(VertexDataLayout, RemovingTheOnlyChannelOfAStreamEmptiesIt)
{
    VertexData data;
    Lay(data, 3, MeshChannelBit(kMeshChannelPosition) | MeshChannelBit(kMeshChannelColor), kSplitStreamMasks);
    ASSERT_EQ(4, data.GetStream(1).stride);
    // The second argument adds channels and the third removes them. Passing 0 to add keeps
    // position, so only colour goes, and it was the one channel in stream 1.
    ASSERT_TRUE(data.Resize(3, 0, MeshChannelBit(kMeshChannelColor), kSplitStreamMasks, kDefaultChannelFormats));
    EXPECT_EQ(0u, data.GetStream(1).channelMask);
    EXPECT_EQ(0u, data.GetStream(1).offset);
    EXPECT_EQ(0, data.GetStream(1).stride);
    const ChannelInfo absent{};
    // Compares the whole record with a zeroed one, because channel tables are compared byte by
    // byte elsewhere; a leftover offset or format in an absent channel would make equal layouts
    // look different.
    EXPECT_EQ(0, std::memcmp(&absent, &data.GetChannel(kMeshChannelColor), sizeof(absent)));
}

// A stride is stored in one byte. Eight channels of nine floats need 8 * 36 = 288 bytes, which
// would wrap to 32 if it were cut down to a byte.
TEST(VertexDataLayout, AStrideOverTwoHundredFiftyFiveBytesIsRefused)
{
    ChannelFormatTable wide;
    for (ChannelFormatDimension& pair : wide)
        pair = {kChannelFormatFloat32, 9};
    VertexData data;
    // Gives the record a valid layout first, so the checks after the refusal can show that a
    // failed Resize leaves the earlier mask and stride in place.
    Lay(data, 2, kPositionNormalUV0);
    LogCapture log;
    EXPECT_FALSE(data.Resize(2, kAllChannels, 0, kDefaultStreamMasks, wide));
    EXPECT_TRUE(log.Contains("Vertex layout refused"));
    EXPECT_EQ(kPositionNormalUV0, data.GetChannelMask());
    EXPECT_EQ(32, data.GetStream(0).stride);
}

TEST(VertexDataResize, GrowingKeepsValuesAndAnUnchangedLayoutKeepsItsBlock)
{
    VertexData data;
    Lay(data, 2, kPositionNormalUV0);
    SetFloats(data, kMeshChannelPosition, 1, 7.0f);
    Lay(data, 5, kPositionNormalUV0);
    // Vertex 1 starts one stride into the stream, at byte 32 for position, normal and UV0 (12 + 12
    // + 8).
    EXPECT_EQ(7.0f, FloatAt(data.GetChannelPointer(kMeshChannelPosition) + 32));
    // A new channel moves every value to the new layout.
    ASSERT_TRUE(data.Resize(5, MeshChannelBit(kMeshChannelColor), 0, kDefaultStreamMasks, kDefaultChannelFormats));
    EXPECT_EQ(36, data.GetStream(0).stride);
    // Colour adds 4 bytes to each vertex, so the x of vertex 1 moves from byte 32 to 36 and its y,
    // written as 8, to 40. Values have to be moved channel by channel here; a plain copy of the
    // old block would leave them at the old stride.
    EXPECT_EQ(7.0f, FloatAt(data.GetChannelPointer(kMeshChannelPosition) + 36));
    EXPECT_EQ(8.0f, FloatAt(data.GetChannelPointer(kMeshChannelPosition) + 40));
}

TEST(VertexDataResize, CopyConstructTakesTheSourceLayoutAndValues)
{
    VertexData source;
    Lay(source, 3, kPositionNormalColor, kSplitStreamMasks);
    SetFloats(source, kMeshChannelNormal, 2, 4.0f);
    VertexData copy;
    copy.CopyConstruct(source, source.GetChannelMask());
    // The split layout makes the size include the gap between streams, 80 + 12 = 92 bytes, so the
    // comparison covers both streams and the padding. The pointers must differ: the copy owns a
    // block of its own.
    EXPECT_EQ(source.GetDataSize(), copy.GetDataSize());
    EXPECT_EQ(0, std::memcmp(source.GetDataPtr(), copy.GetDataPtr(), source.GetDataSize()));
    EXPECT_NE(source.GetDataPtr(), copy.GetDataPtr());
}

// One conversion of a single vertex. The sizes of the two byte vectors also serve as the strides,
// so each must match its format and dimension exactly and stay within 255.
struct ConversionCase
{
    ChannelFormatDimension from;
    ChannelFormatDimension to;
    std::vector<uint8_t> source;  // one vertex
    std::vector<uint8_t> expected;
};

std::vector<uint8_t> FloatBytes(std::initializer_list<float> values)
{
    std::vector<uint8_t> bytes(values.size() * 4);
    size_t i = 0;
    for (float value : values)
        std::memcpy(bytes.data() + 4 * i++, &value, 4);
    return bytes;
}

// The conversion table and the same-format rule, one vertex a case.
TEST(CopyVertexChannels, ConvertsEveryPairOfTheTable)
{
    // Float to UNorm8 clamps to 0..1, scales by 255 and rounds: 0.5 gives 127.5, stored as 128.
    // SNorm8 scales by 127, so -1 becomes -127 (0x81). Back to float, 0x80 is -128 / 127 =
    // -1.0078740 and is not clamped to -1. Half floats are listed low byte first: 0x3C00 is 1,
    // 0x0001 is 2^-24 and 0xFC00 is minus infinity. Extra target components become 0, and surplus
    // source components are dropped.
    const ConversionCase cases[] = {
        {{kChannelFormatFloat32, 3}, {kChannelFormatUNorm8, 3}, FloatBytes({0.5f, 1.2f, -3.0f}), {128, 255, 0}},
        {{kChannelFormatFloat32, 3}, {kChannelFormatSNorm8, 3}, FloatBytes({0.5f, -1.0f, 2.0f}), {64, 0x81, 127}},
        {{kChannelFormatFloat16, 3},
         {kChannelFormatFloat32, 3},
         {0x00, 0x3C, 0x01, 0x00, 0x00, 0xFC},
         FloatBytes({1.0f, std::ldexp(1.0f, -24), -std::numeric_limits<float>::infinity()})},
        {{kChannelFormatUNorm8, 2}, {kChannelFormatFloat32, 2}, {255, 0}, FloatBytes({1.0f, 0.0f})},
        {{kChannelFormatSNorm8, 2}, {kChannelFormatFloat32, 2}, {0x80, 127}, FloatBytes({-1.0078740f, 1.0f})},
        {{kChannelFormatFloat32, 2}, {kChannelFormatFloat32, 4}, FloatBytes({1, 2}), FloatBytes({1, 2, 0, 0})},
        {{kChannelFormatFloat32, 4}, {kChannelFormatFloat32, 3}, FloatBytes({1, 2, 3, 4}), FloatBytes({1, 2, 3})},
        {{kChannelFormatUNorm8, 2}, {kChannelFormatFloat32, 3}, {255, 255}, FloatBytes({1.0f, 1.0f, 0.0f})},
    };
    for (const ConversionCase& c : cases)
    {
        ChannelInfo from[kMeshChannelCount] = {};
        ChannelInfo to[kMeshChannelCount] = {};
        // The fields are stream, offset, format and dimension. UV0 is the only channel in the
        // mask, so the other entries stay zeroed.
        from[kMeshChannelUV0] = {0, 0, c.from.format, c.from.dimension};
        to[kMeshChannelUV0] = {0, 0, c.to.format, c.to.dimension};
        StreamLayout fromStreams[kVertexStreamCount] = {};
        StreamLayout toStreams[kVertexStreamCount] = {};
        fromStreams[0] = {MeshChannelBit(kMeshChannelUV0), 0, static_cast<uint8_t>(c.source.size())};
        toStreams[0] = {MeshChannelBit(kMeshChannelUV0), 0, static_cast<uint8_t>(c.expected.size())};
        // The filler shows up in the comparison if the conversion leaves any target byte
        // unwritten, for instance the zeros that pad a wider target.
        std::vector<uint8_t> out(c.expected.size(), 0xCD);
        CopyVertexChannels(1, MeshChannelBit(kMeshChannelUV0), fromStreams, from, c.source.data(), toStreams, to,
                           out.data());
        EXPECT_EQ(c.expected, out) << int(c.from.format) << " to " << int(c.to.format);
    }
}

TEST(CopyVertexChannels, AnUnsupportedPairIsLoggedAndLeftUntouched)
{
    ChannelInfo from[kMeshChannelCount] = {};
    ChannelInfo to[kMeshChannelCount] = {};
    // Half float to UNorm8 is the pair with no conversion. UV0 has the same format on both sides
    // and comes later in the mask, so its copy shows that one failing channel does not stop the
    // rest.
    from[kMeshChannelNormal] = {0, 0, kChannelFormatFloat16, 2};
    to[kMeshChannelNormal] = {0, 0, kChannelFormatUNorm8, 2};
    from[kMeshChannelUV0] = {0, 4, kChannelFormatFloat32, 1};
    to[kMeshChannelUV0] = {0, 4, kChannelFormatFloat32, 1};
    StreamLayout streams[kVertexStreamCount] = {};
    // Mask 0x0A is normal (bit 1) and UV0 (bit 3). Both sides share this table: 8 bytes a vertex,
    // normal at 0 and UV0 at 4.
    streams[0] = {0x0A, 0, 8};
    std::vector<uint8_t> source = {0x00, 0x3C, 0x00, 0x3C, 0, 0, 0x80, 0x3F};
    std::vector<uint8_t> out(8, 0xCD);
    LogCapture log;
    CopyVertexChannels(1, 0x0A, streams, from, source.data(), streams, to, out.data());
    EXPECT_EQ(1u, log.Count(kUnsupportedConversion));
    // The first four bytes keep the filler because the normal was skipped, and the last four are
    // 1.0f, copied unchanged for UV0.
    EXPECT_EQ((std::vector<uint8_t>{0xCD, 0xCD, 0xCD, 0xCD, 0, 0, 0x80, 0x3F}), out);
}

TEST(VertexDataValues, DefaultValuesAreOpaqueWhiteColoursAndZerosElsewhere)
{
    VertexData data;
    Lay(data, 3, kPositionNormalColor);
    // A pattern that is neither 0 nor 0xFF tells bytes that were filled from bytes that were left
    // alone.
    std::memset(data.GetDataPtr(), 0x55, data.GetDataSize());
    // Starts at vertex 1 and fills two vertices, so vertex 0 keeps the pattern and vertex 2 is the
    // last one set. With a stride of 12 + 12 + 4 = 28, the position of vertex 2 is at byte 56.
    data.FillDefaultValues(1, 2, kPositionNormalColor);
    const uint8_t* color = data.GetChannelPointer(kMeshChannelColor);
    uint32_t word;
    std::memcpy(&word, color + data.GetChannelStride(kMeshChannelColor), 4);
    EXPECT_EQ(0xFFFFFFFFu, word);
    std::memcpy(&word, color, 4);
    EXPECT_EQ(0x55555555u, word);
    EXPECT_EQ(0.0f, FloatAt(data.GetChannelPointer(kMeshChannelPosition) + 2 * 28));
}

TEST(VertexDataValues, SwappingByteOrderReversesFloatComponentsOnly)
{
    VertexData data;
    Lay(data, 1, MeshChannelBit(kMeshChannelPosition) | MeshChannelBit(kMeshChannelColor));
    uint8_t* p = data.GetDataPtr();
    for (int i = 0; i < 16; ++i)
        p[i] = static_cast<uint8_t>(i);
    data.SwapByteOrder();
    // The three floats of the position are reversed in groups of four. Colour, in bytes 12 to 15,
    // is made of single-byte components and has no byte order to swap.
    EXPECT_EQ((std::vector<uint8_t>{3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 12, 13, 14, 15}),
              std::vector<uint8_t>(p, p + 16));
}

TEST(VertexDataValues, AWrappingViewReadsOneChannelOfAPlainArray)
{
    float positions[6] = {};
    VertexData view;
    // The view describes memory it is given, here two tightly packed positions of 12 bytes each.
    // Copying into it converts from the 32-byte interleaved stride, so vertex 1 lands in
    // positions[3] to positions[5] as 5, 6 and 7.
    view.WrapExternal(positions, 2, kMeshChannelPosition, {kChannelFormatFloat32, 3});
    VertexData data;
    Lay(data, 2, kPositionNormalUV0);
    SetFloats(data, kMeshChannelPosition, 1, 5.0f);
    CopyVertexChannels(2, MeshChannelBit(kMeshChannelPosition), data.GetStreams(), data.GetChannels(),
                       data.GetDataPtr(), view.GetStreams(), view.GetChannels(), view.GetDataPtr());
    EXPECT_EQ(5.0f, positions[3]);
    EXPECT_EQ(7.0f, positions[5]);
}

TEST(ChannelTables, CompareBytewiseAndBuildSingleStreams)
{
    ChannelInfo a[kMeshChannelCount] = {};
    ChannelInfo b[kMeshChannelCount] = {};
    // Only channels in the mask take up space, so UV0 follows position directly at 12 and the
    // returned stride is 12 + 8 = 20.
    EXPECT_EQ(20u, BuildSingleStreamChannels(MeshChannelBit(kMeshChannelPosition) | MeshChannelBit(kMeshChannelUV0),
                                             kDefaultChannelFormats, a));
    EXPECT_EQ(12, a[kMeshChannelUV0].offset);
    CopyChannelTable(b, a);
    // Equal tables are not less than each other, and the two checks below show the order is not
    // symmetric; a sorted container keyed on these tables needs both. The one differing byte is in
    // the last channel, so the comparison must run through the whole table.
    EXPECT_FALSE(ChannelTableLess(a, b));
    b[kMeshChannelTangent].dimension = 1;
    EXPECT_TRUE(ChannelTableLess(a, b));
    EXPECT_FALSE(ChannelTableLess(b, a));
    uint8_t offsets[kMeshChannelCount] = {};
    EXPECT_EQ(76u, ComputeChannelOffsets(kAllChannels, kDefaultChannelFormats, offsets));
    EXPECT_EQ(60, offsets[kMeshChannelTangent]);
}

namespace
{
// A stored VertexData written field by field, for the older and broken forms.
struct StoredVertexData
{
    static const char* GetTypeString() { return "VertexData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The binary stream carries values without names, so this order is what a plain read
        // depends on; the names matter when a value is read through its type tree.
        transfer.Transfer(mask, "m_CurrentChannels", kMetaHidden);
        transfer.Transfer(count, "m_VertexCount", kMetaHidden);
        transfer.Transfer(channels, "m_Channels", kMetaHidden);
        // The byte count is written ahead of the data and comes from the vector itself, so a test
        // makes a record too short by shrinking the bytes, not by writing a false size.
        int32_t size = static_cast<int32_t>(bytes.size());
        transfer.TransferTypeless(&size, "m_DataSize", kMetaHidden);
        transfer.TransferTypelessData(size, bytes.data());
    }
    uint32_t mask = 0;
    uint32_t count = 0;
    std::vector<StoredChannelInfo> channels;
    std::vector<uint8_t> bytes;
};

StoredChannelInfo Record(uint8_t stream, uint8_t offset, uint8_t format, uint8_t dimension)
{
    StoredChannelInfo record;
    record.info = {stream, offset, format, dimension};
    return record;
}

// The three reads of one stored value: plain, byte-swapped, through its tree.
template <class Check>
void ReadEveryWay(StoredVertexData& stored, Check check)
{
    {
        // A new VertexData for each read, so nothing left by one way can satisfy the check of the
        // next.
        VertexData read;
        ReadFromBytes<BinaryReadTransfer>(read, WriteToBytes(stored));
        check(read, "plain");
    }
    {
        StoredForm form = Store(stored, true);
        VertexData read;
        ReadFromBytes<StreamedBinaryRead<true>>(read, form.bytes);
        check(read, "swapped");
    }
    // The tree read runs for both byte orders, so one call makes four reads in total. Tests that
    // count log messages expect 4 for this reason.
    for (const bool bigEndian : {false, true})
    {
        StoredForm form = Store(stored, bigEndian);
        VertexData read;
        ReadConverting(form, read, bigEndian);
        check(read, bigEndian ? "tree, big-endian" : "tree");
    }
}
}  // namespace

TEST(VertexDataStoredForm, WrittenDataReadsBackEveryWay)
{
    VertexData written;
    Lay(written, 3, kPositionNormalColor, kSplitStreamMasks);
    // Numbering the bytes gives each a distinct value, so a lost, shifted or wrongly swapped byte
    // shows up in the comparison. The 8 bytes between the streams are numbered too and have to
    // survive the round trip.
    for (uint32_t i = 0; i < written.GetDataSize(); ++i)
        written.GetDataPtr()[i] = static_cast<uint8_t>(i);
    const DynamicArray<uint8_t> bytes = WriteToBytes(written);
    // Mask, count, 8 records, the data size, 92 bytes of data.
    EXPECT_EQ(4u + 4 + 4 + 32 + 4 + 92, bytes.size());
    VertexData plain;
    ReadFromBytes<BinaryReadTransfer>(plain, bytes);
    EXPECT_EQ(0, std::memcmp(written.GetChannels(), plain.GetChannels(), 32));
    ASSERT_EQ(92u, plain.GetDataSize());
    EXPECT_EQ(0, std::memcmp(written.GetDataPtr(), plain.GetDataPtr(), 92));
    for (const bool bigEndian : {false, true})
    {
        StoredForm form = Store(written, bigEndian);
        VertexData tree;
        ReadConverting(form, tree, bigEndian);
        EXPECT_EQ(kPositionNormalColor, tree.GetChannelMask()) << bigEndian;
        ASSERT_EQ(92u, tree.GetDataSize());
        // Equal bytes after the big-endian form mean the float components were swapped back while
        // the colour bytes kept their order.
        EXPECT_EQ(0, std::memcmp(written.GetDataPtr(), tree.GetDataPtr(), 92)) << bigEndian;
    }
}

TEST(VertexDataStoredForm, SixRecordsUpgradeWithTangentLastAndFourColourBytes)
{
    StoredVertexData stored;
    // With six records, bit 5 is tangent, so 0x27 is position, normal, colour and tangent. Reading
    // moves it to bit 7, giving 0x87, and leaves UV2, which now has bit 5, empty.
    stored.mask = 0x27;
    stored.count = 1;
    stored.channels = {Record(0, 0, kChannelFormatFloat32, 3),
                       Record(0, 12, kChannelFormatFloat32, 3),
                       Record(0, 24, kChannelFormatUNorm8, 1),
                       Record(0, 0, 0, 0),
                       Record(0, 0, 0, 0),
                       Record(0, 28, kChannelFormatFloat32, 4)};
    stored.bytes.assign(44, 0);
    ReadEveryWay(stored, [](const VertexData& read, const char* way) {
        EXPECT_EQ(0x87u, read.GetChannelMask()) << way;
        EXPECT_EQ(4, read.GetChannel(kMeshChannelColor).dimension) << way;
        EXPECT_EQ(0, read.GetChannel(kMeshChannelUV2).dimension) << way;
        EXPECT_EQ(28, read.GetChannel(kMeshChannelTangent).offset) << way;
        EXPECT_EQ(44, read.GetStream(0).stride) << way;
    });
}

TEST(VertexDataStoredForm, NoRecordsTakeTheMaskWithTangentMovedAndDefaultFormats)
{
    StoredVertexData stored;
    // Position, normal and tangent at its older bit 5. With no records to give formats, the
    // defaults apply: 12 + 12 + 16 = 40 bytes a vertex, which matches the 80 bytes stored for two.
    stored.mask = 0x23;
    stored.count = 2;
    stored.bytes.assign(80, 0);
    ReadEveryWay(stored, [](const VertexData& read, const char* way) {
        EXPECT_EQ(0x83u, read.GetChannelMask()) << way;
        EXPECT_EQ(40, read.GetStream(0).stride) << way;
        EXPECT_EQ(24, read.GetChannel(kMeshChannelTangent).offset) << way;
    });
}

TEST(VertexDataStoredForm, SevenRecordsAreAnUnknownCountAndLeaveNoChannels)
{
    StoredVertexData stored;
    stored.mask = 0x01;
    stored.count = 1;
    // Seven matches none of the accepted forms of 0, 6 or 8 records. The mask is cleared along
    // with the channels, so it cannot claim a position that has no format.
    stored.channels.assign(7, Record(0, 0, kChannelFormatFloat32, 3));
    stored.bytes.assign(12, 0);
    LogCapture log;
    ReadEveryWay(stored, [](const VertexData& read, const char* way) {
        EXPECT_EQ(0u, read.GetChannelMask()) << way;
        EXPECT_EQ(0, read.GetChannel(kMeshChannelPosition).dimension) << way;
    });
    EXPECT_EQ(4u, log.Count("Unknown shader channel count"));
}

// Records the model cannot hold, and too few bytes, leave no vertex data.
TEST(VertexDataStoredForm, RecordsOutsideTheModelAreRefused)
{
    // Each record breaks one field only: stream 4, format 4, then dimension 5.
    const StoredChannelInfo bad[] = {
        Record(4, 0, kChannelFormatFloat32, 3),
        Record(0, 0, 4, 3),
        Record(0, 0, kChannelFormatFloat32, 5),
    };
    for (const StoredChannelInfo& record : bad)
    {
        StoredVertexData stored;
        stored.mask = 0x01;
        stored.count = 1;
        stored.channels.assign(8, Record(0, 0, 0, 0));
        stored.channels[0] = record;
        // Far more bytes than one vertex of any of these records could need, so the refusal comes
        // from the record itself and not from the size check.
        stored.bytes.assign(64, 0);
        LogCapture log;
        ReadEveryWay(stored, [](const VertexData& read, const char* way) {
            EXPECT_EQ(0u, read.GetChannelMask()) << way;
            EXPECT_EQ(nullptr, read.GetDataPtr()) << way;
            EXPECT_EQ(0u, read.GetVertexCount()) << way;
        });
        EXPECT_EQ(4u, log.Count("The stored vertex data is invalid"));
    }
    StoredVertexData shortData;
    shortData.mask = 0x01;
    shortData.count = 4;
    shortData.channels.assign(8, Record(0, 0, 0, 0));
    shortData.channels[0] = Record(0, 0, kChannelFormatFloat32, 3);
    // Four positions need 4 * 12 = 48 bytes, so this is one byte short. The records are valid,
    // which is why the message differs from the one above.
    shortData.bytes.assign(47, 0);
    LogCapture log;
    ReadEveryWay(shortData, [](const VertexData& read, const char* way) {
        EXPECT_EQ(nullptr, read.GetDataPtr()) << way;
        EXPECT_EQ(0u, read.GetChannelMask()) << way;
    });
    EXPECT_EQ(4u, log.Count("smaller than its layout"));
}
