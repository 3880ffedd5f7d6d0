// The clip constant's stored form: round trips through every read inside
// one arena, default targets for null pointers, the clamps of the fixed
// arrays (their surplus consumed so later fields stay right), the loop-time
// rule of version 1, reading again into a held constant, and an arena that
// refuses storage.
#include "Runtime/Animation/ClipMuscleConstant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animation/Kinetra/Allocators.h"
#include "Tests/Runtime/Numerics/TypeTreeLines.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace
{
using kinetra::ClipMuscleConstant;
using kinetra::memory::ChainedAllocator;

// A constant and what follows it in a stream, so a test sees whether the
// read of the constant kept its place.
struct ConstantAndSentinel
{
    static const char* GetTypeString() { return "ConstantAndSentinel"; }

    // Not owned. It must point at a live constant before Transfer runs, because Transfer
    // dereferences it without a test.
    ClipMuscleConstant* constant = nullptr;
    int32_t sentinel = 0;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The constant goes first and the sentinel right behind it. If reading the constant takes
        // four bytes too few or too many, the sentinel picks up a neighbouring value and the
        // comparison in the test fails.
        transfer.Transfer(*constant, "m_MuscleClip");
        transfer.Transfer(sentinel, "sentinel");
    }
};

// Refuses every request.
class RefusingAllocator : public kinetra::memory::Allocator
{
public:
    void* Allocate(uint64_t, uint64_t) override
    {
        // The count lets a test prove that storage was really asked for, and not that the read
        // skipped the request.
        ++refused;
        return nullptr;
    }
    void Deallocate(void*) override {}
    int refused = 0;
};

// Reads `value` from the start of `bytes` with the given transfer type and reports how far the
// reader got. A caller compares `consumed` with the size of the stream to see that nothing was
// left over or read twice.
template <class Transfer>
ReadResult ReadWithAllocator(ConstantAndSentinel& value, const DynamicArray<uint8_t>& bytes,
                             kinetra::memory::Allocator& allocator)
{
    MemoryCacheReader reader(bytes);
    Transfer transfer(kNoTransferInstructionFlags, kMemSerializationId);
    // Must be set before the transfer below, since the clip, its binding and the arrays of the
    // constant take their storage from this allocator during the read.
    transfer.SetAllocator(&allocator);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    transfer.Transfer(value, "Base");
    const bool outOfBounds = transfer.GetCachedReader().IsOutOfBounds();
    const size_t consumed = transfer.GetCachedReader().End();
    return ReadResult{consumed, outOfBounds};
}

// Writing needs an allocator too: a null pointer in the constant gets a default target made during
// the write. For the same reason `value` is not const, as its pointers may be set by the call.
DynamicArray<uint8_t> WriteWithAllocator(ConstantAndSentinel& value, kinetra::memory::Allocator& allocator)
{
    DynamicArray<uint8_t> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(kNoTransferInstructionFlags);
    transfer.SetAllocator(&allocator);
    transfer.GetCachedWriter().InitWrite(writer);
    transfer.Transfer(value, "Base");
    // Has to come before `bytes` is handed back, because the writer fills that array and finishes
    // its work here.
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return bytes;
}

// A constant with data in every block, made in `arena`.
ClipMuscleConstant* MakeFilledConstant(ChainedAllocator& arena)
{
    ClipMuscleConstant* constant = NewInArena<ClipMuscleConstant>(arena);
    constant->m_StopTime = 2.5f;
    constant->m_AverageSpeed = {3.0f, 4.0f, 0.0f, 0.0f};
    constant->m_AverageAngularSpeed = 2.0f;
    // One slot away from its default. The neighbouring slots stay at -1, so a table that is read
    // one entry off shows up in the checks.
    constant->m_IndexArray[7] = 3;
    constant->m_LoopTime = true;
    // Index 3 is the last of the four goals, so losing the end of the goal array would lose this
    // weight.
    constant->m_DeltaPose.m_GoalArray[3].m_WeightR = 0.75f;
    constant->m_DeltaPose.m_RightHandPose.m_DoFArray[19] = -1.0f;
    kinetra::Clip* clip = NewInArena<kinetra::Clip>(arena);
    constant->m_Clip = clip;
    // Three entries with a value in the last one alone: a read that stops early or starts late
    // cannot return 0xABCD at index 2.
    EXPECT_TRUE(clip->m_StreamedClip.data.Resize(arena, 3));
    clip->m_StreamedClip.data[2] = 0xABCD;
    clip->m_DenseClip.m_CurveCount = 2;
    EXPECT_TRUE(clip->m_DenseClip.m_SampleArray.Resize(arena, 4));
    clip->m_DenseClip.m_SampleArray[3] = 9.5f;
    EXPECT_TRUE(clip->m_ConstantClip.data.Resize(arena, 1));
    clip->m_ConstantClip.data[0] = 0.25f;
    // Entry 0 of the binding keeps the values it was made with and entry 1 gets a type ID. The
    // later check can then tell a default that survived from a value that was stored.
    kinetra::ValueArrayConstant* binding = NewInArena<kinetra::ValueArrayConstant>(arena);
    clip->m_Binding = binding;
    EXPECT_TRUE(binding->m_ValueArray.Resize(arena, 2));
    binding->m_ValueArray[1].m_TypeID = 77;
    EXPECT_TRUE(constant->m_ValueArrayDelta.Resize(arena, 1));
    constant->m_ValueArrayDelta[0].m_Stop = 1.0f;
    // The constant, its clip, the binding and the arrays all live in the arena, so the result may
    // be used just as long as the arena exists.
    return constant;
}

// Checks the values set by MakeFilledConstant and some defaults that it leaves alone. A failed
// ASSERT here leaves this function but not the test that called it, so the caller carries on with
// its own checks.
void ExpectFilledConstant(const ClipMuscleConstant& read)
{
    EXPECT_EQ(2.5f, read.m_StopTime);
    EXPECT_EQ(4.0f, read.m_AverageSpeed.y);
    EXPECT_EQ(3, read.m_IndexArray[7]);
    // The slot after the one that was set still has to hold its default.
    EXPECT_EQ(-1, read.m_IndexArray[8]);
    EXPECT_TRUE(read.m_LoopTime);
    // MakeFilledConstant does not touch this flag: true is its default, and it has to come through
    // the stream as well.
    EXPECT_TRUE(read.m_KeepOriginalPositionY);
    EXPECT_EQ(0.75f, read.m_DeltaPose.m_GoalArray[3].m_WeightR);
    EXPECT_EQ(-1.0f, read.m_DeltaPose.m_RightHandPose.m_DoFArray[19]);
    // The clip is followed on the next line, so a null pointer must end the checks here. The size
    // checks below guard the indexing after them in the same way.
    ASSERT_FALSE(read.m_Clip.IsNull());
    const kinetra::Clip& clip = *read.m_Clip;
    ASSERT_EQ(3u, clip.m_StreamedClip.data.size());
    EXPECT_EQ(0xABCDu, clip.m_StreamedClip.data[2]);
    ASSERT_EQ(4u, clip.m_DenseClip.m_SampleArray.size());
    EXPECT_EQ(9.5f, clip.m_DenseClip.m_SampleArray[3]);
    ASSERT_EQ(1u, clip.m_ConstantClip.data.size());
    ASSERT_FALSE(clip.m_Binding.IsNull());
    ASSERT_EQ(2u, clip.m_Binding->m_ValueArray.size());
    EXPECT_EQ(77u, clip.m_Binding->m_ValueArray[1].m_TypeID);
    EXPECT_EQ(10u, clip.m_Binding->m_ValueArray[0].m_Type);
    ASSERT_EQ(1u, read.m_ValueArrayDelta.size());
    EXPECT_EQ(1.0f, read.m_ValueArrayDelta[0].m_Stop);
}

// The offset of the int32 `value` followed by `next` in `bytes`.
size_t FindPair(const DynamicArray<uint8_t>& bytes, int32_t value, int32_t next)
{
    // Steps through the stream in units of four bytes and returns the first match, so the pair
    // must begin at a multiple of four. Writing the bound as `at + 8 <= size` also keeps a stream
    // of fewer than eight bytes from being read at all.
    for (size_t at = 0; at + 8 <= bytes.size(); at += 4)
    {
        int32_t a, b;
        // Copied out instead of read through a cast pointer, as the byte array promises neither
        // the type nor the alignment of an int32.
        std::memcpy(&a, bytes.data() + at, 4);
        std::memcpy(&b, bytes.data() + at + 4, 4);
        if (a == value && b == next)
            return at;
    }
    // Marks the test as failed without stopping it; the caller goes on with offset 0.
    ADD_FAILURE() << "pattern not found";
    return 0;
}

// Returns a new stream with `values` placed at byte `at` and everything from there on moved back.
// Six values at offset 8 make it 24 bytes longer, and the old byte 8 lands at 32. Counts stored in
// the stream are not adjusted, so the caller has to patch them. `at` must not exceed the size.
DynamicArray<uint8_t> InsertInts(const DynamicArray<uint8_t>& bytes, size_t at, const std::vector<int32_t>& values)
{
    std::vector<uint8_t> joined(bytes.begin(), bytes.begin() + at);
    for (int32_t value : values)
    {
        uint8_t raw[4];
        std::memcpy(raw, &value, 4);
        joined.insert(joined.end(), raw, raw + 4);
    }
    joined.insert(joined.end(), bytes.begin() + at, bytes.end());
    DynamicArray<uint8_t> result;
    result.assign(joined.begin(), joined.end());
    return result;
}

// The arena ends with this function and takes the constant along. What is returned is the plain
// stream, which tests can read into arenas of their own.
DynamicArray<uint8_t> StoreFilledConstant()
{
    ChainedAllocator arena(4096);
    ConstantAndSentinel stored{MakeFilledConstant(arena), 0x5EAD};
    return WriteWithAllocator(stored, arena);
}

TEST(ClipMuscleConstant, RoundTripsInsideOneArena)
{
    const DynamicArray<uint8_t> bytes = StoreFilledConstant();
    ChainedAllocator readArena(4096);
    // The sentinel starts at zero here, so finding 0x5EAD later proves that it came from the
    // stream.
    ConstantAndSentinel read{NewInArena<ClipMuscleConstant>(readArena)};
    const ReadResult result = ReadWithAllocator<BinaryReadTransfer>(read, bytes, readArena);
    EXPECT_FALSE(result.outOfBounds);
    EXPECT_EQ(bytes.size(), result.consumed);
    ExpectFilledConstant(*read.constant);
    EXPECT_EQ(0x5EAD, read.sentinel);
}

TEST(ClipMuscleConstant, WritingNullPointersStoresDefaultTargets)
{
    ChainedAllocator arena(4096);
    ConstantAndSentinel stored{NewInArena<ClipMuscleConstant>(arena), 1};
    const DynamicArray<uint8_t> bytes = WriteWithAllocator(stored, arena);
    // The write gave the source constant its missing targets, so the pointers are set in `stored`
    // itself and not just in the stream.
    EXPECT_FALSE(stored.constant->m_Clip.IsNull());
    EXPECT_FALSE(stored.constant->m_Clip->m_Binding.IsNull());

    ChainedAllocator readArena(4096);
    ConstantAndSentinel read{NewInArena<ClipMuscleConstant>(readArena)};
    ReadWithAllocator<BinaryReadTransfer>(read, bytes, readArena);
    // An empty value array still leaves the binding pointing at a record.
    ASSERT_FALSE(read.constant->m_Clip.IsNull());
    ASSERT_FALSE(read.constant->m_Clip->m_Binding.IsNull());
    EXPECT_EQ(0u, read.constant->m_Clip->m_Binding->m_ValueArray.size());
    EXPECT_EQ(1.0f, read.constant->m_StopTime);
    EXPECT_EQ(1, read.sentinel);
}

TEST(ClipMuscleConstant, OverlongFixedArraysKeepTheirCapacityAndTheNextFieldsStayRight)
{
    const DynamicArray<uint8_t> bytes = StoreFilledConstant();
    struct Case
    {
        const char* name;
        // The element count stored in front of the array. Together with `firstEntry` it forms the
        // pair that FindPair searches for.
        int32_t storedCapacity;
        int32_t firstEntry;
        // How many four-byte values to insert, which is not always the number of added elements:
        // one goal takes 19 of them.
        int32_t extra;
    } cases[] = {
        {"index array of 140", 134, -1, 6},
        {"body degrees of freedom of 55", 52, 0, 3},
        // Each goal is 19 values.
        {"five goals", 4, 0, 19},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const size_t at = FindPair(bytes, c.storedCapacity, c.firstEntry);
        // The zeros go right behind the count, ahead of the old entries. For the index array the
        // stream then holds 6 zeros and the 134 old entries, of which the last 6 are surplus and
        // have to be skipped.
        DynamicArray<uint8_t> longer = InsertInts(bytes, at + 4, std::vector<int32_t>(size_t(c.extra), 0));
        // The count is in elements: 134 + 6 = 140 and 52 + 3 = 55, but the 19 values of the last
        // case make one more goal, so 4 + 1 = 5.
        const int32_t count = c.storedCapacity + (c.extra == 19 ? 1 : c.extra);
        std::memcpy(longer.data() + at, &count, 4);
        ChainedAllocator readArena(4096);
        ConstantAndSentinel read{NewInArena<ClipMuscleConstant>(readArena)};
        const ReadResult result = ReadWithAllocator<BinaryReadTransfer>(read, longer, readArena);
        EXPECT_FALSE(result.outOfBounds);
        // The surplus entries must be consumed although they have no place in the array. If they
        // were left in the stream, the fields after the array and the sentinel would be read from
        // the wrong offsets.
        EXPECT_EQ(longer.size(), result.consumed);
        EXPECT_EQ(0x5EAD, read.sentinel);
    }
}

TEST(ClipMuscleConstant, IndexArrayMapsTheMuscleCurveToTheClipCurve)
{
    const DynamicArray<uint8_t> bytes = StoreFilledConstant();
    ChainedAllocator readArena(4096);
    ConstantAndSentinel read{NewInArena<ClipMuscleConstant>(readArena)};
    ReadWithAllocator<BinaryReadTransfer>(read, bytes, readArena);
    // Entry 7 of the runtime's table is "RootT.x".
    for (size_t i = 0; i < kinetra::kMuscleCurveCount; ++i)
        EXPECT_EQ(i == 7 ? 3 : -1, read.constant->m_IndexArray[i]) << i;
}

TEST(ClipMuscleConstant, ReadingAgainReusesTheTargetsAndRenewsTheArrays)
{
    const DynamicArray<uint8_t> bytes = StoreFilledConstant();
    ChainedAllocator readArena(4096);
    ConstantAndSentinel read{NewInArena<ClipMuscleConstant>(readArena)};
    ReadWithAllocator<BinaryReadTransfer>(read, bytes, readArena);
    // Addresses from the first read, kept for comparison with those after the later reads.
    const kinetra::Clip* clip = read.constant->m_Clip.Get();
    const float* samples = read.constant->m_Clip->m_DenseClip.m_SampleArray.begin();
    // The bytes are in native order, so this read takes each multi-byte value reversed: a stored
    // count of 3 arrives as 0x03000000. Its result is dropped on purpose. The read after it has to
    // bring back the right contents whatever this one left behind.
    ReadWithAllocator<SwappedBinaryReadTransfer>(read, bytes, readArena);
    ReadWithAllocator<BinaryReadTransfer>(read, bytes, readArena);
    EXPECT_EQ(clip, read.constant->m_Clip.Get());
    // The clip record is read into again where it lies, while the sample array gets fresh storage
    // from the arena on each read.
    EXPECT_NE(samples, read.constant->m_Clip->m_DenseClip.m_SampleArray.begin());
    ExpectFilledConstant(*read.constant);
}

TEST(ClipMuscleConstant, RefusedStorageLeavesPointersNullAndTheStreamInPlace)
{
    const DynamicArray<uint8_t> bytes = StoreFilledConstant();
    RefusingAllocator refusing;
    // Made on the stack, since the refusing allocator could not supply the constant itself.
    ClipMuscleConstant constant;
    ConstantAndSentinel read{&constant};
    const ReadResult result = ReadWithAllocator<BinaryReadTransfer>(read, bytes, refusing);
    EXPECT_FALSE(result.outOfBounds);
    // The data of the clip and the arrays has nowhere to go but still has to be read past, or the
    // fields behind it and the sentinel would be wrong.
    EXPECT_EQ(bytes.size(), result.consumed);
    EXPECT_GT(refusing.refused, 0);
    EXPECT_TRUE(constant.m_Clip.IsNull());
    EXPECT_EQ(0u, constant.m_ValueArrayDelta.size());
    // Fields that lie in the constant itself need no storage and are read as usual.
    EXPECT_EQ(2.5f, constant.m_StopTime);
    EXPECT_EQ(0x5EAD, read.sentinel);
}

TEST(ClipMuscleConstant, ConvertingReadThroughTheStoredTree)
{
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "swapped" : "native");
        ChainedAllocator arena(4096);
        ConstantAndSentinel stored{MakeFilledConstant(arena), 0x5EAD};
        StoredForm form;
        GenerateTypeTree(stored, form.tree, kNoTransferInstructionFlags);
        form.bytes = WriteWithAllocator(stored, arena);
        if (bigEndian)
        {
            // The stream is written in native order and then reversed value by value. The tree
            // supplies the width of each value, so it has to be generated first.
            ASSERT_TRUE(ReverseStoredByteOrder(form.tree.Root(), form.bytes.data(), form.bytes.size()));
        }

        ChainedAllocator readArena(4096);
        ConstantAndSentinel read{NewInArena<ClipMuscleConstant>(readArena)};
        ReadConvertingWithAllocator(form, read, readArena, bigEndian);
        ExpectFilledConstant(*read.constant);
        EXPECT_EQ(0x5EAD, read.sentinel);
    }
}

TEST(ClipMuscleConstant, TypeTreeDescribesDefaultTargets)
{
    ClipMuscleConstant constant;
    TypeTree tree;
    GenerateTypeTree(constant, tree, kNoTransferInstructionFlags);
    std::vector<std::string> fields;
    // Each line begins with its depth, so this keeps the root and its direct fields and drops what
    // lies deeper.
    for (const std::string& line : TypeTreeLines(tree))
        if (line[0] <= '1')
            fields.push_back(line);
    // The lines follow the stored order, so adding, moving or renaming a field changes this list.
    // The root is at version 2; version 1 is the layout without the loop-time flag.
    const std::vector<std::string> expected = {
        "0 ClipMuscleConstant Base -1 0x8000 v2",
        "1 HumanPose m_DeltaPose -1 0x0 v1",
        "1 xform m_StartX 48 0x0 v1",
        "1 xform m_LeftFootStartX 48 0x0 v1",
        "1 xform m_RightFootStartX 48 0x0 v1",
        "1 float4 m_AverageSpeed 16 0x0 v1",
        "1 OffsetPtr m_Clip -1 0x0 v1",
        "1 float m_StartTime 4 0x0 v1",
        "1 float m_StopTime 4 0x0 v1",
        "1 float m_OrientationOffsetY 4 0x0 v1",
        "1 float m_Level 4 0x0 v1",
        "1 float m_CycleOffset 4 0x0 v1",
        "1 float m_AverageAngularSpeed 4 0x0 v1",
        "1 staticvector m_IndexArray -1 0x0 v1",
        "1 vector m_ValueArrayDelta -1 0x0 v1",
        "1 bool m_Mirror 1 0x0 v1",
        "1 bool m_LoopTime 1 0x0 v1",
        "1 bool m_LoopBlend 1 0x0 v1",
        "1 bool m_LoopBlendOrientation 1 0x0 v1",
        "1 bool m_LoopBlendPositionY 1 0x0 v1",
        "1 bool m_LoopBlendPositionXZ 1 0x0 v1",
        "1 bool m_KeepOriginalOrientation 1 0x0 v1",
        "1 bool m_KeepOriginalPositionY 1 0x0 v1",
        "1 bool m_KeepOriginalPositionXZ 1 0x0 v1",
        "1 bool m_HeightFromFeet 1 0x4000 v1",
    };
    EXPECT_EQ(expected, fields);
    // The tree is made from temporaries: the constant's pointers stay null.
    EXPECT_TRUE(constant.m_Clip.IsNull());
}

// The first stored layout: no loop-time flag.
struct FirstLayoutConstant
{
    // Same type name as the current constant, so the stored tree looks like an older form of it
    // and the converting read can match the fields by name.
    static const char* GetTypeString() { return "ClipMuscleConstant"; }
    ClipMuscleConstant c;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(c.m_DeltaPose, "m_DeltaPose");
        transfer.Transfer(c.m_StartX, "m_StartX");
        transfer.Transfer(c.m_LeftFootStartX, "m_LeftFootStartX");
        transfer.Transfer(c.m_RightFootStartX, "m_RightFootStartX");
        transfer.Transfer(c.m_AverageSpeed, "m_AverageSpeed");
        transfer.Transfer(c.m_Clip, "m_Clip");
        transfer.Transfer(c.m_StartTime, "m_StartTime");
        transfer.Transfer(c.m_StopTime, "m_StopTime");
        transfer.Transfer(c.m_IndexArray, "m_IndexArray");
        transfer.Transfer(c.m_Mirror, "m_Mirror");
        transfer.Transfer(c.m_LoopBlend, "m_LoopBlend");
        // The two bools take one byte each, so the stream is padded here before it ends.
        transfer.Align();
    }
};

TEST(ClipMuscleConstant, FirstLayoutLoopsWhenItBlendsTheLoop)
{
    for (bool blend : {true, false})
    {
        SCOPED_TRACE(blend);
        FirstLayoutConstant old;
        old.c.m_LoopBlend = blend;
        old.c.m_StopTime = 4.0f;
        StoredForm form = Store(old, false);
        ChainedAllocator readArena(4096);
        ClipMuscleConstant* read = NewInArena<ClipMuscleConstant>(readArena);
        // Starts as the opposite of the expected result, so the check below passes just when the
        // read itself sets the flag.
        read->m_LoopTime = !blend;
        ReadConvertingWithAllocator(form, *read, readArena, false);
        EXPECT_EQ(blend, read->m_LoopTime);
        EXPECT_EQ(4.0f, read->m_StopTime);
        // The old constant had no clip, yet a default one was stored in its place, and the read
        // makes a target for it.
        EXPECT_FALSE(read->m_Clip.IsNull());
    }
}

TEST(ClipMuscleConstant, CurrentLayoutKeepsItsLoopTime)
{
    ChainedAllocator arena(4096);
    ClipMuscleConstant* stored = NewInArena<ClipMuscleConstant>(arena);
    // Blending on and loop time off is the pair that tells the versions apart: the rule for
    // version 1 would turn loop time on here, while version 2 has to keep the stored false.
    stored->m_LoopBlend = true;
    stored->m_LoopTime = false;
    StoredForm form;
    GenerateTypeTree(*stored, form.tree, kNoTransferInstructionFlags);
    ConstantAndSentinel wrapped{stored};
    form.bytes = WriteWithAllocator(wrapped, arena);
    // The tree describes the bare constant but the bytes were written through the wrapper. Cutting
    // the last four bytes removes the sentinel, so that tree and bytes agree.
    form.bytes.resize_initialized(form.bytes.size() - 4);
    ChainedAllocator readArena(4096);
    ClipMuscleConstant* read = NewInArena<ClipMuscleConstant>(readArena);
    ReadConvertingWithAllocator(form, *read, readArena, false);
    EXPECT_FALSE(read->m_LoopTime);
    EXPECT_TRUE(read->m_LoopBlend);
}
}  // namespace
