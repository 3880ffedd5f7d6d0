// The chained arena, the in-place bump and the self-relative pointers: where
// requests land, when blocks start, reserving, resetting, a caller's buffer
// filled to its end, and pointers that survive moving a whole record but not
// a lone copy.
#include "Runtime/Animation/Kinetra/Allocators.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animation/Kinetra/OffsetPtr.h"

namespace
{
using kinetra::memory::ChainedAllocator;
using kinetra::memory::InPlaceAllocator;

uintptr_t Address(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

TEST(ChainedAllocator, EmptyRequestsShareTheAlignedCursor)
{
    ChainedAllocator arena(64);
    void* first = arena.Allocate(1, 1);
    void* a = arena.Allocate(0, 4);
    void* b = arena.Allocate(0, 4);
    EXPECT_EQ(a, b);
    EXPECT_EQ(0u, Address(a) % 4);
    // The first request leaves the cursor at 1, which rounds up to 4. An empty request moves the
    // cursor to its alignment and takes nothing, so the second one lands on the same address.
    EXPECT_EQ(Address(first) + 4, Address(a));
}

TEST(ChainedAllocator, RequestThatJustFitsStaysInTheBlockOneMoreStartsAnother)
{
    ChainedAllocator arena(64);
    // An empty request starts the first block and returns its beginning without using any of it.
    uint8_t* start = static_cast<uint8_t*>(arena.Allocate(0, 1));
    EXPECT_EQ(0u, Address(start) % 16);
    // need = size + alignment − 1 = 64 fits the whole block.
    uint8_t* fits = static_cast<uint8_t*>(arena.Allocate(61, 4));
    EXPECT_EQ(start, fits);
    EXPECT_EQ(3u, arena.GetTailBytesLeft());

    ChainedAllocator other(64);
    uint8_t* otherStart = static_cast<uint8_t*>(other.Allocate(0, 1));
    // Needs 62 + 3 = 65 bytes and so goes to a new block. The start of the old one is already
    // aligned and 62 bytes would fit there, but the arena counts the worst-case padding and not
    // the actual one.
    uint8_t* moved = static_cast<uint8_t*>(other.Allocate(62, 4));
    EXPECT_NE(otherStart, moved);
    // The new block holds need = 65 bytes and starts aligned.
    EXPECT_EQ(3u, other.GetTailBytesLeft());
}

TEST(ChainedAllocator, LargeRequestGetsABlockOfItsOwnWhoseRestStillServes)
{
    ChainedAllocator arena(64);
    arena.Allocate(8, 8);
    uint8_t* large = static_cast<uint8_t*>(arena.Allocate(200, 16));
    EXPECT_EQ(0u, Address(large) % 16);
    // The block holds 215 bytes, the data start is aligned: 15 are left.
    EXPECT_EQ(15u, arena.GetTailBytesLeft());
    // Needs 12 + 3 = 15 bytes, exactly what is left. Offset 200 is a multiple of 4, so no padding
    // is added.
    uint8_t* small = static_cast<uint8_t*>(arena.Allocate(12, 4));
    EXPECT_EQ(large + 200, small);
}

TEST(ChainedAllocator, ReserveMakesOneBlockOfTheStoredSize)
{
    ChainedAllocator arena(4096);
    arena.Reserve(0);
    EXPECT_TRUE(arena.IsEmpty());
    // 271 is 256 + 16 − 1, the need of the request below, so that request is certain to fit. On an
    // empty arena the block gets exactly this size and is not raised to the default of 4096.
    arena.Reserve(271);
    EXPECT_EQ(271u, arena.GetTailBytesLeft());
    uint8_t* root = static_cast<uint8_t*>(arena.Allocate(256, 16));
    EXPECT_EQ(15u, arena.GetTailBytesLeft());
    // A reserve after an existing tail gets at least the default size.
    arena.Reserve(10);
    EXPECT_EQ(4096u, arena.GetTailBytesLeft());
    EXPECT_NE(nullptr, root);
}

TEST(ChainedAllocator, ResetEmptiesAndTheNextRequestStartsAFreshBlock)
{
    ChainedAllocator arena(128);
    arena.Reset();
    EXPECT_TRUE(arena.IsEmpty());
    arena.Allocate(100, 4);
    // After the first request 28 of the 128 bytes are left and this one needs 103, so it opens a
    // second block. The reset then has a chain to drop and not just a single block.
    arena.Allocate(100, 4);
    arena.Reset();
    EXPECT_TRUE(arena.IsEmpty());
    EXPECT_NE(nullptr, arena.Allocate(4, 4));
    EXPECT_EQ(124u, arena.GetTailBytesLeft());
}

TEST(ChainedAllocator, RefusedBlockLeavesTheChainAsItWas)
{
    ChainedAllocator arena(64);
    arena.Allocate(16, 16);
    const uint64_t left = arena.GetTailBytesLeft();
    // Adding 15 for the alignment would pass the 64-bit limit and wrap round to 6, which seems to
    // fit the 48 bytes left. The sum therefore has to be checked for overflow before it is
    // compared.
    EXPECT_EQ(nullptr, arena.Allocate(UINT64_MAX - 8, 16));
    // This sum does not wrap; here it is the system that cannot supply the block.
    EXPECT_EQ(nullptr, arena.Allocate(uint64_t(1) << 62, 16));
    EXPECT_EQ(left, arena.GetTailBytesLeft());
}

TEST(InPlaceAllocator, FillsTheBufferToItsEndAndThenRefusesKeepingTheCursor)
{
    alignas(16) uint8_t buffer[48];
    InPlaceAllocator bump(buffer, sizeof(buffer));
    // Uses the whole buffer, because this allocator counts the padding that is really needed. By
    // the rule of the chained arena the request would need 63 bytes and be refused.
    EXPECT_EQ(buffer, bump.Allocate(48, 16));
    EXPECT_EQ(0u, bump.GetBytesLeft());
    EXPECT_EQ(nullptr, bump.Allocate(1, 1));
    // The cursor may stand at the very end: a request for no bytes still gets that address.
    EXPECT_EQ(buffer + 48, bump.Allocate(0, 1));

    InPlaceAllocator partly(buffer, sizeof(buffer));
    ASSERT_EQ(buffer, partly.Allocate(20, 4));
    // From 20 the cursor would align to 32, and 32 + 17 = 49 passes the end at 48. The refusal
    // leaves the cursor at 20, so the 16 bytes asked for below still fit from 32 to 48.
    EXPECT_EQ(nullptr, partly.Allocate(17, 16));
    EXPECT_EQ(28u, partly.GetBytesLeft());
    EXPECT_EQ(buffer + 32, partly.Allocate(16, 16));
}

TEST(InPlaceAllocator, UnalignedBufferLosesItsHeadToTheFirstBoundary)
{
    struct HeadCase
    {
        uint32_t misalignment;
        uint64_t lost;
    };
    const HeadCase cases[] = {{0, 0}, {1, 15}, {8, 8}, {15, 1}};
    // The 16 extra bytes leave room for the largest shift: 15 + 64 = 79 of 80.
    alignas(16) uint8_t storage[64 + 16];
    for (const HeadCase& headCase : cases)
    {
        SCOPED_TRACE(headCase.misalignment);
        uint8_t* start = storage + headCase.misalignment;
        InPlaceAllocator bump(start, 64);
        uint8_t* record = static_cast<uint8_t*>(bump.Allocate(64 - headCase.lost, 16));
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(start + headCase.lost, record);
        EXPECT_EQ(0u, Address(record) % 16);
        EXPECT_EQ(0u, bump.GetBytesLeft());

        InPlaceAllocator whole(start, 64);
        // Without a lost head all 64 bytes can be had. With any other start the padding pushes the
        // end past the buffer.
        EXPECT_EQ(headCase.lost == 0, whole.Allocate(64, 16) != nullptr);
    }
}

TEST(InPlaceAllocator, NoBufferServesNothing)
{
    // The size given is ignored when there is no buffer, and even an empty request gets null.
    InPlaceAllocator bump(nullptr, 128);
    EXPECT_EQ(nullptr, bump.Allocate(0, 1));
    EXPECT_EQ(0u, bump.GetBytesLeft());
}

struct Node
{
    float value = 1.5f;
    OffsetPtr<Node> next;
};

TEST(OffsetPtr, NullAtZeroAndValidAfterTheWholeRecordMoves)
{
    Node pair[2];
    EXPECT_TRUE(pair[0].next.IsNull());
    EXPECT_EQ(nullptr, pair[0].next.Get());
    pair[1].value = 7.0f;
    // Stores the distance from the pointer's own address to the target, and zero stands for null.
    // Pointer and target therefore have to move together.
    pair[0].next = &pair[1];
    EXPECT_EQ(&pair[1], pair[0].next.Get());

    alignas(Node) uint8_t moved[sizeof(pair)];
    std::memcpy(moved, pair, sizeof(pair));
    const Node* movedPair = reinterpret_cast<const Node*>(moved);
    EXPECT_EQ(&movedPair[1], movedPair[0].next.Get());
    EXPECT_EQ(7.0f, movedPair[0].next->value);

    // One record copied alone still points relative to where it now is.
    alignas(Node) uint8_t alone[sizeof(Node)];
    std::memcpy(alone, &pair[0], sizeof(Node));
    EXPECT_NE(&pair[1], reinterpret_cast<const Node*>(alone)->next.Get());
}

TEST(OffsetPtrArray, ResizeAllocatesDefaultsAndZeroLeavesNull)
{
    ChainedAllocator arena(256);
    OffsetPtrArray<Node> array;
    ASSERT_TRUE(array.Resize(arena, 3));
    EXPECT_EQ(3u, array.size());
    for (const Node& node : array)
        EXPECT_EQ(1.5f, node.value);
    Node* first = array.begin();
    // Even a smaller size takes new storage and does not cut the old array short, so pointers into
    // the old elements no longer refer to the array.
    ASSERT_TRUE(array.Resize(arena, 2));
    EXPECT_NE(first, array.begin());
    const uint64_t left = arena.GetTailBytesLeft();
    ASSERT_TRUE(array.Resize(arena, 0));
    EXPECT_TRUE(array.data.IsNull());
    EXPECT_EQ(left, arena.GetTailBytesLeft());
}

TEST(OffsetPtrArray, RefusedStorageLeavesTheArrayEmpty)
{
    ChainedAllocator arena(64);
    OffsetPtrArray<uint8_t[1u << 30]> array;
    // About 2^32 elements of 2^30 bytes come to nearly 2^62, which still fits in 64 bits but
    // cannot be supplied. Both the size and the pointer must then show an empty array.
    EXPECT_FALSE(array.Resize(arena, 0xFFFFFFFFu));
    EXPECT_EQ(0u, array.size());
    EXPECT_TRUE(array.data.IsNull());
}
}  // namespace
