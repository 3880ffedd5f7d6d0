// The mixer's group fader ramping its gain and "Duck Volume" keyed by a
// loud side-chain, each on a 1024-frame stereo block, beside a plain loop
// that applies the same per-sample gains (taken from the unit's own run)
// to the same block, and a floor of one memcpy of the block. "Duck Volume"
// also runs beside its detector floor: the same envelope recursion and gain
// curve with the same parameters in plain loops over flat arrays, then the
// gains applied. After the table, prints each unit's time as a ratio of its
// loop's and of the floors'.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Audio/AudioEffectDefinition.h"
#include "Runtime/Audio/mixer/MixerEffectUnits.h"

namespace
{
using namespace audiomixer;

constexpr unsigned int kBlockFrames = 1024;
constexpr int kChannels = 2;
constexpr size_t kBlockSamples = kBlockFrames * kChannels;
constexpr uint32_t kSampleRate = 48000;

std::vector<float> Signal()
{
    std::vector<float> samples(kBlockSamples);
    for (size_t i = 0; i < kBlockSamples; ++i)
        samples[i] = 0.5f * std::sin(0.01f * static_cast<float>(i));
    return samples;
}

AudioEffectState StateWith(void* effectData, float* sideChain)
{
    AudioEffectState state;
    std::memset(&state, 0, sizeof(state));
    state.structsize = AudioEffectState::kEffectViewSize;
    state.samplerate = kSampleRate;
    state.effectdata = effectData;
    state.sidechainbuffer = sideChain;
    return state;
}

// The fader's targets alternate, so every block ramps.
void RunFader(GroupFaderState& fader, AudioEffectState& state, std::vector<float>& in, std::vector<float>& out,
              int block)
{
    fader.targetGain = (block & 1) != 0 ? 0.5f : 0.25f;
    GroupFaderProcess(&state, in.data(), out.data(), kBlockFrames, kChannels, kChannels);
}

DuckVolumeState MakeDuck()
{
    DuckVolumeState duck{};
    duck.threshold = -30.0f;
    duck.ratio = 2.0f;
    duck.attackTime = 0.01f;
    duck.releaseTime = 0.3f;
    duck.makeUpGain = 0.0f;
    duck.knee = 10.0f;
    duck.sideChainMix = 1.0f;
    return duck;
}

// The per-sample gains a unit applied: its output over its input.
std::vector<float> GainsOf(const std::vector<float>& in, const std::vector<float>& out)
{
    std::vector<float> gains(kBlockSamples);
    for (size_t i = 0; i < kBlockSamples; ++i)
        gains[i] = in[i] != 0.0f ? out[i] / in[i] : 0.0f;
    return gains;
}

void ApplyGains(const std::vector<float>& in, const std::vector<float>& gains, std::vector<float>& out)
{
    for (size_t i = 0; i < kBlockSamples; ++i)
        out[i] = in[i] * gains[i];
}

void BM_GroupFaderRamp(benchmark::State& state)
{
    std::vector<float> in = Signal(), out(kBlockSamples);
    GroupFaderState fader;
    fader.flags = GroupFaderState::kApplyGainFlag;
    AudioEffectState effect = StateWith(&fader, nullptr);
    int block = 0;
    for (auto _ : state)
    {
        RunFader(fader, effect, in, out, block++);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_FaderGainsLoop(benchmark::State& state)
{
    std::vector<float> in = Signal(), out(kBlockSamples);
    GroupFaderState fader;
    fader.flags = GroupFaderState::kApplyGainFlag;
    AudioEffectState effect = StateWith(&fader, nullptr);
    RunFader(fader, effect, in, out, 0);
    const std::vector<float> gains = GainsOf(in, out);
    for (auto _ : state)
    {
        ApplyGains(in, gains, out);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_DuckVolume(benchmark::State& state)
{
    std::vector<float> in = Signal(), out(kBlockSamples), sideChain = Signal();
    DuckVolumeState duck = MakeDuck();
    AudioEffectState effect = StateWith(&duck, sideChain.data());
    for (auto _ : state)
    {
        DuckVolumeProcess(&effect, in.data(), out.data(), kBlockFrames, kChannels, kChannels);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_DuckGainsLoop(benchmark::State& state)
{
    std::vector<float> in = Signal(), out(kBlockSamples), sideChain = Signal();
    DuckVolumeState duck = MakeDuck();
    AudioEffectState effect = StateWith(&duck, sideChain.data());
    DuckVolumeProcess(&effect, in.data(), out.data(), kBlockFrames, kChannels, kChannels);
    const std::vector<float> gains = GainsOf(in, out);
    for (auto _ : state)
    {
        ApplyGains(in, gains, out);
        benchmark::DoNotOptimize(out.data());
    }
}

// Plain loops doing what "Duck Volume" cannot skip: per block its
// coefficients from the parameters, per sample the detector's step and the
// curve of its level through std::log2 and std::exp2, then the gains.
void BM_DuckDetectorFloor(benchmark::State& state)
{
    const std::vector<float> in = Signal(), sideChain = Signal();
    std::vector<float> levels(kBlockSamples), gains(kBlockSamples), out(kBlockSamples);
    const DuckVolumeState duck = MakeDuck();
    const float rate = static_cast<float>(kSampleRate) * static_cast<float>(kChannels);
    float envelope = 0.0f;
    for (auto _ : state)
    {
        const float attack = 1.0f - std::pow(0.00999999f, 1.0f / (duck.attackTime * rate));
        const float release = 1.0f - std::pow(0.00999999f, 1.0f / (duck.releaseTime * rate));
        const float makeup = std::pow(10.0f, 0.05f * duck.makeUpGain);
        const float inverseThreshold = std::pow(10.0f, -0.1f * duck.threshold);
        const float kneeStart = std::pow(10.0f, -0.1f * duck.knee);
        const float kneeEnd = 1.0f / kneeStart;
        const float slope = (1.0f / duck.ratio - 1.0f) * 0.5f;
        const float kneeFactor = slope * 0.025f / duck.knee * 3.32192809f;
        for (size_t i = 0; i < kBlockSamples; ++i)
        {
            const float detected = in[i] + (sideChain[i] - in[i]) * duck.sideChainMix;
            const float u = detected * detected + 1e-11f;
            envelope += (u - envelope) * (u > envelope ? attack : release) + 1e-16f;
            levels[i] = inverseThreshold * envelope;
        }
        for (size_t i = 0; i < kBlockSamples; ++i)
        {
            const float b = levels[i];
            const float octaves = std::log2(b);
            const float w = octaves * 3.01029996f + duck.knee;
            gains[i] = b < kneeStart ? makeup
                       : b < kneeEnd ? makeup * std::exp2(w * w * kneeFactor)
                                     : makeup * std::exp2(slope * octaves);
        }
        ApplyGains(in, gains, out);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_MemcpyFloor(benchmark::State& state)
{
    std::vector<float> in = Signal(), out(kBlockSamples);
    for (auto _ : state)
    {
        std::memcpy(out.data(), in.data(), kBlockSamples * sizeof(float));
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK(BM_GroupFaderRamp);
BENCHMARK(BM_FaderGainsLoop);
BENCHMARK(BM_DuckVolume);
BENCHMARK(BM_DuckGainsLoop);
BENCHMARK(BM_DuckDetectorFloor);
BENCHMARK(BM_MemcpyFloor);

void PrintRatios(const RatioReporter& reporter)
{
    reporter.PrintTimeRatios({{"fader ramp / its gains loop", "BM_GroupFaderRamp", "BM_FaderGainsLoop"},
                              {"fader gains loop / memcpy floor", "BM_FaderGainsLoop", "BM_MemcpyFloor"},
                              {"Duck Volume / its gains loop", "BM_DuckVolume", "BM_DuckGainsLoop"},
                              {"Duck Volume / its detector floor", "BM_DuckVolume", "BM_DuckDetectorFloor"},
                              {"Duck gains loop / memcpy floor", "BM_DuckGainsLoop", "BM_MemcpyFloor"}});
}
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) { PrintRatios(reporter); });
}
