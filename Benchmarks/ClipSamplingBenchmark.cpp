// A clip constant of 200 streamed curves (one cubic segment per curve and
// second over 100 s) sampled forward at 30 Hz through EvaluateClip, beside
// a flat loop evaluating the same 200 cubics from an array of the segments
// the curves follow at that time (the floor: the cubics no sampler can
// leave out). After the table, prints the sampler's time as a ratio of the
// flat loop's.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"

namespace
{
using namespace kinetra;

constexpr uint32_t kCurves = 200;
constexpr int kSeconds = 100;
constexpr float kStep = 1.0f / 30.0f;
const char* const kOurs = "BM_EvaluateStreamedClip";
const char* const kFloor = "BM_FlatCubicLoop";

float Coefficient(uint32_t curve, int second, int which)
{
    return 0.001f * static_cast<float>((curve * 7 + static_cast<uint32_t>(second) * 13 + which * 5) % 97) - 0.05f;
}

struct StreamedFixture
{
    memory::ChainedAllocator arena{1 << 20};
    memory::KinetraAllocator allocator{kMemAnimationId};
    Clip* clip = NewInArena<Clip>(arena);
    ClipSampleState* state = nullptr;
    ClipValueBuffer* buffer = nullptr;

    StreamedFixture()
    {
        std::vector<uint32_t> words;
        for (int second = 0; second <= kSeconds; ++second)
        {
            words.push_back(std::bit_cast<uint32_t>(static_cast<float>(second)));
            words.push_back(kCurves);
            for (uint32_t curve = 0; curve < kCurves; ++curve)
            {
                words.push_back(curve);
                for (int which = 0; which < 4; ++which)
                    words.push_back(std::bit_cast<uint32_t>(Coefficient(curve, second, which)));
            }
        }
        clip->m_StreamedClip.curveCount = kCurves;
        clip->m_StreamedClip.data.Resize(arena, static_cast<uint32_t>(words.size()));
        std::copy(words.begin(), words.end(), clip->m_StreamedClip.data.begin());
        state = CreateClipSampleState(*clip, kCurves, allocator);
        buffer = CreateClipValueBuffer(kCurves, allocator);
    }
    ~StreamedFixture()
    {
        DestroyClipSampleState(state, allocator);
        DestroyClipValueBuffer(buffer, allocator);
    }
};

void BM_EvaluateStreamedClip(benchmark::State& run)
{
    StreamedFixture fixture;
    float time = 0.0f;
    for (auto _ : run)
    {
        EvaluateClip(*fixture.clip, time, *fixture.state, *fixture.buffer);
        benchmark::DoNotOptimize(fixture.buffer->values);
        benchmark::ClobberMemory();
        time += kStep;
        if (time >= static_cast<float>(kSeconds))
            time = 0.0f;
    }
}

void BM_FlatCubicLoop(benchmark::State& run)
{
    // The segments of every second, laid out as the loop reads them.
    std::vector<CurveSegment> segments(static_cast<size_t>(kSeconds) * kCurves);
    for (int second = 0; second < kSeconds; ++second)
        for (uint32_t curve = 0; curve < kCurves; ++curve)
            segments[static_cast<size_t>(second) * kCurves + curve] = {
                static_cast<float>(second), Coefficient(curve, second, 0), Coefficient(curve, second, 1),
                Coefficient(curve, second, 2), Coefficient(curve, second, 3)};
    std::vector<float> out(kCurves);
    float time = 0.0f;
    for (auto _ : run)
    {
        const CurveSegment* current = segments.data() + static_cast<size_t>(time) * kCurves;
        for (uint32_t curve = 0; curve < kCurves; ++curve)
        {
            const CurveSegment& s = current[curve];
            const float d = time - s.start;
            out[curve] = ((s.c0 * d + s.c1) * d + s.c2) * d + s.c3;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        time += kStep;
        if (time >= static_cast<float>(kSeconds))
            time = 0.0f;
    }
}

BENCHMARK(BM_EvaluateStreamedClip);
BENCHMARK(BM_FlatCubicLoop);

}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, {{"streamed clip / flat cubic loop (floor)", kOurs, kFloor}});
}
