// Clip sampling over the streamed, dense and constant parts of a clip constant.
#include "Runtime/Animation/Kinetra/ClipSampling.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/StringFormat.h"

namespace kinetra
{
namespace
{
// Samples a clip's curves at a time and writes them as one flat run of floats: streamed curves
// first, then dense, then constant. Streamed curves are cubic segments cached in a
// ClipSampleState, which is moved forward through the key stream before it is evaluated; dense
// curves interpolate between two frames, and constants are copied. A state and a value buffer are
// created for a clip before sampling and destroyed through an allocator afterwards. Counts and
// offsets are computed in 64 bits and checked against the stored array sizes before data is read.
constexpr uint64_t kFrameHeaderWords = 2;
// A key is its curve index followed by four coefficients, so a frame with 2 keys takes 2 + 2 × 5 =
// 12 words.
constexpr uint64_t kKeyWords = 5;

// A time that is not finite samples time 0.
float SampleTime(float time) { return std::isfinite(time) ? time : 0.0f; }

// One frame of the key stream as it lies in the words.
struct StreamFrame
{
    float time = 0.0f;
    uint32_t keyCount = 0;
    const uint32_t* keys = nullptr;
    uint64_t nextWord = 0;
};

// Whether a whole frame with at least one key starts at `word`.
bool ReadStreamFrame(const StreamedClip& streamed, uint64_t word, StreamFrame& frame)
{
    const uint64_t words = streamed.data.size();
    // Testing word > words first keeps the unsigned subtraction from wrapping.
    if (word > words || words - word < kFrameHeaderWords)
        return false;
    const uint32_t* header = streamed.data.begin() + word;
    // Read as signed so that a negative count is rejected below instead of becoming a huge one.
    const auto keyCount = std::bit_cast<int32_t>(header[1]);
    if (keyCount < 1 || uint64_t(keyCount) * kKeyWords > words - word - kFrameHeaderWords)
        return false;
    frame.time = std::bit_cast<float>(header[0]);
    frame.keyCount = static_cast<uint32_t>(keyCount);
    frame.keys = header + kFrameHeaderWords;
    frame.nextWord = word + kFrameHeaderWords + uint64_t(keyCount) * kKeyWords;
    return true;
}

// Time is relative to the segment's start. With start 1, coefficients 1, 2, 3, 4 and time 3, d is
// 2 and the result is ((1 × 2 + 2) × 2 + 3) × 2 + 4 = 26.
float Cubic(const CurveSegment& segment, float time)
{
    const float d = time - segment.start;
    return ((segment.c0 * d + segment.c1) * d + segment.c2) * d + segment.c3;
}

// S + D in 64 bits, so that a damaged count cannot wrap.
uint64_t SampledCurveCount(const Clip& clip)
{
    return uint64_t(clip.m_StreamedClip.curveCount) + clip.m_DenseClip.m_CurveCount;
}

// Constants fill what the total leaves after the sampled curves, up to the number stored: a total
// of 10 with 7 sampled gives 3, or 2 if only 2 are stored.
uint32_t ConstantCountOf(const Clip& clip, uint32_t totalCurveCount)
{
    const uint64_t sampled = SampledCurveCount(clip);
    if (totalCurveCount <= sampled)
        return 0;
    return static_cast<uint32_t>(std::min<uint64_t>(totalCurveCount - sampled, clip.m_ConstantClip.data.size()));
}

// Whether the sample array holds every frame of every dense curve.
bool DenseFramesFit(const DenseClip& dense)
{
    // Samples lie frame by frame, so curve c of frame f is at f × m_CurveCount + c; this test
    // keeps every such index inside the array.
    return dense.m_FrameCount > 0 && dense.m_CurveCount != 0 &&
           uint64_t(dense.m_FrameCount) * dense.m_CurveCount <= dense.m_SampleArray.size();
}
}  // namespace

// Applies each unread frame up to `time`, so that every cached curve holds the segment of its
// latest key. Moving forward reads only the new frames, while moving back replays the stream from
// its start.
void AdvanceStreamedCache(const StreamedClip& streamed, ClipSampleState& state, float time)
{
    time = SampleTime(time);
    if (time == state.lastTime)
        return;
    if (time < state.lastTime)
    {
        // Replayed from the start, as a fresh state would be.
        state.lastTime = -std::numeric_limits<float>::infinity();
        state.readPosition = 0;
        if (state.segments != nullptr)
            std::fill_n(state.segments, state.curveCount, CurveSegment());
    }
    // readPosition is a byte offset kept as a signed 32-bit value; the loop stops before a frame
    // whose end would not fit in it.
    uint64_t word = state.readPosition > 0 ? uint64_t(state.readPosition) / sizeof(uint32_t) : 0;
    StreamFrame frame;
    // A frame exactly at `time` is applied. One at infinity never is, as the sampled time is
    // finite, and a NaN frame time fails the comparison and ends the loop.
    while (ReadStreamFrame(streamed, word, frame) && frame.time <= time &&
           frame.nextWord * sizeof(uint32_t) <= uint64_t(std::numeric_limits<int32_t>::max()))
    {
        for (uint32_t k = 0; k < frame.keyCount; ++k)
        {
            const uint32_t* key = frame.keys + k * kKeyWords;
            // The cache may be smaller than the stream's curve range; with no cache at all
            // curveCount is 0 and each key is skipped here.
            if (key[0] >= state.curveCount)
                continue;
            state.segments[key[0]] = {frame.time, std::bit_cast<float>(key[1]), std::bit_cast<float>(key[2]),
                                      std::bit_cast<float>(key[3]), std::bit_cast<float>(key[4])};
        }
        word = frame.nextWord;
    }
    state.lastTime = time;
    // Points at the first frame not yet applied, where the next forward call resumes.
    state.readPosition = static_cast<int32_t>(word * sizeof(uint32_t));
}

void SampleStreamedClip(const StreamedClip& streamed, ClipSampleState& state, float* out, float time)
{
    // Repeated here although the advance does it too, because the evaluation below must use the
    // same time the cache was moved to.
    time = SampleTime(time);
    AdvanceStreamedCache(streamed, state, time);
    const uint32_t cached = std::min(state.curveCount, streamed.curveCount);
    const CurveSegment* segments = state.segments;
    const math::float4v t = {time, time, time, time};
    uint32_t i = 0;
    // Four curves at a time with the same formula as Cubic; of 10 curves, 8 go through here and 2
    // through the scalar loop.
    for (; i + 4 <= cached; i += 4)
    {
        const CurveSegment* s = segments + i;
        const math::float4v d = t - math::float4v{s[0].start, s[1].start, s[2].start, s[3].start};
        const math::float4v c0 = {s[0].c0, s[1].c0, s[2].c0, s[3].c0};
        const math::float4v c1 = {s[0].c1, s[1].c1, s[2].c1, s[3].c1};
        const math::float4v c2 = {s[0].c2, s[1].c2, s[2].c2, s[3].c2};
        const math::float4v c3 = {s[0].c3, s[1].c3, s[2].c3, s[3].c3};
        const math::float4v value = ((c0 * d + c1) * d + c2) * d + c3;
        // Copying bytes puts no alignment requirement on `out`.
        std::memcpy(out + i, &value, sizeof(value));
    }
    for (; i < cached; ++i)
        out[i] = Cubic(segments[i], time);
    // Curves the state has no cache for.
    std::fill(out + cached, out + streamed.curveCount, 0.0f);
}

// Advances the whole cache, not just this curve, so single-curve and full sampling can share one
// state.
float SampleStreamedCurve(const StreamedClip& streamed, ClipSampleState& state, uint32_t index, float time)
{
    time = SampleTime(time);
    AdvanceStreamedCache(streamed, state, time);
    return index < state.curveCount ? Cubic(state.segments[index], time) : 0.0f;
}

// Returns the two frames around `time` and the fraction between them; both pointers stay null when
// the samples do not fit. At rate 10 from begin time 0, time 0.25 gives position 2.5: frames 2 and
// 3, fraction 0.5.
DenseFrames FindDenseFrames(const DenseClip& dense, float time)
{
    DenseFrames frames;
    if (!DenseFramesFit(dense))
        return frames;
    float position = (SampleTime(time) - dense.m_BeginTime) * dense.m_SampleRate;
    // NaN can still arise from the begin time or rate, and it would pass through the clamp into an
    // integer conversion that is undefined for it.
    if (std::isnan(position))
        position = 0.0f;
    float whole = 0.0f;
    frames.fraction = std::modf(position, &whole);
    // Saturated before the integer conversion: past either end both frames are the end's.
    const float last = static_cast<float>(dense.m_FrameCount - 1);
    // With 3 frames, position 2.5 clamps both indices to 2, so the interpolation yields the last
    // frame whatever the fraction.
    const auto first = static_cast<int64_t>(std::clamp(whole, 0.0f, last));
    const auto second = static_cast<int64_t>(std::clamp(whole + 1.0f, 0.0f, last));
    frames.a = dense.m_SampleArray.begin() + uint64_t(first) * dense.m_CurveCount;
    frames.b = dense.m_SampleArray.begin() + uint64_t(second) * dense.m_CurveCount;
    return frames;
}

void SampleDenseClip(const DenseClip& dense, float* out, float time)
{
    const DenseFrames frames = FindDenseFrames(dense, time);
    // The slots are still written, so later curves keep their places in the output and no old
    // values remain.
    if (frames.a == nullptr)
    {
        std::fill_n(out, dense.m_CurveCount, 0.0f);
        return;
    }
    for (uint32_t c = 0; c < dense.m_CurveCount; ++c)
        out[c] = frames.a[c] + frames.fraction * (frames.b[c] - frames.a[c]);
}

float SampleDenseCurve(const DenseClip& dense, uint32_t index, float time)
{
    const DenseFrames frames = FindDenseFrames(dense, time);
    if (frames.a == nullptr || index >= dense.m_CurveCount)
        return 0.0f;
    return frames.a[index] + frames.fraction * (frames.b[index] - frames.a[index]);
}

// Writes exactly `count` values, with 0 for those the clip does not store.
void SampleConstantClip(const ConstantClip& constants, uint32_t count, float* out)
{
    const uint32_t stored = std::min(count, constants.data.size());
    std::copy_n(constants.data.begin(), stored, out);
    std::fill(out + stored, out + count, 0.0f);
}

float GetConstantCurve(const ConstantClip& constants, uint32_t index)
{
    return index < constants.data.size() ? constants.data[index] : 0.0f;
}

void EvaluateClip(const Clip& clip, float time, ClipSampleState& state, ClipValueBuffer& buffer)
{
    // The constant count comes from the state, so the state must have been created for this clip.
    const uint64_t needed = SampledCurveCount(clip) + state.constantCount;
    MOXEL_ASSERT_MSG(needed <= buffer.capacity, "the value buffer is shorter than the clip's values");
    if (needed > buffer.capacity)
    {
        // Nothing is sampled in this case, so the state's cache and read position stay as they
        // were.
        std::fill_n(buffer.values, buffer.capacity, 0.0f);
        return;
    }
    float* out = buffer.values;
    if (clip.m_StreamedClip.curveCount != 0)
    {
        SampleStreamedClip(clip.m_StreamedClip, state, out, time);
        out += clip.m_StreamedClip.curveCount;
    }
    if (clip.m_DenseClip.m_CurveCount != 0)
    {
        SampleDenseClip(clip.m_DenseClip, out, time);
        out += clip.m_DenseClip.m_CurveCount;
    }
    if (state.constantCount != 0)
        SampleConstantClip(clip.m_ConstantClip, state.constantCount, out);
}

// Indices follow the order in which EvaluateClip lays out its values: with 3 streamed and 2 dense
// curves, index 4 is dense curve 1 and index 6 is constant 1.
float EvaluateClipCurve(const Clip& clip, float time, ClipSampleState& state, uint32_t index)
{
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    if (index < streamed)
        return SampleStreamedCurve(clip.m_StreamedClip, state, index, time);
    index -= streamed;
    if (index < clip.m_DenseClip.m_CurveCount)
        return SampleDenseCurve(clip.m_DenseClip, index, time);
    return GetConstantCurve(clip.m_ConstantClip, index - clip.m_DenseClip.m_CurveCount);
}

// `totalCurveCount` limits only the constants; the cache always covers all streamed curves.
// Returns null with nothing left allocated when either allocation fails.
ClipSampleState* CreateClipSampleState(const Clip& clip, uint32_t totalCurveCount, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(ClipSampleState), 8);
    if (memory == nullptr)
        return nullptr;
    auto* state = new (memory) ClipSampleState();
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    if (streamed != 0)
    {
        void* segments = allocator.Allocate(uint64_t(streamed) * sizeof(CurveSegment), 4);
        if (segments == nullptr)
        {
            allocator.Deallocate(state);
            return nullptr;
        }
        state->segments = static_cast<CurveSegment*>(segments);
        std::uninitialized_fill_n(state->segments, streamed, CurveSegment());
        // Set only together with `segments`, so a nonzero count means that the cache exists.
        state->curveCount = streamed;
    }
    state->constantCount = ConstantCountOf(clip, totalCurveCount);
    return state;
}

void DestroyClipSampleState(ClipSampleState* state, memory::Allocator& allocator)
{
    if (state == nullptr)
        return;
    // The segments go first because their pointer lives in the state.
    if (state->segments != nullptr)
        allocator.Deallocate(state->segments);
    allocator.Deallocate(state);
}

ClipValueBuffer* CreateClipValueBuffer(uint32_t capacity, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(ClipValueBuffer), 8);
    if (memory == nullptr)
        return nullptr;
    auto* buffer = new (memory) ClipValueBuffer();
    // A zero capacity is valid and gives a buffer without an array.
    if (capacity == 0)
        return buffer;
    void* values = allocator.Allocate(uint64_t(capacity) * sizeof(float), 4);
    if (values == nullptr)
    {
        allocator.Deallocate(buffer);
        return nullptr;
    }
    buffer->values = static_cast<float*>(values);
    std::uninitialized_fill_n(buffer->values, capacity, 0.0f);
    // Set last, so the capacity stays 0 until there is an array behind it.
    buffer->capacity = capacity;
    return buffer;
}

void DestroyClipValueBuffer(ClipValueBuffer* buffer, memory::Allocator& allocator)
{
    if (buffer == nullptr)
        return;
    if (buffer->values != nullptr)
        allocator.Deallocate(buffer->values);
    allocator.Deallocate(buffer);
}

// Counts every stored constant, whereas GetSampledValueCount limits them by a total; a clip
// constant without a clip has 0 curves.
uint32_t GetClipCurveCount(const ClipMuscleConstant& clip)
{
    const Clip* constant = clip.m_Clip.Get();
    if (constant == nullptr)
        return 0;
    const uint64_t total = SampledCurveCount(*constant) + constant->m_ConstantClip.data.size();
    return static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
}

// This is the capacity EvaluateClip needs when the state was created with the same
// `totalCurveCount`. The sum saturates at UINT32_MAX instead of wrapping.
uint32_t GetSampledValueCount(const Clip& clip, uint32_t totalCurveCount)
{
    const uint64_t total = SampledCurveCount(clip) + ConstantCountOf(clip, totalCurveCount);
    return static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
}

// Returns an empty string when the stream passes, otherwise a message about the first problem
// found. It walks frames with the same reader as the sampling.
std::string CheckStreamedClip(const StreamedClip& streamed)
{
    const uint64_t words = streamed.data.size();
    uint64_t word = 0;
    uint32_t frameCount = 0;
    float previous = -std::numeric_limits<float>::infinity();
    bool closed = false;
    while (word < words)
    {
        StreamFrame frame;
        if (!ReadStreamFrame(streamed, word, frame))
        {
            // The reader fails for two reasons: a complete header with a count below 1 means no
            // keys, anything else means the frame is cut short.
            if (words - word >= kFrameHeaderWords && std::bit_cast<int32_t>(streamed.data[word + 1]) < 1)
                return FormatString("frame %u at word %llu has no keys", frameCount, (unsigned long long)word);
            return FormatString("frame %u at word %llu runs past the stream's %llu words", frameCount,
                                (unsigned long long)word, (unsigned long long)words);
        }
        // Positive infinity is accepted as a frame time; negative infinity and NaN are not.
        if (!std::isfinite(frame.time) && frame.time != std::numeric_limits<float>::infinity())
            return FormatString("frame %u has a time that is not finite", frameCount);
        // Equal times are allowed, so several frames may share one time.
        if (frame.time < previous)
            return FormatString("frame %u starts at %g, before the frame before it (%g)", frameCount,
                                double(frame.time), double(previous));
        for (uint32_t k = 0; k < frame.keyCount; ++k)
        {
            const uint32_t curve = frame.keys[k * kKeyWords];
            if (curve >= streamed.curveCount)
                return FormatString("frame %u keys curve %u of %u", frameCount, curve, streamed.curveCount);
        }
        // Compared before `previous` is replaced, so after the loop it describes the last frame:
        // times 0, 1 end closed, while 0, 1, 1 or a single frame do not.
        closed = frameCount != 0 && frame.time > previous;
        previous = frame.time;
        word = frame.nextWord;
        ++frameCount;
    }
    // An empty stream passes only when the clip has no streamed curves.
    if (streamed.curveCount != 0 && !closed)
        return "the stream has no closing frame after its last keys";
    return {};
}
}  // namespace kinetra
