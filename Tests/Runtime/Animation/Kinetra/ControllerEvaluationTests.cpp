// Controller evaluation: the state machine pass with its trigger reset and
// the layer pass laying override and additive layers over the output with
// their weights and masks, defaults for what no layer writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/Animation/Kinetra/ControllerEvaluation.h"
#include "Tests/Runtime/Animation/Kinetra/ValueSetFixtures.h"
#include "Tests/Runtime/Animation/StoredControllerLayout.h"

namespace
{
using namespace kinetra;
using controller_fixtures::OneLayerController;
using valuesets::RecordedAllocator;
using valuesets::ValueSet;

constexpr uint32_t kTriggerID = 50;

// A controller whose layer 0 runs a machine of two states (clips 0 and 1,
// the first leading to the second on a trigger) and whose later layers run
// a machine of one state playing clip 2. Clip k holds a float, `values[k]`,
// and an int picking reference k % 2; a second float is animated by none.
struct LayerFixture
{
    // Values 1 and 2 take float slots 0 and 1, value 3 int slot 0. The references defaults and
    // output are bound through animated, which in turn needs allocator, so the members have to
    // stay declared in that order.
    explicit LayerFixture(std::vector<float> values = {1.0f, 7.0f, 3.0f})
        : animated({{1, kFloatValueType, 0}, {2, kFloatValueType, 1}, {3, kIntValueType, 0}}, allocator),
          defaults(animated.Values()), output(animated.Values())
    {
        // No clip here holds 5, 9 or 99, so an output shows whether it came from a default.
        defaults.m_FloatValues[0] = 5.0f;
        defaults.m_FloatValues[1] = 9.0f;
        defaults.m_IntValues[0] = 99;
        later.State(0).m_LeafInfoArray[0].m_IndexOffset = 2;
        // Each leaf is found by the clip ID its tree gives it.
        for (StateConstant* state : {&base.State(0), &base.State(1), &later.State(0)})
            state->m_LeafInfoArray[0].m_IDArray[0] = state->m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_ClipID;
        // The entries are allocated in base's arena, so they outlast this local array. Entry 1
        // points at later's machine, so later has to live as long as base is evaluated.
        OffsetPtrArray<OffsetPtr<StateMachineConstant>> machines;
        machines.Resize(base.arena, 2);
        machines[0] = &base.Machine();
        machines[1] = &later.Machine();
        base.constant.m_StateMachineArray.count = 0;
        base.constant.m_StateMachineArray.data = machines.begin();
        base.constant.m_StateMachineArray.count = 2;
        base.constant.m_Values->m_ValueArray[1].m_ID = kTriggerID;
        TransitionConstant& served = base.AddTransition(base.State(0).m_TransitionConstantArray, 1, 1);
        served.m_ConditionConstantArray.Resize(base.arena, 1);
        served.m_ConditionConstantArray[0] = NewInArena<ConditionConstant>(base.arena);
        served.m_ConditionConstantArray[0]->m_EventID = kTriggerID;

        references.push_back(PPtr<Object>(40));
        references.push_back(PPtr<Object>(42));
        // Sized once, before the loop: it hands out addresses of elements of muscles and maps,
        // which would dangle if either vector grew.
        muscles = std::vector<ClipMuscleConstant>(values.size());
        maps = std::vector<ClipCurveMap>(values.size());
        for (uint32_t k = 0; k < values.size(); ++k)
        {
            Clip* clip = NewInArena<Clip>(base.arena);
            // Curve 0 is the float, curve 1 the index into references, stored as a float: clip 1
            // holds 1 and picks 42, clip 2 holds 0 and picks 40.
            clip->m_ConstantClip.data.Resize(base.arena, 2);
            clip->m_ConstantClip.data[0] = values[k];
            clip->m_ConstantClip.data[1] = static_cast<float>(k % 2);
            muscles[k].m_Clip = clip;
            muscles[k].m_ValueArrayDelta.Resize(base.arena, 2);
            maps[k].clipConstant = &muscles[k];
            maps[k].listIndex = static_cast<int32_t>(k);
            maps[k].curveIndex[kFloatValues] = floatCurves;
            maps[k].curveIndexCount[kFloatValues] = 2;
            maps[k].curveIndex[kIntValues] = &intCurve;
            maps[k].curveIndexCount[kIntValues] = 1;
            maps[k].referenceTable = &references;
            clipPointers.push_back(&muscles[k]);
        }
        clipBindings.clipCount = static_cast<uint32_t>(maps.size());
        clipBindings.clips = maps.data();
        // The bindings point at members of this fixture, so it must stay where it was built,
        // neither copied nor moved.
        bindings.controller = &base.constant;
        bindings.clips = &clipBindings;
        bindings.animatedValues = animated.constant;
        bindings.defaults = &defaults;
    }
    ~LayerFixture()
    {
        DestroyControllerWorkspace(workspace, allocator);
        DestroyControllerMemory(memory, allocator);
        DestroyClipSampleStateSet(samples, allocator);
    }
    // Layers after the first over the later machine, additive or override, at their weights.
    void Layers(const std::vector<std::pair<bool, float>>& laterLayers)
    {
        // Call this at most once, and before Bind, which sizes the memory and workspace from the
        // layer count. The last loop gives each later layer its own record at i + 1; entry 0 stays
        // base's first layer.
        LayerConstant* extra = nullptr;
        for (const auto& [additive, weight] : laterLayers)
        {
            extra = NewInArena<LayerConstant>(base.arena);
            extra->m_StateMachineIndex = 1;
            extra->m_LayerBlendingMode = additive ? kLayerBlendingAdditive : kLayerBlendingOverride;
            extra->m_DefaultWeight = weight;
            laterLayerConstants.push_back(extra);
        }
        base.SetLayerCount(static_cast<uint32_t>(laterLayers.size() + 1), extra);
        for (uint32_t i = 0; i < laterLayerConstants.size(); ++i)
            base.constant.m_LayerArray[i + 1] = laterLayerConstants[i];
    }
    void Bind()
    {
        // Memory keeps state from frame to frame, so layers and masks are set up before this call,
        // while changes to the memory itself, such as a layer weight, come after it.
        memory = CreateControllerMemory(base.constant, *animated.constant, false, false, allocator);
        workspace = CreateControllerWorkspace(base.constant, *animated.constant, GetBlendSourceCapacity(base.constant),
                                              allocator);
        samples = CreateClipSampleStateSet(clipBindings, false, allocator);
        ASSERT_NE(nullptr, memory);
        ASSERT_NE(nullptr, workspace);
        ASSERT_NE(nullptr, samples);
    }
    void Frame(float deltaTime = 0.1f)
    {
        ControllerInput input;
        input.deltaTime = deltaTime;
        // The state machine pass has to run first: it advances the states and leaves in memory and
        // workspace what the layer pass then samples and blends into output.
        EvaluateControllerStateMachines(base.constant, input, *memory, *workspace, clipPointers.data(),
                                        static_cast<uint32_t>(clipPointers.size()));
        EvaluateControllerLayers(bindings, output, *memory, *workspace, *samples);
    }

    RecordedAllocator allocator;
    OneLayerController base{2};
    OneLayerController later{1};
    ValueSet animated;
    ValueArray& defaults;
    ValueArray& output;
    std::vector<LayerConstant*> laterLayerConstants;
    DynamicArray<PPtr<Object>> references;
    // One entry per float slot: slot 0 reads curve 0, and -1 leaves slot 1 without a curve.
    int16_t floatCurves[2] = {0, -1};
    int16_t intCurve = 1;
    std::vector<ClipMuscleConstant> muscles;
    std::vector<ClipCurveMap> maps;
    std::vector<const ClipMuscleConstant*> clipPointers;
    ControllerClipBindings clipBindings;
    ControllerBindings bindings;
    ControllerMemory* memory = nullptr;
    ControllerWorkspace* workspace = nullptr;
    ClipSampleStateSet* samples = nullptr;
};

TEST(ControllerEvaluation, LayerZeroBlendsAtFullWeightAndUnwrittenSlotsTakeTheirDefaults)
{
    LayerFixture fixture;
    fixture.Bind();
    // Layer 0 ignores its weight: at 0 the output is still the clip's 1, not the default 5.
    fixture.memory->m_LayerWeights[0] = 0.0f;
    fixture.Frame();
    EXPECT_EQ(1.0f, fixture.output.m_FloatValues[0]);
    EXPECT_EQ(9.0f, fixture.output.m_FloatValues[1]);
    EXPECT_EQ(40, fixture.output.m_IntValues[0]);
    ASSERT_EQ(1u, fixture.workspace->rangeCount);
    EXPECT_EQ(0, fixture.workspace->ranges[0].clipIndex);
    EXPECT_EQ(0, fixture.workspace->ranges[0].layerIndex);
    // The layer's last result is kept for a state that holds its values.
    EXPECT_EQ(1.0f, fixture.memory->m_BlendingStateArray[0].m_DynamicValuesBlending->m_FloatValues[0]);
}

TEST(ControllerEvaluation, LaterOverrideLayersWinAtFullWeightAndMeetHalfWayAtHalf)
{
    struct Case
    {
        float weight;
        float value;
        int32_t reference;
    };
    // The later layer plays clip 3: 3 and reference 42, over layer 0's 1 and 40.
    const Case cases[] = {{1.0f, 3.0f, 42}, {0.5f, 2.0f, 40}, {0.0f, 1.0f, 40}};
    // At half weight the float is 1 + (3 - 1) * 0.5 = 2. References cannot be mixed, so layer 0's
    // 40 stays there and gives way at full weight.
    for (const Case& c : cases)
    {
        // The fourth clip is needed because clip 2 picks reference 40, just as clip 0 does, and
        // would not show which layer won.
        LayerFixture fixture({1.0f, 7.0f, 3.0f, 3.0f});
        fixture.later.State(0).m_LeafInfoArray[0].m_IndexOffset = 3;
        fixture.Layers({{false, c.weight}});
        fixture.Bind();
        fixture.Frame();
        EXPECT_FLOAT_EQ(c.value, fixture.output.m_FloatValues[0]) << c.weight;
        EXPECT_EQ(c.reference, fixture.output.m_IntValues[0]) << c.weight;
    }
}

// The weighted difference is added to what lies below. With a start value of 0 that is 2 + 0.3 *
// (1 - 0) = 2.3, where an override would give 2 + (1 - 2) * 0.3 = 1.7.
TEST(ControllerEvaluation, AnAdditiveLayerAddsItsDifferenceFromTheClipsStart)
{
    LayerFixture fixture({2.0f, 7.0f, 1.0f});
    fixture.Layers({{true, 0.3f}});
    fixture.Bind();
    fixture.Frame();
    EXPECT_FLOAT_EQ(2.3f, fixture.output.m_FloatValues[0]);
    EXPECT_EQ(40, fixture.output.m_IntValues[0]);
}

TEST(ControllerEvaluation, ASlotOnlyALaterLayerWritesBlendsFromItsDefault)
{
    LayerFixture fixture;
    fixture.Layers({{false, 0.5f}});
    // Layer 0 may not write the first float.
    RecordedAllocator& allocator = fixture.allocator;
    std::vector<ValueArrayMask*> masks;
    for (int layer = 0; layer < 2; ++layer)
    {
        masks.push_back(MakeValueArrayMask(*fixture.animated.constant, allocator));
        FillValueArrayMask(*masks.back(), 1);
    }
    // With this slot closed to layer 0, its value 1 must not become the base of the blend, which
    // would give 2 instead of 4. The int slot stays open, so layer 0 still writes it.
    masks[0]->masks[kFloatValues][0] = 0;
    fixture.clipBindings.layerCount = 2;
    // The bindings keep a bare pointer into the vector, so masks must neither grow nor be freed
    // before the last frame.
    fixture.clipBindings.layerMasks = masks.data();
    fixture.Bind();
    fixture.Frame();
    // Halfway from the default 5 to 3.
    EXPECT_FLOAT_EQ(4.0f, fixture.output.m_FloatValues[0]);
    EXPECT_EQ(40, fixture.output.m_IntValues[0]);
    for (ValueArrayMask* mask : masks)
        FreeValueArrayMask(mask, allocator);
}

TEST(ControllerEvaluation, ConsumedTriggersAreResetAtTheEndOfTheStateMachinePass)
{
    LayerFixture fixture;
    fixture.Bind();
    fixture.Frame();
    // The trigger is value 1 of the controller and lies in bool slot 0. The first frame left it
    // unset; this one lets the transition to state 1 fire, and the same pass clears it again.
    fixture.memory->m_Values->m_BoolValues[0] = true;
    fixture.Frame();
    EXPECT_FALSE(fixture.memory->m_Values->m_BoolValues[0]);
    EXPECT_EQ(1u, fixture.memory->m_StateMachineMemory[0]->m_CurrentStateIndex);
    // The served state's clip plays once the transition of no duration has ended.
    EXPECT_EQ(7.0f, fixture.output.m_FloatValues[0]);
    EXPECT_EQ(42, fixture.output.m_IntValues[0]);
}

// A single leaf blends one clip, giving 2 * 1 = 2. The direct node sums its five leaves, giving 2
// * 5 = 10; as a 1D node it would count just two neighbours and give 4.
TEST(ControllerEvaluation, TheSourceCapacityIsTwiceTheLargestBlend)
{
    OneLayerController one(1);
    EXPECT_EQ(2u, GetBlendSourceCapacity(one.constant));
    OneLayerController blended(1);
    blended.State(0).m_BlendTreeConstantArray[0] =
        controller_fixtures::MakeTree(blended.arena, {{kBlendDirect, {1, 2, 3, 4, 5}, false},
                                                      {kBlend1D, {}, true},
                                                      {kBlend1D, {}, true},
                                                      {kBlend1D, {}, true},
                                                      {kBlend1D, {}, true},
                                                      {kBlend1D, {}, true}});
    EXPECT_EQ(10u, GetBlendSourceCapacity(blended.constant));
}

TEST(ControllerEvaluation, AWorkspaceRefusedAnyBlockFreesWhatItHad)
{
    OneLayerController controller(2);
    RecordedAllocator setAllocator;
    ValueSet animated({{1, kFloatValueType, 0}}, setAllocator);
    // The value set has its own allocator, so this one counts nothing but the requests of a
    // complete workspace.
    RecordedAllocator counting;
    ControllerWorkspace* whole = CreateControllerWorkspace(controller.constant, *animated.constant, 2, counting);
    ASSERT_NE(nullptr, whole);
    EXPECT_EQ(1u, whole->stateMachineCount);
    DestroyControllerWorkspace(whole, counting);
    // Requests are numbered from 1, and each pass refuses a different one, up to and including the
    // last. Creation has to return null wherever it is cut short.
    for (int refused = 1; refused <= counting.requests; ++refused)
    {
        RecordedAllocator allocator(refused);
        EXPECT_EQ(nullptr, CreateControllerWorkspace(controller.constant, *animated.constant, 2, allocator)) << refused;
    }
}
}  // namespace
