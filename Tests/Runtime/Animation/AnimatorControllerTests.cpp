// The controller asset's stored form: every read kind and the bytes written
// back, the arena reserved from the stored size, the binding set built once,
// the validation that drops transitions leading nowhere and refuses damaged
// constants and behaviour ranges, counts the stream cannot hold, older layouts, and clean-up.
#include "Runtime/Animation/AnimatorController.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Animation/ClipBindingSet.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Tests/Runtime/Animation/StoredControllerLayout.h"
#include "Tests/Runtime/Animation/StoredReadKinds.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using controller_fixtures::OneLayerController;

// Writes a controller fixture to its stored form, reads it into a real AnimatorController and
// checks what is usable once it has awoken. Load is the usual path: it produces the controller,
// reads the stored data in the wanted kind, then calls AwakeFromLoad, and the tests compare the
// constant, the bindings and the logged errors. The test that damages raw bytes goes through the
// same steps by hand. Controllers from both paths are kept in m_Controllers, so a reference stays
// valid until TearDown destroys them.
class AnimatorControllerTest : public testing::Test
{
protected:
    void TearDown() override
    {
        for (AnimatorController* controller : m_Controllers)
            DestroySingleObject(controller);
    }

    AnimatorController& Load(StoredController& stored, ReadKind kind = ReadKind::kPlain)
    {
        AnimatorController* controller = ProduceObject<AnimatorController>();
        // An ASSERT needs a function returning void, so this can only be an EXPECT; a null
        // controller would still be used below.
        EXPECT_NE(nullptr, controller);
        // Registered before the read, so that TearDown destroys the controller whatever the later
        // steps report.
        m_Controllers.push_back(controller);
        // The read has to come before the awake call, which works on the fields the read has
        // filled.
        ReadStoredInKind(*controller, stored, kind);
        controller->AwakeFromLoad(0);
        return *controller;
    }

    std::vector<AnimatorController*> m_Controllers;
};

class AnimatorControllerReadKinds : public AnimatorControllerTest, public testing::WithParamInterface<ReadKind>
{
};

// Runs once for each read kind. The three differ in how the input is laid out, yet all must give
// the same fields and the same bytes on writing.
TEST_P(AnimatorControllerReadKinds, ReadsEveryFieldBuildsItsBindingsOnceAndWritesTheBytesBack)
{
    OneLayerController built(2);
    built.State(1).m_NameID = 77;
    // Transition 5 leads from state 0 to state 1. Its exit time of 0.75 has an exact binary form,
    // so the test can compare it with plain equality.
    built.AddTransition(built.State(0).m_TransitionConstantArray, 5, 1).m_ExitTime = 0.75f;
    StoredController stored;
    stored.constant = &built.constant;
    stored.controllerSize = 4096;
    // The names are given in descending ID order on purpose: 77 before 3. Only then does the write
    // at the end show that the table was sorted.
    stored.tos = {{77, "Serve"}, {3, "Idle"}};
    // The run starts at index 0 and holds one entry, which just fits the one-entry index list
    // below, since 0 + 1 does not pass 1. A longer run would make the controller refuse its
    // constant.
    stored.description.m_StateMachineBehaviourRanges.entries = {{StateKey{77, 0}, StateRange{0, 1}}};
    stored.description.m_StateMachineBehaviourIndices = {0};
    stored.behaviours.resize(1);
    // False proves that the flag was read, because a controller whose data lacks it reports true.
    stored.multiThreaded = false;
    AnimatorController& controller = Load(stored, GetParam());

    const kinetra::ControllerConstant* constant = controller.GetControllerConstant();
    ASSERT_NE(nullptr, constant);
    EXPECT_STREQ("ClerkController", controller.GetName());
    ASSERT_EQ(1u, constant->m_LayerArray.size());
    const kinetra::StateMachineConstant& machine = *constant->m_StateMachineArray[0];
    // Looks the state up by its name ID: 77 was given to state 1, so the index must be 1.
    EXPECT_EQ(1, kinetra::FindStateIndex(machine, 77));
    ASSERT_EQ(1u, machine.m_StateConstantArray[0]->m_TransitionConstantArray.size());
    EXPECT_EQ(0.75f, machine.m_StateConstantArray[0]->m_TransitionConstantArray[0]->m_ExitTime);
    EXPECT_EQ("Serve", controller.GetNameFromID(77));
    // An ID missing from the name table gives an empty string, not an error.
    EXPECT_EQ("", controller.GetNameFromID(78));
    EXPECT_FALSE(controller.GetMultiThreadedStateMachine());
    ASSERT_EQ(1u, controller.GetStateMachineBehaviourDescription().m_StateMachineBehaviourRanges.entries.size());
    EXPECT_EQ(
        77u, controller.GetStateMachineBehaviourDescription().m_StateMachineBehaviourRanges.entries[0].first.m_StateID);
    EXPECT_EQ(1u, controller.GetStateMachineBehaviours().size());

    ClipBindingSet* bindings = controller.GetClipBindings();
    ASSERT_NE(nullptr, bindings);
    // A second awake must keep the binding set already built. The same pointer before and after
    // shows that it was not made anew.
    controller.AwakeFromLoad(0);
    EXPECT_EQ(bindings, controller.GetClipBindings());

    BinaryWriteTransfer transfer(kNoTransferInstructionFlags);
    DynamicArray<uint8_t> written;
    MemoryCacheWriter writer(written);
    // The cached writer must be given its target before the controller writes, and the bytes are
    // compared only once CompleteWriting has succeeded.
    transfer.GetCachedWriter().InitWrite(writer);
    controller.VirtualTransferWrite(transfer);
    ASSERT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    // Written back, the sorted name table comes out in ascending ID order.
    stored.tos = {{3, "Idle"}, {77, "Serve"}};
    // The expected bytes come from the fixture and not from the input that was read, so the
    // swapped and converting kinds are held to the same output as the plain one.
    const DynamicArray<uint8_t> expected = WriteToBytes(stored);
    EXPECT_EQ(std::vector<uint8_t>(expected.begin(), expected.end()),
              std::vector<uint8_t>(written.begin(), written.end()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, AnimatorControllerReadKinds,
                         testing::Values(ReadKind::kPlain, ReadKind::kSwapped, ReadKind::kConverting));

TEST_F(AnimatorControllerTest, SizeZeroLoadsThroughDefaultBlocks)
{
    OneLayerController built(2);
    StoredController stored;
    stored.constant = &built.constant;
    // The fixture's controllerSize is left alone here, unlike the 4096 set in the read-kinds test,
    // so the arena gets no size to reserve from.
    AnimatorController& controller = Load(stored);
    ASSERT_NE(nullptr, controller.GetControllerConstant());
    EXPECT_EQ(4096u, controller.GetBlobAllocator().GetDefaultBlockSize());
    // Only a lower bound: the test asks that the load took memory from the arena, not how many
    // blocks it needed.
    EXPECT_LE(1u, controller.GetBlobAllocator().GetBlockCount());
}

TEST_F(AnimatorControllerTest, NewConstantWritesEmptyRecordsAndReadsThemBack)
{
    // The arena holds the new constant and whatever the write adds to it, so it must outlive both
    // the write and the Load that writes the same constant again.
    kinetra::memory::ChainedAllocator arena(4096);
    kinetra::ControllerConstant* fresh = NewInArena<kinetra::ControllerConstant>(arena);
    StoredController stored;
    stored.constant = fresh;
    BinaryWriteTransfer transfer(kNoTransferInstructionFlags);
    // The writing transfer needs an allocator here because writing this constant has to leave it
    // with value records, as the two checks after the write show.
    transfer.SetAllocator(&arena);
    DynamicArray<uint8_t> bytes;
    MemoryCacheWriter writer(bytes);
    transfer.GetCachedWriter().InitWrite(writer);
    transfer.Transfer(stored, "Base");
    ASSERT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    EXPECT_NE(nullptr, fresh->m_Values.Get());
    EXPECT_NE(nullptr, fresh->m_DefaultValues.Get());

    AnimatorController& controller = Load(stored);
    const kinetra::ControllerConstant* constant = controller.GetControllerConstant();
    ASSERT_NE(nullptr, constant);
    // A constant without layers is still usable: the controller keeps it and reports zero layers.
    // Its two value records come back present but empty, so a reader can follow the pointers
    // without a null check.
    EXPECT_EQ(0u, constant->m_LayerArray.size());
    ASSERT_NE(nullptr, constant->m_Values.Get());
    EXPECT_EQ(0u, constant->m_Values->m_ValueArray.size());
    ASSERT_NE(nullptr, constant->m_DefaultValues.Get());
    EXPECT_EQ(0u, constant->m_DefaultValues->m_BoolValues.size());
}

TEST_F(AnimatorControllerTest, DataWithoutTheThreadingFlagKeepsItTrue)
{
    OneLayerController built;
    StoredController stored;
    stored.constant = &built.constant;
    // Leaves the flag out of the stored data. The converting kind is used because the layout then
    // differs from the one the controller reads today.
    stored.withMultiThreadedFlag = false;
    EXPECT_TRUE(Load(stored, ReadKind::kConverting).GetMultiThreadedStateMachine());
}

// The layer list stored under its old name.
struct OldNamedConstant
{
    // Gives the type name of the real constant, so that the stored data differs from it in the
    // name of the layer list alone.
    static const char* GetTypeString() { return "ControllerConstant"; }
    kinetra::ControllerConstant* constant = nullptr;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Only this name differs from the one in use; the other three fields keep theirs. The
        // fields are those of a real constant, so the stored contents are genuine.
        transfer.Transfer(constant->m_LayerArray, "m_HumanLayerArray");
        transfer.Transfer(constant->m_StateMachineArray, "m_StateMachineArray");
        transfer.Transfer(constant->m_Values, "m_Values");
        transfer.Transfer(constant->m_DefaultValues, "m_DefaultValues");
    }
};

TEST_F(AnimatorControllerTest, OldLayerListNameLoadsItsLayers)
{
    OneLayerController built;
    OldNamedConstant old{&built.constant};
    kinetra::memory::ChainedAllocator arena(4096);
    // The constant and the arrays read into it share this arena, which therefore has to live until
    // the last check.
    kinetra::ControllerConstant* read = NewInArena<kinetra::ControllerConstant>(arena);
    ReadConvertingWithAllocator(Store(old, false), *read, arena, false);
    ASSERT_EQ(1u, read->m_LayerArray.size());
    // The layer count alone could be right with unread contents, so a field inside the layer is
    // checked too.
    EXPECT_EQ(0u, read->m_LayerArray[0]->m_StateMachineIndex);
}

TEST_F(AnimatorControllerTest, TransitionLeadingNowhereIsDroppedWithOneErrorEach)
{
    OneLayerController built;
    // The destination 0xFFFFFFFF names neither a state nor a selector, so transition 41 must go.
    // Transition 42 leads to state 1 and must stay.
    built.AddTransition(built.State(0).m_TransitionConstantArray, 41, 0xFFFFFFFFu);
    built.AddTransition(built.State(0).m_TransitionConstantArray, 42, 1);
    StoredController stored;
    stored.constant = &built.constant;
    LogCapture log;
    AnimatorController& controller = Load(stored);
    ASSERT_NE(nullptr, controller.GetControllerConstant());
    EXPECT_NE(nullptr, controller.GetClipBindings());
    // One dropped transition gives one entry; the kept one logs nothing. The controller stays
    // usable, unlike with the damage in the next test.
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("AnimatorController 'ClerkController': transition 41 leads to no state or selector and is dropped",
              log.Entries()[0].message);
    const auto& kept =
        controller.GetControllerConstant()->m_StateMachineArray[0]->m_StateConstantArray[0]->m_TransitionConstantArray;
    // The list closes up after the drop: 42 was second and is now at index 0.
    ASSERT_EQ(1u, kept.size());
    EXPECT_EQ(42u, kept[0]->m_ID);
}

TEST_F(AnimatorControllerTest, DamagedConstantBuildsNoBindingsAndSaysWhy)
{
    OneLayerController built;
    built.AddSelectors(1);
    // Selector destinations count from kSelectorDestinationBase, so the base itself means selector
    // 0. Selector 0 thus leads to itself, a loop of one, which would never reach a state.
    built.LeadSelector(0, kinetra::kSelectorDestinationBase);
    StoredController stored;
    stored.constant = &built.constant;
    LogCapture log;
    AnimatorController& controller = Load(stored);
    // A selector loop costs the whole constant, not one transition, and without a constant there
    // are no bindings either.
    EXPECT_EQ(nullptr, controller.GetControllerConstant());
    EXPECT_EQ(nullptr, controller.GetClipBindings());
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("AnimatorController 'ClerkController' has no usable constant: state machine 0 its selectors lead back "
              "to themselves",
              log.Entries()[0].message);
}

// The behaviours' runs must lie in the index list and their keys rise, as
// the dispatch's search takes them.
TEST_F(AnimatorControllerTest, DamagedBehaviourRangesBuildNoBindingsAndSayWhy)
{
    struct RangeCase
    {
        const char* name;
        std::vector<std::pair<StateKey, StateRange>> ranges;
        const char* fault;  // empty: loads
    };
    // With two behaviour indices, the run {1, 2} would end at 3 and is refused. The run
    // {0xFFFFFFFF, 2} would end at 1 if added in 32 bits and so seem to fit; the check must not be
    // fooled by that. Keys compare by state first and layer second: {5, 1} may follow {5, 0}, but
    // {5, 2} may not follow {6, 0} despite its higher layer. Equal keys are refused as well, since
    // the order must strictly rise.
    const RangeCase cases[] = {
        {"in order", {{StateKey{5, 0}, StateRange{0, 1}}, {StateKey{5, 1}, StateRange{1, 1}}}, ""},
        {"past the indices",
         {{StateKey{5, 0}, StateRange{1, 2}}},
         "behaviour range 0 of state 5, layer 0 passes the 2 behaviour indices"},
        {"a start that wraps",
         {{StateKey{5, 0}, StateRange{0xFFFFFFFFu, 2}}},
         "behaviour range 0 of state 5, layer 0 passes the 2 behaviour indices"},
        {"out of order",
         {{StateKey{6, 0}, StateRange{0, 1}}, {StateKey{5, 2}, StateRange{1, 1}}},
         "behaviour range 1 of state 5, layer 2 is out of order"},
        {"a key twice",
         {{StateKey{5, 0}, StateRange{0, 1}}, {StateKey{5, 0}, StateRange{1, 1}}},
         "behaviour range 1 of state 5, layer 0 is out of order"},
    };
    for (const RangeCase& rangeCase : cases)
    {
        SCOPED_TRACE(rangeCase.name);
        OneLayerController built;
        StoredController stored;
        stored.constant = &built.constant;
        stored.description.m_StateMachineBehaviourRanges.entries = rangeCase.ranges;
        // Two indices for all cases; this is the 2 that the messages about passing runs quote.
        stored.description.m_StateMachineBehaviourIndices = {0, 1};
        LogCapture log;
        AnimatorController& controller = Load(stored);
        // An empty fault marks the case that must load, and then the log has to stay empty too.
        if (rangeCase.fault[0] == '\0')
        {
            EXPECT_NE(nullptr, controller.GetControllerConstant());
            EXPECT_TRUE(log.Entries().empty());
            continue;
        }
        EXPECT_EQ(nullptr, controller.GetControllerConstant());
        EXPECT_EQ(nullptr, controller.GetClipBindings());
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ(std::string("AnimatorController 'ClerkController' has no usable constant: ") + rangeCase.fault,
                  log.Entries()[0].message);
    }
}

TEST_F(AnimatorControllerTest, CountsTheStreamCannotHoldAreRefusedBeforeAllocation)
{
    // One count below zero and the largest a signed 32-bit field can hold: the first must not pass
    // as a size, the second must not be allocated.
    for (int32_t count : {-1, INT32_MAX})
    {
        SCOPED_TRACE(count);
        OneLayerController built;
        StoredController stored;
        stored.constant = &built.constant;
        DynamicArray<uint8_t> bytes = WriteToBytes(stored);
        // The layer count follows the name ("ClerkController" and its padding) and the size.
        const size_t layerCountAt = 4 + 16 + 4;
        // The name takes 4 bytes of length and 15 characters padded to 16, the size another 4, so
        // the count stands at byte 24. Finding the fixture's single layer there confirms the
        // offset; should the layout change, the test stops here instead of overwriting another
        // field.
        ASSERT_EQ(1, *reinterpret_cast<const int32_t*>(bytes.data() + layerCountAt));
        std::memcpy(bytes.data() + layerCountAt, &count, sizeof(count));
        // Load would write the fixture afresh and lose the altered count, so its steps are
        // repeated here on the changed bytes.
        AnimatorController* controller = ProduceObject<AnimatorController>();
        m_Controllers.push_back(controller);
        LogCapture log;
        EXPECT_TRUE(ReadFromBytes<BinaryReadTransfer>(*controller, bytes).outOfBounds);
        controller->AwakeFromLoad(0);
        EXPECT_EQ(nullptr, controller->GetControllerConstant());
        // An empty arena shows that the count was refused before memory was taken for it.
        EXPECT_TRUE(controller->GetBlobAllocator().IsEmpty());
        ASSERT_FALSE(log.Entries().empty());
        // Only the last entry is compared, as the failed read may log messages of its own before
        // it.
        EXPECT_EQ("AnimatorController 'ClerkController': its constant does not fit its stored data; the controller "
                  "has no constant",
                  log.Entries().back().message);
    }
}

TEST_F(AnimatorControllerTest, CopiedClipListIsIndependentOfLaterChanges)
{
    OneLayerController built;
    StoredController stored;
    stored.constant = &built.constant;
    AnimatorController& controller = Load(stored);
    // Taken by value before the clear. The controller's own list must then be empty while the copy
    // still holds both clips.
    const AnimationClipList copy = controller.CopyAnimationClipList();
    controller.ClearController();
    EXPECT_TRUE(controller.GetAnimationClipList().empty());
    EXPECT_EQ(2u, copy.size());
}

TEST_F(AnimatorControllerTest, CleanupLeavesNothingBehind)
{
    OneLayerController built;
    StoredController stored;
    stored.constant = &built.constant;
    // The fields are filled first, so that the empty results after the clean-up mean something.
    stored.tos = {{1, "Base Layer"}};
    stored.behaviours.resize(2);
    stored.multiThreaded = false;
    AnimatorController& controller = Load(stored);
    // Asking for the bindings makes sure that a set exists for the clean-up to drop.
    ASSERT_NE(nullptr, controller.GetClipBindings());
    // Cleans up without destroying: the object lives on until TearDown, so its getters can still
    // be asked what is left.
    controller.CleanupBeforeDestroy();
    EXPECT_EQ(nullptr, controller.GetControllerConstant());
    EXPECT_EQ(nullptr, controller.GetClipBindings());
    EXPECT_TRUE(controller.GetAnimationClipList().empty());
    EXPECT_EQ("", controller.GetNameFromID(1));
    EXPECT_TRUE(controller.GetStateMachineBehaviours().empty());
    EXPECT_TRUE(controller.GetBlobAllocator().IsEmpty());
    EXPECT_EQ(0u, controller.GetControllerUserCount());
}
}  // namespace
