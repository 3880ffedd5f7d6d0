// An animator's memory: what a controller gives it, what a refused request
// leaves behind, its flat copy (pointers inside the block, a copy of a copy
// byte for byte, a buffer one byte short) and the flattening and restoring
// that free what they replace.
#include "Runtime/Animation/Kinetra/AvatarMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Tests/Runtime/Animation/Kinetra/ValueSetFixtures.h"
#include "Tests/Runtime/Animation/StoredControllerLayout.h"

namespace avatar_memory_tests
{
using namespace kinetra;
using controller_fixtures::OneLayerController;
using valuesets::RecordedAllocator;

// This and the weight below are exact in binary, so the tests can compare them with plain
// equality.
constexpr float kDefaultFloatParameter = 0.25f;
constexpr float kDefaultLayerWeight = 0.75f;

// A one-layer controller whose float parameter and layer weight have
// defaults, and animated values of two floats and a position.
struct AvatarMemoryFixture
{
    OneLayerController controller;
    ValueArrayConstant* animated = nullptr;

    AvatarMemoryFixture()
    {
        // Set in the constant before any memory is made from it, because CreateControllerMemory
        // takes its starting values from here.
        controller.constant.m_DefaultValues->m_FloatValues[0] = kDefaultFloatParameter;
        controller.constant.m_LayerArray[0]->m_DefaultWeight = kDefaultLayerWeight;
        // The last number of each entry counts within its own type: floats 0 and 1, then position
        // 0. Value sets made from this hold two floats and one position, which the checks below
        // rely on.
        animated = valuesets::ConstantOf({{1, kFloatValueType, 0}, {2, kFloatValueType, 1}, {3, kPositionValueType, 0}},
                                         controller.arena);
    }
};

// A tree memory holding the fixture's controller memory, freed with it.
struct TreeAvatarMemory
{
    // A reference, so the allocator has to outlive this object, whose destructor still frees
    // through it.
    RecordedAllocator& allocator;
    AvatarMemory* memory;

    TreeAvatarMemory(AvatarMemoryFixture& fixture, RecordedAllocator& allocator, bool motion = true,
                     bool humanoid = true)
        : allocator(allocator), memory(CreateAvatarMemory(allocator))
    {
        memory->m_ControllerMemory =
            CreateControllerMemory(fixture.controller.constant, *fixture.animated, motion, humanoid, allocator);
        memory->m_AvatarX.t.x = 2.0f;
        memory->m_PivotWeight = 0.125f;
        ControllerMemory& controller = *memory->m_ControllerMemory;
        // From here on each kind of record in the controller memory gets one value of its own, so
        // a copy that misses a record or mixes two of them fails in ExpectTreeValues.
        controller.m_StateMachineMemory[0]->m_CurrentStateIndex = 1;
        controller.m_BlendingStateArray[0].m_DynamicValuesBlending->m_FloatValues[1] = 3.5f;
        controller.m_BlendingStateArray[0].m_DynamicValuesBlendingMask->masks[kFloatValues][1] = 1;
        // This record exists because `motion` is true, and the pose record below because
        // `humanoid` is. With a flag off the matching pointer is null.
        controller.m_BlendingStateArray[0].m_MotionBlending->m_DeltaTime = 0.5f;
        controller.m_BlendingStateArray[0].m_HumanPoseBlending->m_DoFArray[7] = 0.25f;
    }
    // Size 0 marks a memory built as a tree of separate blocks. A flat copy is destroyed with the
    // size of its block instead.
    ~TreeAvatarMemory() { DestroyAvatarMemory(memory, 0, allocator); }
};

// The end is exclusive, and a null pointer counts as outside. Just the first byte pointed at is
// tested, not the extent of the object.
bool InsideBlock(const void* pointer, const void* block, uint64_t size)
{
    auto* at = static_cast<const uint8_t*>(pointer);
    auto* start = static_cast<const uint8_t*>(block);
    return at >= start && at < start + size;
}

// The fields TreeAvatarMemory sets, read through `memory`, and every pointer of
// the controller memory lying inside [block, block + size).
void ExpectTreeValues(const AvatarMemory& memory, const void* block, uint64_t size)
{
    EXPECT_EQ(2.0f, memory.m_AvatarX.t.x);
    EXPECT_EQ(0.125f, memory.m_PivotWeight);
    EXPECT_TRUE(memory.m_FirstEval);
    // Checked before the pointer is followed. A copy that still pointed into the source tree would
    // show the right values, so the values alone prove nothing about where they lie.
    ASSERT_TRUE(InsideBlock(memory.m_ControllerMemory.Get(), block, size));
    const ControllerMemory& controller = *memory.m_ControllerMemory;
    ASSERT_TRUE(InsideBlock(controller.m_StateMachineMemory[0].Get(), block, size));
    EXPECT_EQ(1u, controller.m_StateMachineMemory[0]->m_CurrentStateIndex);
    // The layer weight and the parameter below were not set by TreeAvatarMemory. They come from
    // the defaults in the controller constant.
    EXPECT_EQ(kDefaultLayerWeight, controller.m_LayerWeights[0]);
    EXPECT_EQ(kDefaultFloatParameter, controller.m_Values->m_FloatValues[0]);
    const BlendingState& state = controller.m_BlendingStateArray[0];
    ASSERT_TRUE(InsideBlock(state.m_DynamicValuesBlendingMask->masks[kFloatValues], block, size));
    EXPECT_EQ(3.5f, state.m_DynamicValuesBlending->m_FloatValues[1]);
    EXPECT_EQ(1u, state.m_DynamicValuesBlending->m_PositionValues.size());
    EXPECT_EQ(1, state.m_DynamicValuesBlendingMask->masks[kFloatValues][1]);
    EXPECT_EQ(2u, state.m_DynamicValuesBlendingMask->counts[kFloatValues]);
    EXPECT_EQ(0.5f, state.m_MotionBlending->m_DeltaTime);
    // Left at its starting value by the fixture; a record that was cleared instead of copied would
    // show 0 here.
    EXPECT_EQ(1.0f, state.m_MotionBlending->m_TargetX.q.w);
    EXPECT_EQ(0.25f, state.m_HumanPoseBlending->m_DoFArray[7]);
}

// A tree memory and the allocator that checks every block of it is freed.
class AvatarMemoryTreeCopy : public testing::Test
{
protected:
    // The order of the members matters: they are destroyed in reverse, so the tree is freed before
    // the allocator checks for leftover blocks, and the controller goes last.
    AvatarMemoryFixture fixture;
    RecordedAllocator allocator;
    TreeAvatarMemory tree{fixture, allocator};
};

TEST(ControllerMemory, AControllerWithoutLayersHasEmptyArraysAndItsParametersAtTheirDefaults)
{
    RecordedAllocator allocator;
    memory::ChainedAllocator arena(1024);
    ControllerConstant constant;
    constant.m_Values = valuesets::ConstantOf({{7, kFloatValueType, 0}, {8, kTriggerValueType, 0}}, arena);
    constant.m_DefaultValues = MakeValueArray(*constant.m_Values, arena);
    constant.m_DefaultValues->m_FloatValues[0] = kDefaultFloatParameter;
    ValueArrayConstant* animated = MakeValueArrayConstant(kFloatValueType, 1, arena);

    ControllerMemory* memory = CreateControllerMemory(constant, *animated, true, true, allocator);
    ASSERT_NE(nullptr, memory);
    EXPECT_EQ(0u, memory->GetLayerCount());
    EXPECT_EQ(0u, memory->m_StateMachineMemory.size());
    // An array without entries takes no storage, so its begin is null and not the address of an
    // empty block.
    EXPECT_EQ(nullptr, memory->m_BlendingStateArray.begin());
    EXPECT_EQ(nullptr, memory->m_LayerWeights.begin());
    EXPECT_EQ(kDefaultFloatParameter, memory->m_Values->m_FloatValues[0]);
    // The trigger parameter has its value among the bools, where it starts as false.
    EXPECT_FALSE(memory->m_Values->m_BoolValues[0]);
    EXPECT_EQ(kControllerNotAdvanced, memory->m_FirstEval);
    DestroyControllerMemory(memory, allocator);
}

TEST(ControllerMemory, MotionAndPoseRecordsExistOnlyWhereTheBindingNeedsThem)
{
    struct Case
    {
        bool motion;
        bool humanoid;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}})
    {
        SCOPED_TRACE(testing::Message() << "motion " << c.motion << " humanoid " << c.humanoid);
        AvatarMemoryFixture fixture;
        RecordedAllocator allocator;
        ControllerMemory* memory =
            CreateControllerMemory(fixture.controller.constant, *fixture.animated, c.motion, c.humanoid, allocator);
        ASSERT_NE(nullptr, memory);
        // The records for interrupted transitions are built by the same rules as the ordinary
        // ones, so both arrays go through the same checks.
        for (const OffsetPtrArray<BlendingState>* states :
             {&memory->m_BlendingStateArray, &memory->m_InteruptedTransitionsBlendingStateArray})
        {
            ASSERT_EQ(1u, states->size());
            const BlendingState& state = (*states)[0];
            EXPECT_EQ(c.motion, !state.m_MotionBlending.IsNull());
            EXPECT_EQ(c.humanoid, !state.m_HumanPoseBlending.IsNull());
            // The animated values are there in every case; the two flags decide just about the
            // motion and pose records.
            EXPECT_EQ(2u, state.m_DynamicValuesBlending->m_FloatValues.size());
            EXPECT_EQ(0.0f, state.m_BlendFactor);
        }
        EXPECT_EQ(kDefaultLayerWeight, memory->m_LayerWeights[0]);
        EXPECT_EQ(fixture.controller.constant.m_StateMachineArray[0]->m_DefaultState,
                  memory->m_StateMachineMemory[0]->m_CurrentStateIndex);
        DestroyControllerMemory(memory, allocator);
    }
}

TEST(ControllerMemory, ARefusedRequestAnywhereGivesNullAndFreesWhatWasMade)
{
    AvatarMemoryFixture fixture;
    int requests = 0;
    {
        // A first run without refusals counts the requests, so the loop below can refuse each of
        // them in turn. The inner scope ends this allocator and its own check before the loop
        // starts.
        RecordedAllocator counting;
        DestroyControllerMemory(
            CreateControllerMemory(fixture.controller.constant, *fixture.animated, true, true, counting), counting);
        requests = counting.requests;
    }
    // Guards the loop: with a count of zero it would run no case and the test would pass without
    // checking anything.
    ASSERT_GT(requests, 10);
    for (int refused = 1; refused <= requests; ++refused)
    {
        SCOPED_TRACE(refused);
        // Refuses the request with this number. The allocator also checks on its way out that the
        // blocks handed out before the refusal were freed, so a partly built memory must clean up
        // after itself.
        RecordedAllocator allocator(refused);
        EXPECT_EQ(nullptr,
                  CreateControllerMemory(fixture.controller.constant, *fixture.animated, true, true, allocator));
    }
}

TEST(AvatarMemoryCopy, AMemoryWithoutControllerMemoryCopiesTheAvatarFieldsAlone)
{
    RecordedAllocator allocator;
    AvatarMemory* memory = CreateAvatarMemory(allocator);
    memory->m_RightFootX.s.y = 4.0f;
    memory->m_SkeletonPoseOutputReady = true;
    uint64_t size = 0;
    AvatarMemory* copy = CopyAvatarMemory(*memory, allocator, size);
    ASSERT_NE(nullptr, copy);
    // Without a controller memory there is nothing to append, so the flat size is that of the
    // record alone.
    EXPECT_EQ(sizeof(AvatarMemory), size);
    // The stored offset itself has to be zero, as that is what null looks like in a block that
    // gets copied byte by byte.
    EXPECT_EQ(0, copy->m_ControllerMemory.GetOffset());
    EXPECT_EQ(4.0f, copy->m_RightFootX.s.y);
    EXPECT_EQ(0.5f, copy->m_PivotWeight);
    EXPECT_TRUE(copy->m_FirstEval);
    EXPECT_TRUE(copy->m_SkeletonPoseOutputReady);
    DestroyAvatarMemory(copy, size, allocator);
    DestroyAvatarMemory(memory, 0, allocator);
}

TEST_F(AvatarMemoryTreeCopy, AFlatCopyHoldsTheWholeTreeInItsBlockAndCopiesAgainByteForByte)
{
    uint64_t size = 0;
    AvatarMemory* copy = CopyAvatarMemory(*tree.memory, allocator, size);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(copy) % 16);
    ExpectTreeValues(*copy, copy, size);

    uint64_t againSize = 0;
    AvatarMemory* again = CopyAvatarMemory(*copy, allocator, againSize);
    ASSERT_EQ(size, againSize);
    // Compares padding bytes as well as fields. Offsets are relative, so two blocks of the same
    // layout hold the same numbers although they lie at different addresses.
    EXPECT_EQ(0, std::memcmp(copy, again, size));

    // Moving every byte keeps the pointers; one record moved alone loses them.
    std::vector<uint8_t> moved(size + 16);
    // Moves up to the next 16-byte boundary inside the vector, which was made 16 bytes larger for
    // this. An address ending in 8 gives a step of (16 − 8) % 16 = 8, and an aligned one gives 16
    // % 16 = 0.
    auto* movedMemory =
        reinterpret_cast<AvatarMemory*>(moved.data() + (16 - reinterpret_cast<uintptr_t>(moved.data()) % 16) % 16);
    std::memcpy(static_cast<void*>(movedMemory), copy, size);
    ExpectTreeValues(*movedMemory, movedMemory, size);
    alignas(16) uint8_t lone[sizeof(BlendingState)];
    const BlendingState& state = copy->m_ControllerMemory->m_BlendingStateArray[0];
    std::memcpy(lone, &state, sizeof(BlendingState));
    EXPECT_NE(state.m_DynamicValuesBlending.Get(),
              reinterpret_cast<BlendingState*>(lone)->m_DynamicValuesBlending.Get());

    DestroyAvatarMemory(again, againSize, allocator);
    DestroyAvatarMemory(copy, size, allocator);
}

TEST_F(AvatarMemoryTreeCopy, ABufferOneByteShortRefusesTheCopyAndReportsTheSizeThatFits)
{
    // A copy into ordinary storage is made first just to learn the size, and is freed again at
    // once.
    uint64_t needed = 0;
    AvatarMemory* flat = CopyAvatarMemory(*tree.memory, allocator, needed);
    DestroyAvatarMemory(flat, needed, allocator);

    // Static, so that these 16 KiB do not lie on the stack.
    alignas(16) static uint8_t buffer[1 << 14];
    ASSERT_LT(needed, sizeof(buffer));
    uint64_t reported = 0;
    memory::InPlaceAllocator shortBuffer(buffer, needed - 1);
    EXPECT_EQ(nullptr, CopyAvatarMemory(*tree.memory, shortBuffer, reported));
    // The size is reported although the copy was refused, so a caller can come back with a buffer
    // that is large enough.
    EXPECT_EQ(needed, reported);
    // A new allocator over the same buffer starts at its beginning again. The copy made here lies
    // in that buffer and is not destroyed through the recording allocator.
    memory::InPlaceAllocator exactBuffer(buffer, needed);
    AvatarMemory* copy = CopyAvatarMemory(*tree.memory, exactBuffer, reported);
    ASSERT_EQ(static_cast<void*>(buffer), copy);
    ExpectTreeValues(*copy, buffer, needed);
}

TEST(AvatarMemoryCopy, FlatteningFreesTheWholeOldTree)
{
    AvatarMemoryFixture fixture;
    RecordedAllocator allocator;
    AvatarMemory* memory = CreateAvatarMemory(allocator);
    memory->m_ControllerMemory =
        CreateControllerMemory(fixture.controller.constant, *fixture.animated, true, false, allocator);
    ASSERT_GT(allocator.live.size(), 10u);
    uint64_t blobSize = 0;
    ASSERT_TRUE(FlattenAvatarMemory(memory, blobSize, allocator));
    // One block is left, and it is the one `memory` now points at: the call replaced the caller's
    // pointer, so older pointers into the tree are no longer valid.
    EXPECT_EQ(1u, allocator.live.size());
    EXPECT_EQ(1u, allocator.live.count(memory));
    EXPECT_NE(0u, blobSize);
    // A flat memory flattens to itself.
    AvatarMemory* flat = memory;
    EXPECT_TRUE(FlattenAvatarMemory(memory, blobSize, allocator));
    EXPECT_EQ(flat, memory);
    DestroyAvatarMemory(memory, blobSize, allocator);
}

TEST(AvatarMemoryCopy, ARefusedFlatteningLeavesNoMemory)
{
    // The first request makes the memory, and the second, for the flat block, is refused.
    RecordedAllocator allocator(2);
    AvatarMemory* memory = CreateAvatarMemory(allocator);
    uint64_t blobSize = 0;
    EXPECT_FALSE(FlattenAvatarMemory(memory, blobSize, allocator));
    // The old tree is given up even though the flattening failed. Pointer and size are both
    // cleared, so there is nothing left here to destroy.
    EXPECT_EQ(nullptr, memory);
    EXPECT_EQ(0u, blobSize);
}

TEST_F(AvatarMemoryTreeCopy, RestoringReusesTheBlockWhenTheFrameFitsAndReplacesItWhenNot)
{
    uint64_t frameSize = 0;
    AvatarMemory* frame = CopyAvatarMemory(*tree.memory, allocator, frameSize);

    // A memory of the same layout takes the frame in its own block.
    uint64_t blobSize = 0;
    AvatarMemory* memory = CopyAvatarMemory(*tree.memory, allocator, blobSize);
    // Made to differ from the frame, so that finding state 1 again proves the restore wrote into
    // the block.
    memory->m_ControllerMemory->m_StateMachineMemory[0]->m_CurrentStateIndex = 0;
    AvatarMemory* block = memory;
    ASSERT_TRUE(RestoreAvatarMemory(*frame, memory, blobSize, allocator));
    EXPECT_EQ(block, memory);
    ExpectTreeValues(*memory, memory, blobSize);

    // A memory without controller is too small: a new block of the frame's size.
    DestroyAvatarMemory(memory, blobSize, allocator);
    AvatarMemory* bare = CreateAvatarMemory(allocator);
    // The flat copy of a bare memory is the size of the record alone, less than the frame needs.
    // `blobSize` now holds that size, and the restore updates it together with the pointer.
    memory = CopyAvatarMemory(*bare, allocator, blobSize);
    DestroyAvatarMemory(bare, 0, allocator);
    ASSERT_TRUE(RestoreAvatarMemory(*frame, memory, blobSize, allocator));
    // The new block has exactly the size of the frame, and that size is needed to destroy it
    // below.
    EXPECT_EQ(frameSize, blobSize);
    ExpectTreeValues(*memory, memory, blobSize);

    DestroyAvatarMemory(memory, blobSize, allocator);
    DestroyAvatarMemory(frame, frameSize, allocator);
}
}  // namespace avatar_memory_tests
