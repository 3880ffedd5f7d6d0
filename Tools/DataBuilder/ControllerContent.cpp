// The controller text read into a plan of plain records, every name
// resolved and every mode checked against its parameter, then made into the
// engine's constant records twice: once to count the block they need, once
// in the controller's arena in that one block.
#include "Tools/DataBuilder/ControllerContent.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorHash.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Tools/DataBuilder/CountingAllocator.h"
#include "Tools/DataBuilder/TextDiagnostics.h"

namespace
{
// Named one by one: the builder's files compile in batches.
namespace memory = kinetra::memory;
using kinetra::BlendTreeConstant;
using kinetra::BlendTreeNodeConstant;
using kinetra::ConditionConstant;
using kinetra::ControllerConstant;
using kinetra::LayerConstant;
using kinetra::StateConstant;
using kinetra::StateMachineConstant;
using kinetra::TransitionConstant;

// The ID under which the controller's constant refers to a text: parameters, layers, states, tags,
// paths and transitions are all hashed here.
uint32_t ControllerTextID(const std::string& text) { return static_cast<uint32_t>(StringToHash(text)); }

// One parameter as read. Only the default that matches its type is filled from the text; the
// others stay zero or false.
struct ParameterPlan
{
    uint32_t id;
    uint32_t type;
    uint32_t index;  // within its type's array, bools and triggers together
    float floatDefault;
    int32_t intDefault;
    bool boolDefault;
};

// A threshold that the text leaves out stays 0.
struct ConditionPlan
{
    uint32_t mode;
    uint32_t parameterID;
    float threshold;
};

// The initial values are what a transition gets for keys its text omits.
struct TransitionPlan
{
    std::vector<ConditionPlan> conditions;
    // Position of the target in the states of the layer being read.
    uint32_t destination = 0;
    uint32_t id = 0;
    float duration = 0.0f;
    float offset = 0.0f;
    // Kept when the text gives no exit time; hasExitTime then stays false, so the two have to be
    // read together.
    float exitTime = 0.9f;
    bool hasExitTime = false;
    bool fixedDuration = false;
    int32_t interruption = kinetra::kInterruptionNone;
    bool orderedInterruption = true;
    bool toSelf = false;
};

// One motion set's motion of a state.
struct MotionPlan
{
    // False for a motion set in which the state plays nothing; MakeMotion turns that into tree
    // index -1.
    bool present = false;
    // A blend over the leaves when set, else the one leaf plays alone.
    bool blended = false;
    // The kind decides which of the three per-child lists below is filled: thresholds for 1D,
    // positions for the 2D kinds, weight parameters for direct. The other two stay empty.
    uint32_t blendType = kinetra::kBlend1D;
    uint32_t blendParameterID = kinetra::kNoBlendID;
    uint32_t blendParameterYID = kinetra::kNoBlendID;
    std::vector<float> thresholds;
    std::vector<Vector2f> positions;
    // A direct blend's weight parameter per leaf.
    std::vector<uint32_t> weightParameterIDs;
    bool normalized = false;
    // Position of the first leaf's clip in the controller's clip list. The leaves' clips lie one
    // after another from there, so this and leafCount describe them all.
    uint32_t firstClip = 0;
    uint32_t leafCount = 0;
};

// A state as read, with names already hashed and targets already turned into positions.
struct StatePlan
{
    uint32_t nameID = 0;
    // Hash of the layer and state name joined by a dot, such as "Base.Run", so equal state names
    // in two layers stay apart.
    uint32_t pathID = 0;
    uint32_t tagID = 0;
    // 0 means the state has no speed parameter, as 0 in tagID means no tag.
    uint32_t speedParameterID = 0;
    float speed = 1.0f;
    float cycleOffset = 0.0f;
    bool mirror = false;
    bool loop = false;
    bool writeDefaults = true;
    bool ikOnFeet = true;
    // Per motion set: the owning layer's first, then each synced layer's.
    std::vector<MotionPlan> motions;
    std::vector<TransitionPlan> transitions;
    // Positions in the controller's behaviour list.
    std::vector<uint32_t> behaviours;
};

// A state machine belongs to the layer that lists its states, and layers that follow it share it.
struct StateMachinePlan
{
    // The first state, unless the text names another.
    uint32_t defaultState = 0;
    // Starts at 1 for the owning layer and grows by one for each layer that follows it, so it is
    // final only once all layers are read.
    uint32_t motionSetCount = 1;
    std::vector<StatePlan> states;
    std::vector<TransitionPlan> anyState;
};

struct LayerPlan
{
    uint32_t nameID = 0;
    float weight = 1.0f;
    int32_t blending = kinetra::kLayerBlendingOverride;
    bool ikPass = false;
    // Position in the plan's state machines. Layers that follow one another carry the same number.
    uint32_t stateMachine = 0;
    // 0 marks the layer that owns the state machine; followers get 1 and up. DescribeBehaviours
    // relies on this.
    uint32_t motionSet = 0;
    bool syncedTiming = false;
    std::vector<uint32_t> maskPathIDs;
};

// Everything the constant is built from. Positions in these lists are the indices the engine
// records use, so the order must not change after reading.
struct ControllerPlan
{
    std::vector<ParameterPlan> parameters;
    std::vector<StateMachinePlan> stateMachines;
    std::vector<LayerPlan> layers;
};

// A word of the content text and the engine's code for it. ReadChoice searches such a table and
// also lists its words in the refusal.
struct NamedCode
{
    const char* name;
    int32_t code;
};

// A condition mode with the parameter types it can test.
struct ModeRule
{
    const char* name;
    uint32_t mode;
    std::initializer_list<uint32_t> types;
};

// TypeName searches this table the other way round, from code to word, for refusals.
const NamedCode kParameterTypes[] = {{"float", kinetra::kFloatValueType},
                                     {"int", kinetra::kIntValueType},
                                     {"bool", kinetra::kBoolValueType},
                                     {"trigger", kinetra::kTriggerValueType}};
const NamedCode kBlendKinds[] = {{"1d", kinetra::kBlend1D},
                                 {"simpleDirectional", kinetra::kBlendSimpleDirectional2D},
                                 {"freeformDirectional", kinetra::kBlendFreeformDirectional2D},
                                 {"freeformCartesian", kinetra::kBlendFreeformCartesian2D},
                                 {"direct", kinetra::kBlendDirect}};
const NamedCode kBlendingModes[] = {{"override", kinetra::kLayerBlendingOverride},
                                    {"additive", kinetra::kLayerBlendingAdditive}};
const NamedCode kInterruptionSources[] = {{"none", kinetra::kInterruptionNone},
                                          {"source", kinetra::kInterruptionSource},
                                          {"destination", kinetra::kInterruptionDestination},
                                          {"sourceThenDestination", kinetra::kInterruptionSourceThenDestination},
                                          {"destinationThenSource", kinetra::kInterruptionDestinationThenSource}};
// A trigger can only be tested with "if". Floats take "greater" and "less" but not "equals" or
// "notEqual", which are for integers.
const ModeRule kModeRules[] = {
    {"if", kinetra::kConditionIf, {kinetra::kBoolValueType, kinetra::kTriggerValueType}},
    {"ifNot", kinetra::kConditionIfNot, {kinetra::kBoolValueType}},
    {"greater", kinetra::kConditionGreater, {kinetra::kFloatValueType, kinetra::kIntValueType}},
    {"less", kinetra::kConditionLess, {kinetra::kFloatValueType, kinetra::kIntValueType}},
    {"equals", kinetra::kConditionEquals, {kinetra::kIntValueType}},
    {"notEqual", kinetra::kConditionNotEqual, {kinetra::kIntValueType}},
};

template <class T>
T* PlaceInArena(OffsetPtr<T>& slot, memory::Allocator& allocator)
{
    // The new record is linked into its slot and also returned, so the caller can test for a
    // failed allocation and fill it in. A null result must stop the build.
    T* made = NewInArena<T>(allocator);
    slot = made;
    return made;
}

// Like the other Make functions, returns false at the first allocation that fails and leaves the
// half-made records to the arena. What it allocates depends on the plan alone, which keeps the
// counting run and the real run equal in size.
bool MakeConditions(const std::vector<ConditionPlan>& plans, OffsetPtrArray<OffsetPtr<ConditionConstant>>& conditions,
                    memory::Allocator& allocator)
{
    // The array holds slots, not records; each record is placed separately in the loop.
    if (!conditions.Resize(allocator, static_cast<uint32_t>(plans.size())))
        return false;
    for (uint32_t c = 0; c < plans.size(); ++c)
    {
        ConditionConstant* condition = PlaceInArena(conditions[c], allocator);
        if (condition == nullptr)
            return false;
        condition->m_ConditionMode = plans[c].mode;
        condition->m_EventID = plans[c].parameterID;
        condition->m_EventThreshold = plans[c].threshold;
    }
    return true;
}

// Used both for a state's own transitions and for a state machine's any-state transitions.
bool MakeTransitions(const std::vector<TransitionPlan>& plans,
                     OffsetPtrArray<OffsetPtr<TransitionConstant>>& transitions, memory::Allocator& allocator)
{
    if (!transitions.Resize(allocator, static_cast<uint32_t>(plans.size())))
        return false;
    for (uint32_t t = 0; t < plans.size(); ++t)
    {
        const TransitionPlan& plan = plans[t];
        TransitionConstant* transition = PlaceInArena(transitions[t], allocator);
        // The conditions are placed through the new transition, so the null test has to come
        // first.
        if (transition == nullptr || !MakeConditions(plan.conditions, transition->m_ConditionConstantArray, allocator))
            return false;
        transition->m_DestinationState = plan.destination;
        // Both ID fields take the one hash that ReadTransitions made.
        transition->m_FullPathID = plan.id;
        transition->m_ID = plan.id;
        transition->m_TransitionDuration = plan.duration;
        transition->m_TransitionOffset = plan.offset;
        transition->m_ExitTime = plan.exitTime;
        transition->m_HasExitTime = plan.hasExitTime;
        transition->m_HasFixedDuration = plan.fixedDuration;
        transition->m_InterruptionSource = plan.interruption;
        transition->m_OrderedInterruption = plan.orderedInterruption;
        transition->m_CanTransitionToSelf = plan.toSelf;
    }
    return true;
}

// Every node owns all three data records, as a read makes them.
BlendTreeNodeConstant* MakeTreeNode(OffsetPtr<BlendTreeNodeConstant>& slot, memory::Allocator& allocator)
{
    // The caller fills only the data that its blend kind uses, but may reach through all three
    // pointers without testing them.
    BlendTreeNodeConstant* node = PlaceInArena(slot, allocator);
    if (node == nullptr || PlaceInArena(node->m_Blend1dData, allocator) == nullptr ||
        PlaceInArena(node->m_Blend2dData, allocator) == nullptr ||
        PlaceInArena(node->m_BlendDirectData, allocator) == nullptr)
        return nullptr;
    return node;
}

float DotOf(const Vector2f& a, const Vector2f& b) { return a.x * b.x + a.y * b.y; }
float LengthOf(const Vector2f& v) { return std::sqrt(DotOf(v, v)); }

// The signed angle from a to b, positive counter-clockwise; 0 when either is
// at the origin.
float SignedAngle(const Vector2f& a, const Vector2f& b)
{
    const float lengths = LengthOf(a) * LengthOf(b);
    // Without this the division below would be by zero.
    if (lengths == 0.0f)
        return 0.0f;
    // Rounding can push the quotient just past 1 or -1, where acos gives NaN, hence the clamp.
    const float angle = std::acos(std::clamp(DotOf(a, b) / lengths, -1.0f, 1.0f));
    // acos gives no direction, so the sign comes from the cross product. From (1, 0) to (0, 1) it
    // is 1 and the angle is +pi/2; the other way round it is -1 and the angle is -pi/2.
    return a.x * b.y - a.y * b.x < 0.0f ? -angle : angle;
}

// A 2D node's positions with what its weights read of each pair of
// children (entry j x n + i for child i against neighbour j): the
// cartesian kind the offset to the neighbour and its inverse squared
// length, the directional kinds the angle and the magnitude difference over
// the pair's average magnitude, and that average's inverse. Every child
// lists every other as its neighbour.
bool Make2dData(const MotionPlan& motion, kinetra::Blend2dDataConstant& data, memory::Allocator& allocator)
{
    // Called for 1D and direct roots as well. Their position list is empty, so n is 0, the arrays
    // get no elements and the loops do not run.
    const auto n = static_cast<uint32_t>(motion.positions.size());
    // The simple directional kind gets positions and magnitudes only; its pair arrays stay empty.
    const bool pairs = motion.blendType != kinetra::kBlendSimpleDirectional2D;
    if (!data.m_ChildPositionArray.Resize(allocator, n) || !data.m_ChildMagnitudeArray.Resize(allocator, n) ||
        !data.m_ChildPairVectorArray.Resize(allocator, pairs ? n * n : 0) ||
        !data.m_ChildPairAvgMagInvArray.Resize(allocator, pairs ? n * n : 0) ||
        !data.m_ChildNeighborListArray.Resize(allocator, pairs ? n : 0))
        return false;
    // Magnitudes are filled for all children before the pair loop, which reads those of both i and
    // j.
    for (uint32_t i = 0; i < n; ++i)
    {
        data.m_ChildPositionArray[i] = motion.positions[i];
        data.m_ChildMagnitudeArray[i] = LengthOf(motion.positions[i]);
    }
    if (!pairs)
        return true;
    const bool cartesian = motion.blendType == kinetra::kBlendFreeformCartesian2D;
    for (uint32_t i = 0; i < n; ++i)
    {
        OffsetPtrArray<uint32_t>& neighbours = data.m_ChildNeighborListArray[i].m_NeighborArray;
        // n is at least 1 inside this loop, so n - 1 cannot wrap. A single child gets an empty
        // neighbour list.
        if (!neighbours.Resize(allocator, n - 1))
            return false;
        uint32_t next = 0;
        for (uint32_t j = 0; j < n; ++j)
        {
            if (j == i)
                continue;
            neighbours[next++] = j;
            const Vector2f& from = motion.positions[i];
            const Vector2f& to = motion.positions[j];
            Vector2f pair;
            float factor = 0.0f;
            if (cartesian)
            {
                // For children at (0, 0) and (2, 0) the offset is (2, 0), its squared length 4 and
                // the factor 0.25.
                pair = to - from;
                const float squared = DotOf(pair, pair);
                // The reader refuses shared positions, but the square of a very small offset can
                // still underflow to 0.
                factor = squared > 0.0f ? 1.0f / squared : 0.0f;
            }
            else
            {
                // With magnitudes 1 for i and 3 for j the average is 2, the factor 0.5 and the
                // second component (3 - 1) * 0.5 = 1.
                const float average = 0.5f * (data.m_ChildMagnitudeArray[i] + data.m_ChildMagnitudeArray[j]);
                // The average is 0 when both magnitudes are, and then the factor stays 0 instead
                // of becoming infinite.
                factor = average > 0.0f ? 1.0f / average : 0.0f;
                pair = Vector2f(SignedAngle(from, to),
                                (data.m_ChildMagnitudeArray[j] - data.m_ChildMagnitudeArray[i]) * factor);
            }
            // With n = 3, child 1 against neighbour 2 lands at 2 * 3 + 1 = 7. The diagonal, a
            // child against itself, is not written here.
            data.m_ChildPairVectorArray[j * n + i] = pair;
            data.m_ChildPairAvgMagInvArray[j * n + i] = factor;
        }
    }
    return true;
}

// One blend tree: a root over the leaves when blended, the leaves' clips
// from the motion's first clip on.
bool MakeTree(const MotionPlan& motion, bool mirror, OffsetPtr<BlendTreeConstant>& slot,
              kinetra::LeafInfoConstant& leaves, memory::Allocator& allocator)
{
    // The leaf table has one entry per leaf and is filled at the end, next to the leaf nodes it
    // belongs to.
    if (!leaves.m_IDArray.Resize(allocator, motion.leafCount))
        return false;
    BlendTreeConstant* tree = PlaceInArena(slot, allocator);
    // A lone clip needs no root, so its leaf is node 0. A blend puts the root at node 0 and its
    // leaves from node 1 on.
    const uint32_t rootCount = motion.blended ? 1 : 0;
    if (tree == nullptr || !tree->m_NodeArray.Resize(allocator, rootCount + motion.leafCount))
        return false;
    if (motion.blended)
    {
        BlendTreeNodeConstant* root = MakeTreeNode(tree->m_NodeArray[0], allocator);
        if (root == nullptr || !root->m_ChildIndices.Resize(allocator, motion.leafCount))
            return false;
        root->m_BlendType = motion.blendType;
        root->m_BlendEventID = motion.blendParameterID;
        root->m_BlendEventYID = motion.blendParameterYID;
        root->m_BlendDirectData->m_NormalizedBlendValues = motion.normalized;
        const uint32_t leafCount = motion.leafCount;
        // All three lists are sized from the plan, and those that do not fit the blend kind are
        // empty, so no case per kind is needed.
        if (!root->m_BlendDirectData->m_ChildBlendEventIDArray.Resize(allocator, motion.weightParameterIDs.size()) ||
            !root->m_Blend1dData->m_ChildThresholdArray.Resize(allocator, motion.thresholds.size()) ||
            !Make2dData(motion, *root->m_Blend2dData, allocator))
            return false;
        // The copies rely on the arrays having just been resized to exactly these lengths.
        std::copy(motion.weightParameterIDs.begin(), motion.weightParameterIDs.end(),
                  root->m_BlendDirectData->m_ChildBlendEventIDArray.begin());
        std::copy(motion.thresholds.begin(), motion.thresholds.end(),
                  root->m_Blend1dData->m_ChildThresholdArray.begin());
        // With three children the root's child indices are 1, 2 and 3.
        for (uint32_t leaf = 0; leaf < leafCount; ++leaf)
            root->m_ChildIndices[leaf] = rootCount + leaf;
    }
    for (uint32_t leaf = 0; leaf < motion.leafCount; ++leaf)
    {
        BlendTreeNodeConstant* node = MakeTreeNode(tree->m_NodeArray[rootCount + leaf], allocator);
        if (node == nullptr)
            return false;
        // A leaf names its clip in two steps: m_ClipID is the position in this tree's leaf table,
        // and the table holds the position in the controller's clip list. With firstClip 4 and
        // three leaves, the leaves carry 0, 1 and 2 and the table 4, 5 and 6.
        node->m_ClipID = leaf;
        // Mirroring is a setting of the state, so it is repeated on each leaf.
        node->m_Mirror = mirror;
        leaves.m_IDArray[leaf] = motion.firstClip + leaf;
    }
    return true;
}

// A tree and a leaf table per motion set; a set without a motion has tree
// index -1 and no leaves.
bool MakeMotion(const StatePlan& plan, uint32_t motionSetCount, StateConstant& state, memory::Allocator& allocator)
{
    const MotionPlan absent;
    // A state's motion list can be shorter than the set count, because ReadSyncedLayer lengthens
    // it only for states that the following layer gives a motion. Sets beyond its end read as
    // absent.
    const auto motionOf = [&](uint32_t set) -> const MotionPlan& {
        return set < plan.motions.size() ? plan.motions[set] : absent;
    };
    uint32_t treeCount = 0;
    // Adds a bool, so each present motion counts as one tree.
    for (uint32_t set = 0; set < motionSetCount; ++set)
        treeCount += motionOf(set).present;
    if (!state.m_BlendTreeConstantIndexArray.Resize(allocator, motionSetCount) ||
        !state.m_LeafInfoArray.Resize(allocator, motionSetCount) ||
        !state.m_BlendTreeConstantArray.Resize(allocator, treeCount))
        return false;
    int32_t nextTree = 0;
    for (uint32_t set = 0; set < motionSetCount; ++set)
    {
        const MotionPlan& motion = motionOf(set);
        kinetra::LeafInfoConstant& leaves = state.m_LeafInfoArray[set];
        leaves.m_IndexOffset = motion.firstClip;
        // Trees are packed without gaps. With motions in sets 0 and 2 of three, the indices become
        // 0, -1 and 1 and there are two trees.
        state.m_BlendTreeConstantIndexArray[set] = motion.present ? nextTree : -1;
        // nextTree advances only when the motion is present, since the && skips the call
        // otherwise. It must rise after the index above has been stored.
        if (motion.present &&
            !MakeTree(motion, plan.mirror, state.m_BlendTreeConstantArray[static_cast<uint32_t>(nextTree++)], leaves,
                      allocator))
            return false;
    }
    return true;
}

// The state's behaviours are not written here; they reach the controller through
// DescribeBehaviours.
bool MakeState(const StatePlan& plan, uint32_t motionSetCount, OffsetPtr<StateConstant>& slot,
               memory::Allocator& allocator)
{
    StateConstant* state = PlaceInArena(slot, allocator);
    if (state == nullptr || !MakeTransitions(plan.transitions, state->m_TransitionConstantArray, allocator) ||
        !MakeMotion(plan, motionSetCount, *state, allocator))
        return false;
    state->m_NameID = plan.nameID;
    // The same hash of layer and state name serves as path and as full path.
    state->m_PathID = plan.pathID;
    state->m_FullPathID = plan.pathID;
    state->m_TagID = plan.tagID;
    state->m_SpeedParamID = plan.speedParameterID;
    state->m_Speed = plan.speed;
    state->m_CycleOffset = plan.cycleOffset;
    state->m_IKOnFeet = plan.ikOnFeet;
    state->m_WriteDefaultValues = plan.writeDefaults;
    state->m_Loop = plan.loop;
    state->m_Mirror = plan.mirror;
    return true;
}

// The motion set count is handed on to each state, so that all states of a machine have index and
// leaf arrays of the same length.
bool MakeStateMachine(const StateMachinePlan& plan, OffsetPtr<StateMachineConstant>& slot, memory::Allocator& allocator)
{
    StateMachineConstant* stateMachine = PlaceInArena(slot, allocator);
    if (stateMachine == nullptr)
        return false;
    stateMachine->m_DefaultState = plan.defaultState;
    stateMachine->m_MotionSetCount = plan.motionSetCount;
    if (!stateMachine->m_StateConstantArray.Resize(allocator, static_cast<uint32_t>(plan.states.size())) ||
        !MakeTransitions(plan.anyState, stateMachine->m_AnyStateTransitionConstantArray, allocator))
        return false;
    for (uint32_t s = 0; s < plan.states.size(); ++s)
        if (!MakeState(plan.states[s], plan.motionSetCount, stateMachine->m_StateConstantArray[s], allocator))
            return false;
    return true;
}

// States and transitions are not here: the layer points to its state machine and motion set by
// number.
bool MakeLayer(const LayerPlan& plan, OffsetPtr<LayerConstant>& slot, memory::Allocator& allocator)
{
    LayerConstant* layer = PlaceInArena(slot, allocator);
    // The mask record is made for each layer, even when the text gives no paths and the mask has
    // no entries.
    kinetra::SkeletonMask* mask = layer != nullptr ? PlaceInArena(layer->m_SkeletonMask, allocator) : nullptr;
    if (mask == nullptr || !mask->m_Data.Resize(allocator, static_cast<uint32_t>(plan.maskPathIDs.size())))
        return false;
    // Each listed path gets full weight; there is no way in the text to give a partial one.
    for (uint32_t e = 0; e < plan.maskPathIDs.size(); ++e)
        mask->m_Data[e] = {plan.maskPathIDs[e], 1.0f};
    layer->m_StateMachineIndex = plan.stateMachine;
    layer->m_StateMachineMotionSetIndex = plan.motionSet;
    layer->m_Binding = plan.nameID;
    layer->m_LayerBlendingMode = plan.blending;
    layer->m_DefaultWeight = plan.weight;
    layer->m_IKPass = plan.ikPass;
    layer->m_SyncedLayerAffectsTiming = plan.syncedTiming;
    return true;
}

// Writes two things: a table saying for each parameter its ID, type and place, and the default
// values kept in one array per type.
bool MakeValues(const std::vector<ParameterPlan>& parameters, ControllerConstant& controller,
                memory::Allocator& allocator)
{
    kinetra::ValueArrayConstant* values = PlaceInArena(controller.m_Values, allocator);
    kinetra::ValueArray* defaults = PlaceInArena(controller.m_DefaultValues, allocator);
    if (values == nullptr || defaults == nullptr ||
        !values->m_ValueArray.Resize(allocator, static_cast<uint32_t>(parameters.size())))
        return false;
    // Counted first because the arrays must have their final size before they are filled. The
    // grouping must match that of ReadParameters, which handed out the indices, or an index would
    // fall outside its array.
    uint32_t flags = 0, integers = 0, floats = 0;
    for (const ParameterPlan& parameter : parameters)
    {
        flags += parameter.type == kinetra::kBoolValueType || parameter.type == kinetra::kTriggerValueType;
        integers += parameter.type == kinetra::kIntValueType;
        floats += parameter.type == kinetra::kFloatValueType;
    }
    if (!defaults->m_BoolValues.Resize(allocator, flags) || !defaults->m_IntValues.Resize(allocator, integers) ||
        !defaults->m_FloatValues.Resize(allocator, floats))
        return false;
    for (uint32_t v = 0; v < parameters.size(); ++v)
    {
        const ParameterPlan& parameter = parameters[v];
        // The table keeps the order of the text, while the index points into the array of the
        // parameter's own type.
        values->m_ValueArray[v].m_ID = parameter.id;
        values->m_ValueArray[v].m_Type = parameter.type;
        values->m_ValueArray[v].m_Index = parameter.index;
        if (parameter.type == kinetra::kFloatValueType)
            defaults->m_FloatValues[parameter.index] = parameter.floatDefault;
        else if (parameter.type == kinetra::kIntValueType)
            defaults->m_IntValues[parameter.index] = parameter.intDefault;
        else
            defaults->m_BoolValues[parameter.index] = parameter.boolDefault;
    }
    return true;
}

// Builds the whole constant in the given allocator, or returns null if any part could not be
// allocated. It reads the plan without changing it, which is why Fill can run it twice.
ControllerConstant* MakeControllerConstant(const ControllerPlan& plan, memory::Allocator& allocator)
{
    ControllerConstant* controller = NewInArena<ControllerConstant>(allocator);
    const auto layerCount = static_cast<uint32_t>(plan.layers.size());
    const auto stateMachineCount = static_cast<uint32_t>(plan.stateMachines.size());
    if (controller == nullptr || !MakeValues(plan.parameters, *controller, allocator) ||
        !controller->m_LayerArray.Resize(allocator, layerCount) ||
        !controller->m_StateMachineArray.Resize(allocator, stateMachineCount))
        return nullptr;
    for (uint32_t m = 0; m < stateMachineCount; ++m)
        if (!MakeStateMachine(plan.stateMachines[m], controller->m_StateMachineArray[m], allocator))
            return nullptr;
    for (uint32_t l = 0; l < layerCount; ++l)
        if (!MakeLayer(plan.layers[l], controller->m_LayerArray[l], allocator))
            return nullptr;
    return controller;
}

// Reads one controller text. The Read functions fill m_Plan and the lists of clips, behaviours and
// names, stopping at the first refusal; Fill then builds the constant. The lists are moved out at
// the end, so an object serves for one Fill.
class ControllerText
{
public:
    ControllerText(const std::string& part, const BuiltFile& file) : m_Part(part), m_File(file) {}

    bool Fill(const YAML::Node& text, AnimatorController& controller)
    {
        // CheckKeys comes first because the lookups after it need a map. Parameters come before
        // layers because speeds, blend trees and conditions look them up by name.
        if (!CheckKeys(text, {"parameters", "layers"}, "a controller") || !ReadParameters(text["parameters"]) ||
            !ReadLayers(text["layers"]))
            return false;

        // First run: the records go to a scratch allocator and only the number of bytes counts.
        memory::ChainedAllocator scratch(1);
        CountingAllocator counting(scratch);
        // The size is kept in 32 bits from here on, so a larger count is refused before the cast
        // could cut it short.
        if (MakeControllerConstant(m_Plan, counting) == nullptr || counting.GetBytes() > UINT32_MAX)
            return Refuse(text, "the controller's constant cannot be allocated");
        const auto size = static_cast<uint32_t>(counting.GetBytes());
        // Second run: the same plan, now in a block of the controller's own arena of exactly the
        // counted size.
        ControllerConstant* constant = MakeControllerConstant(m_Plan, controller.ResetArena(size));
        if (constant == nullptr)
            return Refuse(text, "the controller's constant cannot be allocated");
        // The behaviour list and its description belong together: the description's indices are
        // positions in this list.
        controller.SetStateMachineBehaviours(std::move(m_Behaviours));
        controller.SetStateMachineBehaviourDescription(DescribeBehaviours());
        controller.AdoptConstant(constant, size, std::move(m_Clips), std::move(m_Names));
        // The controller drops a constant that its validation rejects, so a null constant after
        // adopting is the sign of failure.
        if (controller.GetControllerConstant() == nullptr)
            return Refuse(text, "the controller's constant breaks a rule of its validation");
        return true;
    }

private:
    // Returns false each time, so checks can be written as 'condition || Refuse(...)'. The node
    // must be defined, as its mark is read; callers pass the enclosing map when a key may be
    // missing.
    bool Refuse(const YAML::Node& at, const std::string& message)
    {
        ReportTextError(m_Part, at.Mark(), message);
        return false;
    }

    // Run on a node before its keys are looked up: it proves the node a map and stops at the first
    // unknown key.
    bool CheckKeys(const YAML::Node& map, std::initializer_list<const char*> keys, const char* what)
    {
        if (!map.IsMap())
            return Refuse(map, FormatString("%s is a map", what));
        for (const auto& entry : map)
        {
            const std::string& key = entry.first.Scalar();
            if (std::none_of(keys.begin(), keys.end(), [&](const char* known) { return key == known; }))
                return Refuse(entry.first, FormatString("'%s' is no part of %s", key.c_str(), what));
        }
        return true;
    }

    // An absent list reads as empty.
    bool CheckList(const YAML::Node& list, const char* what)
    {
        // A key written without a value is defined but not a sequence, so it is refused, unlike a
        // key left out.
        return !list.IsDefined() || list.IsSequence() || Refuse(list, FormatString("%s are a list", what));
    }

    // An absent key keeps `value`.
    template <class T>
    bool ReadValue(const YAML::Node& map, const char* key, T& value)
    {
        const YAML::Node given = map[key];
        // Absence is success, so the caller's initial value is the default. A caller that needs
        // the key has to test for it separately.
        if (!given.IsDefined() || (given.IsScalar() && YAML::convert<T>::decode(given, value)))
            return true;
        return Refuse(given, FormatString("'%s' takes %s", key,
                                          std::is_same_v<T, bool>          ? "true or false"
                                          : std::is_same_v<T, std::string> ? "a name"
                                                                           : "a number"));
    }

    // An absent key leaves 'code' as it was. The match is exact, including upper and lower case.
    template <class T, size_t N>
    bool ReadChoice(const YAML::Node& map, const char* key, const NamedCode (&choices)[N], T& code)
    {
        const YAML::Node given = map[key];
        if (!given.IsDefined())
            return true;
        for (const NamedCode& choice : choices)
        {
            if (given.IsScalar() && given.Scalar() == choice.name)
            {
                code = static_cast<T>(choice.code);
                return true;
            }
        }
        // The words are gathered from the table only on refusal, so the message follows the table
        // when it changes.
        std::string names;
        for (const NamedCode& choice : choices)
            names += std::string(names.empty() ? "" : ", ") + choice.name;
        return Refuse(given, FormatString("'%s' is one of %s", key, names.c_str()));
    }

    bool ReadName(const YAML::Node& map, const char* what, std::string& name)
    {
        if (!map["name"].IsDefined())
            return Refuse(map, FormatString("%s needs a name", what));
        // An empty name is refused, which FindParameter and FindState count on: an absent key
        // reads as "" there and so can match nothing.
        return ReadValue(map, "name", name) && (!name.empty() || Refuse(map["name"], "a name is not empty"));
    }

    uint32_t NameID(const std::string& name)
    {
        const uint32_t id = ControllerTextID(name);
        // Besides hashing, this records the text under its ID for the controller's name table.
        // Using a text again changes nothing, because emplace keeps the entry already there.
        m_Names.emplace(id, name);
        return id;
    }

    // Checks each parameter fully before it takes an index, so the indices run without gaps.
    bool ReadParameters(const YAML::Node& list)
    {
        if (!CheckList(list, "a controller's parameters"))
            return false;
        uint32_t typedCounts[3] = {};  // bools and triggers, integers, floats
        for (const YAML::Node& given : list)
        {
            std::string name;
            // The float type is only a starting value; the test below insists that the text gives
            // a type.
            ParameterPlan parameter{0, kinetra::kFloatValueType, 0, 0.0f, 0, false};
            if (!CheckKeys(given, {"name", "type", "default"}, "a parameter") || !ReadName(given, "a parameter", name))
                return false;
            if (!given["type"].IsDefined())
                return Refuse(given, FormatString("the parameter '%s' needs a type", name.c_str()));
            if (!ReadChoice(given, "type", kParameterTypes, parameter.type))
                return false;
            if (m_Parameters.count(name) != 0)
                return Refuse(given["name"], FormatString("the parameter '%s' is named twice", name.c_str()));
            // The default is read as the parameter's type, so "true" is refused for an integer. A
            // trigger takes a bool.
            const bool read =
                parameter.type == kinetra::kFloatValueType ? ReadValue(given, "default", parameter.floatDefault)
                : parameter.type == kinetra::kIntValueType ? ReadValue(given, "default", parameter.intDefault)
                                                           : ReadValue(given, "default", parameter.boolDefault);
            if (!read)
                return false;
            const size_t slot = parameter.type == kinetra::kIntValueType     ? 1
                                : parameter.type == kinetra::kFloatValueType ? 2
                                                                             : 0;
            // Numbers each group separately. A float, a trigger, a bool and an integer in that
            // order get 0, 0, 1 and 0, since the trigger and the bool share a group.
            parameter.index = typedCounts[slot]++;
            parameter.id = NameID(name);
            // Kept twice: by name for lookups while reading, and in text order for the constant.
            m_Parameters.emplace(name, parameter);
            m_Plan.parameters.push_back(parameter);
        }
        return true;
    }

    // On success gives a pointer to the map's own entry. It stays valid, as map entries do not
    // move and parameters are complete before any lookup.
    bool FindParameter(const YAML::Node& given, const char* key, const ParameterPlan*& parameter)
    {
        std::string name;
        if (!ReadValue(given, key, name))
            return false;
        const auto found = m_Parameters.find(name);
        // A missing key arrives here as an empty name, and the refusal then points at the
        // enclosing map.
        if (found == m_Parameters.end())
            return Refuse(given[key].IsDefined() ? given[key] : given,
                          FormatString("'%s' names no parameter of the controller", name.c_str()));
        parameter = &found->second;
        return true;
    }

    // Layers are read in order, and a layer can follow only one that stands before it.
    bool ReadLayers(const YAML::Node& list)
    {
        if (!CheckList(list, "a controller's layers"))
            return false;
        for (const YAML::Node& given : list)
        {
            LayerPlan layer;
            // The name goes into m_Layer, not into the plan, because state paths, transition IDs
            // and refusals use it while the rest of this layer is read.
            if (!CheckKeys(given,
                           {"name", "weight", "blending", "ikPass", "mask", "follows", "timing", "motions",
                            "defaultState", "states", "anyState"},
                           "a layer") ||
                !ReadName(given, "a layer", m_Layer) || !ReadValue(given, "weight", layer.weight) ||
                !ReadChoice(given, "blending", kBlendingModes, layer.blending) ||
                !ReadValue(given, "ikPass", layer.ikPass) || !ReadMask(given["mask"], layer.maskPathIDs))
                return false;
            if (m_LayerStateMachines.count(m_Layer) != 0)
                return Refuse(given["name"], FormatString("the layer '%s' is named twice", m_Layer.c_str()));
            layer.nameID = NameID(m_Layer);
            // The presence of 'follows' alone decides which kind of layer this is; each reader
            // refuses the keys of the other kind.
            const bool read = given["follows"].IsDefined() ? ReadSyncedLayer(given, layer) : ReadOwnLayer(given, layer);
            if (!read)
                return false;
            // Registered only after the layer has been read, so a layer cannot follow itself. A
            // follower registers the machine it shares, so following a follower leads to the same
            // states.
            m_LayerStateMachines.emplace(m_Layer, layer.stateMachine);
            m_Plan.layers.push_back(std::move(layer));
        }
        return true;
    }

    // The layer's own state machine, its states and transitions.
    bool ReadOwnLayer(const YAML::Node& given, LayerPlan& layer)
    {
        for (const char* key : {"timing", "motions"})
            if (given[key].IsDefined())
                return Refuse(given[key], FormatString("only a layer that follows another takes '%s'", key));
        if (!CheckList(given["states"], "a layer's states") ||
            !CheckList(given["anyState"], "a layer's any-state transitions"))
            return false;
        StateMachinePlan stateMachine;
        // The number the machine will have once it is pushed at the end of this function; nothing
        // else is pushed in between.
        layer.stateMachine = static_cast<uint32_t>(m_Plan.stateMachines.size());
        // Every state is named before any transition looks one up.
        m_States.clear();
        // First of two passes over the states: checks keys and names, and gives each state its
        // position. This lets a transition lead to a state listed further down.
        for (const YAML::Node& state : given["states"])
        {
            std::string name;
            if (!CheckKeys(state,
                           {"name", "motion", "speed", "speedParameter", "cycleOffset", "mirror", "loop",
                            "writeDefaults", "ikOnFeet", "tag", "behaviours", "transitions"},
                           "a state") ||
                !ReadName(state, "a state", name))
                return false;
            // The map's size before the insertion is the state's position, so the names get 0, 1,
            // 2 in list order, the order in which the second pass appends the states.
            if (!m_States.emplace(name, static_cast<uint32_t>(m_States.size())).second)
                return Refuse(state["name"], FormatString("the state '%s' is named twice in its layer", name.c_str()));
        }
        if (given["defaultState"].IsDefined() && !FindState(given, "defaultState", stateMachine.defaultState))
            return false;
        for (const YAML::Node& state : given["states"])
        {
            // Second pass: the state is appended first and then read in place.
            stateMachine.states.emplace_back();
            if (!ReadState(state, stateMachine.states.back()))
                return false;
        }
        // Any-state transitions have no source state, so this fixed word takes its place in their
        // IDs.
        if (!ReadTransitions(given["anyState"], "AnyState", stateMachine.anyState))
            return false;
        // Both lists grow together, so a state machine's number finds its plan as well as its
        // state names.
        m_StateMachineStates.push_back(m_States);
        m_Plan.stateMachines.push_back(std::move(stateMachine));
        return true;
    }

    // A layer following an earlier one plays that layer's states in a motion
    // set of its own: `motions` maps state names to their motions there.
    bool ReadSyncedLayer(const YAML::Node& given, LayerPlan& layer)
    {
        for (const char* key : {"defaultState", "states", "anyState"})
            if (given[key].IsDefined())
                return Refuse(given[key], "a layer that follows another plays that layer's states");
        std::string followed;
        if (!ReadValue(given, "follows", followed) || !ReadValue(given, "timing", layer.syncedTiming))
            return false;
        const auto found = m_LayerStateMachines.find(followed);
        if (found == m_LayerStateMachines.end())
            return Refuse(given["follows"], FormatString("'%s' names no earlier layer", followed.c_str()));
        layer.stateMachine = found->second;
        // A reference into the list, good here because no state machine is added while a synced
        // layer is read.
        StateMachinePlan& stateMachine = m_Plan.stateMachines[layer.stateMachine];
        // Takes the old count as this layer's set and raises the count: the first follower gets
        // set 1 and the second set 2.
        layer.motionSet = stateMachine.motionSetCount++;
        const YAML::Node motions = given["motions"];
        // Without motions the set still exists, but every state is empty in it.
        if (!motions.IsDefined())
            return true;
        if (!motions.IsMap())
            return Refuse(motions, "a synced layer's motions map state names to motions");
        // The names of the followed machine, not m_States, which holds the own layer read last.
        const std::map<std::string, uint32_t>& states = m_StateMachineStates[layer.stateMachine];
        for (const auto& entry : motions)
        {
            const auto state = states.find(entry.first.Scalar());
            if (state == states.end())
                return Refuse(entry.first, FormatString("'%s' names no state of the layer '%s'",
                                                        entry.first.Scalar().c_str(), followed.c_str()));
            std::vector<MotionPlan>& motionSets = stateMachine.states[state->second].motions;
            // Sets in between are filled with absent motions. If the second follower gives a
            // motion to a state the first left out, the list grows from 1 to 3 and entry 1 stays
            // absent. It cannot shrink, because this layer's set is the highest so far.
            motionSets.resize(layer.motionSet + 1);
            if (!ReadMotion(entry.second, motionSets[layer.motionSet]))
                return false;
        }
        return true;
    }

    // Node paths below the animator's root, each fully in the layer.
    bool ReadMask(const YAML::Node& list, std::vector<uint32_t>& pathIDs)
    {
        if (!CheckList(list, "a layer's mask paths"))
            return false;
        for (const YAML::Node& path : list)
        {
            if (!path.IsScalar())
                return Refuse(path, "a mask entry is a node path");
            // Stored as a hash, while NameID keeps the path's text in the name table.
            pathIDs.push_back(NameID(path.Scalar()));
        }
        return true;
    }

    // Searches the states of the layer being read, so a default state or a transition cannot name
    // a state of another layer.
    bool FindState(const YAML::Node& given, const char* key, uint32_t& index)
    {
        std::string name;
        if (!ReadValue(given, key, name))
            return false;
        const auto found = m_States.find(name);
        if (found == m_States.end())
            return Refuse(given[key].IsDefined() ? given[key] : given,
                          FormatString("'%s' names no state of the layer '%s'", name.c_str(), m_Layer.c_str()));
        index = found->second;
        return true;
    }

    bool ReadState(const YAML::Node& given, StatePlan& state)
    {
        // ReadOwnLayer has already checked this name and the state's keys in its first pass.
        const std::string name = given["name"].Scalar();
        state.nameID = NameID(name);
        // In layer "Base" the state "Run" gets the path "Base.Run".
        state.pathID = NameID(m_Layer + "." + name);
        std::string tag;
        const ParameterPlan* speedParameter = nullptr;
        if (!ReadValue(given, "speed", state.speed) || !ReadValue(given, "cycleOffset", state.cycleOffset) ||
            !ReadValue(given, "mirror", state.mirror) || !ReadValue(given, "loop", state.loop) ||
            !ReadValue(given, "writeDefaults", state.writeDefaults) || !ReadValue(given, "ikOnFeet", state.ikOnFeet) ||
            !ReadValue(given, "tag", tag) ||
            (given["speedParameter"].IsDefined() &&
             !FindFloatParameter(given, "speedParameter", "a state's speed parameter is a float", speedParameter)))
            return false;
        // Set 0 is the owning layer's. Layers that follow add theirs later, in ReadSyncedLayer.
        state.motions.resize(1);
        if (!ReadMotion(given["motion"], state.motions[0]))
            return false;
        if (speedParameter != nullptr)
            state.speedParameterID = speedParameter->id;
        // An empty tag is left at 0 and not hashed, so the name table gets no entry for it.
        state.tagID = tag.empty() ? 0 : NameID(tag);
        if (!ReadBehaviours(given["behaviours"], state.behaviours))
            return false;
        // The state's name is passed on as the source for the transitions' IDs.
        return ReadTransitions(given["transitions"], name, state.transitions);
    }

    bool ReadMotion(const YAML::Node& given, MotionPlan& motion)
    {
        // Taken before any clip is added, so it is the position the first leaf's clip will get. It
        // is set even when there is no motion.
        motion.firstClip = static_cast<uint32_t>(m_Clips.size());
        if (!given.IsDefined())
            return true;
        motion.present = true;
        if (given.IsScalar())
        {
            // A plain clip name makes one leaf and no blend; the thresholds, positions and weights
            // stay empty.
            motion.leafCount = 1;
            return AddClip(given);
        }
        if (!CheckKeys(given, {"blend", "parameter", "parameterY", "normalized", "children"}, "a blend tree"))
            return false;
        // The plan starts out as 1D, so a missing kind has to be caught here or it would pass as
        // that.
        if (!given["blend"].IsDefined())
            return Refuse(given, "a blend tree needs its blend");
        if (!ReadChoice(given, "blend", kBlendKinds, motion.blendType))
            return false;
        const YAML::Node children = given["children"];
        if (!children.IsSequence() || children.size() == 0)
            return Refuse(children.IsDefined() ? children : given, "a blend tree's children are a list of clips");
        motion.blended = true;
        // These two flags split the kinds in three. A 2D tree needs both parameters, a 1D tree
        // only 'parameter', and a direct tree neither, as its children carry their own. A key that
        // does not fit the kind is refused.
        const bool direct = motion.blendType == kinetra::kBlendDirect;
        const bool planar = !direct && motion.blendType != kinetra::kBlend1D;
        if (planar)
        {
            const ParameterPlan* y = nullptr;
            if (!FindFloatParameter(given, "parameterY", "a blend tree's parameter is a float", y))
                return false;
            // On success the pointer is set, so it can be read without a test.
            motion.blendParameterYID = y->id;
        }
        else if (given["parameterY"].IsDefined())
            return Refuse(given["parameterY"], "only a 2D blend tree takes 'parameterY'");
        if (direct)
        {
            if (given["parameter"].IsDefined())
                return Refuse(given["parameter"], "a direct blend tree weighs each child by its own parameter");
            if (!ReadValue(given, "normalized", motion.normalized))
                return false;
        }
        else
        {
            if (given["normalized"].IsDefined())
                return Refuse(given["normalized"], "only a direct blend tree takes 'normalized'");
            const ParameterPlan* parameter = nullptr;
            if (!FindFloatParameter(given, "parameter", "a blend tree's parameter is a float", parameter))
                return false;
            motion.blendParameterID = parameter->id;
        }
        for (const YAML::Node& child : children)
        {
            // Each child adds one value to the list of its kind and then one clip, so value i
            // belongs to the clip at firstClip + i.
            const bool read = direct   ? ReadDirectChild(child, motion)
                              : planar ? ReadPositionChild(child, motion)
                                       : ReadThresholdChild(child, motion);
            if (!read || !AddClip(child["clip"]))
                return false;
            // Counted only once both value and clip were accepted, so the count matches both
            // lists.
            ++motion.leafCount;
        }
        return true;
    }

    bool ReadThresholdChild(const YAML::Node& child, MotionPlan& motion)
    {
        float threshold = 0.0f;
        if (!CheckKeys(child, {"clip", "threshold"}, "a blend tree's child"))
            return false;
        // Required explicitly, since ReadValue would let a missing threshold pass as 0.
        if (!child["threshold"].IsDefined())
            return Refuse(child, "a blend tree's child needs a threshold");
        if (!ReadValue(child, "threshold", threshold))
            return false;
        // Equal neighbours are allowed: 0, 0.5, 0.5 passes, while 0, 0.5, 0.2 is refused at the
        // last child.
        if (!motion.thresholds.empty() && threshold < motion.thresholds.back())
            return Refuse(child["threshold"], "a blend tree's thresholds rise from child to child");
        motion.thresholds.push_back(threshold);
        return true;
    }

    bool ReadPositionChild(const YAML::Node& child, MotionPlan& motion)
    {
        if (!CheckKeys(child, {"clip", "position"}, "a 2D blend tree's child"))
            return false;
        const YAML::Node position = child["position"];
        float xy[2] = {};
        // The numbers are decoded by position, x then y. Infinity and NaN decode as floats, so
        // they are refused separately before the lengths and angles are worked out from them.
        if (!position.IsSequence() || position.size() != 2 || !YAML::convert<float>::decode(position[0], xy[0]) ||
            !YAML::convert<float>::decode(position[1], xy[1]) || !std::isfinite(xy[0]) || !std::isfinite(xy[1]))
            return Refuse(position.IsDefined() ? position : child, "a 2D blend tree's child has a position [x, y]");
        const Vector2f at(xy[0], xy[1]);
        // Children at one place would have no offset between them, and the pair data of the 2D
        // kinds is built on that offset.
        if (std::find(motion.positions.begin(), motion.positions.end(), at) != motion.positions.end())
            return Refuse(position, "two children of a 2D blend tree share a position");
        motion.positions.push_back(at);
        return true;
    }

    bool ReadDirectChild(const YAML::Node& child, MotionPlan& motion)
    {
        const ParameterPlan* parameter = nullptr;
        if (!CheckKeys(child, {"clip", "parameter"}, "a direct blend tree's child") ||
            !FindFloatParameter(child, "parameter", "a child's weight parameter is a float", parameter))
            return false;
        // Stored by ID, in the children's order, one for each leaf.
        motion.weightParameterIDs.push_back(parameter->id);
        return true;
    }

    bool FindFloatParameter(const YAML::Node& given, const char* key, const char* refusal,
                            const ParameterPlan*& parameter)
    {
        if (!FindParameter(given, key, parameter))
            return false;
        // The key is known to be there, since the lookup above refuses an absent one, so its place
        // can be reported.
        return parameter->type == kinetra::kFloatValueType || Refuse(given[key], refusal);
    }

    // Script names, each that of one behaviour of the file; a behaviour on
    // several states takes one place in the controller's list.
    bool ReadBehaviours(const YAML::Node& list, std::vector<uint32_t>& positions)
    {
        if (!CheckList(list, "a state's behaviours"))
            return false;
        for (const YAML::Node& name : list)
        {
            // The search goes on after a hit, because a second behaviour running the same script
            // would make the name ambiguous.
            const MonoBehaviour* found = nullptr;
            for (const BuiltObject& object : m_File.objects)
            {
                const auto* behaviour = DynamicObjectCast<MonoBehaviour>(object.object);
                if (behaviour == nullptr || !name.IsScalar() || behaviour->GetScriptClassName() != name.Scalar())
                    continue;
                if (found != nullptr)
                    return Refuse(name, FormatString("several behaviours of the file run '%s'", name.Scalar().c_str()));
                found = behaviour;
            }
            if (found == nullptr)
                return Refuse(name, FormatString("no behaviour of the file runs the script '%s'",
                                                 name.IsScalar() ? name.Scalar().c_str() : "?"));
            // Behaviours are compared by instance ID, so a second state using the same one finds
            // the place it already has.
            const auto known =
                std::find_if(m_Behaviours.begin(), m_Behaviours.end(),
                             [&](const PPtr<MonoBehaviour>& b) { return b.GetInstanceID() == found->GetInstanceID(); });
            // Worked out before the insertion, which may invalidate the iterator. For a new
            // behaviour 'known' is the end, so the position is the current size, the very place
            // the new entry takes.
            positions.push_back(static_cast<uint32_t>(known - m_Behaviours.begin()));
            if (known == m_Behaviours.end())
                m_Behaviours.emplace_back(found->GetInstanceID());
        }
        return true;
    }

    // Each own layer's states with behaviours: a run of list positions under
    // (full path ID, layer), the keys rising as the dispatch searches them.
    StateMachineBehaviourVectorDescription DescribeBehaviours() const
    {
        StateMachineBehaviourVectorDescription description;
        auto& ranges = description.m_StateMachineBehaviourRanges.entries;
        auto& indices = description.m_StateMachineBehaviourIndices;
        for (uint32_t l = 0; l < m_Plan.layers.size(); ++l)
        {
            const LayerPlan& layer = m_Plan.layers[l];
            // A following layer shares its owner's states, so their behaviours are described once,
            // under the owner.
            if (layer.motionSet != 0)
                continue;
            for (const StatePlan& state : m_Plan.stateMachines[layer.stateMachine].states)
            {
                if (state.behaviours.empty())
                    continue;
                // The range starts where the index list ends now, so it must be made before the
                // insertion. Behaviours 0 and 1 on one state and 1 on the next give the ranges (0,
                // 2) and (2, 1) over the indices 0, 1, 1.
                ranges.push_back({StateKey{state.pathID, static_cast<int32_t>(l)},
                                  StateRange{static_cast<uint32_t>(indices.size()),
                                             static_cast<uint32_t>(state.behaviours.size())}});
                indices.insert(indices.end(), state.behaviours.begin(), state.behaviours.end());
            }
        }
        // Only the ranges change order. Each carries its own start, so the index list can stay as
        // it is.
        std::sort(ranges.begin(), ranges.end(), [](const auto& a, const auto& b) {
            return std::make_pair(a.first.m_StateID, a.first.m_LayerIndex) <
                   std::make_pair(b.first.m_StateID, b.first.m_LayerIndex);
        });
        return description;
    }

    // The clip of the file with that name, as the next entry of the clip list.
    bool AddClip(const YAML::Node& name)
    {
        if (!name.IsScalar())
            return Refuse(name, "a motion names a clip of the file");
        // Takes the first clip of that name. A clip used by several leaves is listed again for
        // each, which keeps a motion's clips next to each other as firstClip requires.
        for (const BuiltObject& object : m_File.objects)
        {
            const auto* clip = DynamicObjectCast<AnimationClip>(object.object);
            if (clip != nullptr && name.Scalar() == clip->GetName())
            {
                m_Clips.emplace_back(clip->GetInstanceID());
                return true;
            }
        }
        return Refuse(name, FormatString("'%s' names no clip of the file", name.Scalar().c_str()));
    }

    // Needs m_States filled with the layer's states, and the parameters read, as targets and
    // conditions are resolved at once.
    bool ReadTransitions(const YAML::Node& list, const std::string& source, std::vector<TransitionPlan>& transitions)
    {
        if (!CheckList(list, "a state's transitions"))
            return false;
        for (const YAML::Node& given : list)
        {
            // A fresh plan per entry, so omitted keys fall back to its initial values and not to
            // those of the previous transition.
            TransitionPlan transition;
            if (!CheckKeys(given,
                           {"to", "conditions", "duration", "offset", "exitTime", "fixedDuration", "interruption",
                            "orderedInterruption", "toSelf"},
                           "a transition") ||
                !FindState(given, "to", transition.destination) || !ReadValue(given, "duration", transition.duration) ||
                !ReadValue(given, "offset", transition.offset) || !ReadValue(given, "exitTime", transition.exitTime) ||
                !ReadValue(given, "fixedDuration", transition.fixedDuration) ||
                !ReadChoice(given, "interruption", kInterruptionSources, transition.interruption) ||
                !ReadValue(given, "orderedInterruption", transition.orderedInterruption) ||
                !ReadValue(given, "toSelf", transition.toSelf) ||
                !ReadConditions(given["conditions"], transition.conditions))
                return false;
            // Giving 'exitTime' is what switches it on, whatever its value; there is no separate
            // key.
            transition.hasExitTime = given["exitTime"].IsDefined();
            // From "Idle" to "Run" in layer "Base" the hashed text is "Base.Idle -> Base.Run".
            // From any state it is "Base.AnyState -> Base.Run".
            transition.id = NameID(m_Layer + "." + source + " -> " + m_Layer + "." + given["to"].Scalar());
            transitions.push_back(std::move(transition));
        }
        return true;
    }

    // Conditions keep the order of the text, each with its parameter turned into an ID.
    bool ReadConditions(const YAML::Node& list, std::vector<ConditionPlan>& conditions)
    {
        if (!CheckList(list, "a transition's conditions"))
            return false;
        for (const YAML::Node& given : list)
        {
            const ParameterPlan* parameter = nullptr;
            ConditionPlan condition{0, 0, 0.0f};
            if (!CheckKeys(given, {"parameter", "mode", "threshold"}, "a condition") ||
                !FindParameter(given, "parameter", parameter) || !ReadValue(given, "threshold", condition.threshold))
                return false;
            const YAML::Node mode = given["mode"];
            // The whole rule is looked up, not just the code, because its type list is needed
            // next.
            const auto rule = std::find_if(std::begin(kModeRules), std::end(kModeRules), [&](const ModeRule& known) {
                return mode.IsScalar() && mode.Scalar() == known.name;
            });
            if (rule == std::end(kModeRules))
                return Refuse(mode.IsDefined() ? mode : given,
                              "a condition's mode is one of if, ifNot, greater, less, equals, notEqual");
            // Catches a mode that cannot test the parameter, such as "greater" on a bool, while
            // the text's place is still known.
            if (std::find(rule->types.begin(), rule->types.end(), parameter->type) == rule->types.end())
                return Refuse(mode, FormatString("the mode '%s' does not test the %s parameter '%s'", rule->name,
                                                 TypeName(parameter->type), given["parameter"].Scalar().c_str()));
            condition.mode = rule->mode;
            condition.parameterID = parameter->id;
            conditions.push_back(condition);
        }
        return true;
    }

    // Only used to word a refusal.
    static const char* TypeName(uint32_t type)
    {
        for (const NamedCode& known : kParameterTypes)
            if (static_cast<uint32_t>(known.code) == type)
                return known.name;
        return "?";
    }

    // References, not copies: the part name and the built file must outlive this reader.
    const std::string& m_Part;
    const BuiltFile& m_File;
    ControllerPlan m_Plan;
    // Filled by ReadParameters and only searched after that.
    std::map<std::string, ParameterPlan> m_Parameters;
    // The states of the layer being read, by name, and those of every
    // state machine read.
    std::map<std::string, uint32_t> m_States;
    // Numbered like the plan's state machines; a following layer finds the states it gives motions
    // to through it.
    std::vector<std::map<std::string, uint32_t>> m_StateMachineStates;
    // Each layer's state machine by the layer's name.
    std::map<std::string, uint32_t> m_LayerStateMachines;
    // Name of the layer being read; replaced as soon as the next layer's name is read.
    std::string m_Layer;
    // One entry per leaf, in reading order, so a clip may occur more than once.
    AnimationClipList m_Clips;
    // One entry per behaviour, however many states use it.
    std::vector<PPtr<MonoBehaviour>> m_Behaviours;
    // The text behind each hashed ID, handed to the controller together with the constant.
    std::map<uint32_t, std::string> m_Names;
};
}  // namespace

bool FillControllerFromText(const std::string& part, const YAML::Node& text, const BuiltFile& file,
                            AnimatorController& controller)
{
    // The file must already hold its clips and behaviours with their names and scripts set, since
    // the text finds them by these.
    return ControllerText(part, file).Fill(text, controller);
}
