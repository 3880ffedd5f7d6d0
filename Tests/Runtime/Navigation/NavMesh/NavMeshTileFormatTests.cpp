// The tile blob: its size rule and the two byte-order conversions.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Navigation/NavMesh/NavMeshTileFormat.h"
#include "Tests/Support/NavTestTiles.h"

using namespace MoxelNav;

namespace
{
// Checks a tile blob's size and its conversion between byte orders, on tiles from the grid
// builder. Header and data are swapped by separate calls, and the data swap takes its counts from
// a header in native order. So the data goes first on the way to foreign order and the header
// first on the way back. A refused swap must leave the blob as it was.
uint32_t WordAt(const std::vector<unsigned char>& blob, size_t offset)
{
    uint32_t word;
    std::memcpy(&word, blob.data() + offset, 4);
    return word;
}

// Writes in native order and checks no bounds: offset + 4 must lie within the blob.
void SetWord(std::vector<unsigned char>& blob, size_t offset, uint32_t word)
{
    std::memcpy(blob.data() + offset, &word, 4);
}

// Native to foreign order: data first, then header.
std::vector<unsigned char> Swapped(std::vector<unsigned char> blob)
{
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(dtNavMeshDataSwapEndian(blob.data(), static_cast<int>(blob.size())));
    EXPECT_TRUE(dtNavMeshHeaderSwapEndian(blob.data(), static_cast<int>(blob.size())));
    return blob;
}

TEST(NavMeshTileFormat, RecordsHaveTheirSizes)
{
    const std::vector<unsigned char> blob = GridTile(GridTileLayout{});
    NavMeshTileHeader header;
    std::memcpy(&header, blob.data(), sizeof(header));
    EXPECT_EQ(static_cast<int64_t>(blob.size()), NavTileDataSize(header));
    // A 4-by-4 grid has 5 * 5 = 25 vertices of 12 bytes and 16 polygons of 32, after a header of
    // 72. The tree's nodes take 16 bytes each.
    EXPECT_EQ(72 + 12 * 25 + 32 * 16 + 12 * 16 + 8 * 32 + 16 * header.bvNodeCount, static_cast<int64_t>(blob.size()));
    // A negative count gives -1, not a size that merely comes out smaller.
    header.polyCount = -1;
    EXPECT_EQ(-1, NavTileDataSize(header));
}

TEST(NavMeshTileFormat, AHeaderSwappedTwiceIsItselfAgain)
{
    std::vector<unsigned char> blob = GridTile(GridTileLayout{});
    const std::vector<unsigned char> original = blob;
    ASSERT_TRUE(dtNavMeshHeaderSwapEndian(blob.data(), static_cast<int>(blob.size())));
    EXPECT_EQ(kNavTileMagicSwapped, WordAt(blob, 0));
    // The version, 16 or 0x00000010, with its bytes reversed.
    EXPECT_EQ(0x10000000u, WordAt(blob, 4));
    ASSERT_TRUE(dtNavMeshHeaderSwapEndian(blob.data(), static_cast<int>(blob.size())));
    EXPECT_EQ(original, blob);
}

TEST(NavMeshTileFormat, OtherVersionsAndBadMagicAreRefusedUntouched)
{
    const std::vector<unsigned char> good = GridTile(GridTileLayout{});
    // The neighbours on both sides of the accepted version 16.
    for (uint32_t version : {15u, 17u})
    {
        std::vector<unsigned char> blob = good;
        SetWord(blob, 4, version);
        const std::vector<unsigned char> before = blob;
        EXPECT_FALSE(dtNavMeshHeaderSwapEndian(blob.data(), static_cast<int>(blob.size()))) << version;
        EXPECT_FALSE(dtNavMeshDataSwapEndian(blob.data(), static_cast<int>(blob.size()))) << version;
        EXPECT_EQ(before, blob) << version;
    }
    std::vector<unsigned char> blob = good;
    SetWord(blob, 0, 0x12345678u);
    EXPECT_FALSE(dtNavMeshHeaderSwapEndian(blob.data(), static_cast<int>(blob.size())));
    // Too short even for the magic, so the size has to be checked before anything is read.
    unsigned char one = 0x44;
    EXPECT_FALSE(dtNavMeshHeaderSwapEndian(&one, 1)) << "a blob one byte long";
    EXPECT_FALSE(dtNavMeshDataSwapEndian(&one, 1));
}

TEST(NavMeshTileFormat, DataSwapNeedsTheExactSize)
{
    std::vector<unsigned char> blob = GridTile(GridTileLayout{});
    blob.push_back(0);
    const std::vector<unsigned char> before = blob;
    EXPECT_FALSE(dtNavMeshDataSwapEndian(blob.data(), static_cast<int>(blob.size()))) << "one byte longer";
    // The blob is one byte over by now, so taking off 2 gives one under the right size.
    EXPECT_FALSE(dtNavMeshDataSwapEndian(blob.data(), static_cast<int>(blob.size()) - 2)) << "one byte shorter";
    EXPECT_EQ(before, blob);
}

TEST(NavMeshTileFormat, ATileWithoutATreeIsSound)
{
    GridTileLayout layout;
    layout.withTree = false;
    std::vector<unsigned char> blob = GridTile(layout);
    NavMeshTileHeader header;
    std::memcpy(&header, blob.data(), sizeof(header));
    EXPECT_EQ(0, header.bvNodeCount);
    EXPECT_EQ(static_cast<int64_t>(blob.size()), NavTileDataSize(header));
    EXPECT_TRUE(NavTileDataIsSound(blob.data(), static_cast<int>(blob.size())));
    const std::vector<unsigned char> swapped = Swapped(blob);
    std::vector<unsigned char> back = swapped;
    // The header comes first here, since the data swap can use its counts only in native order.
    ASSERT_TRUE(dtNavMeshHeaderSwapEndian(back.data(), static_cast<int>(back.size())));
    ASSERT_TRUE(dtNavMeshDataSwapEndian(back.data(), static_cast<int>(back.size())));
    EXPECT_EQ(blob, back);
}

TEST(NavMeshTileFormat, EveryValueIsReversedExceptTheUnreadBytes)
{
    std::vector<unsigned char> blob = GridTile(GridTileLayout{});
    // Mark the bytes the runtime never reads or swaps.
    const size_t firstPoly = 72 + 12 * 25;
    blob[firstPoly + 28] = 4;
    // Two different values, so that exchanging the two bytes would show as well.
    blob[firstPoly + 30] = 0xAB;
    blob[firstPoly + 31] = 0xCD;
    const std::vector<unsigned char> swapped = Swapped(blob);
    EXPECT_EQ(0xAB, swapped[firstPoly + 30]);
    EXPECT_EQ(0xCD, swapped[firstPoly + 31]);
    EXPECT_EQ(4, swapped[firstPoly + 28]) << "vertCount is a byte";
    // Swapped works on a copy, so blob is still in native order. Byte 84 is compared with byte 87,
    // 85 with 86, and so on.
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(blob[72 + 12 + b], swapped[72 + 12 + 3 - b]) << "the second vertex's x";
    EXPECT_EQ(blob[firstPoly], swapped[firstPoly + 1]) << "a u16 vertex index";
}
}  // namespace
