// Sampling a clip constant at a clip-local time into one float per curve:
// the streamed curves (cubic segments opened by the frames of a key stream,
// kept in a per-animator segment cache that moves forward incrementally and
// replays the stream from its start when time goes back), the dense curves
// (two neighbouring frames blended linearly, extended a little before the
// first) and the constant ones, numbered in that order. Sampling allocates
// nothing and never reads past the clip's arrays: a frame that does not fit
// the stream ends it, a key of a curve outside the part is skipped, a dense
// part whose samples do not fill its frames samples zeros and a time that
// is not finite samples time 0.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/Allocators.h"

namespace kinetra
{
// The segment a streamed curve follows: from `start` on, ((c0·d + c1)·d + c2)·d + c3 with d = t − start.
struct CurveSegment
{
    float start = 0.0f;
    float c0 = 0.0f;
    float c1 = 0.0f;
    float c2 = 0.0f;
    float c3 = 0.0f;
};

// One clip's sampling state for one animator. The cache starts zeroed, so a
// curve the stream has not keyed yet samples 0.
struct ClipSampleState
{
    CurveSegment* segments = nullptr;
    uint32_t curveCount = 0;
    float lastTime = -std::numeric_limits<float>::infinity();
    // Byte offset in the key stream of the first frame not applied yet.
    int32_t readPosition = 0;
    uint32_t constantCount = 0;
};

struct ClipValueBuffer
{
    float* values = nullptr;
    uint32_t capacity = 0;
};

// The two frames a dense sample blends and the fraction between them; both
// null when the part has nothing to sample.
struct DenseFrames
{
    const float* a = nullptr;
    const float* b = nullptr;
    float fraction = 0.0f;
};

// Writes the streamed, dense and constant values in curve order, as many as
// fit the buffer.
void EvaluateClip(const Clip& clip, float time, ClipSampleState& state, ClipValueBuffer& buffer);
// One curve by its number; 0 for a number past the clip's curves.
float EvaluateClipCurve(const Clip& clip, float time, ClipSampleState& state, uint32_t index);

void AdvanceStreamedCache(const StreamedClip& streamed, ClipSampleState& state, float time);
// The state's cached curves (at most the part's), four at a time, then one by one alike.
void SampleStreamedClip(const StreamedClip& streamed, ClipSampleState& state, float* out, float time);
float SampleStreamedCurve(const StreamedClip& streamed, ClipSampleState& state, uint32_t index, float time);

DenseFrames FindDenseFrames(const DenseClip& dense, float time);
// m_CurveCount values.
void SampleDenseClip(const DenseClip& dense, float* out, float time);
float SampleDenseCurve(const DenseClip& dense, uint32_t index, float time);

// The first `count` constants, zeros past the part's own.
void SampleConstantClip(const ConstantClip& constants, uint32_t count, float* out);
float GetConstantCurve(const ConstantClip& constants, uint32_t index);

// `totalCurveCount` is the clip's curve count as bound (reduced counts
// included); the constants copied are what it leaves after the streamed and
// dense curves, within the constant part. Null when the allocator refuses.
ClipSampleState* CreateClipSampleState(const Clip& clip, uint32_t totalCurveCount, memory::Allocator& allocator);
void DestroyClipSampleState(ClipSampleState* state, memory::Allocator& allocator);
ClipValueBuffer* CreateClipValueBuffer(uint32_t capacity, memory::Allocator& allocator);
void DestroyClipValueBuffer(ClipValueBuffer* buffer, memory::Allocator& allocator);

// S + D + the constant part's length; 0 without a clip.
uint32_t GetClipCurveCount(const ClipMuscleConstant& clip);
// The values EvaluateClip writes for a state of that total count.
uint32_t GetSampledValueCount(const Clip& clip, uint32_t totalCurveCount);

// Empty when the key stream is whole: every frame inside the data's words
// with at least one key, every curve index below the part's curve count,
// frame times finite and not decreasing, and (for a part with curves) a
// closing frame later than the one before it. Otherwise the first fault.
std::string CheckStreamedClip(const StreamedClip& streamed);
}  // namespace kinetra
