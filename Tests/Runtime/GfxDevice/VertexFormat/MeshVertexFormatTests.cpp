// Shared vertex formats: one object per exact channel table, declarations
// cached by requested channels and second format, UVs standing in for later
// UVs, default streams for channels a mesh lacks, and the stream limit.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/VertexFormat/MeshGeometry.h"
#include "Runtime/GfxDevice/VertexFormat/VertexData.h"
#include "Runtime/Meshes/StaticMeshVertexFormat.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Each mask is one bit at the position of its channel number, so channel sets can be combined with
// | and compared as integers.
constexpr uint32_t kPosition = 1u << kShaderChannelVertex;
constexpr uint32_t kNormal = 1u << kShaderChannelNormal;
constexpr uint32_t kColor = 1u << kShaderChannelColor;
constexpr uint32_t kUV0 = 1u << kShaderChannelTexCoord0;
constexpr uint32_t kUV2 = 1u << kShaderChannelTexCoord2;
constexpr uint32_t kTangent = 1u << kShaderChannelTangent;

// Counts how often a declaration is really requested from the device. A format that answers from
// its cache leaves the count unchanged.
class CountingDeclarations : public RecordingDevice
{
public:
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& layout) override
    {
        ++built;
        return RecordingDevice::GetVertexDeclaration(layout);
    }
    int built = 0;
};

// Packs the channels of the mask into one stream with the default formats, so equal masks give
// equal tables.
VertexChannelsLayout LayoutOf(uint32_t mask)
{
    VertexChannelsLayout layout;
    BuildSingleStreamChannels(mask, kDefaultChannelFormats, layout.channels);
    return layout;
}

// The default channel mask lives in the shared device caps, so the fixture saves it before
// overwriting it and puts it back for the tests that follow.
class MeshVertexFormats : public testing::Test
{
protected:
    MeshVertexFormats() : m_SavedDefaults(GetDeviceCaps().defaultChannelMask)
    {
        GetDeviceCaps().defaultChannelMask = 0xFF;
    }
    ~MeshVertexFormats() override { GetDeviceCaps().defaultChannelMask = m_SavedDefaults; }

    CountingDeclarations m_Device;
    uint32_t m_SavedDefaults;
};

TEST_F(MeshVertexFormats, IdenticalTablesShareOneFormatAndItsDeclarations)
{
    MeshVertexFormatManager& manager = GetMeshVertexFormatManager();
    const MeshVertexFormat* a = manager.GetVertexFormat(LayoutOf(kPosition | kUV0));
    const MeshVertexFormat* b = manager.GetVertexFormat(LayoutOf(kPosition | kUV0));
    EXPECT_EQ(a, b);
    EXPECT_EQ(kPosition | kUV0, a->GetChannelMask());
    // The tangent is absent from the mask, yet a changed offset in its entry makes another format:
    // the tables are compared whole, including channels that are not used.
    VertexChannelsLayout differentAbsent = LayoutOf(kPosition | kUV0);
    differentAbsent.channels[kShaderChannelTangent].offset = 1;
    EXPECT_NE(a, manager.GetVertexFormat(differentAbsent));
    EXPECT_EQ(a, manager.GetVertexFormatForChannels(kPosition | kUV0));

    a->GetVertexDeclaration(m_Device, kPosition | kUV0);
    // The same channels through the same shared format are answered from the cache, so the device
    // has built one declaration for two requests.
    b->GetVertexDeclaration(m_Device, kPosition | kUV0);
    EXPECT_EQ(1, m_Device.built);
    // A second format is another key.
    a->GetVertexDeclaration(m_Device, kPosition | kUV0, manager.GetVertexFormat(LayoutOf(kColor)));
    EXPECT_EQ(2, m_Device.built);

    // The static format describes channels by mask alone and must end up with the manager's shared
    // object, not one of its own.
    StaticMeshVertexFormat lines(kPosition | kColor | kUV0);
    EXPECT_EQ(manager.GetVertexFormatForChannels(kPosition | kColor | kUV0), lines.Get());
}

TEST_F(MeshVertexFormats, AMissingUVReadsAnEarlierUVOrTheZeroStream)
{
    MeshVertexFormatManager& manager = GetMeshVertexFormatManager();
    const MeshVertexFormat* withUV0 = manager.GetVertexFormat(LayoutOf(kPosition | kUV0));
    // The mesh has no UV2, so its entry is pointed at the data of UV0: same stream, offset and
    // dimension, with no extra stream.
    withUV0->GetVertexDeclaration(m_Device, kPosition | kUV2);
    const ChannelInfo uv0 = withUV0->GetLayout().channels[kShaderChannelTexCoord0];
    const ChannelInfo uv2 = m_Device.lastLayout.channels[kShaderChannelTexCoord2];
    EXPECT_EQ(uv0.stream, uv2.stream);
    EXPECT_EQ(uv0.offset, uv2.offset);
    EXPECT_EQ(uv0.dimension, uv2.dimension);

    const MeshVertexFormat* noUV = manager.GetVertexFormat(LayoutOf(kPosition | kTangent | kNormal | kColor));
    noUV->GetVertexDeclaration(m_Device, kPosition | kUV2);
    const ChannelInfo fed = m_Device.lastLayout.channels[kShaderChannelTexCoord2];
    // With no UV to borrow, the channel reads from stream 1, next to the mesh's own stream 0. The
    // data there is four bytes in the colour format.
    EXPECT_EQ(1, fed.stream);
    EXPECT_EQ(0, fed.offset);
    EXPECT_EQ(kVertexFormatColor, fed.format);
    EXPECT_EQ(4, fed.dimension);
}

// Tangent and normal are interleaved in stream 1 at offsets 0 and 4, which saves a stream. Colour
// comes from stream 2.
TEST_F(MeshVertexFormats, NormalAndTangentShareOneDefaultStream)
{
    const MeshVertexFormat* bare = GetMeshVertexFormatManager().GetVertexFormat(LayoutOf(kPosition));
    bare->GetVertexDeclaration(m_Device, kPosition | kNormal | kColor | kTangent);
    const VertexChannelsLayout& layout = m_Device.lastLayout;
    EXPECT_EQ(1, layout.channels[kShaderChannelNormal].stream);
    EXPECT_EQ(4, layout.channels[kShaderChannelNormal].offset);
    EXPECT_EQ(1, layout.channels[kShaderChannelTangent].stream);
    EXPECT_EQ(0, layout.channels[kShaderChannelTangent].offset);
    EXPECT_EQ(2, layout.channels[kShaderChannelColor].stream);
    EXPECT_EQ(4, layout.channels[kShaderChannelColor].offset);

    VertexStreamSource streams[kMaxVertexStreams] = {};
    // One stream is already taken by the mesh. The defaults are appended behind it, so the indices
    // match those in the declaration above: 1 for tangent and normal, 2 for colour.
    int count = 1;
    ASSERT_TRUE(
        AddDefaultVertexBuffers(m_Device, streams, count, 3, kPosition | kNormal | kColor | kTangent, kPosition));
    EXPECT_EQ(3, count);
    EXPECT_EQ(8u, streams[1].stride);
    const std::vector<uint8_t> normals = BufferBytes(streams[1].buffer);
    ASSERT_EQ(32u, normals.size());  // 3 vertices grown to 4
    // Each default vertex is 8 bytes: FF 0 0 0 is a tangent along x, and 0 0 FF 0 is a normal
    // along z. The buffer holds 4 x 8 = 32 bytes.
    EXPECT_EQ((std::vector<uint8_t>{0xFF, 0, 0, 0, 0, 0, 0xFF, 0}),
              std::vector<uint8_t>(normals.begin(), normals.begin() + 8));
}

TEST_F(MeshVertexFormats, AChannelNeitherPresentNorDefaultedIsLeftOut)
{
    // Colour alone may be defaulted here, so the missing normal has no source at all. A dimension
    // of 0 marks the channel as absent in the layout.
    GetDeviceCaps().defaultChannelMask = kColor;
    const MeshVertexFormat* bare = GetMeshVertexFormatManager().GetVertexFormat(LayoutOf(kPosition));
    bare->GetVertexDeclaration(m_Device, kPosition | kNormal);
    EXPECT_EQ(0, m_Device.lastLayout.channels[kShaderChannelNormal].dimension);
}

TEST_F(MeshVertexFormats, AFifthStreamIsRefused)
{
    VertexStreamSource streams[kMaxVertexStreams] = {};
    // Three streams are in use, so one of the two defaults still fits and brings the count to 4.
    // The other would be the fifth, and the call fails with the first one left in place.
    int count = 3;
    LogCapture log;
    EXPECT_FALSE(AddDefaultVertexBuffers(m_Device, streams, count, 4, kNormal | kColor, 0));
    EXPECT_EQ(4, count);
    EXPECT_EQ(1u, log.Count("more than 4 vertex streams"));
}
}  // namespace
