// State side evaluation: clip times of looping, clamped and reversed clips,
// the curve writes with write-defaults on and off and the reference picks
// of int curves, additive and loop-blended sources, the event ranges of
// entered and exited states, the held result of a state without clips and
// the capacities.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "Runtime/Animation/Kinetra/StateSideEvaluation.h"
#include "Tests/Runtime/Animation/Kinetra/ValueSetFixtures.h"

namespace
{
using namespace kinetra;
using valuesets::RecordedAllocator;
using valuesets::ValueSet;

// Apart from the clip-time and allocator tests, each case builds a SideFixture, changes a few of
// its fields and calls At, which empties the source and range counts and runs EvaluateStateSide.
// Results are read from the workspace the fixture wired up: source values and weights, masks and
// event ranges. The fixture's numbers show where a slot's value came from: the clip, the defaults
// (-5 and 99) or the held result (5).
constexpr float kSideTolerance = 1e-5f;

TEST(StateSideEvaluation, ClipTimesWrapLoopingClipsClampOthersAndRunBackwardsOnANegativeSpeed)
{
    struct Case
    {
        const char* name;
        bool loop;
        bool negative;
        float time;
        float cycleOffset;
        float speed;
        float normalized;
        int32_t cycles;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The offset is added before wrapping: 2.25 + 0.5 = 2.75 leaves 0.75 when looping and clamps
    // to 1 otherwise, and both count 2 cycles. A speed of -1 mirrors 0.2 to 0.8. For 3e38 the
    // count stops at 2147483520, the largest float below 2^31, because converting a larger one to
    // int32_t is undefined.
    const Case cases[] = {
        {"looping with an offset", true, false, 2.25f, 0.5f, 1.0f, 0.75f, 2},
        {"not looping", false, false, 2.25f, 0.5f, 1.0f, 1.0f, 2},
        {"backwards", false, false, 0.2f, 0.0f, -1.0f, 0.8f, 0},
        {"looping before the start", true, true, -0.25f, 0.0f, 1.0f, 0.75f, 0},
        {"not a number", true, false, nan, 0.0f, 1.0f, 0.0f, 0},
        {"past any integer", true, false, 3e38f, 0.0f, 1.0f, 0.0f, 2147483520},
    };
    for (const Case& c : cases)
    {
        // No case expects -1, so an output the call leaves unwritten fails the comparison.
        float normalized = -1.0f;
        int32_t cycles = -1;
        const float time =
            NormalizeClipTime(c.loop, normalized, cycles, c.negative, c.time, 1.0f, 3.0f, c.cycleOffset, c.speed);
        EXPECT_NEAR(c.normalized, normalized, kSideTolerance) << c.name;
        EXPECT_NEAR(1.0f + 2.0f * c.normalized, time, kSideTolerance) << c.name;
        EXPECT_EQ(c.cycles, cycles) << c.name;
    }
}

// Entries of the animated values: a position, a rotation, two floats (the
// second animated by no clip) and an int.
constexpr uint32_t kPosition = 1;
constexpr uint32_t kRotation = 2;
constexpr uint32_t kFloat = 3;
constexpr uint32_t kUnanimated = 4;
constexpr uint32_t kInt = 5;

// One clip of a streamed curve (value = clip time) behind the float and
// constants behind the position (1, 2, 3), the rotation (0, 0, 0.6, 0.8)
// and the int, played by a side of one motion set.
struct SideFixture
{
    // The array and mask references bind to what `animated` hands out, so `allocator` and
    // `animated` must be declared ahead of them. The constructor stores addresses of the fixture's
    // members in one another, so a fixture has to stay where it was built.
    explicit SideFixture(float stopTime = 2.0f, uint32_t sourceCapacity = 4)
        : animated({{kPosition, kPositionValueType, 0},
                    {kRotation, kRotationValueType, 0},
                    {kFloat, kFloatValueType, 0},
                    {kUnanimated, kFloatValueType, 1},
                    {kInt, kIntValueType, 0}},
                   allocator),
          defaults(animated.Values()), held(animated.Values()), output(animated.Values()), clipStart(animated.Values()),
          clipStop(animated.Values()), layerMask(animated.Mask(0)), sourceMask(animated.Mask(0)),
          heldMask(animated.Mask(1))
    {
        Clip* clip = NewInArena<Clip>(arena);
        const std::vector<uint32_t> words = {
            0, 1, 0, 0, 0, std::bit_cast<uint32_t>(1.0f), 0, std::bit_cast<uint32_t>(100.0f), 1, 0, 0, 0, 0, 0};
        clip->m_StreamedClip.curveCount = 1;
        clip->m_StreamedClip.data.Resize(arena, static_cast<uint32_t>(words.size()));
        std::copy(words.begin(), words.end(), clip->m_StreamedClip.data.begin());
        // Curves are numbered across both parts: the streamed one is curve 0 and constants[i] is
        // curve i + 1. The int's constant, element 7, is therefore curve 8, and its value 1 picks
        // the second reference, 42.
        const std::vector<float> constants = {1, 2, 3, 0, 0, 0.6f, 0.8f, 1};
        clip->m_ConstantClip.data.Resize(arena, static_cast<uint32_t>(constants.size()));
        std::copy(constants.begin(), constants.end(), clip->m_ConstantClip.data.begin());
        muscle.m_Clip = clip;
        muscle.m_StopTime = stopTime;
        // Curve n gets start n and stop 10 + n. For curves 1 to 3 the start equals the position's
        // constants, so their additive difference is 0.
        muscle.m_ValueArrayDelta.Resize(arena, 9);
        for (uint32_t curve = 0; curve < 9; ++curve)
            muscle.m_ValueArrayDelta[curve] = {static_cast<float>(curve), 10.0f + static_cast<float>(curve)};

        map.clipConstant = &muscle;
        map.listIndex = 7;
        // One index per value is enough: the position takes the three curves from 1 and the
        // rotation the four from 4.
        map.curveIndex[kPositionValues] = &positionCurve;
        map.curveIndexCount[kPositionValues] = 1;
        map.curveIndex[kRotationValues] = &rotationCurve;
        map.curveIndexCount[kRotationValues] = 1;
        map.curveIndex[kFloatValues] = floatCurves;
        map.curveIndexCount[kFloatValues] = 2;
        map.curveIndex[kIntValues] = &intCurve;
        map.curveIndexCount[kIntValues] = 1;
        map.referenceTable = &references;
        references.push_back(PPtr<Object>(40));
        references.push_back(PPtr<Object>(42));
        bindings.clipCount = 1;
        bindings.clips = &map;

        // Has to follow the bindings, which the set is sized from: the last test gets a buffer of
        // capacity 0 from empty ones.
        samples = CreateClipSampleStateSet(bindings, false, allocator);
        sources = CreateBlendSourceList(*animated.constant, sourceCapacity, allocator);
        held.m_FloatValues[1] = 5.0f;
        defaults.m_FloatValues[1] = -5.0f;
        defaults.m_IntValues[0] = 99;
        heldState.m_DynamicValuesBlending = &held;
        heldState.m_DynamicValuesBlendingMask = &heldMask;

        list.count = 1;
        list.capacity = 2;
        list.clipIndex = clipIndices;
        list.weight = weights;
        list.timeScale = timeScales;
        list.mirror = mirrors;
        list.cycleOffset = cycleOffsets;
        side.clipLists = &list;
        side.speedMultiplier = 1.0f;
        side.fullPathID = 77;
        side.messages = kUpdateStateMessages;

        input.bindings = &bindings;
        input.defaults = &defaults;
        input.layerIndex = 1;
        input.side = &side;
        input.machine = &machine;
        input.held = &heldState;
        workspace.sources = sources;
        workspace.layerMask = &layerMask;
        workspace.sourceMask = &sourceMask;
        workspace.clipStart = &clipStart;
        workspace.clipStop = &clipStop;
        workspace.ranges = ranges;
        workspace.rangeCapacity = 4;
        workspace.samples = samples;
    }
    // The body runs before the members are destroyed, so both records go back while `allocator` is
    // still alive.
    ~SideFixture()
    {
        DestroyClipSampleStateSet(samples, allocator);
        DestroyBlendSourceList(sources, allocator);
    }
    // The values of source `i`.
    ValueArray& Source(uint32_t i) { return *sources->values[i]; }
    // Both times are normalized, not seconds. Resetting the counts puts new results at index 0
    // again, so a test can call this twice; the masks are not cleared here.
    void At(float normalizedTime, float previous = 0.0f)
    {
        side.normalizedTime = normalizedTime;
        side.previousNormalizedTime = previous;
        workspace.sourceCount = 0;
        workspace.rangeCount = 0;
        EvaluateStateSide(input, workspace);
    }

    RecordedAllocator allocator;
    memory::ChainedAllocator arena{4096};
    ValueSet animated;
    ValueArray& defaults;
    ValueArray& held;
    ValueArray& output;
    ValueArray& clipStart;
    ValueArray& clipStop;
    ValueArrayMask& layerMask;
    ValueArrayMask& sourceMask;
    ValueArrayMask& heldMask;
    ClipMuscleConstant muscle;
    int16_t positionCurve = 1;
    int16_t rotationCurve = 4;
    // One entry for each float; -1 says that the second has no curve.
    int16_t floatCurves[2] = {0, -1};
    int16_t intCurve = 8;
    DynamicArray<PPtr<Object>> references;
    ClipCurveMap map;
    ControllerClipBindings bindings;
    ClipSampleStateSet* samples = nullptr;
    BlendSourceList* sources = nullptr;
    BlendingState heldState;
    int32_t clipIndices[2] = {0, 0};
    float weights[2] = {1.0f, 1.0f};
    float timeScales[2] = {1.0f, 1.0f};
    bool mirrors[2] = {};
    float cycleOffsets[2] = {};
    StateClipList list;
    StateOutput side;
    StateMachineMemory machine;
    ClipEventRange ranges[4];
    StateSideInput input;
    StateSideWorkspace workspace;
};

TEST(StateSideEvaluation, ALeafWritesItsCurvesAndUnanimatedSlotsFollowWriteDefaults)
{
    for (bool writeDefaults : {true, false})
    {
        SideFixture fixture;
        fixture.side.writeDefaultValues = writeDefaults;
        // A source's weight is the side's weight times the clip's, 0.5 × 0.8 = 0.4, and the event
        // range reports the same product.
        fixture.input.sideWeight = 0.5f;
        fixture.weights[0] = 0.8f;
        fixture.At(0.25f);
        ASSERT_EQ(1u, fixture.workspace.sourceCount);
        const ValueArray& values = fixture.Source(0);
        EXPECT_EQ(1.0f, values.m_PositionValues[0].x);
        EXPECT_EQ(3.0f, values.m_PositionValues[0].z);
        EXPECT_EQ(0.0f, values.m_PositionValues[0].w);
        EXPECT_EQ(0.8f, values.m_QuaternionValues[0].w);
        // The float follows the clip time: 0.25 of a 2 s clip.
        EXPECT_FLOAT_EQ(0.5f, values.m_FloatValues[0]);
        EXPECT_EQ(42, values.m_IntValues[0]);
        // With write-defaults on, the slot shows the default but its mask stays 0; with them off,
        // the held 5 is masked in like an animated value.
        EXPECT_EQ(writeDefaults ? -5.0f : 5.0f, values.m_FloatValues[1]);
        EXPECT_EQ(writeDefaults ? 0 : 1, fixture.sourceMask.masks[kFloatValues][1]);
        EXPECT_EQ(1, fixture.sourceMask.masks[kFloatValues][0]);
        EXPECT_EQ(1, fixture.layerMask.masks[kPositionValues][0]);
        EXPECT_FLOAT_EQ(0.4f, fixture.sources->weights[0]);
        const ClipEventRange& range = fixture.ranges[0];
        EXPECT_EQ(7, range.clipIndex);
        EXPECT_EQ(1, range.layerIndex);
        EXPECT_FLOAT_EQ(0.4f, range.weight);
        EXPECT_FLOAT_EQ(0.5f, range.toTime);
        EXPECT_EQ(0.0f, range.fromTime);
        EXPECT_EQ(77u, range.fullPathHash);
    }
}

TEST(StateSideEvaluation, AnIntCurvePicksAReferenceOnlyInsideItsTable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The value is truncated to an index, so 1.9 picks element 1. -0.5 would truncate to 0 and
    // pick 40, so the range must be checked before the conversion; NaN, infinity and 4e9 have no
    // int32_t value at all.
    const std::pair<float, int32_t> cases[] = {
        {0.0f, 40}, {1.9f, 42}, {2.0f, 99}, {-0.5f, 99}, {nan, 99}, {std::numeric_limits<float>::infinity(), 99},
        {4e9f, 99},
    };
    for (const auto& [value, expected] : cases)
    {
        SideFixture fixture;
        fixture.muscle.m_Clip->m_ConstantClip.data[7] = value;
        fixture.At(0.5f);
        EXPECT_EQ(expected, fixture.Source(0).m_IntValues[0]) << value;
        // The slot counts as written even when it fell back to the default 99.
        EXPECT_EQ(1, fixture.sourceMask.masks[kIntValues][0]) << value;
    }
}

TEST(StateSideEvaluation, TheFirstSourceWritesTheOutputWhenOneIsGiven)
{
    SideFixture fixture;
    fixture.input.output = &fixture.output;
    fixture.At(0.5f);
    EXPECT_FLOAT_EQ(1.0f, fixture.output.m_FloatValues[0]);
    // The source's own array keeps its 0, so the result is found only in the output.
    EXPECT_EQ(0.0f, fixture.Source(0).m_FloatValues[0]);
}

TEST(StateSideEvaluation, AdditiveSourcesKeepTheDifferenceFromTheClipsStart)
{
    SideFixture fixture;
    fixture.input.additive = true;
    fixture.At(0.5f);
    // Curve 0 starts at 0; the constant position starts where it stays.
    EXPECT_FLOAT_EQ(1.0f, fixture.Source(0).m_FloatValues[0]);
    EXPECT_FLOAT_EQ(0.0f, fixture.Source(0).m_PositionValues[0].x);
    EXPECT_FLOAT_EQ(0.0f, fixture.Source(0).m_PositionValues[0].z);
    // Both arrays are filled from the clip's per-curve start and stop; z is curve 3, which gives 3
    // and 13.
    EXPECT_EQ(3.0f, fixture.clipStart.m_PositionValues[0].z);
    EXPECT_EQ(13.0f, fixture.clipStop.m_PositionValues[0].z);
}

TEST(StateSideEvaluation, ALoopBlendedClipIsCorrectedTowardsItsStartOverTheLoop)
{
    SideFixture fixture;
    // The correction grows with the normalized time, from nothing at 0 to the full start minus
    // stop at 1. A clip that ends on its stop value thus lands on its start, and the wrap shows no
    // jump.
    fixture.muscle.m_LoopTime = true;
    fixture.muscle.m_LoopBlend = true;
    fixture.At(0.25f);
    // Start 0 and stop 10 for the float: 0.5 + 0.25 × (0 − 10).
    EXPECT_FLOAT_EQ(-2.0f, fixture.Source(0).m_FloatValues[0]);
}

TEST(StateSideEvaluation, EventRangesOpenBeforeTimeZeroOnEntryAndCloseAtTheTransitionsEnd)
{
    SideFixture entered;
    // The previous and current times are both 0 here, so without the small step back the range
    // would have no length.
    entered.side.messages = kEnterStateMessages;
    entered.At(0.0f);
    EXPECT_EQ(-1e-6f, entered.ranges[0].fromTime);
    EXPECT_EQ(0.0f, entered.ranges[0].toTime);

    // A 4 s looping clip left by a transition of 0.25 s from 0.9: no time past 3.85 s.
    SideFixture exited(4.0f);
    exited.muscle.m_LoopTime = true;
    exited.side.messages = kExitStateMessages;
    exited.machine.m_InTransition = true;
    // The duration counts in seconds: 0.9 × 4 + 0.25 = 3.85. Taken as a share of the clip, it
    // would end the transition at 4.6 s.
    exited.machine.m_FixedTransition = true;
    exited.machine.m_TransitionStartTime = 0.9f;
    exited.machine.m_TransitionDuration = 0.25f;
    // These times are 3.92 s and 3.88 s, both past the transition's end, so both ends of the range
    // are pulled back to 3.85.
    exited.At(0.98f, 0.97f);
    EXPECT_FLOAT_EQ(3.85f, exited.ranges[0].toTime);
    EXPECT_FLOAT_EQ(3.85f, exited.ranges[0].fromTime);
    // Still inside the transition the state's own times are reported.
    exited.side.messages = kUpdateStateMessages;
    exited.At(0.93f, 0.92f);
    EXPECT_FLOAT_EQ(3.72f, exited.ranges[0].toTime);
    EXPECT_FLOAT_EQ(3.68f, exited.ranges[0].fromTime);
}

TEST(StateSideEvaluation, AStateWithoutClipsThatKeepsItsValuesHoldsTheLayersResult)
{
    for (bool writeDefaults : {false, true})
    {
        SideFixture fixture;
        fixture.list.count = 0;
        fixture.side.writeDefaultValues = writeDefaults;
        fixture.At(0.5f);
        // With write-defaults on, an empty state adds no source. Otherwise the held values become
        // one source of weight 1, and the layer mask takes in their slots, even the one no clip
        // animates.
        ASSERT_EQ(writeDefaults ? 0u : 1u, fixture.workspace.sourceCount);
        EXPECT_EQ(0u, fixture.workspace.rangeCount);
        if (!writeDefaults)
        {
            EXPECT_EQ(5.0f, fixture.Source(0).m_FloatValues[1]);
            EXPECT_EQ(1.0f, fixture.sources->weights[0]);
            EXPECT_EQ(1, fixture.layerMask.masks[kFloatValues][1]);
        }
    }
}

TEST(StateSideEvaluation, SourcesAndRangesStopAtTheirCapacitiesAndMissingClipsAddNothing)
{
    // There is room for one source but the list plays two clips. Four ranges would fit, yet the
    // clip that got no source reports no range either.
    SideFixture fixture(2.0f, 1);
    fixture.list.count = 2;
    fixture.At(0.5f);
    EXPECT_EQ(1u, fixture.workspace.sourceCount);
    EXPECT_EQ(1u, fixture.workspace.rangeCount);

    SideFixture missing;
    missing.list.count = 2;
    // The bindings hold one clip, so 3 is past the end and -1 is below it; both entries are
    // skipped.
    missing.clipIndices[0] = 3;
    missing.clipIndices[1] = -1;
    missing.At(0.5f);
    EXPECT_EQ(0u, missing.workspace.sourceCount);
    EXPECT_EQ(0u, missing.workspace.rangeCount);
}

TEST(StateSideEvaluation, RecordsAreMadeAndFreedThroughTheAllocator)
{
    RecordedAllocator allocator;
    ValueSet animated({{1, kFloatValueType, 0}}, allocator);
    // The allocator refuses at a different point on each pass, and the creation has to answer null
    // each time, not a half-built list.
    for (int refused = 1; refused <= 5; ++refused)
    {
        RecordedAllocator refusing(refused);
        EXPECT_EQ(nullptr, CreateBlendSourceList(*animated.constant, 2, refusing)) << refused;
    }
    // A capacity of 0 still gives a real list, so null keeps its meaning of a failed allocation.
    BlendSourceList* empty = CreateBlendSourceList(*animated.constant, 0, allocator);
    ASSERT_NE(nullptr, empty);
    DestroyBlendSourceList(empty, allocator);
    DestroyBlendSourceList(nullptr, allocator);
    DestroyClipSampleStateSet(nullptr, allocator);
    ControllerClipBindings none;
    ClipSampleStateSet* set = CreateClipSampleStateSet(none, true, allocator);
    ASSERT_NE(nullptr, set);
    EXPECT_EQ(0u, set->buffer->capacity);
    DestroyClipSampleStateSet(set, allocator);
}
}  // namespace
