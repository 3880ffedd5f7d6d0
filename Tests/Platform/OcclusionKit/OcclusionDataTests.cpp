// The occlusion data block: what the writer puts in comes back out of the
// loader, and the loader refuses every block whose counts, offsets, indices
// or boxes do not hold, with the outcome that says why.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>

#include "Tests/Platform/OcclusionKit/OcclusionKitFixture.h"

namespace
{
using namespace OcclusionKit;
using namespace OcclusionKitTest;

// Byte offsets of the header's words and of the tables the writer lays out.
constexpr size_t kVersionAt = 4;
constexpr size_t kTotalSizeAt = 8;
constexpr size_t kCellCountAt = 12;
constexpr size_t kObjectCountAt = 16;
constexpr size_t kPortalCountAt = 20;
constexpr size_t kObjectOffsetAt = 28;
constexpr size_t kPortalOffsetAt = 32;
constexpr size_t kHeaderSize = 36;
constexpr size_t kBoxSize = 24;
// A box of six floats takes 24 bytes; the cell index and the user value add 4 each.
constexpr size_t kObjectSize = 32;
// The first object's cell and the first portal's second cell.
constexpr size_t kFirstObjectCellAt = kHeaderSize + 2 * kBoxSize + kBoxSize;
// Both positions hold only for the block TwoRooms gives, with two cells, two objects, and the
// tables in the order cells, objects, portals. The first object's cell lies at 36 + 48 + 24 = 108
// and this one at 36 + 48 + 64 + 24 + 4 = 176. Adding a room or an object to the fixture moves
// them.
constexpr size_t kFirstPortalSecondCellAt = kHeaderSize + 2 * kBoxSize + 2 * kObjectSize + kBoxSize + 4;

// Overwrites four bytes in place without a bounds check, so the offset must leave room for a whole
// word.
void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); }
void PutFloat(std::vector<uint8_t>& bytes, size_t at, float value) { std::memcpy(&bytes[at], &value, 4); }

// Lets a loaded tome be released through FreeData even when a failed ASSERT leaves the test early.
// A unique_ptr does not call its deleter on null, so refused loads never get there.
struct TomeDeleter
{
    void operator()(const Tome* tome) const { FreeData(tome); }
};
using TomePtr = std::unique_ptr<const Tome, TomeDeleter>;

TEST(OcclusionData, WhatIsWrittenLoadsBackTableByTable)
{
    const DataDescription data = TwoRooms();
    const std::vector<uint8_t> bytes = WriteData(data);
    // Starts at a value the load must not leave behind, so the check below proves that LoadData
    // wrote the outcome.
    LoadOutcome outcome = LoadOutcome::kUnreadable;
    const TomePtr tome(LoadData(bytes.data(), bytes.size(), &outcome));
    ASSERT_NE(nullptr, tome);
    EXPECT_EQ(LoadOutcome::kLoaded, outcome);
    EXPECT_EQ(bytes, tome->GetBytes());
    ASSERT_EQ(2, tome->GetCellCount());
    EXPECT_EQ(10.0f, tome->GetCell(kBackRoom).max[2]);
    ASSERT_EQ(2, tome->GetObjectCount());
    EXPECT_EQ(kBackRoom, tome->GetObject(1).cell);
    EXPECT_EQ(3, tome->GetObject(1).userValue);
    EXPECT_EQ(-5.0f, tome->GetObject(0).bounds.min[2]);
    ASSERT_EQ(1, tome->GetPortalCount());
    EXPECT_EQ(9, tome->GetPortal(0).userValue);
    EXPECT_EQ(kBackRoom, tome->GetPortal(0).cells[1]);
    // Each room reaches the doorway.
    EXPECT_EQ(std::vector<int>{0}, tome->GetCellPortals(kFrontRoom));
    EXPECT_EQ(std::vector<int>{0}, tome->GetCellPortals(kBackRoom));
}

TEST(OcclusionData, MissingBytesAreEmpty)
{
    const uint8_t byte = 0;
    // A null pointer and a valid pointer with size 0 must both count as empty, not as unreadable.
    for (const uint8_t* bytes : {static_cast<const uint8_t*>(nullptr), &byte})
    {
        LoadOutcome outcome = LoadOutcome::kLoaded;
        EXPECT_EQ(nullptr, LoadData(bytes, 0, &outcome));
        EXPECT_EQ(LoadOutcome::kEmpty, outcome);
    }
}

TEST(OcclusionData, BlocksThatDoNotHoldAreRefused)
{
    struct Case
    {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*spoil)(std::vector<uint8_t>& bytes);
        LoadOutcome expected;
    };
    // Several values sit on an edge. Cell 2 is the first index past the two cells, and 0xFFFFFFFF
    // is -1 when read as signed, so both ends of the range need checking. Four objects need 84 + 4
    // * 32 = 212 bytes. The portal offset 0xFFFFFFF0 wraps to 0 after 16 more bytes, so a 32-bit
    // sum would look small. NaN fails every ordered comparison, so testing minimum > maximum alone
    // would let it through. The 20 replaces the first cell's minimum x of -10, above its maximum
    // of 10.
    const Case cases[] = {
        {"another version", [](std::vector<uint8_t>& b) { PutWord(b, kVersionAt, kDataVersion + 1); },
         LoadOutcome::kOtherVersion},
        {"a wrong magic", [](std::vector<uint8_t>& b) { b[0] ^= 0xFF; }, LoadOutcome::kUnreadable},
        {"a truncated header", [](std::vector<uint8_t>& b) { b.resize(kHeaderSize - 1); }, LoadOutcome::kUnreadable},
        {"a truncated table", [](std::vector<uint8_t>& b) { b.pop_back(); }, LoadOutcome::kUnreadable},
        {"a total size that is not the block's",
         [](std::vector<uint8_t>& b) { PutWord(b, kTotalSizeAt, static_cast<uint32_t>(b.size() + 4)); },
         LoadOutcome::kUnreadable},
        {"no cells", [](std::vector<uint8_t>& b) { PutWord(b, kCellCountAt, 0); }, LoadOutcome::kUnreadable},
        {"more cells than the queries hold", [](std::vector<uint8_t>& b) { PutWord(b, kCellCountAt, kMaxCells + 1); },
         LoadOutcome::kUnreadable},
        {"an object count past the block", [](std::vector<uint8_t>& b) { PutWord(b, kObjectCountAt, 4); },
         LoadOutcome::kUnreadable},
        {"a portal count that overflows 32 bits",
         [](std::vector<uint8_t>& b) { PutWord(b, kPortalCountAt, 0xFFFFFFFFu); }, LoadOutcome::kUnreadable},
        {"an offset inside the header", [](std::vector<uint8_t>& b) { PutWord(b, kObjectOffsetAt, 4); },
         LoadOutcome::kUnreadable},
        {"an offset past the block", [](std::vector<uint8_t>& b) { PutWord(b, kPortalOffsetAt, 0xFFFFFFF0u); },
         LoadOutcome::kUnreadable},
        {"an object in a cell that does not exist", [](std::vector<uint8_t>& b) { PutWord(b, kFirstObjectCellAt, 2); },
         LoadOutcome::kUnreadable},
        {"an object in a negative cell", [](std::vector<uint8_t>& b) { PutWord(b, kFirstObjectCellAt, 0xFFFFFFFFu); },
         LoadOutcome::kUnreadable},
        {"a portal to a cell that does not exist",
         [](std::vector<uint8_t>& b) { PutWord(b, kFirstPortalSecondCellAt, 5); }, LoadOutcome::kUnreadable},
        {"a portal joining a cell to itself",
         [](std::vector<uint8_t>& b) { PutWord(b, kFirstPortalSecondCellAt, kFrontRoom); }, LoadOutcome::kUnreadable},
        {"a cell corner that is not a number",
         [](std::vector<uint8_t>& b) { PutFloat(b, kHeaderSize, std::numeric_limits<float>::quiet_NaN()); },
         LoadOutcome::kUnreadable},
        {"a cell whose minimum lies above its maximum",
         [](std::vector<uint8_t>& b) { PutFloat(b, kHeaderSize, 20.0f); }, LoadOutcome::kUnreadable},
    };
    for (const Case& c : cases)
    {
        // Each case spoils a freshly written block, so the one change is the only reason for a
        // refusal.
        std::vector<uint8_t> bytes = WriteData(TwoRooms());
        c.spoil(bytes);
        LoadOutcome outcome = LoadOutcome::kLoaded;
        // The size is taken after spoiling, since two of the cases shorten the block.
        const TomePtr tome(LoadData(bytes.data(), bytes.size(), &outcome));
        EXPECT_EQ(nullptr, tome) << c.what;
        EXPECT_EQ(c.expected, outcome) << c.what;
    }
}
}  // namespace
