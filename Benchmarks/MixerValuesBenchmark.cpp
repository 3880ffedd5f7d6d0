// The advance of a mixer's 500 values during a snapshot transition (each
// value interpolated between its start and its target, then compared with
// what the kit was last given), beside a plain loop that interpolates the
// same arrays linearly and flags the same changes, and a floor of one
// memcpy of the values. After the table, prints the advance's time as a
// ratio of its loop's and the loop's as a ratio of the floor's.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Animation/Kinetra/Allocators.h"
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Audio/mixer/AudioMixerValues.h"

namespace
{
using namespace audiomixer;

constexpr uint32_t kValueCount = 500;
// Long enough that every iteration stays inside the transition.
constexpr float kTransitionSeconds = 1.0e6f;
constexpr float kFrameSeconds = 1.0e-3f;

std::vector<float> Levels(float offset)
{
    std::vector<float> levels(kValueCount);
    for (uint32_t i = 0; i < kValueCount; ++i)
        levels[i] = offset - 0.1f * static_cast<float>(i % 200);
    return levels;
}

// A constant of two snapshots of 500 values each, freed with its allocator.
class TwoSnapshots
{
public:
    TwoSnapshots() : m_Allocator(kMemAudioId), m_Constant(CreateAudioMixerConstant(m_Allocator))
    {
        m_Constant->snapshots.Resize(m_Allocator, 2);
        const std::vector<float> levels[] = {Levels(0.0f), Levels(-40.0f)};
        for (uint32_t s = 0; s < 2; ++s)
        {
            m_Constant->snapshots[s].values.Resize(m_Allocator, kValueCount);
            std::memcpy(m_Constant->snapshots[s].values.begin(), levels[s].data(), kValueCount * sizeof(float));
        }
    }
    ~TwoSnapshots() { DestroyAudioMixerConstant(m_Constant, m_Allocator); }
    TwoSnapshots(const TwoSnapshots&) = delete;
    TwoSnapshots& operator=(const TwoSnapshots&) = delete;

    const AudioMixerConstant& Constant() const { return *m_Constant; }

private:
    kinetra::memory::KinetraAllocator m_Allocator;
    AudioMixerConstant* m_Constant;
};

void BM_MixerValuesAdvance(benchmark::State& state)
{
    TwoSnapshots snapshots;
    AudioMixerValues values;
    InitializeAudioMixerValues(snapshots.Constant(), 0, values);
    BeginSnapshotTransition(values, 1, kTransitionSeconds);
    for (auto _ : state)
    {
        AdvanceAudioMixerValues(snapshots.Constant(), values, kFrameSeconds);
        benchmark::DoNotOptimize(values.changedFlags.data());
    }
}

void BM_InterpolationLoop(benchmark::State& state)
{
    const std::vector<float> start = Levels(0.0f), target = Levels(-40.0f);
    std::vector<float> current(kValueCount), applied(kValueCount, 0.0f);
    std::vector<uint8_t> changed(kValueCount);
    float progress = 0.0f;
    for (auto _ : state)
    {
        progress += kFrameSeconds / kTransitionSeconds;
        for (uint32_t i = 0; i < kValueCount; ++i)
            current[i] = start[i] + progress * (target[i] - start[i]);
        for (uint32_t i = 0; i < kValueCount; ++i)
        {
            const bool differs = !(current[i] == applied[i]);
            changed[i] = differs ? 1 : 0;
            if (differs)
                applied[i] = current[i];
        }
        benchmark::DoNotOptimize(changed.data());
    }
}

void BM_MemcpyFloor(benchmark::State& state)
{
    const std::vector<float> start = Levels(0.0f);
    std::vector<float> current(kValueCount);
    for (auto _ : state)
    {
        std::memcpy(current.data(), start.data(), kValueCount * sizeof(float));
        benchmark::DoNotOptimize(current.data());
    }
}

BENCHMARK(BM_MixerValuesAdvance);
BENCHMARK(BM_InterpolationLoop);
BENCHMARK(BM_MemcpyFloor);

void PrintRatios(const RatioReporter& reporter)
{
    reporter.PrintTimeRatios(
        {{"values advance / its interpolation loop", "BM_MixerValuesAdvance", "BM_InterpolationLoop"},
         {"interpolation loop / memcpy floor", "BM_InterpolationLoop", "BM_MemcpyFloor"}});
}
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) { PrintRatios(reporter); });
}
