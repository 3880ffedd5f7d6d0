// Clip sampling: the key stream's incremental cache and its restart, the
// dense frames with their signed fraction, the constants and their count,
// the damaged streams the load check refuses, and the vector and scalar
// paths giving the same bits.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Tests/Runtime/Animation/Kinetra/ValueSetFixtures.h"

namespace
{
using namespace kinetra;
using valuesets::RecordedAllocator;

// One cubic segment, evaluated as ((c0·t + c1)·t + c2)·t + c3 with t counted from the key's own
// time. c3 is therefore the value at the key.
struct Key
{
    uint32_t curve;
    float c0, c1, c2, c3;
};

// A clip constant in its own arena, written part by part.
struct ClipFixture
{
    // Declared before `clip` because the clip and all its arrays are taken from it; they live
    // exactly as long as the fixture.
    memory::ChainedAllocator arena{4096};
    Clip* clip = NewInArena<Clip>(arena);
    // Words gather here and reach the clip only when Stream copies them. A test that edits them
    // afterwards has to call Stream again.
    std::vector<uint32_t> words;

    // A frame is its time, its key count, then five words per key, so a frame with two keys takes
    // 2 + 2 × 5 = 12 words. Floats are stored by their bits, not converted to integers.
    void Frame(float time, const std::vector<Key>& keys)
    {
        words.push_back(std::bit_cast<uint32_t>(time));
        words.push_back(static_cast<uint32_t>(keys.size()));
        for (const Key& key : keys)
            for (uint32_t word : {key.curve, std::bit_cast<uint32_t>(key.c0), std::bit_cast<uint32_t>(key.c1),
                                  std::bit_cast<uint32_t>(key.c2), std::bit_cast<uint32_t>(key.c3)})
                words.push_back(word);
    }
    // Lays the frames written so far into the clip as a part of `curves` curves.
    void Stream(uint32_t curves)
    {
        clip->m_StreamedClip.curveCount = curves;
        clip->m_StreamedClip.data.Resize(arena, static_cast<uint32_t>(words.size()));
        std::copy(words.begin(), words.end(), clip->m_StreamedClip.data.begin());
    }
    // Samples lie frame by frame, with one value per curve in each frame. The frame count is not
    // checked against them, which lets a test describe a part that claims more frames than it has.
    void Dense(int32_t frames, uint32_t curves, float rate, float begin, const std::vector<float>& samples)
    {
        DenseClip& dense = clip->m_DenseClip;
        dense.m_FrameCount = frames;
        dense.m_CurveCount = curves;
        dense.m_SampleRate = rate;
        dense.m_BeginTime = begin;
        dense.m_SampleArray.Resize(arena, static_cast<uint32_t>(samples.size()));
        std::copy(samples.begin(), samples.end(), dense.m_SampleArray.begin());
    }
    void Constants(const std::vector<float>& values)
    {
        clip->m_ConstantClip.data.Resize(arena, static_cast<uint32_t>(values.size()));
        std::copy(values.begin(), values.end(), clip->m_ConstantClip.data.begin());
    }
};

// A state and a buffer for one clip, freed together.
struct Sampler
{
    // Only references to the clip and the allocator are kept, so both must outlive the sampler.
    // `total` is the bound count, which decides how many constants follow the streamed and dense
    // values.
    Sampler(const Clip& clip, uint32_t total, RecordedAllocator& allocator)
        : allocator(allocator), clip(clip), state(CreateClipSampleState(clip, total, allocator)),
          buffer(CreateClipValueBuffer(GetSampledValueCount(clip, total), allocator))
    {}
    ~Sampler()
    {
        DestroyClipSampleState(state, allocator);
        DestroyClipValueBuffer(buffer, allocator);
    }
    // The state carries over from one call to the next, so the order of calls within a test is
    // part of what it checks. The values are copied out because the next call writes to the same
    // buffer.
    std::vector<float> At(float time)
    {
        EvaluateClip(clip, time, *state, *buffer);
        return std::vector<float>(buffer->values, buffer->values + buffer->capacity);
    }

    RecordedAllocator& allocator;
    const Clip& clip;
    ClipSampleState* state;
    ClipValueBuffer* buffer;
};

// Two curves: curve 0 rises from 0 by 1 a second and turns at 1 s, curve 1
// is a parabola restarted at 0.5 s; the last frame closes the stream.
void WriteTwoCurves(ClipFixture& fixture)
{
    fixture.Frame(0.0f, {{0, 0, 0, 1, 0}, {1, 0, 1, 0, 2}});
    // This frame keys only curve 1. Curve 0 has to go on along its segment from 0 s, with its time
    // still counted from there.
    fixture.Frame(0.5f, {{1, 0, 0, 0, 7}});
    fixture.Frame(1.0f, {{0, 0, 0, -1, 1}});
    fixture.Frame(3.0f, {{0, 0, 0, 0, -1}, {1, 0, 0, 0, 7}});
    fixture.Stream(2);
}

// At 0.25 s curve 0 is 0.25 and curve 1 is 0.25² + 2 = 2.0625. The cache reads frames only as time
// moves forward, so a step back has to start over from the beginning of the stream.
TEST(ClipSampling, StreamedCurvesAdvanceIncrementallyAndReplayWhenTimeGoesBack)
{
    ClipFixture fixture;
    WriteTwoCurves(fixture);
    RecordedAllocator allocator;
    Sampler sampler(*fixture.clip, 2, allocator);

    EXPECT_EQ((std::vector<float>{0.25f, 2.0625f}), sampler.At(0.25f));
    // Kept to show that sampling an unchanged time leaves the read position where it was.
    const int32_t read = sampler.state->readPosition;
    // The same time again reads no frame.
    EXPECT_EQ((std::vector<float>{0.25f, 2.0625f}), sampler.At(0.25f));
    EXPECT_EQ(read, sampler.state->readPosition);

    // A key frame at the sample time is applied: its curves start at c3.
    EXPECT_EQ((std::vector<float>{1.0f, 7.0f}), sampler.At(1.0f));
    // Curve 0 was restarted at 1 s with slope -1 from 1, so half a second later it is 0.5. Curve 1
    // holds the 7 it got at 0.5 s.
    EXPECT_EQ((std::vector<float>{0.5f, 7.0f}), sampler.At(1.5f));

    // Back to 0.5 s: the values of a fresh state at 0.5 s, to the bit.
    const std::vector<float> replayed = sampler.At(0.5f);
    Sampler fresh(*fixture.clip, 2, allocator);
    const std::vector<float> direct = fresh.At(0.5f);
    ASSERT_EQ(direct.size(), replayed.size());
    for (size_t i = 0; i < direct.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(direct[i]), std::bit_cast<uint32_t>(replayed[i])) << i;
    // The rewound state must also have read exactly as far as the fresh one, or later samples
    // could differ even though these agree.
    EXPECT_EQ(fresh.state->readPosition, sampler.state->readPosition);
    // The key at 0.5 s already applies at its own time. The segment before it would have given
    // 0.25 + 2 = 2.25.
    EXPECT_EQ(7.0f, direct[1]);
}

// Numbers run through the parts in order: streamed curves 0 and 1, dense curve 2, constants 3 to
// 5. Number 6 lies past the end and gives 0.
TEST(ClipSampling, SingleCurvesSampleByTheirNumberAcrossTheThreeParts)
{
    ClipFixture fixture;
    WriteTwoCurves(fixture);
    fixture.Dense(2, 1, 1.0f, 0.0f, {10.0f, 20.0f});
    fixture.Constants({4.0f, 5.0f, 6.0f});
    RecordedAllocator allocator;
    ClipSampleState* state = CreateClipSampleState(*fixture.clip, 6, allocator);
    ASSERT_NE(nullptr, state);

    EXPECT_FLOAT_EQ(0.5f, EvaluateClipCurve(*fixture.clip, 0.5f, *state, 0));
    // At 1 Hz, 0.5 s lies midway between the frames holding 10 and 20.
    EXPECT_FLOAT_EQ(15.0f, EvaluateClipCurve(*fixture.clip, 0.5f, *state, 2));
    // S + D + 2: the third constant.
    EXPECT_EQ(6.0f, EvaluateClipCurve(*fixture.clip, 0.5f, *state, 5));
    EXPECT_EQ(0.0f, EvaluateClipCurve(*fixture.clip, 0.5f, *state, 6));
    DestroyClipSampleState(state, allocator);
}

TEST(ClipSampling, DenseFramesBlendWithASignedFractionAndStopAtTheEnds)
{
    // 31 frames at 30 Hz: frame k holds k and 100 − k.
    std::vector<float> samples;
    for (int k = 0; k < 31; ++k)
    {
        samples.push_back(static_cast<float>(k));
        samples.push_back(100.0f - static_cast<float>(k));
    }
    ClipFixture fixture;
    fixture.Dense(31, 2, 30.0f, 0.0f, samples);
    RecordedAllocator allocator;
    Sampler sampler(*fixture.clip, 2, allocator);

    // 0.5 s × 30 Hz is frame 15, which starts at sample 15 × 2 = 30; the next frame starts two
    // samples later, one per curve.
    const DenseFrames middle = FindDenseFrames(fixture.clip->m_DenseClip, 0.5f);
    EXPECT_EQ(fixture.clip->m_DenseClip.m_SampleArray.begin() + 30, middle.a);
    EXPECT_EQ(fixture.clip->m_DenseClip.m_SampleArray.begin() + 32, middle.b);
    EXPECT_EQ(0.0f, middle.fraction);
    EXPECT_EQ((std::vector<float>{15.0f, 85.0f}), sampler.At(0.5f));
    // The last frame is 30, at 1 s. Later times hold it and do not extrapolate.
    EXPECT_EQ((std::vector<float>{30.0f, 70.0f}), sampler.At(2.0f));
    // Half a frame before the first: along frames 0 and 1, backwards.
    const std::vector<float> early = sampler.At(-0.5f / 30.0f);
    // The fraction is -0.5 between frames 0 and 1: 0 - 0.5 × (1 - 0) = -0.5, and for the second
    // curve 100 - 0.5 × (99 - 100) = 100.5. A full second before the start, the first frame itself
    // is returned.
    EXPECT_FLOAT_EQ(-0.5f, early[0]);
    EXPECT_FLOAT_EQ(100.5f, early[1]);
    EXPECT_EQ((std::vector<float>{0.0f, 100.0f}), sampler.At(-1.0f));
    // Times past any integer saturate, and one that is not finite samples 0.
    EXPECT_EQ((std::vector<float>{30.0f, 70.0f}), sampler.At(1e30f));
    EXPECT_EQ((std::vector<float>{0.0f, 100.0f}), sampler.At(-1e30f));
    EXPECT_EQ((std::vector<float>{0.0f, 100.0f}), sampler.At(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ((std::vector<float>{0.0f, 100.0f}), sampler.At(std::numeric_limits<float>::infinity()));
}

// No frames, a negative count and a count the samples cannot fill all come out as zeros, one per
// curve, so the output keeps its size and later values keep their place.
TEST(ClipSampling, ADensePartWithoutFramesOrWithTooFewSamplesSamplesZeros)
{
    for (int32_t frames : {0, -3, 3})
    {
        ClipFixture fixture;
        // Three frames of two curves would need six samples.
        fixture.Dense(frames, 2, 30.0f, 0.0f, {1.0f, 2.0f, 3.0f, 4.0f});
        RecordedAllocator allocator;
        Sampler sampler(*fixture.clip, 2, allocator);
        EXPECT_EQ((std::vector<float>{0.0f, 0.0f}), sampler.At(0.05f)) << frames;
    }
}

// The number copied is the total less S + D, held between 0 and the three values in the part: 6 -
// 3 = 3, 3 - 3 = 0, and 9 gives 3. For a total of 1 an unsigned 1 - 3 would wrap to a huge count.
TEST(ClipSampling, TheConstantCountIsWhatTheBoundCountLeavesWithinTheConstantPart)
{
    struct Case
    {
        bool streamed;
        bool dense;
        uint32_t total;
        uint32_t constants;
    };
    // S = 2 and D = 1 where present; the constant part holds three values.
    const Case cases[] = {
        {false, false, 3, 3},
        {true, true, 6, 3},
        {true, true, 3, 0},
        // A count reduced below S + D copies none rather than wrapping.
        {true, true, 1, 0},
        {false, false, 2, 2},
        // A count past the part copies only what the part holds.
        {false, false, 9, 3},
    };
    for (const Case& c : cases)
    {
        ClipFixture fixture;
        if (c.streamed)
            WriteTwoCurves(fixture);
        if (c.dense)
            fixture.Dense(1, 1, 30.0f, 0.0f, {9.0f});
        fixture.Constants({4.0f, 5.0f, 6.0f});
        RecordedAllocator allocator;
        Sampler sampler(*fixture.clip, c.total, allocator);
        EXPECT_EQ(c.constants, sampler.state->constantCount) << c.total;
        const std::vector<float> values = sampler.At(0.0f);
        // The bound count limits only the constants. With a total of 1 the two streamed curves and
        // the dense one are still sampled, so three values come back.
        const uint32_t sampled = (c.streamed ? 2u : 0u) + (c.dense ? 1u : 0u);
        ASSERT_EQ(sampled + c.constants, values.size());
        for (uint32_t i = 0; i < c.constants; ++i)
            EXPECT_EQ(4.0f + static_cast<float>(i), values[sampled + i]);
    }
    // The curve count adds up the parts, here 2 streamed + 0 dense + 1 constant. A muscle record
    // with no clip counts 0.
    ClipFixture whole;
    WriteTwoCurves(whole);
    whole.Constants({1.0f});
    ClipMuscleConstant muscle;
    muscle.m_Clip = whole.clip;
    EXPECT_EQ(3u, GetClipCurveCount(muscle));
    EXPECT_EQ(0u, GetClipCurveCount(ClipMuscleConstant()));
}

TEST(ClipSampling, TheVectorAndScalarPathsGiveTheSameBits)
{
    // Curves 0 and 4 follow one cubic; 0 is sampled four wide, 4 alone.
    ClipFixture fixture;
    // The coefficients have no exact binary form, so a path that rounds in other places or in
    // another order would show up in the last bits.
    const Key shape{0, 0.37f, -1.91f, 2.73f, 0.11f};
    std::vector<Key> keys;
    // Curves 1 to 3 get twice the cubic coefficient. Curve 0 then has different neighbours in its
    // group of four, and a mix-up between lanes would change its value.
    for (uint32_t curve = 0; curve < 5; ++curve)
        keys.push_back({curve, shape.c0 * (curve % 4 == 0 ? 1.0f : 2.0f), shape.c1, shape.c2, shape.c3});
    fixture.Frame(0.1f, keys);
    fixture.Frame(100.0f, {{0, 0, 0, 0, 0}});
    fixture.Stream(5);
    RecordedAllocator allocator;
    Sampler sampler(*fixture.clip, 5, allocator);
    for (float time : {0.3333f, 1.7f, 13.01f, 99.9f})
    {
        const std::vector<float> values = sampler.At(time);
        EXPECT_EQ(std::bit_cast<uint32_t>(values[0]), std::bit_cast<uint32_t>(values[4])) << time;
        EXPECT_NE(values[0], values[1]) << time;
    }
}

// Two things are checked for each stream: the load check reports a fault containing the expected
// words, and sampling the same stream regardless gives only finite values. The whole stream comes
// first as the control, with an empty fault.
TEST(ClipSampling, DamagedKeyStreamsAreRefusedAndSampleWithinTheirWords)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*write)(ClipFixture&);
        const char* fault;
    };
    const Case cases[] = {
        {"whole", [](ClipFixture& f) { WriteTwoCurves(f); }, ""},
        {"a frame past the words",
         [](ClipFixture& f) {
             WriteTwoCurves(f);
             // Cuts the last three coefficients, so the last frame still claims two keys but the
             // words end inside the second.
             f.words.resize(f.words.size() - 3);
             f.Stream(2);
         },
         "runs past the stream's"},
        {"a frame without keys",
         [](ClipFixture& f) {
             f.Frame(0.0f, {{0, 0, 0, 0, 1}});
             f.words.push_back(std::bit_cast<uint32_t>(1.0f));
             f.words.push_back(0);
             f.Stream(1);
         },
         "has no keys"},
        {"a curve outside the part",
         [](ClipFixture& f) {
             f.Frame(0.0f, {{0, 0, 0, 0, 1}, {7, 0, 0, 0, 1}});
             f.Frame(1.0f, {{0, 0, 0, 0, 1}});
             f.Stream(1);
         },
         "keys curve 7 of 1"},
        {"time going back",
         [](ClipFixture& f) {
             f.Frame(1.0f, {{0, 0, 0, 0, 1}});
             f.Frame(0.5f, {{0, 0, 0, 0, 1}});
             f.Stream(1);
         },
         "before the frame before it"},
        {"a time that is not finite",
         [](ClipFixture& f) {
             f.Frame(0.0f, {{0, 0, 0, 0, 1}});
             // Comparisons with NaN are false, so a test for time going back would let this frame
             // through; it needs a check of its own.
             f.Frame(std::numeric_limits<float>::quiet_NaN(), {{0, 0, 0, 0, 1}});
             f.Stream(1);
         },
         "not finite"},
        {"no closing frame",
         [](ClipFixture& f) {
             f.Frame(0.0f, {{0, 0, 0, 0, 1}});
             f.Stream(1);
         },
         "no closing frame"},
    };
    for (const Case& c : cases)
    {
        ClipFixture fixture;
        c.write(fixture);
        const std::string fault = CheckStreamedClip(fixture.clip->m_StreamedClip);
        if (*c.fault == '\0')
            EXPECT_EQ("", fault) << c.name;
        else
            EXPECT_NE(std::string::npos, fault.find(c.fault)) << c.name << ": " << fault;
        // Sampled anyway, the stream is read only within its words.
        RecordedAllocator allocator;
        Sampler sampler(*fixture.clip, fixture.clip->m_StreamedClip.curveCount, allocator);
        // Forward, back to 0 and forward again, so the damaged stream is read both incrementally
        // and from the start after a rewind.
        for (float time : {2.0f, 0.0f, 5.0f})
            for (float value : sampler.At(time))
                EXPECT_TRUE(std::isfinite(value)) << c.name;
    }
}

TEST(ClipSampling, RecordsAreMadeAndFreedThroughTheAllocator)
{
    ClipFixture fixture;
    WriteTwoCurves(fixture);
    // For a clip with streamed curves creation is stopped at its first and then at its second
    // request, and both must end in null.
    for (int refused = 1; refused <= 2; ++refused)
    {
        RecordedAllocator allocator(refused);
        EXPECT_EQ(nullptr, CreateClipSampleState(*fixture.clip, 2, allocator)) << refused;
    }
    {
        // Here the second request of the value buffer is refused, so the failure comes after a
        // first one has succeeded.
        RecordedAllocator allocator(2);
        EXPECT_EQ(nullptr, CreateClipValueBuffer(4, allocator));
    }
    RecordedAllocator allocator;
    ClipValueBuffer* empty = CreateClipValueBuffer(0, allocator);
    ASSERT_NE(nullptr, empty);
    // A capacity of 0 still gives a record but no value array, as with the empty blend-tree
    // scratch.
    EXPECT_EQ(nullptr, empty->values);
    DestroyClipValueBuffer(empty, allocator);
    DestroyClipValueBuffer(nullptr, allocator);
    DestroyClipSampleState(nullptr, allocator);
    ClipFixture constantsOnly;
    constantsOnly.Constants({1.0f});
    ClipSampleState* state = CreateClipSampleState(*constantsOnly.clip, 1, allocator);
    ASSERT_NE(nullptr, state);
    // A clip without streamed curves has no segments to cache, so null here is a normal state and
    // not a failure.
    EXPECT_EQ(nullptr, state->segments);
    // Every finite time is later than minus infinity, so the first sample of a new state never
    // looks like time going back.
    EXPECT_EQ(-std::numeric_limits<float>::infinity(), state->lastTime);
    DestroyClipSampleState(state, allocator);
}
}  // namespace
