// The controller constant's records: their stored forms and upgrades, the
// state lookup by ID, the blended clip count of blend trees, and the
// validation that drops transitions leading nowhere and refuses every other
// damaged index.
#include "Runtime/Animation/Kinetra/ControllerConstant.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Animation/Kinetra/Allocators.h"
#include "Tests/Runtime/Animation/StoredControllerLayout.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace
{
using namespace kinetra;
using namespace controller_fixtures;
using kinetra::memory::ChainedAllocator;

// The count depends on the blend type. A 1D node blends at most two adjacent children, so it needs
// its costliest neighbouring pair; the 2D and direct nodes here need the sum over all their
// children. A leaf counts 1, an empty tree 0, and a child that is itself a blend brings its own
// count.
TEST(BlendTreeConstant, MaxBlendedClipsAreTwoNeighboursIn1DAndTheSumElsewhere)
{
    struct Case
    {
        const char* name;
        std::vector<TreeNode> nodes;
        uint32_t expected;
    };
    // Children are indices into the same flat node list. In the direct case node 1 is a 1D pair
    // worth 2 and node 4 a leaf worth 1, so the root needs 2 + 1 = 3. In the last case the root is
    // 1D, yet its neighbours are a 2D node worth 2 and a leaf worth 1, again 3: a 1D node is not
    // capped at two clips.
    const Case cases[] = {
        {"no nodes", {}, 0},
        {"one leaf", {{kBlend1D, {}, true}}, 1},
        {"1D of three leaves", {{kBlend1D, {1, 2, 3}, false}, {0, {}, true}, {0, {}, true}, {0, {}, true}}, 2},
        {"2D of three leaves",
         {{kBlendFreeformCartesian2D, {1, 2, 3}, false}, {0, {}, true}, {0, {}, true}, {0, {}, true}},
         3},
        {"direct over a 1D pair and a leaf",
         {{kBlendDirect, {1, 4}, false}, {kBlend1D, {2, 3}, false}, {0, {}, true}, {0, {}, true}, {0, {}, true}},
         3},
        {"1D whose neighbours are a 2D of two and a leaf",
         {{kBlend1D, {1, 4}, false},
          {kBlendSimpleDirectional2D, {2, 3}, false},
          {0, {}, true},
          {0, {}, true},
          {0, {}, true}},
         3},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        ChainedAllocator arena(4096);
        const BlendTreeConstant* tree = MakeTree(arena, test.nodes);
        ASSERT_EQ("", CheckBlendTree(*tree));
        EXPECT_EQ(test.expected, GetMaxBlendedClipCount(*tree));
    }
}

// Each case breaks a new copy of one five-node tree: a 2D root with children 1 and 4, a 1D node 1
// with children 2 and 3, and three leaves. The whole message is compared, so the check has to name
// the right node as well as the broken rule.
TEST(BlendTreeConstant, CheckRefusesChildrenOutOfOrderAndDataOfAnotherLength)
{
    struct Case
    {
        const char* expected;
        std::function<void(BlendTreeConstant&, ChainedAllocator&)> damage;
    };
    // A child's index has to be greater than its parent's, which rules out cycles. Node 1 and node
    // 0 each naming themselves break that; index 9 lies past the five nodes and is reported in the
    // same words.
    const Case cases[] = {
        {"node 1 has child 1, which is not after it in the tree",
         [](BlendTreeConstant& t, ChainedAllocator&) { t.m_NodeArray[1]->m_ChildIndices[0] = 1; }},
        {"node 0 has child 0, which is not after it in the tree",
         [](BlendTreeConstant& t, ChainedAllocator&) { t.m_NodeArray[0]->m_ChildIndices[1] = 0; }},
        {"node 0 has child 9, which is not after it in the tree",
         [](BlendTreeConstant& t, ChainedAllocator&) { t.m_NodeArray[0]->m_ChildIndices[1] = 9; }},
        {"node 1: its thresholds are not one per child",
         [](BlendTreeConstant& t, ChainedAllocator& a) {
             t.m_NodeArray[1]->m_Blend1dData->m_ChildThresholdArray.Resize(a, 1);
         }},
        {"node 0: its pair arrays are not one per pair of children",
         [](BlendTreeConstant& t, ChainedAllocator& a) {
             t.m_NodeArray[0]->m_Blend2dData->m_ChildPairVectorArray.Resize(a, 2);
         }},
        {"node 0: a neighbour list names no child",
         [](BlendTreeConstant& t, ChainedAllocator& a) {
             // A neighbour entry counts the children of its own node, not the nodes of the tree.
             // Node 0 has two children, so 0 and 1 are its valid entries and 2 is refused,
             // although the tree does have a node 2.
             auto& lists = t.m_NodeArray[0]->m_Blend2dData->m_ChildNeighborListArray;
             lists.Resize(a, 1);
             lists[0].m_NeighborArray.Resize(a, 1);
             lists[0].m_NeighborArray[0] = 2;
         }},
        {"node 1: its weight parameters are not one per child",
         [](BlendTreeConstant& t, ChainedAllocator& a) {
             // The node was built as 1D, so its type is changed first to make the direct weights
             // the data that matters; three event IDs then stand against two children.
             t.m_NodeArray[1]->m_BlendType = kBlendDirect;
             t.m_NodeArray[1]->m_BlendDirectData->m_ChildBlendEventIDArray.Resize(a, 3);
         }},
        {"node 1: its blend type 5 is unknown",
         [](BlendTreeConstant& t, ChainedAllocator&) { t.m_NodeArray[1]->m_BlendType = 5; }},
        {"node 2 is missing", [](BlendTreeConstant& t, ChainedAllocator&) { t.m_NodeArray[2] = nullptr; }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.expected);
        ChainedAllocator arena(4096);
        BlendTreeConstant* tree = MakeTree(arena, {{kBlendFreeformDirectional2D, {1, 4}, false},
                                                   {kBlend1D, {2, 3}, false},
                                                   {0, {}, true},
                                                   {0, {}, true},
                                                   {0, {}, true}});
        test.damage(*tree, arena);
        EXPECT_EQ(test.expected, CheckBlendTree(*tree));
    }
}

// The rate is 1 / m_Duration: the default factor 1 gives normal speed and 2 gives 0.5. Both
// results are exact in float, so plain equality is enough.
TEST(BlendTreeConstant, LeafPlaysAtTheInverseOfItsDurationFactor)
{
    BlendTreeNodeConstant leaf;
    leaf.m_ClipID = 7;
    EXPECT_EQ(1.0f, leaf.PlaybackRate());
    leaf.m_Duration = 2.0f;
    EXPECT_EQ(0.5f, leaf.PlaybackRate());
}

// A node of the stored layout of version 1: thresholds in the node, no data records.
struct FirstLayoutNode
{
    static const char* GetTypeString() { return "BlendTreeNodeConstant"; }
    std::vector<float> thresholds = {0.0f, 0.5f, 1.0f};

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Together with the type name above, version 1 makes the reader treat this as an older
        // BlendTreeNodeConstant and move its thresholds into the record that now holds them.
        transfer.SetVersion(1);
        uint32_t type = kBlend1D;
        transfer.Transfer(type, "m_BlendType");
        transfer.Transfer(thresholds, "m_ChildThresholdArray");
    }
};

// A node stored in the current form comes back with all three data records, even when their arrays
// are empty. A version 1 node gets a 1D record for its thresholds while its direct blend record
// stays null, so code that follows that pointer has to allow for null after an upgrade.
TEST(BlendTreeConstant, StoredNodesOwnTheirDataRecordsAndVersionOneKeepsItsThresholds)
{
    ChainedAllocator arena(4096);
    BlendTreeNodeConstant written;
    const StoredForm fresh = Store(written, false);
    BlendTreeNodeConstant* read = NewInArena<BlendTreeNodeConstant>(arena);
    ReadConvertingWithAllocator(fresh, *read, arena, false);
    EXPECT_NE(nullptr, read->m_Blend1dData.Get());
    EXPECT_NE(nullptr, read->m_Blend2dData.Get());
    ASSERT_NE(nullptr, read->m_BlendDirectData.Get());
    EXPECT_EQ(0u, read->m_BlendDirectData->m_ChildBlendEventIDArray.size());

    FirstLayoutNode old;
    BlendTreeNodeConstant* upgraded = NewInArena<BlendTreeNodeConstant>(arena);
    ReadConvertingWithAllocator(Store(old, false), *upgraded, arena, false);
    EXPECT_EQ(nullptr, upgraded->m_BlendDirectData.Get());
    ASSERT_NE(nullptr, upgraded->m_Blend1dData.Get());
    const auto& thresholds = upgraded->m_Blend1dData->m_ChildThresholdArray;
    EXPECT_EQ(old.thresholds, std::vector<float>(thresholds.begin(), thresholds.end()));
}

// A state of the stored layout of version 1, with the path ID under its old name.
struct FirstLayoutState
{
    static const char* GetTypeString() { return "StateConstant"; }
    uint32_t pathID = 0x1234;
    // Differs from the 0 expected after the read, so an offset wrongly taken over would show.
    float cycleOffset = 0.5f;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(pathID, "m_ID");
        transfer.Transfer(cycleOffset, "m_CycleOffset");
    }
};

// The upgrade renames one field and discards another: the value stored as m_ID arrives in
// m_PathID, while the stored offset of 0.5 is ignored.
TEST(StateMachineConstant, VersionOneStateReadsItsPathIDAndNoCycleOffset)
{
    ChainedAllocator arena(4096);
    FirstLayoutState old;
    StateConstant* read = NewInArena<StateConstant>(arena);
    ReadConvertingWithAllocator(Store(old, false), *read, arena, false);
    EXPECT_EQ(0x1234u, read->m_PathID);
    EXPECT_EQ(0.0f, read->m_CycleOffset);

    // The counterpart in the current form keeps its 0.5, which shows that the stored version
    // decides and not the field itself.
    StateConstant current;
    current.m_CycleOffset = 0.5f;
    StateConstant* kept = NewInArena<StateConstant>(arena);
    ReadConvertingWithAllocator(Store(current, false), *kept, arena, false);
    EXPECT_EQ(0.5f, kept->m_CycleOffset);
}

TEST(StateMachineConstant, NewRecordsHoldTheirDefaults)
{
    const TransitionConstant transition;
    EXPECT_EQ(0.9f, transition.m_ExitTime);
    EXPECT_TRUE(transition.m_OrderedInterruption);
    EXPECT_FALSE(transition.m_CanTransitionToSelf);
    const StateConstant state;
    EXPECT_EQ(1.0f, state.m_Speed);
    EXPECT_TRUE(state.m_IKOnFeet && state.m_WriteDefaultValues);
    EXPECT_EQ(uint32_t(kConditionIf), ConditionConstant().m_ConditionMode);
    const LayerConstant layer;
    EXPECT_TRUE(layer.m_IKPass);
    LayerConstant blended;
    blended.m_LayerBlendingMode = 2;
    EXPECT_FALSE(blended.IsAdditive());
}

// The search takes one ID without being told its kind, and returns the index of a state that
// matches by any of the three, or -1.
TEST(StateMachineConstant, StatesAreFoundByFullPathPathOrNameID)
{
    ChainedAllocator arena(4096);
    StateMachineConstant machine;
    Add(machine.m_StateConstantArray, arena, 3);
    for (uint32_t i = 0; i < 3; ++i)
    {
        StateConstant& state = *machine.m_StateConstantArray[i];
        state.m_NameID = 10 + i;
        state.m_PathID = 20 + i;
        state.m_FullPathID = 30 + i;
    }
    // State 2's name ID is state 0's full path ID: the earlier state wins.
    machine.m_StateConstantArray[2]->m_NameID = 30;
    struct Case
    {
        uint32_t id;
        int32_t expected;
    };
    // 31 is state 1's full path, 22 state 2's path and 10 state 0's name; 30 now fits two states
    // and 99 fits none.
    for (const Case& test : {Case{31, 1}, Case{22, 2}, Case{10, 0}, Case{30, 0}, Case{99, -1}})
    {
        SCOPED_TRACE(test.id);
        EXPECT_EQ(test.expected, FindStateIndex(machine, test.id));
    }
}

// Destinations share one number range: state indices lie below kSelectorDestinationBase, and
// selectors are counted from it. Here state 0 leads to selector 0, that to selector 1 and that to
// state 1. The chain ends in a state, so nothing is dropped.
TEST(ControllerConstantValidation, SoundControllerPassesAndATriggerTakesABoolSlot)
{
    OneLayerController controller;
    controller.AddSelectors(2);
    controller.LeadSelector(0, kSelectorDestinationBase + 1);
    controller.LeadSelector(1, 1);
    controller.AddTransition(controller.State(0).m_TransitionConstantArray, 5, kSelectorDestinationBase);
    std::vector<uint32_t> dropped;
    EXPECT_EQ("", controller.Validate(dropped));
    EXPECT_TRUE(dropped.empty());
}

TEST(ControllerConstantValidation, TransitionsLeadingNowhereAreDroppedAndTheRestKept)
{
    OneLayerController controller;
    controller.AddSelectors(1);
    controller.LeadSelector(0, kSelectorDestinationBase + 3);
    auto& own = controller.State(0).m_TransitionConstantArray;
    // The machine has states 0 and 1 and selector 0. So 11 has no destination, 13 names a state 2
    // and 14 a selector 1 that do not exist, and 12 alone can stay.
    controller.AddTransition(own, 11, 0xFFFFFFFFu);
    controller.AddTransition(own, 12, 1);
    controller.AddTransition(own, 13, 2);
    controller.AddTransition(controller.Machine().m_AnyStateTransitionConstantArray, 14, kSelectorDestinationBase + 1);
    std::vector<uint32_t> dropped;
    EXPECT_EQ("", controller.Validate(dropped));
    // The order is any-state transitions, then the state's own, then the selector's. The last is
    // listed by its selector's destination number, the base + 0. Dropping is no failure, so the
    // message above stays empty.
    EXPECT_EQ((std::vector<uint32_t>{14, 11, 13, kSelectorDestinationBase}), dropped);
    ASSERT_EQ(1u, own.size());
    EXPECT_EQ(12u, own[0]->m_ID);
    EXPECT_EQ(0u, controller.Machine().m_AnyStateTransitionConstantArray.size());
}

TEST(ControllerConstantValidation, EachDamagedIndexRefusesTheConstantWithItsRecord)
{
    struct Case
    {
        const char* expected;
        std::function<void(OneLayerController&)> damage;
    };
    // The fixture has two states, two clips, one layer, one state machine and one motion set.
    // Indices start at 0, so the first bad value is the count itself: default state 2, clip 2 and
    // state machine 1 are each one past the end. Nothing is repaired here; the whole constant is
    // refused.
    const Case cases[] = {
        {"state machine 0 its selectors lead back to themselves",
         [](OneLayerController& c) {
             // Selector 0 leads to 1, 1 to 2 and 2 back to 1. The loop does not include the
             // selector it is entered from, so a search that waits to meet its starting selector
             // again would never end.
             c.AddSelectors(3);
             c.LeadSelector(0, kSelectorDestinationBase + 1);
             c.LeadSelector(1, kSelectorDestinationBase + 2);
             c.LeadSelector(2, kSelectorDestinationBase + 1);
         }},
        {"state machine 0 its selectors lead back to themselves",
         [](OneLayerController& c) {
             c.AddSelectors(1);
             c.LeadSelector(0, kSelectorDestinationBase);
         }},
        {"state machine 0 state 1: its 1 blend tree indices and 2 leaf tables differ in length",
         [](OneLayerController& c) { c.State(1).m_LeafInfoArray.Resize(c.arena, 2); }},
        {"state machine 0 state 0: it has 2 motion sets where its state machine has 1",
         [](OneLayerController& c) {
             // Both arrays grow together; with one alone the state would be refused for arrays
             // that differ in length, as in the case before.
             c.State(0).m_LeafInfoArray.Resize(c.arena, 2);
             c.State(0).m_BlendTreeConstantIndexArray.Resize(c.arena, 2);
         }},
        {"state machine 0 state 0: blend tree index 1 names no blend tree",
         [](OneLayerController& c) { c.State(0).m_BlendTreeConstantIndexArray[0] = 1; }},
        {"state machine 0 state 1: its leaves from clip 2 pass the 2 clips of the controller",
         [](OneLayerController& c) { c.State(1).m_LeafInfoArray[0].m_IndexOffset = 2; }},
        {"state machine 0 state 0: blend tree 0 node 0 has child 0, which is not after it in the tree",
         [](OneLayerController& c) {
             c.State(0).m_BlendTreeConstantArray[0] = MakeTree(c.arena, {{kBlendDirect, {0}, false}});
         }},
        {"state machine 0 its default state 2 names no state",
         [](OneLayerController& c) { c.Machine().m_DefaultState = 2; }},
        {"layer 0 names state machine 1 of 1",
         [](OneLayerController& c) { c.constant.m_LayerArray[0]->m_StateMachineIndex = 1; }},
        {"layer 0 plays motion set 1 of 1",
         [](OneLayerController& c) { c.constant.m_LayerArray[0]->m_StateMachineMotionSetIndex = 1; }},
        {"value 1 has index 1 among 1 values of its type",
         [](OneLayerController& c) { c.constant.m_Values->m_ValueArray[1].m_Index = 1; }},
        {"its value layout is missing", [](OneLayerController& c) { c.constant.m_Values = nullptr; }},
        {"its default values hold 0 float values where the layout has 1",
         [](OneLayerController& c) { c.constant.m_DefaultValues->m_FloatValues.Resize(c.arena, 0); }},
        {"its default values hold 2 bool values where the layout has 1",
         [](OneLayerController& c) { c.constant.m_DefaultValues->m_BoolValues.Resize(c.arena, 2); }},
        {"state machine 0 state 0: a condition is missing",
         [](OneLayerController& c) {
             // The transition leads to state 1, which exists, so it is not one to drop; its
             // condition array has an entry but no record behind it.
             auto& transition = c.AddTransition(c.State(0).m_TransitionConstantArray, 3, 1);
             transition.m_ConditionConstantArray.Resize(c.arena, 1);
         }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.expected);
        OneLayerController controller;
        test.damage(controller);
        std::vector<uint32_t> dropped;
        EXPECT_EQ(test.expected, controller.Validate(dropped));
    }
}

TEST(ControllerConstantValidation, LayerWithoutStateMachineAndValuesWithoutTypedArrayPass)
{
    OneLayerController controller;
    // This value marks a layer that has no state machine, whereas an ordinary index past the end,
    // such as 1 of 1, is refused.
    controller.constant.m_LayerArray[0]->m_StateMachineIndex = kNoStateMachine;
    // Types 2 and 5 belong to no typed array: their index is not read.
    controller.constant.m_Values->m_ValueArray[0].m_Type = 2;
    controller.constant.m_Values->m_ValueArray[0].m_Index = 40;
    // The defaults must hold as many values of each type as the layout does, so they are built
    // again once the type has changed.
    controller.constant.m_DefaultValues = MakeValueArray(*controller.constant.m_Values, controller.arena);
    std::vector<uint32_t> dropped;
    EXPECT_EQ("", controller.Validate(dropped));
}

// A layer stored before it had a skeleton mask.
struct MasklessLayer
{
    static const char* GetTypeString() { return "LayerConstant"; }
    uint32_t stateMachine = 0;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(stateMachine, "m_StateMachineIndex");
    }
};

// A current layer gives a mask record without entries, while a layer stored without the field
// gives null. Code that uses the mask has to tell the two apart before following the pointer.
TEST(ControllerConstantRecords, LayerMaskIsAnEmptyRecordWhenStoredEmptyAndNullWhenAbsent)
{
    ChainedAllocator arena(4096);
    LayerConstant stored;
    stored.m_LayerBlendingMode = 2;
    LayerConstant* read = NewInArena<LayerConstant>(arena);
    ReadConvertingWithAllocator(Store(stored, false), *read, arena, false);
    ASSERT_NE(nullptr, read->m_SkeletonMask.Get());
    EXPECT_EQ(0u, read->m_SkeletonMask->m_Data.size());
    EXPECT_EQ(2, read->m_LayerBlendingMode);

    MasklessLayer old;
    LayerConstant* maskless = NewInArena<LayerConstant>(arena);
    ReadConvertingWithAllocator(Store(old, false), *maskless, arena, false);
    EXPECT_EQ(nullptr, maskless->m_SkeletonMask.Get());
    EXPECT_EQ(0u, maskless->m_StateMachineIndex);
}
}  // namespace
