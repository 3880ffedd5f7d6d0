// The block writer over memory: values across block edges, exact block
// fills, alignment, and the final size of the memory writer's array.
#include <gtest/gtest.h>

#include "Runtime/Serialize/CachedBlockWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/LogCapture.h"

TEST(CachedBlockWriter, ValueStraddlingABlockEdgeLandsInBothBlocks)
{
    DynamicArray<uint8_t> bytes;
    MemoryCacheWriter memory(bytes);
    CachedBlockWriter writer;
    writer.InitWrite(memory);
    // Leaves two bytes free in the 256-byte block, so the next value puts 0x11 and 0x22 at 254 and
    // 255 and the rest at the start of block 1.
    for (int i = 0; i < 254; ++i)
        writer.WriteByte(static_cast<uint8_t>(i));
    writer.Write(uint32_t(0x44332211));
    EXPECT_EQ(258u, writer.GetPosition());
    EXPECT_TRUE(writer.CompleteWriting());
    // Completing cuts the two whole blocks (512 bytes) down to what was written. The size is
    // asserted first because the lines below index up to 257.
    ASSERT_EQ(258u, bytes.size());
    EXPECT_EQ(0x11, bytes[254]);
    EXPECT_EQ(0x22, bytes[255]);
    EXPECT_EQ(0x33, bytes[256]);
    EXPECT_EQ(0x44, bytes[257]);
    EXPECT_EQ(0, memory.GetLockCount());
}

TEST(CachedBlockWriter, WriteFillingTheBlockExactlyMovesToTheNextBlock)
{
    DynamicArray<uint8_t> bytes;
    MemoryCacheWriter memory(bytes);
    CachedBlockWriter writer;
    writer.InitWrite(memory);
    DynamicArray<uint8_t> block = MakeCountingBytes(256);
    writer.WriteBytes(block.data(), block.size());
    EXPECT_EQ(256u, writer.GetPosition());
    // Filling block 0 has already brought in block 1, although nothing is written there yet, so
    // the length counts two whole blocks.
    EXPECT_EQ(512u, memory.GetFileLength());
    writer.WriteChar('x');
    EXPECT_TRUE(writer.CompleteWriting());
    ASSERT_EQ(257u, bytes.size());
    EXPECT_EQ(255, bytes[255]);
    EXPECT_EQ('x', bytes[256]);
}

TEST(CachedBlockWriter, LargeWritesSpanManyBlocks)
{
    DynamicArray<uint8_t> bytes;
    MemoryCacheWriter memory(bytes);
    CachedBlockWriter writer;
    writer.InitWrite(memory);
    // One byte first puts the large write off the block edges: it starts at offset 1 and ends in
    // the fourth block.
    writer.WriteByte(7);
    DynamicArray<uint8_t> source = MakeCountingBytes(1000);
    writer.WriteBytes(source.data(), source.size());
    EXPECT_TRUE(writer.CompleteWriting());
    ASSERT_EQ(1001u, bytes.size());
    for (size_t i = 0; i < source.size(); ++i)
        ASSERT_EQ(source[i], bytes[i + 1]) << i;
}

TEST(CachedBlockWriter, AlignPadsWithZerosToTheNextMultipleOfFour)
{
    DynamicArray<uint8_t> bytes;
    MemoryCacheWriter memory(bytes);
    CachedBlockWriter writer;
    writer.InitWrite(memory);
    writer.WriteBytes("abcde", 5);
    // Five bytes need three zeros to reach 8. The second call finds a multiple of 4 and adds
    // nothing.
    writer.Align();
    EXPECT_EQ(8u, writer.GetPosition());
    writer.Align();
    EXPECT_EQ(8u, writer.GetPosition());
    EXPECT_TRUE(writer.CompleteWriting());
    DynamicArray<uint8_t> expected = MakeBytes({'a', 'b', 'c', 'd', 'e', 0, 0, 0});
    ASSERT_EQ(expected.size(), bytes.size());
    EXPECT_EQ(0, std::memcmp(expected.data(), bytes.data(), bytes.size()));
}

TEST(MemoryCacheWriter, HoldsWholeBlocksUntilCompletedThenExactlyTheWrittenSize)
{
    DynamicArray<uint8_t> bytes;
    MemoryCacheWriter memory(bytes);
    CachedBlockWriter writer;
    writer.InitWrite(memory);
    DynamicArray<uint8_t> source = MakeCountingBytes(300);
    writer.WriteBytes(source.data(), source.size());
    // 300 bytes take two blocks of 256. Only completing shrinks the array, its capacity included.
    EXPECT_EQ(512u, bytes.size());
    EXPECT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(300u, bytes.size());
    EXPECT_EQ(300u, bytes.capacity());
    EXPECT_EQ(0, std::memcmp(source.data(), bytes.data(), 300));
}

TEST(MemoryCacheWriter, CapacityGrowsToTwiceTheCurrentWhenThatIsMore)
{
    DynamicArray<uint8_t> bytes;
    MemoryCacheWriter memory(bytes);
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    // Each block is unlocked before the next is locked, since growing the array may move it and
    // leave earlier pointers dangling.
    memory.LockCacheBlock(0, begin, end);
    memory.UnlockCacheBlock(0);
    EXPECT_EQ(256u, bytes.capacity());
    memory.LockCacheBlock(1, begin, end);
    memory.UnlockCacheBlock(1);
    EXPECT_EQ(512u, bytes.capacity());
    // Block 4 needs 5 * 256 = 1280 bytes, more than twice the current 512, so the need decides.
    // For block 1 the need and the doubling were both 512.
    memory.LockCacheBlock(4, begin, end);
    memory.UnlockCacheBlock(4);
    EXPECT_EQ(1280u, bytes.capacity());
    EXPECT_EQ(256, end - begin);
    EXPECT_EQ(bytes.data() + 1024, begin);
}

TEST(MemoryCacherReadBlocks, ReadsAcrossTheBlocksOfAList)
{
    uint8_t first[4] = {1, 2, 3, 4};
    uint8_t second[4] = {5, 6, 7, 8};
    // The list holds nine bytes in blocks of four, so only the first byte here belongs to the
    // stream; 0xEE marks bytes that must not be handed out.
    uint8_t third[4] = {9, 0xEE, 0xEE, 0xEE};
    uint8_t* blocks[] = {first, second, third};
    MemoryCacherReadBlocks cacher(blocks, 9, 4);

    CachedBlockReader reader;
    // The window starts at the third byte, so the value joins 3 and 4 of the first block with 5
    // and 6 of the second.
    reader.InitRead(cacher, 2, 7);
    uint32_t straddling = 0;
    reader.Read(straddling);
    EXPECT_EQ(0x06050403u, straddling);
    uint8_t rest[3];
    reader.ReadBytes(rest, 3);
    EXPECT_EQ(9, rest[2]);
    EXPECT_EQ(9u, reader.End());

    uint8_t direct[9];
    EXPECT_TRUE(cacher.DirectRead(direct, 0, 9));
    EXPECT_EQ(9, direct[8]);
    EXPECT_FALSE(cacher.DirectRead(direct, 5, 9));

    const uint8_t* begin = nullptr;
    const uint8_t* end = nullptr;
    // The list has three entries, so index 3 must yield an empty range without being looked up.
    cacher.LockCacheBlock(3, begin, end);
    EXPECT_EQ(begin, end);
    EXPECT_EQ(first, cacher.GetAddressOfMemory());
}

TEST(CacheWriterBase, GetAddressOfMemoryIsNotSupported)
{
    DynamicArray<uint8_t> bytes;
    MemoryCacheWriter memory(bytes);
    LogCapture log;
    // The call fails softly: it returns null and logs one message, and needs no block to have been
    // locked.
    EXPECT_EQ(nullptr, memory.GetAddressOfMemory());
    EXPECT_EQ(1u, log.Count("GetAddressOfMemory called on CacheWriterBase which does not support it"));
}
