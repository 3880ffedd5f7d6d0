// The offset-pointer blob writer: offset widths by target, block placement
// and zero fill, pointers without target, byte order, the walk of a
// structure with an array, and the writes it refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Serialize/BlobWrite.h"
#include "Tests/Support/LogCapture.h"

namespace
{
std::vector<uint8_t> Bytes(const DynamicArray<uint8_t>& output)
{
    return std::vector<uint8_t>(output.begin(), output.end());
}

// The memcpy lets position fall on any byte, aligned or not. Nothing here checks that position +
// sizeof(T) stays within output, so the caller must have sized the output first.
template <class T>
T ReadAt(const DynamicArray<uint8_t>& output, int64_t position)
{
    T value;
    std::memcpy(&value, output.data() + position, sizeof(T));
    return value;
}

// In each case the pointer field starts at 4, after one int32, and its target is the end of the
// 24-byte block, already a multiple of 4. The stored offset is relative to the field itself, so it
// is 24 - 4 = 20 at every width; only the cursor's advance differs. Starting at 4 also shows that
// an 8- or 16-byte field is not aligned by the writer: a caller that needs that calls Align first.
TEST(BlobWrite, OffsetPointerWidthFollowsTheTarget)
{
    const struct
    {
        int32_t target;
        int64_t fieldSize;
        // Separate from fieldSize because the native field takes 16 bytes yet holds a 64-bit
        // offset, like the 8-byte fields.
        bool offsets64;
    } cases[] = {
        {BlobWrite::kNativeTarget, 16, true}, {19, 8, true}, {24, 8, true}, {25, 8, true},
        {9, 4, false},                        {0, 4, false}, {20, 4, false},
    };
    for (const auto& c : cases)
    {
        DynamicArray<uint8_t> output;
        BlobWrite blob(output, 0, c.target);
        EXPECT_EQ(c.offsets64, blob.Uses64BitOffsets()) << c.target;
        EXPECT_EQ(c.target == BlobWrite::kNativeTarget, blob.IsNativeTarget()) << c.target;
        ASSERT_TRUE(blob.Push(24, nullptr, 16));
        ASSERT_TRUE(blob.Write<int32_t>(7));
        BlobWrite::OffsetPtrRecord record{};
        ASSERT_TRUE(blob.WriteOffsetPtr(true, &record, 4)) << c.target;
        EXPECT_EQ(4 + c.fieldSize, blob.Top().cursor) << c.target;
        EXPECT_EQ(4, record.position);
        EXPECT_EQ(24, record.target);
        EXPECT_EQ(24, record.outputSize);
        // A 4-byte field is read at its own width and then widened, so the bytes after it stay out
        // of the comparison.
        const int64_t stored = c.offsets64 ? ReadAt<int64_t>(output, 4) : ReadAt<int32_t>(output, 4);
        EXPECT_EQ(20, stored) << c.target;
        // The pointer promised a block at record.target, and the state lasts until a Push supplies
        // it.
        EXPECT_TRUE(blob.IsPushPending());
    }
}

TEST(BlobWrite, BytesAreWrittenAsTheyAreWithinTheBlockAndNeverSwapped)
{
    LogCapture capture;
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
    DynamicArray<uint8_t> output;
    BlobWrite blob(output, 0, BlobWrite::kNativeTarget);
    ASSERT_TRUE(blob.Push(8, nullptr, 8));
    ASSERT_TRUE(blob.Write<uint8_t>(9));
    ASSERT_TRUE(blob.WriteBytes(bytes, 6));
    EXPECT_EQ(7, blob.Top().cursor);
    EXPECT_EQ(9, output[0]);
    EXPECT_EQ(6, output[6]);
    // No write reached this byte; the zero comes from Push, which fills the new block.
    EXPECT_EQ(0, output[7]);
    // One byte past the block is refused and writes nothing.
    EXPECT_FALSE(blob.WriteBytes(bytes, 2));
    EXPECT_EQ(7, blob.Top().cursor);
    EXPECT_EQ(0, output[7]);
    EXPECT_TRUE(capture.Contains("passes the end of its block"));

    DynamicArray<uint8_t> swappedOutput;
    BlobWrite swapped(swappedOutput, kTransferSwapByteOrder, 9);
    ASSERT_TRUE(swapped.Push(8, nullptr, 8));
    // Four bytes would fit the empty 8-byte block, so the refusal comes from the swap flag alone,
    // and the cursor stays at 0.
    EXPECT_FALSE(swapped.WriteBytes(bytes, 4));
    EXPECT_EQ(0, swapped.Top().cursor);
    EXPECT_TRUE(capture.Contains("Blob bytes cannot be written in swapped byte order."));
}

TEST(BlobWrite, PushAlignsTheBlockAndZeroFillsTheGap)
{
    DynamicArray<uint8_t> output;
    // The non-zero fill makes the old bytes distinguishable from those Push adds. Aligning 20 to
    // 16 gives a block at 32, and its 8 bytes bring the output to 40.
    output.resize_initialized(20, 0xAA);
    BlobWrite blob(output, 0, 9);
    // A new writer starts out waiting for its root block, before any pointer has been written.
    EXPECT_TRUE(blob.IsPushPending());
    const int source = 0;
    ASSERT_TRUE(blob.Push(8, &source, 16));
    EXPECT_FALSE(blob.IsPushPending());
    EXPECT_EQ(32, blob.Top().blockOffset);
    EXPECT_EQ(0, blob.Top().cursor);
    EXPECT_EQ(&source, blob.Top().source);
    ASSERT_EQ(40u, output.size());
    // Covers both the gap, 20 to 31, and the block itself, 32 to 39.
    for (size_t i = 20; i < 40; ++i)
        EXPECT_EQ(0, output[i]) << i;
    EXPECT_EQ(0xAA, output[19]);
}

TEST(BlobWrite, AlignMovesTheAbsolutePositionToAMultiple)
{
    DynamicArray<uint8_t> output;
    output.resize_initialized(4, 0);
    BlobWrite blob(output, 0, 9);
    ASSERT_TRUE(blob.Push(32, nullptr, 4));  // block at 4
    ASSERT_TRUE(blob.Write<uint8_t>(1));
    // The cursor is relative to the block: 4 + 1 = 5 rounds up to 8 in the output, which is cursor
    // 4. Rounding the cursor alone would have given 8.
    ASSERT_TRUE(blob.Align(8));
    EXPECT_EQ(4, blob.Top().cursor);  // absolute 8
    ASSERT_TRUE(blob.Align(8));
    EXPECT_EQ(4, blob.Top().cursor);
}

TEST(BlobWrite, PointerWithoutTargetStoresZeroAndClearsPushPending)
{
    DynamicArray<uint8_t> output;
    BlobWrite blob(output, 0, 19);
    ASSERT_TRUE(blob.Push(16, nullptr, 8));
    // Push has already cleared the pending state, so this pointer sets it again; otherwise the
    // check after the second pointer would prove nothing. It also shows that the record may be
    // null.
    ASSERT_TRUE(blob.WriteOffsetPtr(true, nullptr, 8));
    BlobWrite::OffsetPtrRecord record{};
    ASSERT_TRUE(blob.WriteOffsetPtr(false, &record, 8));
    EXPECT_FALSE(blob.IsPushPending());
    EXPECT_EQ(0, ReadAt<int64_t>(output, 8));
    EXPECT_EQ(BlobWrite::kNoTargetRecordValue, record.position);
    EXPECT_EQ(BlobWrite::kNoTargetRecordValue, record.target);
    EXPECT_EQ(BlobWrite::kNoTargetRecordValue, record.outputSize);
}

TEST(BlobWrite, SwappedFlagStoresBigEndianScalarsAndOffsets)
{
    DynamicArray<uint8_t> output;
    BlobWrite blob(output, kTransferSwapByteOrder, 9);
    ASSERT_TRUE(blob.Push(8, nullptr, 4));
    ASSERT_TRUE(blob.Write<int32_t>(1));
    ASSERT_TRUE(blob.WriteOffsetPtr(true, nullptr, 4));
    // The field at 4 points at the end of the output, 8, so its offset is 4, stored high byte
    // first like the scalar before it.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 1, 0, 0, 0, 4}), Bytes(output));
}

TEST(BlobWrite, StructureWithAnArrayPointsAtTheArraysBlock)
{
    struct Source
    {
        int32_t count;
        const int32_t* values;
    };
    const int32_t values[3] = {5, 6, 7};
    const Source source{3, values};

    DynamicArray<uint8_t> output;
    BlobWrite blob(output, 0, BlobWrite::kNativeTarget);
    ASSERT_TRUE(blob.IsPushPending());
    // Four bytes of count, four of padding up to the pointer's 8-byte alignment, then the 16-byte
    // native field: 24 in all.
    ASSERT_TRUE(blob.Push(4 + 4 + blob.GetOffsetPtrFieldSize(), &source, 8));
    ASSERT_TRUE(blob.Write(source.count));
    ASSERT_TRUE(blob.Align(8));
    BlobWrite::OffsetPtrRecord record{};
    ASSERT_TRUE(blob.WriteOffsetPtr(source.values != nullptr, &record, 4));
    ASSERT_TRUE(blob.IsPushPending());
    // The offset was stored before this block existed, so the block must land on record.target.
    // That needs the same alignment, 4, as given to WriteOffsetPtr, and no growth of the output in
    // between. Here it lands at 24, making the offset 24 - 8 = 16 and the final size 24 + 12 = 36.
    ASSERT_TRUE(blob.Push(sizeof(values), values, 4));
    for (int32_t value : values)
        ASSERT_TRUE(blob.Write(value));
    // Blocks nest: the first Pop leaves the array, the second the structure.
    blob.Pop();
    blob.Pop();
    EXPECT_FALSE(blob.HasContext());

    const int64_t offset = ReadAt<int64_t>(output, 8);
    EXPECT_EQ(record.target - record.position, offset);
    EXPECT_EQ(0, ReadAt<int64_t>(output, 16));  // the native field's zero half
    EXPECT_EQ(5, ReadAt<int32_t>(output, 8 + offset));
    EXPECT_EQ(7, ReadAt<int32_t>(output, 8 + offset + 8));
    EXPECT_EQ(36u, output.size());
}

TEST(BlobWrite, WritesOutsideTheirBlockAreRefusedAndChangeNothing)
{
    LogCapture capture;
    DynamicArray<uint8_t> output;
    BlobWrite blob(output, 0, 9);
    EXPECT_FALSE(blob.Write<int32_t>(1));  // no block yet
    ASSERT_TRUE(blob.Push(6, nullptr, 4));
    ASSERT_TRUE(blob.Write<int32_t>(0x01020304));
    const std::vector<uint8_t> before = Bytes(output);
    EXPECT_FALSE(blob.Write<int32_t>(5));
    EXPECT_FALSE(blob.WriteOffsetPtr(true, nullptr, 4));
    // A refused pointer must not leave the writer expecting a block for it.
    EXPECT_FALSE(blob.IsPushPending());
    EXPECT_EQ(4, blob.Top().cursor);
    // The refusals left the cursor at 4, so the last two bytes of the block can still be filled.
    EXPECT_TRUE(blob.Write<int16_t>(-1));
    EXPECT_FALSE(blob.Write<uint8_t>(1));
    EXPECT_EQ(6u, output.size());
    // Only the first four bytes are compared, since the int16 has rightly changed the other two.
    EXPECT_EQ(std::vector<uint8_t>(before.begin(), before.begin() + 4),
              std::vector<uint8_t>(output.begin(), output.begin() + 4));
    // One entry per refusal so far: the write without a block, the int32, the pointer and the
    // final byte.
    EXPECT_EQ(4u, capture.Entries().size());
    EXPECT_EQ("Blob write of 4 bytes at 4 passes the end of its block of 6 bytes.", capture.Entries()[1].message);

    EXPECT_FALSE(blob.WriteOffsetAt(4, 1));   // a 4-byte offset at 4 of 6 bytes
    EXPECT_FALSE(blob.WriteOffsetAt(-1, 1));
}

TEST(BlobWrite, OffsetsMustFitTheTargetsWidth)
{
    LogCapture capture;
    // One more than the largest int32, 2147483647.
    const int64_t tooWideFor32 = int64_t(1) << 31;
    for (int32_t target : {9, 19})
    {
        DynamicArray<uint8_t> output;
        output.resize_initialized(16, 0);
        BlobWrite blob(output, 0, target);
        const bool wide = blob.Uses64BitOffsets();
        // WriteOffsetAt takes a position in the output and needs no Push, only bytes that already
        // exist.
        EXPECT_EQ(wide, blob.WriteOffsetAt(0, tooWideFor32)) << target;
        EXPECT_EQ(wide ? tooWideFor32 : 0, ReadAt<int64_t>(output, 0)) << target;
        // Negative offsets, pointing backwards, fit both widths.
        EXPECT_TRUE(blob.WriteOffsetAt(8, -8)) << target;
    }
    ASSERT_EQ(1u, capture.Entries().size());
    EXPECT_EQ("Blob offset 2147483648 does not fit the target's 32-bit offsets.", capture.Entries()[0].message);
}

TEST(BlobWrite, AlignmentsMustBePowersOfTwo)
{
    LogCapture capture;
    DynamicArray<uint8_t> output;
    output.resize_initialized(3, 0);
    BlobWrite blob(output, 0, 9);
    // Zero needs its own check, because it passes the usual bit test x & (x - 1) == 0.
    for (int64_t alignment : {0, 3, 12, -4})
        EXPECT_FALSE(blob.Push(4, nullptr, alignment)) << alignment;
    // The alignment is checked before the output grows, so a refused Push leaves neither padding
    // nor a context.
    EXPECT_EQ(3u, output.size());
    EXPECT_FALSE(blob.HasContext());
    ASSERT_TRUE(blob.Push(16, nullptr, 1));
    EXPECT_FALSE(blob.Align(6));
    EXPECT_FALSE(blob.WriteOffsetPtr(true, nullptr, 24));
    EXPECT_EQ(0, blob.Top().cursor);
    // The loop logs in order, so entry 0 is for alignment 0 and entry 1 for alignment 3.
    EXPECT_EQ("Blob alignment 3 is not a power of two.", capture.Entries()[1].message);
}
}  // namespace
