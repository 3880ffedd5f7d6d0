// Billboard assets: the stored form pads after the odd-length flag and index
// arrays, and every read kind, in either byte order, gives the values back.
#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

#include "Runtime/Renderers/BillboardAsset.h"
#include "Tests/Runtime/Renderers/StoredReadKinds.h"

namespace
{
// The image count sets the number of rectangles and of one-byte flags, the index count the number
// of two-byte indices. These two arrays are the ones that can end off a four-byte boundary.
struct OutlineCase
{
    int imageCount;
    int indexCount;
};

void Fill(BillboardAsset& asset, const OutlineCase& c)
{
    BillboardAssetData& data = asset.GetData();
    data.width = 2.5f;
    data.bottom = -0.25f;
    data.height = 4.0f;
    for (int i = 0; i < c.imageCount; ++i)
    {
        // The height changes sign and the flag alternates with i, so neighbouring elements differ
        // and a shifted read shows up.
        data.imageTexCoords.push_back(Vector4f(0.25f * i, 0.5f, 0.25f, i % 2 == 0 ? 0.5f : -0.5f));
        data.rotated.push_back(static_cast<uint8_t>(i % 2));
    }
    data.vertices.push_back(Vector2f(0.0f, 0.0f));
    data.vertices.push_back(Vector2f(1.0f, 0.0f));
    data.vertices.push_back(Vector2f(0.5f, 1.0f));
    // Odd positions add 256 so that the high byte is used as well: i = 5 gives 2 + 256 = 258,
    // which a wrong byte order would turn into 513. Such an index lies past the three vertices,
    // which is no matter for data that is stored and not drawn.
    for (int i = 0; i < c.indexCount; ++i)
        data.indices.push_back(static_cast<uint16_t>(i % 3 + 256 * (i % 2)));
}

TEST(BillboardAsset, StoredFormPadsAfterTheFlagsAndTheIndices)
{
    // Bytes: name (4), three floats (12), rectangles (4 + 16 n), flags (4 + n
    // padded), vertices (4 + 24), indices (4 + 2 m padded), reference (12).
    const OutlineCase cases[] = {{0, 0}, {1, 3}, {3, 5}, {4, 6}, {33, 3}};
    for (const OutlineCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.imageCount << " images, " << c.indexCount << " indices");
        BillboardAsset asset(kMemBaseObjectId, kCreateAndRegister);
        Fill(asset, c);
        const std::vector<uint8_t> bytes = WriteStored(asset);
        // Rounds up to a multiple of four: 33 flags take 36 bytes, and 3 indices of 2 bytes take 8
        // instead of 6.
        const size_t flags = (static_cast<size_t>(c.imageCount) + 3) / 4 * 4;
        const size_t indices = (static_cast<size_t>(c.indexCount) * 2 + 3) / 4 * 4;
        // For one image and three indices this is 4 + 12 + 4 + 16 + 4 + 4 + 4 + 24 + 4 + 8 + 12 =
        // 96 bytes.
        EXPECT_EQ(4 + 12 + 4 + 16 * static_cast<size_t>(c.imageCount) + 4 + flags + 4 + 24 + 4 + indices + 12,
                  bytes.size());
        // The total alone would not show where the padding went. The count 3 is found at this
        // offset only if the flags were padded before it.
        const size_t verticesAt = 4 + 12 + 4 + 16 * static_cast<size_t>(c.imageCount) + 4 + flags;
        int32_t vertexCount = 0;
        std::memcpy(&vertexCount, bytes.data() + verticesAt, 4);
        EXPECT_EQ(3, vertexCount);

        ExpectEveryReadKindGivesBack(asset, [&](BillboardAsset& read) {
            const BillboardAssetData& got = read.GetData();
            EXPECT_EQ(2.5f, got.width);
            EXPECT_EQ(-0.25f, got.bottom);
            EXPECT_EQ(4.0f, got.height);
            ASSERT_EQ(static_cast<size_t>(c.imageCount), got.imageTexCoords.size());
            ASSERT_EQ(static_cast<size_t>(c.imageCount), got.rotated.size());
            for (int i = 0; i < c.imageCount; ++i)
            {
                EXPECT_EQ(asset.GetData().imageTexCoords[i].w, got.imageTexCoords[i].w);
                EXPECT_EQ(asset.GetData().imageTexCoords[i].x, got.imageTexCoords[i].x);
                EXPECT_EQ(i % 2, got.rotated[i]);
            }
            ASSERT_EQ(3u, got.vertices.size());
            EXPECT_EQ(0.5f, got.vertices[2].x);
            EXPECT_EQ(1.0f, got.vertices[2].y);
            ASSERT_EQ(static_cast<size_t>(c.indexCount), got.indices.size());
            for (int i = 0; i < c.indexCount; ++i)
                EXPECT_EQ(asset.GetData().indices[i], got.indices[i]);
            EXPECT_EQ(c.imageCount, read.GetImageCount());
        });
    }
}

TEST(BillboardAsset, StoredTypeTreeNamesEveryField)
{
    BillboardAsset asset(kMemBaseObjectId, kCreateAndRegister);
    std::string joined;
    for (const std::string& line : DescribeTypeTreeOf(asset))
        joined += line + "\n";
    // The leading space keeps a name from matching the end of a longer one.
    for (const char* expected :
         {" width float", " bottom float", " height float", " imageTexCoords vector", "data Vector4f 0x200000",
          " rotated vector", "data UInt8", " vertices vector", "data Vector2f 0x200000", " indices vector",
          "data UInt16", " material PPtr<Material>"})
        EXPECT_NE(std::string::npos, joined.find(expected)) << expected << "\n" << joined;
}
}  // namespace
