// Controllers compiled from their text: parameters into the value layout
// and its defaults, layers into state machines (or a motion set of the one
// they follow) with their masks, clips and blend trees of every kind into
// leaves of a clip list in state order, transitions with their conditions; read back through the stored form into a fresh controller
// that wakes with its binding set in one block; and each text the builder
// refuses, at its file, line and column.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorHash.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Tools/DataBuilder/BuiltAssetReadBack.h"
#include "Tests/Tools/DataBuilder/ContentTextCase.h"
#include "Tools/DataBuilder/ContentObjects.h"

namespace
{
// StringToHash's result is cast to uint32_t so that it compares with the unsigned ID fields of the
// built records. Parameters, states, tags, mask paths and blend parameters are all looked up by
// this one hash, so an expected name has to be spelled exactly as the controller's text spells it.
uint32_t TextHash(const char* text) { return static_cast<uint32_t>(StringToHash(text)); }

const std::string kClips = "file: data\nobjects:\n"
                           "  - {id: 1, class: AnimationClip, m_Name: Stroll}\n"
                           "  - {id: 2, class: AnimationClip, m_Name: Walk}\n"
                           "  - {id: 3, class: AnimationClip, m_Name: Stand}\n";

// The controller's text goes on line 5 after "controller: " (column 17).
std::string ClipsWithController(const std::string& text)
{
    return kClips + "  - {id: 9, class: AnimatorController, m_Name: Moves, controller: " + text + "}\n";
}

// The opening stops inside the state "Wait", so a case appends that state's remaining keys and
// then closes the state, the list of states, the layer, the list of layers and the controller. It
// is 78 characters long: after "{layers: [" (10) it ends at column 154, "transitions: [{to: "
// takes 19 more, and the name that follows starts at column 174, the place the case UnknownState
// expects. Rewording the opening shifts those columns.
const std::string kLayerOpening = "{name: Base, states: [{name: Walk, motion: Walk}, {name: Wait, motion: Stand, ";

// Two layers: a base of a 1D blend and a still state, with a trigger and an
// any-state return; and an additive layer left without motion.
const std::string kMoves =
    "{parameters: [{name: Pace, type: float, default: 0.6}, {name: Queued, type: trigger}, "
    "{name: Calm, type: bool, default: true}, {name: Steps, type: int, default: 3}], "
    "layers: [{name: Base, weight: 1, ikPass: true, defaultState: Wait, states: ["
    "{name: Walk, loop: true, speed: 1.5, speedParameter: Pace, tag: Moving, "
    "motion: {blend: 1d, parameter: Pace, children: [{clip: Stroll, threshold: 0}, {clip: Walk, threshold: 1}]}, "
    "transitions: [{to: Wait, duration: 0.3, conditions: [{parameter: Queued, mode: if}]}]}, "
    "{name: Wait, motion: Stand, transitions: [{to: Walk, exitTime: 0.9, fixedDuration: true, "
    "interruption: sourceThenDestination, conditions: [{parameter: Steps, mode: greater, threshold: 2}]}]}], "
    "anyState: [{to: Walk, toSelf: true, conditions: [{parameter: Calm, mode: ifNot}]}]}, "
    "{name: Upper, weight: 0.5, blending: additive, states: [{name: Still}]}]}";

// Fixture for the tests that write their own content. The test framework makes a new fixture for
// each test, so each one has a ScratchFolder of its own and no text is carried over to the next
// test.
class ControllerContent : public testing::Test
{
protected:
    // Writes the text as a one-file content folder and loads it the way a whole folder is loaded.
    // The result is keyed by content file name, and the tests then ask for "data", the name given
    // by the text's "file:" line and not by case.yaml.
    std::map<std::string, ContentFile> Load(const std::string& text)
    {
        m_Folder.Write("case.yaml", text);
        std::map<std::string, ContentFile> content;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns the map. After a failed load the test therefore goes on
        // with whatever the map holds, and its own ASSERT on the built asset has to stop it.
        EXPECT_TRUE(LoadContentFolder(m_Folder.Root(), content));
        return content;
    }

    // Lives as long as the fixture, so the written file is still in place while the test builds
    // from the loaded content.
    ScratchFolder m_Folder;
};

// Builds kMoves, reads it back, wakes the controller and then walks its constant from the outside
// in: values and defaults, layers, the base's state machine, its states and trees, the clip list
// and last the transitions. Many later checks index arrays directly, so the ASSERTs on sizes and
// pointers come first, to end the test before an index can run past an array.
TEST_F(ControllerContent, TheTextGivesValuesLayersStatesLeavesAndTransitions)
{
    // Made before the load, so it holds what loading, building and waking report; its text is
    // attached to the assertions that would otherwise fail without a reason.
    LogCapture log;
    auto content = Load(ClipsWithController(kMoves));
    const BuiltAssetReadBack<AnimatorController> built(content, "data", "Moves", {}, false);
    ASSERT_TRUE(built.filled) << log.Text();
    AnimatorController& controller = *built.asset;
    // "m_ControllerSize" covers every record the read makes; the binding set
    // takes blocks of its own when the controller wakes.
    EXPECT_EQ(1u, controller.GetBlobAllocator().GetBlockCount());
    // The wake is called by hand here so that the block count could be read before it. The
    // constant and the clip bindings are asked for only afterwards.
    controller.AwakeFromLoad(0);
    const kinetra::ControllerConstant* constant = controller.GetControllerConstant();
    ASSERT_NE(nullptr, constant) << log.Text();
    // A build that merely succeeds is not enough: a warning from any step up to the wake fails the
    // test as well.
    EXPECT_TRUE(log.Messages().empty()) << log.Text();
    EXPECT_NE(nullptr, controller.GetClipBindings());

    struct ExpectedValue
    {
        const char* name;
        uint32_t type;
        uint32_t index;
    };
    // The index counts within the array of the parameter's stored kind, not within the list of
    // parameters. "Pace" is the first float and "Steps" the first int, so both are 0. Triggers
    // share the bool array with bools, so "Queued" takes bool 0 and "Calm", though the first
    // parameter of type bool, takes bool 1.
    const ExpectedValue values[] = {{"Pace", kinetra::kFloatValueType, 0},
                                    {"Queued", kinetra::kTriggerValueType, 0},
                                    {"Calm", kinetra::kBoolValueType, 1},
                                    {"Steps", kinetra::kIntValueType, 0}};
    const kinetra::ValueArrayConstant& layout = *constant->m_Values;
    ASSERT_EQ(std::size(values), layout.m_ValueArray.size());
    // The layout keeps the order of the text, so entry v belongs to values[v]; the size assertion
    // above keeps both indexes in range. An entry identifies its parameter by hash alone, and the
    // readable name comes back through the controller's own table of names.
    for (uint32_t v = 0; v < layout.m_ValueArray.size(); ++v)
    {
        SCOPED_TRACE(values[v].name);
        EXPECT_EQ(TextHash(values[v].name), layout.m_ValueArray[v].m_ID);
        EXPECT_EQ(values[v].type, layout.m_ValueArray[v].m_Type);
        EXPECT_EQ(values[v].index, layout.m_ValueArray[v].m_Index);
        EXPECT_EQ(values[v].name, controller.GetNameFromID(TextHash(values[v].name)));
    }
    const kinetra::ValueArray& defaults = *constant->m_DefaultValues;
    // Two slots for one trigger and one bool. The trigger has no default in the text and starts
    // false, while "Calm" starts true, which also shows that the defaults use the same indexes as
    // the layout.
    ASSERT_EQ(2u, defaults.m_BoolValues.size());
    EXPECT_FALSE(defaults.m_BoolValues[0]);
    EXPECT_TRUE(defaults.m_BoolValues[1]);
    ASSERT_EQ(1u, defaults.m_FloatValues.size());
    EXPECT_FLOAT_EQ(0.6f, defaults.m_FloatValues[0]);
    ASSERT_EQ(1u, defaults.m_IntValues.size());
    EXPECT_EQ(3, defaults.m_IntValues[0]);

    ASSERT_EQ(2u, constant->m_LayerArray.size());
    const kinetra::LayerConstant& base = *constant->m_LayerArray[0];
    const kinetra::LayerConstant& upper = *constant->m_LayerArray[1];
    // A layer that follows no other gets a state machine of its own, so the machine indexes run 0
    // and 1 along with the layers, even though the second layer's single state plays nothing.
    EXPECT_EQ(0u, base.m_StateMachineIndex);
    EXPECT_FALSE(base.IsAdditive());
    EXPECT_TRUE(base.m_IKPass);
    EXPECT_EQ(1u, upper.m_StateMachineIndex);
    EXPECT_TRUE(upper.IsAdditive());
    EXPECT_FLOAT_EQ(0.5f, upper.m_DefaultWeight);

    const kinetra::StateMachineConstant& machine = *constant->m_StateMachineArray[0];
    ASSERT_EQ(2u, machine.m_StateConstantArray.size());
    // "defaultState: Wait" is stored as the state's index. "Wait" is written second, so the
    // expected 1 cannot come from simply taking the first state.
    EXPECT_EQ(1u, machine.m_DefaultState);
    // A state is found both by its full path, layer name and state name joined by a dot, and by
    // its short name. The two lookups use one form each.
    EXPECT_EQ(0, kinetra::FindStateIndex(machine, TextHash("Base.Walk")));
    EXPECT_EQ(1, kinetra::FindStateIndex(machine, TextHash("Wait")));
    const kinetra::StateConstant& walk = *machine.m_StateConstantArray[0];
    EXPECT_TRUE(walk.m_Loop);
    EXPECT_FLOAT_EQ(1.5f, walk.m_Speed);
    // The speed of 1.5 and the parameter "Pace" are kept side by side: the parameter is stored as
    // a hash and does not replace the written speed.
    EXPECT_EQ(TextHash("Pace"), walk.m_SpeedParamID);
    EXPECT_EQ(TextHash("Moving"), walk.m_TagID);
    const kinetra::BlendTreeConstant& tree = *walk.m_BlendTreeConstantArray[0];
    // A tree counts its root and its leaves as nodes: one blend node and two clips make three,
    // with the root at index 0.
    ASSERT_EQ(3u, tree.m_NodeArray.size());
    const kinetra::BlendTreeNodeConstant& root = *tree.m_NodeArray[0];
    EXPECT_EQ(TextHash("Pace"), root.m_BlendEventID);
    ASSERT_EQ(2u, root.m_Blend1dData->m_ChildThresholdArray.size());
    EXPECT_FLOAT_EQ(1.0f, root.m_Blend1dData->m_ChildThresholdArray[1]);
    // Both children of this 1D tree can play at once, so the largest number of clips blended
    // together is 2, one less than the number of nodes.
    EXPECT_EQ(2u, kinetra::GetMaxBlendedClipCount(tree));

    // One clip per leaf in state order: Stroll and Walk, then Stand.
    const char* const clipOrder[] = {"Stroll", "Walk", "Stand"};
    const AnimationClipList& clips = controller.GetAnimationClipList();
    // The list must have the length of clipOrder before the loop uses one index for both.
    ASSERT_EQ(std::size(clipOrder), clips.size());
    for (size_t c = 0; c < clips.size(); ++c)
    {
        // The list holds references to objects, so each one is resolved by its instance ID, and
        // the name is compared only where that yields an AnimationClip.
        const auto* clip = dynamic_cast<AnimationClip*>(Object::IDToPointer(clips[c].GetInstanceID()));
        EXPECT_TRUE(clip == nullptr || clipOrder[c] == std::string(clip->GetName())) << c;
    }
    const kinetra::StateConstant& wait = *machine.m_StateConstantArray[1];
    // A state's leaves are a run in the controller's clip list, given by an offset and a count.
    // "Walk" has used entries 0 and 1 for its two blended clips, so the single clip of "Wait"
    // starts at 2.
    EXPECT_EQ(2u, wait.m_LeafInfoArray[0].m_IndexOffset);
    EXPECT_EQ(1u, wait.m_LeafInfoArray[0].m_IDArray.size());

    const kinetra::TransitionConstant& toWait = *walk.m_TransitionConstantArray[0];
    // Destinations are stored as state indexes, so "Wait" is 1 here and "Walk" is 0 in the
    // transition back.
    EXPECT_EQ(1u, toWait.m_DestinationState);
    EXPECT_FLOAT_EQ(0.3f, toWait.m_TransitionDuration);
    // This transition's text has no "exitTime", and that absence is what leaves the flag false.
    // The one back from "Wait" gives 0.9 and must have both the flag and the time.
    EXPECT_FALSE(toWait.m_HasExitTime);
    ASSERT_EQ(1u, toWait.m_ConditionConstantArray.size());
    EXPECT_EQ(kinetra::kConditionIf, toWait.m_ConditionConstantArray[0]->m_ConditionMode);
    EXPECT_EQ(TextHash("Queued"), toWait.m_ConditionConstantArray[0]->m_EventID);
    const kinetra::TransitionConstant& toWalk = *wait.m_TransitionConstantArray[0];
    EXPECT_EQ(0u, toWalk.m_DestinationState);
    EXPECT_TRUE(toWalk.m_HasExitTime);
    EXPECT_FLOAT_EQ(0.9f, toWalk.m_ExitTime);
    EXPECT_TRUE(toWalk.m_HasFixedDuration);
    EXPECT_EQ(kinetra::kInterruptionSourceThenDestination, toWalk.m_InterruptionSource);
    // "Steps" is an int, yet the condition's threshold is held as a float, so the written 2 is
    // compared as 2.0.
    EXPECT_EQ(kinetra::kConditionGreater, toWalk.m_ConditionConstantArray[0]->m_ConditionMode);
    EXPECT_FLOAT_EQ(2.0f, toWalk.m_ConditionConstantArray[0]->m_EventThreshold);
    // Transitions from any state belong to the state machine and not to a state, so they are kept
    // apart from the arrays read above. "toSelf: true" lets this one lead to "Walk" even while
    // "Walk" is playing.
    ASSERT_EQ(1u, machine.m_AnyStateTransitionConstantArray.size());
    const kinetra::TransitionConstant& fromAny = *machine.m_AnyStateTransitionConstantArray[0];
    EXPECT_TRUE(fromAny.m_CanTransitionToSelf);
    EXPECT_EQ(kinetra::kConditionIfNot, fromAny.m_ConditionConstantArray[0]->m_ConditionMode);

    // A state without motion plays no tree.
    const kinetra::StateConstant& still = *constant->m_StateMachineArray[1]->m_StateConstantArray[0];
    // The index array still has an entry for the motion set, and -1 in it marks that there is no
    // tree. Code that reads a tree through this index has to test for -1 first, because the tree
    // array itself is empty.
    EXPECT_EQ(-1, still.m_BlendTreeConstantIndexArray[0]);
    EXPECT_EQ(0u, still.m_BlendTreeConstantArray.size());
}

// A masked layer following the base: its motion set of the base's state
// machine plays "Stand" in Walk and nothing in Wait; the base's Wait weighs
// two clips by their own parameters.
const std::string kSyncedMoves =
    "{parameters: [{name: A, type: float}, {name: B, type: float, default: 1}], "
    "layers: [{name: Base, states: [{name: Walk, motion: Walk}, {name: Wait, "
    "motion: {blend: direct, normalized: true, children: [{clip: Stroll, parameter: A}, {clip: Stand, parameter: "
    "B}]}}]}, "
    "{name: Arms, follows: Base, timing: true, mask: [Hips/Spine, Hips/Spine/LeftArm], motions: {Walk: Stand}}]}";

// Builds a layer that has no states of its own and checks what it shares with the base and what it
// owns. The state machine is shared, while the motion set, the mask and the timing flag are its
// own. The same two states are then read once per motion set.
TEST_F(ControllerContent, ASyncedLayerPlaysItsOwnMotionSetOfTheLayerItFollows)
{
    LogCapture log;
    auto content = Load(ClipsWithController(kSyncedMoves));
    const BuiltAssetReadBack<AnimatorController> built(content, "data", "Moves", {}, false);
    ASSERT_TRUE(built.filled) << log.Text();
    EXPECT_EQ(1u, built.asset->GetBlobAllocator().GetBlockCount());
    built.asset->AwakeFromLoad(0);
    const kinetra::ControllerConstant* constant = built.asset->GetControllerConstant();
    ASSERT_NE(nullptr, constant) << log.Text();
    EXPECT_TRUE(log.Messages().empty()) << log.Text();
    ASSERT_EQ(2u, constant->m_LayerArray.size());
    // Two layers but one state machine: the following layer adds a motion set to the machine it
    // follows instead of a second machine.
    ASSERT_EQ(1u, constant->m_StateMachineArray.size());
    const kinetra::LayerConstant& base = *constant->m_LayerArray[0];
    const kinetra::LayerConstant& arms = *constant->m_LayerArray[1];
    EXPECT_EQ(0u, base.m_StateMachineMotionSetIndex);
    // The base names no mask. Its mask record is there all the same, with no entries, so it can be
    // read without a test for null.
    EXPECT_EQ(0u, base.m_SkeletonMask->m_Data.size());
    EXPECT_FALSE(base.m_SyncedLayerAffectsTiming);
    EXPECT_EQ(0u, arms.m_StateMachineIndex);
    // Set 0 belongs to the layer that owns the states and set 1 to the first layer that follows
    // it. A layer's motion is found by machine index, state index and this set index together.
    EXPECT_EQ(1u, arms.m_StateMachineMotionSetIndex);
    EXPECT_TRUE(arms.m_SyncedLayerAffectsTiming);
    // One entry per path written, in the order of the text, each with full weight. A path is
    // stored as a hash, and its text is registered with the controller's names just as a
    // parameter's name is.
    ASSERT_EQ(2u, arms.m_SkeletonMask->m_Data.size());
    EXPECT_EQ(TextHash("Hips/Spine/LeftArm"), arms.m_SkeletonMask->m_Data[1].m_PathHash);
    EXPECT_FLOAT_EQ(1.0f, arms.m_SkeletonMask->m_Data[1].m_Weight);
    EXPECT_EQ("Hips/Spine", built.asset->GetNameFromID(TextHash("Hips/Spine")));

    const kinetra::StateMachineConstant& machine = *constant->m_StateMachineArray[0];
    EXPECT_EQ(2u, machine.m_MotionSetCount);
    const kinetra::StateConstant& walk = *machine.m_StateConstantArray[0];
    const kinetra::StateConstant& wait = *machine.m_StateConstantArray[1];
    // Each state holds one tree index and one run of leaves per motion set. "Walk" has tree 0 for
    // the base and tree 1 for "Arms".
    ASSERT_EQ(2u, walk.m_BlendTreeConstantIndexArray.size());
    EXPECT_EQ(0, walk.m_BlendTreeConstantIndexArray[0]);
    EXPECT_EQ(1, walk.m_BlendTreeConstantIndexArray[1]);
    ASSERT_EQ(2u, walk.m_LeafInfoArray.size());
    // Walk; Stroll and Stand of the direct tree; then the synced layer's Stand.
    EXPECT_EQ(0u, walk.m_LeafInfoArray[0].m_IndexOffset);
    // The clips of a whole motion set come before those of the next. Set 0 gives Walk (0), then
    // Stroll (1) and Stand (2) from the direct tree of "Wait"; set 1 starts at 3 with the "Stand"
    // that "Arms" plays in "Walk". "Stand" is thus listed twice, once per leaf, which makes four
    // entries from three clips.
    EXPECT_EQ(3u, walk.m_LeafInfoArray[1].m_IndexOffset);
    EXPECT_EQ(4u, built.asset->GetAnimationClipList().size());
    ASSERT_EQ(2u, wait.m_BlendTreeConstantIndexArray.size());
    // "Arms" gives no motion for "Wait", so that state has no tree and no leaves in set 1,
    // although it has both in set 0.
    EXPECT_EQ(-1, wait.m_BlendTreeConstantIndexArray[1]);
    EXPECT_EQ(0u, wait.m_LeafInfoArray[1].m_IDArray.size());

    const kinetra::BlendTreeConstant& tree = *wait.m_BlendTreeConstantArray[0];
    const kinetra::BlendTreeNodeConstant& root = *tree.m_NodeArray[0];
    // A direct tree has no blend parameter of its own. Each child is weighed by the parameter at
    // the same place in this array, so the order of the hashes must match the order of the
    // children.
    EXPECT_EQ(kinetra::kBlendDirect, root.m_BlendType);
    ASSERT_EQ(2u, root.m_BlendDirectData->m_ChildBlendEventIDArray.size());
    EXPECT_EQ(TextHash("A"), root.m_BlendDirectData->m_ChildBlendEventIDArray[0]);
    EXPECT_EQ(TextHash("B"), root.m_BlendDirectData->m_ChildBlendEventIDArray[1]);
    EXPECT_TRUE(root.m_BlendDirectData->m_NormalizedBlendValues);
    EXPECT_EQ(2u, kinetra::GetMaxBlendedClipCount(tree));
}

// Three children of a 2D tree at (0, 0), (1, 0) and (0, 2): positions,
// magnitudes, every other child a neighbour, and the pair entries (child i
// against neighbour j at j x 3 + i) the weights read.
TEST_F(ControllerContent, A2DBlendTreeHoldsItsPositionsAndPairsOfChildren)
{
    // One kind of 2D tree and the pair entry expected of it. The three children are the same in
    // every case, so the differences come from the kind alone.
    struct PlanarCase
    {
        const char* blend;
        uint32_t type;
        // Entry of child 1 against neighbour 2 (index 7).
        float pairX;
        float pairY;
        float factor;
    };
    // A quarter turn in radians, the angle from child 1 at (1, 0) to child 2 at (0, 2).
    const float angle = 1.5707964f;
    // Cartesian: the pair vector is the difference of positions, (0, 2) - (1, 0) = (-1, 2), and
    // the factor is one over its squared length, 1 / (1 + 4) = 0.2. Directional: the magnitudes
    // are 1 and 2 with an average of 1.5, so the vector holds the angle and (2 - 1) / 1.5, and the
    // factor is 1 / 1.5. The zeros of the simple kind are placeholders that are not compared, as
    // that case leaves the loop early.
    const PlanarCase cases[] = {
        {"freeformCartesian", kinetra::kBlendFreeformCartesian2D, -1.0f, 2.0f, 0.2f},
        {"freeformDirectional", kinetra::kBlendFreeformDirectional2D, angle, 1.0f / 1.5f, 1.0f / 1.5f},
        {"simpleDirectional", kinetra::kBlendSimpleDirectional2D, 0.0f, 0.0f, 0.0f},
    };
    // The rounds share one fixture and therefore one case.yaml, so each round relies on its text
    // replacing the last. An ASSERT that fails in one round ends the whole test and leaves the
    // later kinds unchecked.
    for (const PlanarCase& planar : cases)
    {
        SCOPED_TRACE(planar.blend);
        LogCapture log;
        auto content = Load(ClipsWithController(
            std::string("{parameters: [{name: X, type: float}, {name: Y, type: float}], layers: [{name: Base, "
                        "states: [{name: Move, motion: {blend: ") +
            planar.blend +
            ", parameter: X, parameterY: Y, children: [{clip: Stand, position: [0, 0]}, "
            "{clip: Walk, position: [1, 0]}, {clip: Stroll, position: [0, 2]}]}}]}]}"));
        const BuiltAssetReadBack<AnimatorController> built(content, "data", "Moves", {}, false);
        ASSERT_TRUE(built.filled) << log.Text();
        built.asset->AwakeFromLoad(0);
        const kinetra::ControllerConstant* constant = built.asset->GetControllerConstant();
        ASSERT_NE(nullptr, constant) << log.Text();
        const kinetra::BlendTreeConstant& tree =
            *constant->m_StateMachineArray[0]->m_StateConstantArray[0]->m_BlendTreeConstantArray[0];
        const kinetra::BlendTreeNodeConstant& root = *tree.m_NodeArray[0];
        EXPECT_EQ(planar.type, root.m_BlendType);
        EXPECT_EQ(TextHash("X"), root.m_BlendEventID);
        EXPECT_EQ(TextHash("Y"), root.m_BlendEventYID);
        // All three children count as able to play together, for every 2D kind, the simple one
        // included.
        EXPECT_EQ(3u, kinetra::GetMaxBlendedClipCount(tree));
        const kinetra::Blend2dDataConstant& data = *root.m_Blend2dData;
        ASSERT_EQ(3u, data.m_ChildPositionArray.size());
        EXPECT_FLOAT_EQ(2.0f, data.m_ChildPositionArray[2].y);
        EXPECT_FLOAT_EQ(2.0f, data.m_ChildMagnitudeArray[2]);
        // The simple directional kind stores positions and magnitudes but no pairs and no
        // neighbours. Both arrays are empty, so the reads of entry 7 below must not be reached.
        if (planar.type == kinetra::kBlendSimpleDirectional2D)
        {
            EXPECT_EQ(0u, data.m_ChildPairVectorArray.size());
            EXPECT_EQ(0u, data.m_ChildNeighborListArray.size());
            continue;
        }
        // Pairs fill a full 3 x 3 table, the diagonal included, while the neighbour lists are one
        // per child.
        ASSERT_EQ(9u, data.m_ChildPairVectorArray.size());
        ASSERT_EQ(3u, data.m_ChildNeighborListArray.size());
        // Child 1 has children 0 and 2 as neighbours, in rising order and without itself.
        const OffsetPtrArray<uint32_t>& neighbours = data.m_ChildNeighborListArray[1].m_NeighborArray;
        ASSERT_EQ(2u, neighbours.size());
        EXPECT_EQ(0u, neighbours[0]);
        EXPECT_EQ(2u, neighbours[1]);
        // Entry 7 is 2 x 3 + 1: neighbour 2, child 1. Swapping the two would read entry 5, the
        // pair seen from the other child, where the signs of the vector are turned round.
        EXPECT_NEAR(planar.pairX, data.m_ChildPairVectorArray[7].x, 1e-6f);
        EXPECT_NEAR(planar.pairY, data.m_ChildPairVectorArray[7].y, 1e-6f);
        EXPECT_NEAR(planar.factor, data.m_ChildPairAvgMagInvArray[7], 1e-6f);
    }
}

// A behaviour of the file run by two states: one place in the list, a run
// under each state's full path in layer 0.
const std::string kGreeter = "  - {id: 4, class: MonoScript, m_ClassName: Greeter, m_AssemblyName: Game.dll}\n"
                             "  - {id: 5, class: MonoBehaviour, m_Script: {id: 4}}\n";

// States name a behaviour by its script's class name, so the file needs both the MonoScript and a
// MonoBehaviour that refers to it. Two states name the same one, to show that the behaviour is
// listed once while each state still gets its own run.
TEST_F(ControllerContent, StatesRunTheFilesBehavioursByScript)
{
    LogCapture log;
    std::string text = ClipsWithController(
        "{layers: [{name: Base, states: [{name: A, behaviours: [Greeter]}, {name: B, behaviours: [Greeter]}]}]}");
    // The two objects go in right behind the "objects:" line, ahead of the clips, which keeps them
    // in the same list. This pushes the controller down by two lines, which does no harm here
    // because no place is checked.
    text.insert(text.find("objects:\n") + std::strlen("objects:\n"), kGreeter);
    auto content = Load(text);
    const BuiltAssetReadBack<AnimatorController> built(content, "data", "Moves", {}, false);
    ASSERT_TRUE(built.filled) << log.Text();
    built.asset->AwakeFromLoad(0);
    ASSERT_NE(nullptr, built.asset->GetControllerConstant()) << log.Text();
    // One behaviour for two states: the list holds the object, and the states reach it through the
    // runs below.
    ASSERT_EQ(1u, built.asset->GetStateMachineBehaviours().size());
    const StateMachineBehaviourVectorDescription& description = built.asset->GetStateMachineBehaviourDescription();
    const auto& ranges = description.m_StateMachineBehaviourRanges.entries;
    ASSERT_EQ(2u, ranges.size());
    // The runs are sorted by state hash and not by the order of the states, so the loop cannot
    // tell in advance which comes first. The strict comparison also proves the two keys differ; as
    // each must be "Base.A" or "Base.B", both states are covered.
    EXPECT_LT(ranges[0].first.m_StateID, ranges[1].first.m_StateID);
    for (const auto& [key, range] : ranges)
    {
        EXPECT_TRUE(key.m_StateID == TextHash("Base.A") || key.m_StateID == TextHash("Base.B")) << key.m_StateID;
        EXPECT_EQ(0, key.m_LayerIndex);
        ASSERT_EQ(1u, range.m_Count);
        // A run points into the array of indices, and the index found there points into the list
        // of behaviours. Both steps are needed: the run's start is not itself the behaviour's
        // place. Index 0 is the only behaviour in the list.
        EXPECT_EQ(0u, description.m_StateMachineBehaviourIndices[range.m_StartIndex]);
    }
}

// The smallest controller, an empty map, still wakes with a constant. Its value layout and
// defaults are records with empty arrays and not null pointers, so readers can ask for their sizes
// without a test.
TEST_F(ControllerContent, AControllerWithoutLayersHasEmptyValueRecords)
{
    auto content = Load(ClipsWithController("{}"));
    const BuiltAssetReadBack<AnimatorController> built(content, "data", "Moves", {}, false);
    EXPECT_EQ(1u, built.asset->GetBlobAllocator().GetBlockCount());
    built.asset->AwakeFromLoad(0);
    const kinetra::ControllerConstant* constant = built.asset->GetControllerConstant();
    ASSERT_NE(nullptr, constant);
    EXPECT_EQ(0u, constant->m_LayerArray.size());
    EXPECT_EQ(0u, constant->m_Values->m_ValueArray.size());
    EXPECT_EQ(0u, constant->m_DefaultValues->m_BoolValues.size());
}

// The clerk's controller: one layer idling, serving on the trigger "Serve"
// and back near the serve's end, woken with its binding set.
TEST(ControllerContentOfTheGame, TheClerksControllerWakesWithItsBindingSet)
{
    // Loads the game's real content folder and not a written text, so a change to the clerk's
    // controller there has to be matched by the numbers in this test.
    std::map<std::string, ContentFile> content;
    ASSERT_TRUE(LoadContentFolder(MOXEL_CONTENT_FOLDER, content));
    LogCapture log;
    // The log is made after the folder is loaded, so it tells only of this build. Unlike the tests
    // above, this one uses the shorter form of the read-back and makes no call to AwakeFromLoad,
    // yet expects a controller whose constant and bindings are ready.
    const BuiltAssetReadBack<AnimatorController> built(content, "sharedassets0.assets", "ClerkController");
    const kinetra::ControllerConstant* constant = built.asset->GetControllerConstant();
    ASSERT_NE(nullptr, constant) << log.Text();
    EXPECT_NE(nullptr, built.asset->GetClipBindings());
    ASSERT_EQ(1u, constant->m_LayerArray.size());
    const kinetra::StateMachineConstant& machine = *constant->m_StateMachineArray[0];
    ASSERT_EQ(2u, machine.m_StateConstantArray.size());
    const int32_t idle = kinetra::FindStateIndex(machine, TextHash("Idle"));
    const int32_t serve = kinetra::FindStateIndex(machine, TextHash("Serve"));
    // Fatal, because the later checks use 0 and 1 directly as the places of "Idle" and "Serve".
    ASSERT_EQ(0, idle);
    ASSERT_EQ(1, serve);
    EXPECT_EQ(0u, machine.m_DefaultState);
    const kinetra::ValueArrayConstant& layout = *constant->m_Values;
    // The state and the trigger are both called "Serve" and so have the same hash. They do not
    // clash, because states are looked up in the machine and parameters in the value layout. -1
    // means not found and must be ruled out before the cast to an unsigned index.
    const int32_t trigger = kinetra::FindValueByID(&layout, TextHash("Serve"));
    ASSERT_NE(-1, trigger);
    EXPECT_EQ(kinetra::kTriggerValueType, layout.m_ValueArray[static_cast<uint32_t>(trigger)].m_Type);
    // The trigger takes the only slot of the bool array.
    EXPECT_EQ(1u, constant->m_DefaultValues->m_BoolValues.size());
    const kinetra::TransitionConstant& back = *machine.m_StateConstantArray[1]->m_TransitionConstantArray[0];
    EXPECT_EQ(0u, back.m_DestinationState);
    EXPECT_TRUE(back.m_HasExitTime);
    // The way back has an exit time of 0.9, so it is tied to nine tenths of the serving motion.
    EXPECT_FLOAT_EQ(0.9f, back.m_ExitTime);
    EXPECT_EQ(2u, built.asset->GetAnimationClipList().size());
}

// A customer's controller: walking by a 1D blend of "Stroll" and "Walk" at
// the pace "Pace" (0.6 unless set), waiting once "Queued" fires.
TEST(ControllerContentOfTheGame, TheCustomersControllerBlendsItsWalkByPace)
{
    // Reads the customer's controller from the same game content. It has the shape of kMoves's
    // base layer, a 1D walk and a wait, so a failure here while the tests above pass points to the
    // content and not to the builder.
    std::map<std::string, ContentFile> content;
    ASSERT_TRUE(LoadContentFolder(MOXEL_CONTENT_FOLDER, content));
    LogCapture log;
    const BuiltAssetReadBack<AnimatorController> built(content, "sharedassets0.assets", "CustomerController");
    const kinetra::ControllerConstant* constant = built.asset->GetControllerConstant();
    ASSERT_NE(nullptr, constant) << log.Text();
    EXPECT_NE(nullptr, built.asset->GetClipBindings());
    const kinetra::StateMachineConstant& machine = *constant->m_StateMachineArray[0];
    // The order of the states is fixed first: the tree and the transition below are read from
    // index 0 as "Walk", and the destination 1 is read as "Wait".
    ASSERT_EQ(0, kinetra::FindStateIndex(machine, TextHash("Walk")));
    ASSERT_EQ(1, kinetra::FindStateIndex(machine, TextHash("Wait")));
    const kinetra::BlendTreeConstant& walk = *machine.m_StateConstantArray[0]->m_BlendTreeConstantArray[0];
    EXPECT_EQ(TextHash("Pace"), walk.m_NodeArray[0]->m_BlendEventID);
    EXPECT_EQ(2u, kinetra::GetMaxBlendedClipCount(walk));
    // "Pace" is the only float, so its default is float 0.
    ASSERT_EQ(1u, constant->m_DefaultValues->m_FloatValues.size());
    EXPECT_FLOAT_EQ(0.6f, constant->m_DefaultValues->m_FloatValues[0]);
    const kinetra::TransitionConstant& queued = *machine.m_StateConstantArray[0]->m_TransitionConstantArray[0];
    EXPECT_EQ(1u, queued.m_DestinationState);
    EXPECT_FLOAT_EQ(0.3f, queued.m_TransitionDuration);
    EXPECT_EQ(TextHash("Queued"), queued.m_ConditionConstantArray[0]->m_EventID);
    // One entry per leaf: two for the blended walk and one for "Wait".
    EXPECT_EQ(3u, built.asset->GetAnimationClipList().size());
}

// Takes each case as a parameter and needs no folder or state of its own, so it does not derive
// from the fixture above.
class ControllerContentRefusal : public testing::TestWithParam<ContentTextCase>
{
};

// Every case, whether it builds or is refused, goes through the same shared check, so a new case
// needs only a name, a text and the message expected.
TEST_P(ControllerContentRefusal, IsReportedAtItsPlace) { ExpectBuildsOrIsRefused(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Texts, ControllerContentRefusal,
    testing::Values(
        ContentTextCase{"Builds", ClipsWithController(kMoves), ""},
        ContentTextCase{"NotAMap", ClipsWithController("[1]"), "scene.yaml:6:67: a controller is a map"},
        ContentTextCase{"UnknownKey", ClipsWithController("{states: []}"),
                        "scene.yaml:6:68: 'states' is no part of a controller"},
        ContentTextCase{"UnknownParameterType", ClipsWithController("{parameters: [{name: A, type: vector}]}"),
                        "'type' is one of float, int, bool, trigger"},
        ContentTextCase{"ParameterNamedTwice",
                        ClipsWithController("{parameters: [{name: A, type: int}, {name: A, type: bool}]}"),
                        "the parameter 'A' is named twice"},
        ContentTextCase{"DefaultOfAnotherType",
                        ClipsWithController("{parameters: [{name: A, type: bool, default: 0.5}]}"),
                        "'default' takes true or false"},
        ContentTextCase{"UnknownState",
                        ClipsWithController("{layers: [" + kLayerOpening + "transitions: [{to: Run}]}]}]}"),
                        "scene.yaml:6:174: 'Run' names no state of the layer 'Base'"},
        ContentTextCase{"UnknownDefaultState", ClipsWithController("{layers: [{name: Base, defaultState: Run}]}"),
                        "'Run' names no state of the layer 'Base'"},
        ContentTextCase{"StateNamedTwice",
                        ClipsWithController("{layers: [{name: Base, states: [{name: A}, {name: A}]}]}"),
                        "the state 'A' is named twice in its layer"},
        ContentTextCase{"UnknownClip",
                        ClipsWithController("{layers: [{name: Base, states: [{name: A, motion: Run}]}]}"),
                        "'Run' names no clip of the file"},
        ContentTextCase{"UnknownConditionParameter",
                        ClipsWithController("{layers: [" + kLayerOpening +
                                            "transitions: [{to: Walk, conditions: [{parameter: Go, mode: if}]}]}]}]}"),
                        "scene.yaml:6:205: 'Go' names no parameter of the controller"},
        ContentTextCase{"ModeOfAnotherType",
                        ClipsWithController("{parameters: [{name: Go, type: float}], layers: [" + kLayerOpening +
                                            "transitions: [{to: Walk, conditions: [{parameter: Go, mode: if}]}]}]}]}"),
                        "the mode 'if' does not test the float parameter 'Go'"},
        ContentTextCase{
            "EqualsOnATrigger",
            ClipsWithController("{parameters: [{name: Go, type: trigger}], layers: [" + kLayerOpening +
                                "transitions: [{to: Walk, conditions: [{parameter: Go, mode: equals}]}]}]}]}"),
            "the mode 'equals' does not test the trigger parameter 'Go'"},
        ContentTextCase{
            "UnknownMode",
            ClipsWithController("{parameters: [{name: Go, type: int}], layers: [" + kLayerOpening +
                                "transitions: [{to: Walk, conditions: [{parameter: Go, mode: over}]}]}]}]}"),
            "a condition's mode is one of if, ifNot, greater, less, equals, notEqual"},
        ContentTextCase{"BlendOfAnotherKind",
                        ClipsWithController("{parameters: [{name: P, type: float}], layers: [{name: Base, states: "
                                            "[{name: A, motion: {blend: 3d, parameter: P, children: []}}]}]}"),
                        "'blend' is one of 1d, simpleDirectional, freeformDirectional, freeformCartesian, direct"},
        ContentTextCase{"BlendByABool",
                        ClipsWithController("{parameters: [{name: P, type: bool}], layers: [{name: Base, states: "
                                            "[{name: A, motion: {blend: 1d, parameter: P, children: "
                                            "[{clip: Walk, threshold: 0}]}}]}]}"),
                        "a blend tree's parameter is a float"},
        ContentTextCase{"FallingThresholds",
                        ClipsWithController("{parameters: [{name: P, type: float}], layers: [{name: Base, states: "
                                            "[{name: A, motion: {blend: 1d, parameter: P, children: "
                                            "[{clip: Walk, threshold: 1}, {clip: Stroll, threshold: 0}]}}]}]}"),
                        "a blend tree's thresholds rise from child to child"},
        ContentTextCase{
            "ChildWithoutThreshold",
            ClipsWithController("{parameters: [{name: P, type: float}], layers: [{name: Base, states: "
                                "[{name: A, motion: {blend: 1d, parameter: P, children: [{clip: Walk}]}}]}]}"),
            "a blend tree's child needs a threshold"},
        ContentTextCase{"PlanarWithoutY",
                        ClipsWithController("{parameters: [{name: P, type: float}], layers: [{name: Base, states: "
                                            "[{name: A, motion: {blend: freeformCartesian, parameter: P, children: "
                                            "[{clip: Walk, position: [0, 1]}]}}]}]}"),
                        "'' names no parameter of the controller"},
        ContentTextCase{"SharedPosition",
                        ClipsWithController("{parameters: [{name: P, type: float}], layers: [{name: Base, states: "
                                            "[{name: A, motion: {blend: simpleDirectional, parameter: P, parameterY: "
                                            "P, children: [{clip: Walk, position: [0, 1]}, {clip: Stand, position: "
                                            "[0, 1]}]}}]}]}"),
                        "two children of a 2D blend tree share a position"},
        ContentTextCase{"PositionOfOneNumber",
                        ClipsWithController("{parameters: [{name: P, type: float}], layers: [{name: Base, states: "
                                            "[{name: A, motion: {blend: freeformDirectional, parameter: P, "
                                            "parameterY: P, children: [{clip: Walk, position: [1]}]}}]}]}"),
                        "a 2D blend tree's child has a position [x, y]"},
        ContentTextCase{"BehaviourOfNoScript",
                        ClipsWithController("{layers: [{name: Base, states: [{name: A, behaviours: [Greeter]}]}]}"),
                        "no behaviour of the file runs the script 'Greeter'"},
        ContentTextCase{"FollowsNoLayer", ClipsWithController("{layers: [{name: Base}, {name: Arms, follows: Legs}]}"),
                        "'Legs' names no earlier layer"},
        ContentTextCase{"SyncedLayerWithStates",
                        ClipsWithController("{layers: [{name: Base}, {name: Arms, follows: Base, states: []}]}"),
                        "a layer that follows another plays that layer's states"},
        ContentTextCase{"SyncedMotionOfNoState",
                        ClipsWithController("{layers: [{name: Base, states: [{name: A}]}, "
                                            "{name: Arms, follows: Base, motions: {B: Walk}}]}"),
                        "'B' names no state of the layer 'Base'"},
        ContentTextCase{"TimingOnAnOwnLayer", ClipsWithController("{layers: [{name: Base, timing: true}]}"),
                        "only a layer that follows another takes 'timing'"},
        ContentTextCase{"LayerNamedTwice", ClipsWithController("{layers: [{name: Base}, {name: Base}]}"),
                        "the layer 'Base' is named twice"},
        ContentTextCase{"MaskOfNoPath", ClipsWithController("{layers: [{name: Base, mask: [[Hips]]}]}"),
                        "a mask entry is a node path"},
        ContentTextCase{"DirectChildByABool",
                        ClipsWithController("{parameters: [{name: P, type: bool}], layers: [{name: Base, states: "
                                            "[{name: A, motion: {blend: direct, children: "
                                            "[{clip: Walk, parameter: P}]}}]}]}"),
                        "a child's weight parameter is a float"},
        ContentTextCase{"DirectTreeWithOneParameter",
                        ClipsWithController("{parameters: [{name: P, type: float}], layers: [{name: Base, states: "
                                            "[{name: A, motion: {blend: direct, parameter: P, children: "
                                            "[{clip: Walk, parameter: P}]}}]}]}"),
                        "a direct blend tree weighs each child by its own parameter"},
        ContentTextCase{"StateWithoutName", ClipsWithController("{layers: [{name: Base, states: [{motion: Walk}]}]}"),
                        "a state needs a name"},
        ContentTextCase{"KeyOnAnotherClass", kClips + "  - {id: 9, class: Material, controller: {}}\n",
                        "only an AnimatorController takes 'controller'"}),
    ContentTextCaseName);
}  // namespace
