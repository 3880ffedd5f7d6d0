// The navigation data asset's stored form: its fields in order, the 32-byte
// link record, tiles read from the other byte order and the two messages of
// a tile that cannot be converted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Tests/Runtime/Navigation/NavigationTestSupport.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"

namespace
{
// Sends navigation data assets through a write and a read in either byte order and compares what
// comes back. Fill gives an asset one entry or more in each of its lists, the file helpers turn it
// into bytes and read those into a second asset, and ExpectSameContents compares the two. Some
// tests then pass the result to the manager's LoadData, which needs tiles in native order. Tile
// blobs are written as plain bytes and converted only on reading, so a test for the other byte
// order must supply tiles that are already swapped.
void Fill(NavMeshData& asset, const std::vector<unsigned char>& tile)
{
    asset.SetNavMeshParams(TestNavParams());
    // An empty tile comes first, so reading and loading must both step over it to reach the real
    // one.
    AddTile(asset, {});
    AddTile(asset, tile);
    HeightmapData heightmap;
    heightmap.position = Vector3f(1, 2, 3);
    asset.GetHeightmaps().push_back(heightmap);
    HeightMeshData mesh;
    mesh.m_Vertices = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)};
    mesh.m_Indices = {0, 1, 2};
    mesh.m_Bounds = AABB{Vector3f(0.5f, 0, 0.5f), Vector3f(0.5f, 0, 0.5f)};
    mesh.m_Nodes = {{Vector3f(0, 0, 0), Vector3f(1, 0, 1), 0, 1}};
    asset.GetHeightMeshes().push_back(mesh);
    AutoOffMeshLinkData link;
    link.m_Start = Vector3f(1, 0.6f, 1);
    link.m_End = Vector3f(1, 0, 2);
    link.m_Radius = 0.3f;
    // The two bytes differ, so a missed swap would read 0x0201.
    link.m_LinkType = 0x0102;
    link.m_Area = 2;
    link.m_LinkDirection = 1;
    asset.GetOffMeshLinks().push_back(link);
}

void ExpectSameContents(const NavMeshData& expected, const NavMeshData& read, const char* how)
{
    // The sizes are asserted before the loops index both lists. A failed assertion returns from
    // this helper only; the calling test goes on.
    ASSERT_EQ(expected.GetNavMeshTiles().size(), read.GetNavMeshTiles().size()) << how;
    for (size_t i = 0; i < read.GetNavMeshTiles().size(); ++i)
        EXPECT_EQ(TileBytes(expected.GetNavMeshTiles()[i]), TileBytes(read.GetNavMeshTiles()[i])) << how << i;
    EXPECT_EQ(0, std::memcmp(&expected.GetNavMeshParams(), &read.GetNavMeshParams(), sizeof(MoxelNav::NavMeshParams)))
        << how;
    ASSERT_EQ(expected.GetHeightmaps().size(), read.GetHeightmaps().size()) << how;
    for (size_t i = 0; i < read.GetHeightmaps().size(); ++i)
        EXPECT_EQ(expected.GetHeightmaps()[i].position, read.GetHeightmaps()[i].position) << how;
    ASSERT_EQ(expected.GetHeightMeshes().size(), read.GetHeightMeshes().size()) << how;
    for (size_t i = 0; i < read.GetHeightMeshes().size(); ++i)
    {
        const HeightMeshData& a = expected.GetHeightMeshes()[i];
        const HeightMeshData& b = read.GetHeightMeshes()[i];
        // The form of std::equal with four iterators also compares the lengths, so no size check
        // is needed first.
        EXPECT_TRUE(std::equal(a.m_Vertices.begin(), a.m_Vertices.end(), b.m_Vertices.begin(), b.m_Vertices.end()));
        EXPECT_TRUE(std::equal(a.m_Indices.begin(), a.m_Indices.end(), b.m_Indices.begin(), b.m_Indices.end()));
        EXPECT_EQ(a.m_Bounds.center, b.m_Bounds.center);
        EXPECT_EQ(a.m_Bounds.extents, b.m_Bounds.extents);
        ASSERT_EQ(a.m_Nodes.size(), b.m_Nodes.size());
        // An empty vector may give a null data pointer, which memcmp must not receive even for
        // zero bytes.
        if (!a.m_Nodes.empty())
        {
            EXPECT_EQ(0, std::memcmp(a.m_Nodes.data(), b.m_Nodes.data(), a.m_Nodes.size() * sizeof(HeightMeshBVNode)));
        }
    }
    ASSERT_EQ(expected.GetOffMeshLinks().size(), read.GetOffMeshLinks().size()) << how;
    if (!read.GetOffMeshLinks().empty())
    {
        EXPECT_EQ(0, std::memcmp(expected.GetOffMeshLinks().data(), read.GetOffMeshLinks().data(),
                                 read.GetOffMeshLinks().size() * sizeof(AutoOffMeshLinkData)))
            << how;
    }
}

class NavMeshDataStoredForm : public NavigationManagerTest
{
protected:
    // The asset starts without tiles, so the first tile a test adds is at index 0.
    NavMeshData& Fresh() { return Asset({}); }
};

TEST_F(NavMeshDataStoredForm, TheFieldsFollowTheNameInOrder)
{
    std::vector<std::string> fields;
    for (const std::string& line : ManagerTreeLines<NavMeshData>())
    {
        // Lines starting with "1 " are the asset's direct fields; deeper ones belong to their
        // contents. The cut keeps type and name: in "1 vector m_Heightmaps ..." the second space
        // searched for is at 21, so 19 characters from position 2 give "vector m_Heightmaps".
        if (line.rfind("1 ", 0) == 0)
            fields.push_back(line.substr(2, line.find(' ', line.find(' ', 2) + 1) - 2));
    }
    EXPECT_EQ((std::vector<std::string>{"string m_Name", "vector m_NavMeshTiles", "NavMeshParams m_NavMeshParams",
                                        "vector m_Heightmaps", "vector m_HeightMeshes", "vector m_OffMeshLinks"}),
              fields);
}

TEST_F(NavMeshDataStoredForm, AnEmptyAssetRoundTripsUnchanged)
{
    NavMeshData& empty = Fresh();
    for (const bool bigEndian : {false, true})
    {
        const DynamicArray<uint8_t> file = WriteSingleObjectFile(empty, NavMeshData::kClassID, bigEndian);
        // Each byte order reads into a new asset, so nothing is left from the pass before.
        NavMeshData& read = Fresh();
        ASSERT_TRUE(ReadSingleObjectFile(file, read).read);
        ExpectSameContents(empty, read, bigEndian ? "swapped" : "native");
    }
    EXPECT_TRUE(m_Log.Messages().empty());
}

TEST_F(NavMeshDataStoredForm, ASwappedFileLoadsLikeItsNativeTwin)
{
    const std::vector<unsigned char> tile = GridTile(GridTileLayout{});
    NavMeshData& native = Fresh();
    Fill(native, tile);
    NavMeshData& swapped = Fresh();
    // The writer swaps the fields around the tile but not the tile's own bytes, so the blob is
    // swapped beforehand to match the file.
    Fill(swapped, SwappedTile(tile));

    NavMeshData& fromNative = Fresh();
    ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(native, NavMeshData::kClassID), fromNative).read);
    NavMeshData& fromSwapped = Fresh();
    ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(swapped, NavMeshData::kClassID, true), fromSwapped).read);
    ExpectSameContents(native, fromNative, "native");
    // Both results are compared with the native asset: after reading, the swapped tile must equal
    // the native one byte for byte.
    ExpectSameContents(native, fromSwapped, "swapped");
    EXPECT_TRUE(m_Log.Messages().empty()) << "an empty tile is not converted";

    // Both assets stay loaded together. The returned value also selects the tile layer below, so
    // two tiles at the same grid position (0, 0) can be told apart.
    const uint32_t a = Manager().LoadData(fromNative);
    const uint32_t b = Manager().LoadData(fromSwapped);
    ASSERT_NE(0u, a);
    ASSERT_NE(0u, b);
    const MoxelNav::dtNavMesh& mesh = *Manager().GetInternalNavMesh();
    // The two assets hold four tiles between them, of which two are empty.
    EXPECT_EQ(2, mesh.tileCount()) << "the empty tiles are not loaded";
    EXPECT_EQ(mesh.getTileAt(a, 0, 0)->header->polyCount, mesh.getTileAt(b, 0, 0)->header->polyCount);
}

TEST_F(NavMeshDataStoredForm, AnAutomaticLinkIsThirtyTwoBytes)
{
    NavMeshData& none = Fresh();
    NavMeshData& one = Fresh();
    // The link's contents do not matter here, as only the file's length is compared.
    one.GetOffMeshLinks().emplace_back();
    // Taking the difference of two files cancels the parts they share. Two points and a radius
    // take 28 of the 32 bytes, which leaves 4 for type, area and direction.
    EXPECT_EQ(WriteSingleObjectFile(none, NavMeshData::kClassID).size() + 32,
              WriteSingleObjectFile(one, NavMeshData::kClassID).size());
}

TEST_F(NavMeshDataStoredForm, ATileThatCannotBeConvertedIsReportedAndLaterRefused)
{
    const std::vector<unsigned char> tile = GridTile(GridTileLayout{});
    std::vector<unsigned char> badHeader = SwappedTile(tile);
    // Changing the first byte makes the header conversion fail, so the sections are never reached.
    badHeader[0] ^= 0xFF;
    std::vector<unsigned char> badSections = SwappedTile(tile);
    // The header stays intact here, but with four bytes cut from the end the sections no longer
    // fit the blob's size.
    badSections.resize(badSections.size() - 4);
    const struct
    {
        std::vector<unsigned char> blob;
        const char* message;
    } cases[] = {
        {badHeader, "!dtNavMeshHeaderSwapEndian (&data[0])"},
        {badSections, "!dtNavMeshDataSwapEndian (&data[0], data.size ())"},
    };
    for (const auto& c : cases)
    {
        // A capture for each case holds that tile's message alone, so exactly one is expected.
        LogCapture log;
        NavMeshData& stored = Fresh();
        stored.SetNavMeshParams(TestNavParams());
        AddTile(stored, c.blob);
        NavMeshData& read = Fresh();
        // A tile that cannot be converted does not make the read itself fail; it is only logged.
        ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(stored, NavMeshData::kClassID, true), read).read);
        EXPECT_EQ(std::vector<std::string>{c.message}, log.Messages());
        EXPECT_EQ(c.blob, TileBytes(read.GetNavMeshTiles()[0])) << "the bytes stay as they were read";
        // Loading returns 0 because the asset's only tile is still unusable.
        EXPECT_EQ(0u, Manager().LoadData(read)) << c.message;
    }
}
}  // namespace
