// The block reader: values across block edges, large reads, the read window
// and its corrupted-file reports, blocks that deliver too little, and the inline
// copy of short runs.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Serialize/CachedBlockReader.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Small enough that the fixture's 100 bytes span seven blocks, the last of them holding only four
// bytes (96 to 99).
constexpr size_t kBlock = 16;

// Members are built in declaration order, so the bytes exist before the cacher that is made from
// them, and the reader goes first at teardown, while its cacher still exists.
class CachedBlockReaderTest : public testing::Test
{
protected:
    // The window covers position up to position + size, and the reader's positions stay stream
    // offsets: after Start(10, 20) the first readable byte is at 10 and the end is at 30, not at
    // 20.
    void Start(size_t position, size_t size)
    {
        m_Reader.InitRead(m_Cacher, position, size);
    }

    // Each byte holds its own offset (modulo 256 in longer arrays), so an expected value spells
    // out where it was read from.
    DynamicArray<uint8_t> m_Data = MakeCountingBytes(100);
    TestBlockCacher m_Cacher{m_Data, kBlock};
    CachedBlockReader m_Reader;
};
}

TEST_F(CachedBlockReaderTest, ValueStraddlingABlockEdgeIsAssembledFromBothBlocks)
{
    Start(0, 100);
    // Offsets 14 and 15 close block 0 and 16 and 17 open block 1, so the four bytes 0E 0F 10 11
    // give 0x11100F0E, low byte first.
    m_Reader.Seek(kBlock - 2);
    uint32_t value = 0;
    m_Reader.Read(value);
    EXPECT_EQ(0x11100F0Eu, value);
    EXPECT_EQ(kBlock + 2, m_Reader.GetPosition());
    EXPECT_FALSE(m_Reader.IsOutOfBounds());
    EXPECT_EQ(kBlock + 2, m_Reader.End());
    EXPECT_EQ(0, m_Cacher.lockedNow);
}

TEST_F(CachedBlockReaderTest, ValueEndingExactlyAtTheBlockEndStaysOnTheFastPath)
{
    Start(0, 100);
    m_Reader.Seek(kBlock - 4);
    // Counted after the seek, so that only a lock taken by the read itself could change it. The
    // value uses bytes 12 to 15, the last four of block 0.
    const int locksBefore = m_Cacher.locks;
    uint32_t value = 0;
    m_Reader.Read(value);
    EXPECT_EQ(0x0F0E0D0Cu, value);
    EXPECT_EQ(locksBefore, m_Cacher.locks);
    uint8_t next = 0;
    // The read before ended on the edge without locking anything; this one has to move on to block
    // 1, whose first byte is 16.
    m_Reader.Read(next);
    EXPECT_EQ(kBlock, next);
}

TEST_F(CachedBlockReaderTest, LargeReadCopiesWholeBlocksDirectly)
{
    DynamicArray<uint8_t> data = MakeCountingBytes(kBlock * 5);
    TestBlockCacher cacher(data, kBlock);
    m_Reader.InitRead(cacher, 0, data.size());
    m_Reader.Seek(kBlock);
    // 58 bytes from offset 16: blocks 1 to 3 are wanted whole and go out as one direct read of 48
    // bytes, and the last 10 come from the start of block 4.
    uint8_t out[3 * kBlock + 10];
    m_Reader.ReadBytes(out, sizeof(out));
    EXPECT_EQ(1, cacher.directReads);
    EXPECT_EQ(3 * kBlock, cacher.directBytes);
    for (size_t i = 0; i < sizeof(out); ++i)
        ASSERT_EQ(static_cast<uint8_t>(kBlock + i), out[i]) << i;
    EXPECT_EQ(kBlock + sizeof(out), m_Reader.End());
}

TEST_F(CachedBlockReaderTest, LargeReadFromInsideABlockReadsTheHeadThroughTheBlocks)
{
    Start(0, 100);
    m_Reader.Seek(5);
    // From offset 5 the head is 11 bytes (5 to 15), then block 1 is copied whole, then 13 bytes of
    // block 2 follow. Only the middle 16 count as direct, and the cursor must end at 45.
    uint8_t out[40];
    m_Reader.ReadBytes(out, sizeof(out));
    for (size_t i = 0; i < sizeof(out); ++i)
        ASSERT_EQ(static_cast<uint8_t>(5 + i), out[i]) << i;
    EXPECT_EQ(kBlock, m_Cacher.directBytes);
    uint8_t after = 0;
    m_Reader.Read(after);
    EXPECT_EQ(45, after);
}

TEST_F(CachedBlockReaderTest, ZeroByteReadAtTheWindowEndPasses)
{
    Start(10, 20);
    LogCapture log;
    m_Reader.Seek(30);
    // Position 30 is one past the last byte of the window 10 to 30. A read of nothing needs no
    // byte there and must not touch its destination, which is null here.
    m_Reader.ReadBytes(nullptr, 0);
    EXPECT_EQ(0u, log.Count("corrupted"));
    EXPECT_FALSE(m_Reader.IsOutOfBounds());
}

TEST_F(CachedBlockReaderTest, ReadPastTheWindowEndReportsOnceThenYieldsZerosSilently)
{
    Start(10, 20);
    m_Reader.Seek(30);
    LogCapture log;
    // Prefilled with ones, so that a zero afterwards shows that the failed read wrote the value.
    uint8_t byte = 0xFF;
    m_Reader.Read(byte);
    EXPECT_EQ(0, byte);
    EXPECT_TRUE(m_Reader.IsOutOfBounds());
    EXPECT_EQ(30u, m_Reader.GetPosition());

    // Offset 12 lies inside the window, but the fault is sticky: the seek does not move the
    // reader, the read yields zero, and the single report stays the only one.
    m_Reader.Seek(12);
    uint32_t later = 0xFFFFFFFF;
    m_Reader.Read(later);
    EXPECT_EQ(0u, later);
    EXPECT_EQ(30u, m_Reader.GetPosition());
    EXPECT_EQ(1u, log.Count(kCorruptedMemoryStream));
}

TEST_F(CachedBlockReaderTest, EachViolatedBoundIsReported)
{
    struct Case
    {
        const char* what;
        size_t windowStart;
        size_t windowSize;
        size_t readAt;
        size_t reports;
    };
    // Each read is four bytes of a 100-byte stream. In the last case the window is 98 to 99 and
    // the read covers 97 to 101, so it starts before 98, ends after 99 and ends after 100: three
    // reports.
    const Case cases[] = {
        {"past the window end only", 0, 50, 48, 1},
        {"past the window and the file end", 90, 10, 98, 2},
        {"before the window start", 40, 20, 30, 1},
        {"before the start, past the window and the file end", 98, 1, 97, 3},
    };
    for (const Case& c : cases)
    {
        // A reader that went out of bounds stays so, hence a new one for each case.
        CachedBlockReader reader;
        reader.InitRead(m_Cacher, c.windowStart, c.windowSize);
        LogCapture log;
        uint32_t value = 0xFFFFFFFF;
        reader.ReadAt(value, c.readAt);
        EXPECT_EQ(c.reports, log.Count(kCorruptedMemoryStream)) << c.what;
        EXPECT_TRUE(reader.IsOutOfBounds()) << c.what;
        EXPECT_EQ(0u, value) << c.what;
        reader.End();
    }
}

TEST_F(CachedBlockReaderTest, BlocksAfterTheFirstAreClippedToTheWindow)
{
    // The window ends inside the second block: the fast path must not read past it.
    Start(4, kBlock);
    m_Reader.Seek(kBlock);
    LogCapture log;
    uint32_t inside = 0;
    m_Reader.Read(inside);
    EXPECT_EQ(0x13121110u, inside);
    uint32_t outside = 0xFFFFFFFF;
    // Bytes 20 to 23 are present in the block already locked, so only the window's end at 20 can
    // stop this read.
    m_Reader.Read(outside);
    EXPECT_EQ(0u, outside);
    EXPECT_EQ(1u, log.Count(kCorruptedMemoryStream));
}

TEST_F(CachedBlockReaderTest, PositionedReadBeforeTheWindowInsideTheLockedBlockIsRejected)
{
    Start(8, 40);
    LogCapture log;
    uint16_t value = 0xFFFF;
    // Block 0 holds the window's start at 8 and also offset 2. The bytes there would read as
    // 0x0302, so a zero shows that the start is checked even when no other block is needed.
    m_Reader.ReadAt(value, 2);
    EXPECT_EQ(0u, value);
    EXPECT_EQ(1u, log.Count(kCorruptedMemoryStream));
}

TEST_F(CachedBlockReaderTest, PositionedReadsMoveTheCursorAfterTheValue)
{
    Start(0, 100);
    int64_t wide = 0;
    // Bytes 12 to 19 cross from block 0 into block 1, so the positioned read also takes the path
    // that joins two blocks.
    m_Reader.ReadSInt64At(wide, 12);
    EXPECT_EQ(0x131211100F0E0D0Cll, wide);
    EXPECT_EQ(20u, m_Reader.GetPosition());
    bool flag = false;
    m_Reader.ReadBoolAt(flag, 0);
    EXPECT_FALSE(flag);
    // The stored byte is 7: a nonzero byte other than 1 still reads as true.
    m_Reader.ReadBoolAt(flag, 7);
    EXPECT_TRUE(flag);
    EXPECT_FALSE(m_Reader.IsOutOfBounds());
}

TEST_F(CachedBlockReaderTest, SkipAndAlignMoveByStreamPosition)
{
    Start(0, 100);
    m_Reader.Skip(37);
    m_Reader.Align();
    EXPECT_EQ(40u, m_Reader.GetPosition());
    m_Reader.Align();
    EXPECT_EQ(40u, m_Reader.GetPosition());
    uint8_t byte = 0;
    m_Reader.Read(byte);
    EXPECT_EQ(40, byte);

    LogCapture log;
    // Added to 41 this would wrap round to 40, a position inside the window, so the overflow has
    // to be caught. Window and stream both end at 100, hence two reports, and the cursor stays at
    // 41.
    m_Reader.Skip(size_t(-1));
    EXPECT_TRUE(m_Reader.IsOutOfBounds());
    EXPECT_EQ(41u, m_Reader.GetPosition());
    EXPECT_EQ(2u, log.Count(kCorruptedMemoryStream));
}

// Nothing moves a read stopped out of bounds, aligns included: the position
// it reports (and a layout mismatch message with it) is where it stopped,
// in blocks and in a resident stream alike.
TEST(CachedBlockReaderStopped, AlignsAndReadsLeaveThePositionWhereTheReadStopped)
{
    struct Case
    {
        const char* name;
        bool resident;
        bool markCorrupted;  // else a read past the window end
    };
    const Case cases[] = {
        {"blocks, read past the window", false, false},
        {"blocks, marked corrupted", false, true},
        {"memory, read past the window", true, false},
        {"memory, marked corrupted", true, true},
    };
    const DynamicArray<uint8_t> data = MakeCountingBytes(100);
    for (const Case& test : cases)
    {
        TestBlockCacher blocks(data, kBlock);
        MemoryCacheReader memory(data);
        CachedBlockReader reader;
        // The cast gives both arms of the conditional the same base type. The window is 20 to 31.
        reader.InitRead(test.resident ? static_cast<CacheReaderBase&>(memory) : blocks, 20, 11);
        // Stops at 29, with two bytes left, too few for the four-byte read below. 29 is also no
        // multiple of 4, so an Align that still worked would show by moving the position to 32.
        reader.Skip(9);
        LogCapture log;
        if (test.markCorrupted)
            reader.MarkCorrupted();
        else
        {
            uint32_t past = 0xFFFFFFFF;
            reader.Read(past);
            EXPECT_EQ(0u, past) << test.name;
        }
        ASSERT_TRUE(reader.IsOutOfBounds()) << test.name;
        reader.Align();
        uint8_t byte = 0xFF;
        reader.Read(byte);
        reader.Align();
        EXPECT_EQ(0, byte) << test.name;
        EXPECT_EQ(29u, reader.GetPosition()) << test.name;
        EXPECT_EQ(29u, reader.End()) << test.name;
        EXPECT_EQ(1u, log.Count(kCorruptedMemoryStream)) << test.name;
    }
}

TEST_F(CachedBlockReaderTest, ShortBlockIsReportedInsteadOfHandingOutMissingBytes)
{
    m_Cacher.shortBlock = 1;
    // Block 1 hands out only bytes 16 to 18. The window allows the whole stream, so the delivered
    // length alone has to stop the reader.
    m_Cacher.shortBlockLength = 3;
    Start(0, 100);
    m_Reader.Seek(kBlock);
    LogCapture log;
    uint16_t delivered = 0;
    m_Reader.Read(delivered);
    EXPECT_EQ(0x1110, delivered);
    uint32_t missing = 0xFFFFFFFF;
    // Needs bytes 18 to 21, of which only 18 was delivered. The value is zeroed as a whole and the
    // position stays at 18.
    m_Reader.Read(missing);
    EXPECT_EQ(0u, missing);
    EXPECT_TRUE(m_Reader.IsOutOfBounds());
    EXPECT_EQ(kBlock + 2, m_Reader.GetPosition());
    EXPECT_EQ(1u, log.Count(kCorruptedMemoryStream));
    m_Reader.End();
    EXPECT_EQ(0, m_Cacher.lockedNow);
}

TEST_F(CachedBlockReaderTest, FailedDirectReadZeroFillsTheWholeDestination)
{
    // The 64 bytes cover blocks 0 to 3, so the failure comes in the last one. Bytes of the three
    // good blocks must not remain in the destination either, and the position stays at 0.
    m_Cacher.shortBlock = 3;
    Start(0, 100);
    uint8_t out[64];
    std::memset(out, 0xFF, sizeof(out));
    LogCapture log;
    m_Reader.ReadBytes(out, sizeof(out));
    for (uint8_t byte : out)
        ASSERT_EQ(0, byte);
    EXPECT_EQ(0u, m_Reader.GetPosition());
    EXPECT_EQ(1u, log.Count(kCorruptedMemoryStream));
}

TEST(MemoryCacheReader, HandsOutBlocksOfTheArrayAndNothingPastIt)
{
    DynamicArray<uint8_t> data = MakeCountingBytes(300);
    MemoryCacheReader reader(data);
    const uint8_t* begin = nullptr;
    const uint8_t* end = nullptr;
    // Blocks of this reader are 256 bytes, so block 1 of 300 bytes has 44 left.
    reader.LockCacheBlock(1, begin, end);
    EXPECT_EQ(data.data() + 256, begin);
    EXPECT_EQ(44, end - begin);
    // A block wholly past the end gives an empty range, yet it counts as a lock and needs its own
    // unlock.
    reader.LockCacheBlock(2, begin, end);
    EXPECT_EQ(begin, end);
    EXPECT_EQ(2, reader.GetLockCount());
    reader.UnlockCacheBlock(1);
    reader.UnlockCacheBlock(2);

    uint8_t out[10];
    // 290 + 10 ends exactly at the stream's end and is allowed; 290 modulo 256 is 34. The read at
    // 295 would end at 305 and is refused.
    EXPECT_TRUE(reader.DirectRead(out, 290, 10));
    EXPECT_EQ(34, out[0]);
    EXPECT_FALSE(reader.DirectRead(out, 295, 10));
    EXPECT_EQ(data.data(), reader.GetAddressOfMemory());
}

// A stream held in memory is read in place: nothing is locked, and the window
// holds exactly as it does for block-wise streams.
TEST(CachedBlockReaderInMemory, ReadsInsideTheWindowLockNothing)
{
    DynamicArray<uint8_t> data = MakeCountingBytes(600);
    MemoryCacheReader memory(data);
    CachedBlockReader reader;
    // Across the 256-byte block edges of the memory reader.
    reader.InitRead(memory, 250, 300);
    uint32_t value = 0;
    reader.Read(value);
    EXPECT_EQ(0xFDFCFBFAu, value);
    // Runs from 254 to 513 and so crosses the edges at 256 and 512. The window ends at 550, which
    // leaves 36 bytes.
    uint8_t out[260];
    reader.ReadBytes(out, sizeof(out));
    EXPECT_EQ(254, out[0]);
    EXPECT_EQ(static_cast<uint8_t>(254 + 259), out[259]);
    EXPECT_EQ(0, memory.GetLockCount());
    EXPECT_EQ(36u, reader.GetBytesLeft());
    EXPECT_FALSE(reader.IsOutOfBounds());
    EXPECT_EQ(514u, reader.End());
}

TEST(CachedBlockReaderInMemory, ReadsOutsideTheWindowOrTheStreamAreRefused)
{
    DynamicArray<uint8_t> data = MakeCountingBytes(600);
    MemoryCacheReader memory(data);
    struct Case
    {
        const char* name;
        size_t windowStart;
        size_t windowSize;
        size_t readAt;
        size_t readSize;
    };
    // Each case breaks one bound only, as one report is expected. In the last one the window
    // reaches to 690, so it is the stream's end at 600 that refuses bytes 596 to 603.
    const Case cases[] = {
        {"past the window end", 100, 50, 140, 16},
        {"before the window start", 100, 50, 96, 4},
        {"past the stream end", 590, 100, 596, 8},
    };
    for (const Case& test : cases)
    {
        CachedBlockReader reader;
        reader.InitRead(memory, test.windowStart, test.windowSize);
        LogCapture log;
        uint8_t out[16];
        std::memset(out, 0xFF, sizeof(out));
        // The seek can already put the reader out of bounds, and the read is then left out: the
        // one report comes from whichever call met the bound.
        reader.Seek(test.readAt);
        if (!reader.IsOutOfBounds())
            reader.ReadBytes(out, test.readSize);
        EXPECT_TRUE(reader.IsOutOfBounds()) << test.name;
        EXPECT_EQ(1u, log.Count(kCorruptedMemoryStream)) << test.name;
        // From then on every read yields zeros.
        uint32_t after = 0xFFFFFFFF;
        reader.Read(after);
        EXPECT_EQ(0u, after) << test.name;
        reader.End();
        EXPECT_EQ(0, memory.GetLockCount()) << test.name;
    }
}

// A reader kept for many objects of one stream starts each window anew:
// nothing of the last window (its faults, its position) carries over.
TEST(CachedBlockReaderInMemory, RestartedReaderReadsEachWindowAsAFreshOne)
{
    DynamicArray<uint8_t> data = MakeCountingBytes(600);
    MemoryCacheReader memory(data);
    CachedBlockReader reader;
    // A reader that was never started has no stream to restart on.
    EXPECT_FALSE(reader.RestartResident(0, 10));
    reader.InitRead(memory, 0, 10);
    {
        LogCapture log;
        reader.Seek(12);
        EXPECT_TRUE(reader.IsOutOfBounds());
        EXPECT_EQ(1u, log.Count(kCorruptedMemoryStream));
    }
    // Finish returns the position, still 0 because the refused seek did not move it. Unlike End,
    // it keeps the reader on its stream, which the restart below depends on.
    EXPECT_EQ(0u, reader.Finish());

    ASSERT_TRUE(reader.RestartResident(100, 50));
    EXPECT_FALSE(reader.IsOutOfBounds());
    EXPECT_EQ(50u, reader.GetBytesLeft());
    uint32_t value = 0;
    reader.Read(value);
    EXPECT_EQ(0x67666564u, value);
    {
        LogCapture log;
        // Only 10 bytes are left before the window's end at 150, so the 16-byte read fails and
        // Finish reports 140.
        reader.Seek(140);
        uint8_t out[16];
        reader.ReadBytes(out, sizeof(out));
        EXPECT_TRUE(reader.IsOutOfBounds());
        EXPECT_EQ(1u, log.Count(kCorruptedMemoryStream));
    }
    EXPECT_EQ(140u, reader.Finish());

    // Windows that leave the stream take the checked start.
    EXPECT_FALSE(reader.RestartResident(590, 100));
    // Even an empty window may not start past the end, while one at exactly 600 may. A refused
    // restart leaves the reader on its stream, as the next one succeeds.
    EXPECT_FALSE(reader.RestartResident(601, 0));
    ASSERT_TRUE(reader.RestartResident(600, 0));
    EXPECT_EQ(0u, reader.GetBytesLeft());
    ASSERT_TRUE(reader.RestartResident(596, 4));
    reader.Read(value);
    EXPECT_EQ(0x57565554u, value);
    EXPECT_FALSE(reader.IsOutOfBounds());
    EXPECT_EQ(0, memory.GetLockCount());

    // End takes the reader off the stream.
    reader.End();
    EXPECT_FALSE(reader.RestartResident(100, 50));
}

TEST(CachedBlockReaderInBlocks, FinishUnlocksAndLeavesNothingToRestart)
{
    DynamicArray<uint8_t> data = MakeCountingBytes(100);
    TestBlockCacher cacher(data, kBlock);
    CachedBlockReader reader;
    reader.InitRead(cacher, 20, 40);
    uint32_t value = 0;
    reader.Read(value);
    EXPECT_EQ(0x17161514u, value);
    // Finish gives up the block lock too. Restarting is for streams resident in memory, so it is
    // refused here.
    EXPECT_EQ(24u, reader.Finish());
    EXPECT_EQ(0, cacher.lockedNow);
    EXPECT_FALSE(reader.RestartResident(20, 40));
}

// The inline copy of short runs: exactly the asked bytes at every size
// around its word widths, nothing before or after them.
TEST(CopyBytes, CopiesExactlyTheAskedBytesAtEverySize)
{
    const DynamicArray<uint8_t> source = MakeCountingBytes(40);
    for (size_t size = 0; size <= 36; ++size)
    {
        uint8_t destination[40];
        std::memset(destination, 0xEE, sizeof(destination));
        // The differing offsets shift destination byte i to source byte i - 1. At the largest
        // size, 36, two bytes stay untouched on either side, and their 0xEE cannot be mistaken for
        // a copied byte, since source values stay below 40.
        CopyBytes(destination + 2, source.data() + 1, size);
        for (size_t i = 0; i < sizeof(destination); ++i)
        {
            const bool copied = i >= 2 && i < 2 + size;
            EXPECT_EQ(copied ? source[i - 1] : 0xEE, destination[i]) << "size " << size << ", byte " << i;
        }
    }
}
