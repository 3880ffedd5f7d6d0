// The processing of the mixer's engine-defined units.
#include "Runtime/Audio/mixer/MixerEffectUnits.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Audio/AudioEffectPlugin.h"
#include "Runtime/Audio/mixer/AudioMixerLevels.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace audiomixer
{
namespace
{
// Gains this close to 1 pass the block through unchanged.
constexpr float kGainOfOneTolerance = 0.001f;
// Keeps the smoothed level off denormals.
constexpr float kLevelBias = 1e-16f;
constexpr float kDetectorBias = 1e-11f;
// What the detector's coefficients leave of a step after their time.
constexpr float kDetectorRemainder = 0.00999999f;
constexpr size_t kDuckStateAlignment = 16;
// Samples of detector levels "Duck Volume" keeps on the stack at a time:
// small enough that a chunk's detector and the previous chunk's curve fit
// in the processor's window of instructions together.
constexpr size_t kDuckChunk = 32;
constexpr float kDuckLog2Of10 = 3.32192809f;
// 10 log10(2): the decibels of a power ratio of 2.
constexpr float kDuckDecibelsPerOctave = 3.01029996f;

// 1 - remainder^(1/t) for a time of t samples; 1 without time.
float DetectorCoefficient(float samples)
{
    return samples > 0.0f ? 1.0f - std::pow(kDetectorRemainder, 1.0f / samples) : 1.0f;
}

DuckVolumeState* DuckStateOf(AudioEffectState* state)
{
    return state == nullptr ? nullptr : static_cast<DuckVolumeState*>(state->effectdata);
}

// "Duck Volume"'s gain curve over the detector's level b (its power over
// the threshold's): make-up gain below the knee, b^slope above it and a
// quadratic in decibels across it, all in base 2: 10 log10(b) = log2(b) x
// kDuckDecibelsPerOctave, 10^x = 2^(x log2(10)), b^slope = 2^(slope log2(b)).
struct DuckCurve
{
    float makeup;
    float kneeStart;
    float kneeEnd;
    float slope;
    float kneeFactorBase2;
    float knee;
};

DuckCurve DuckCurveOf(const DuckVolumeState& duck)
{
    const float kneeStart = std::pow(10.0f, -0.1f * duck.knee);
    const float slope = (1.0f / duck.ratio - 1.0f) * 0.5f;
    const float kneeFactor = slope * 0.025f / (duck.knee > 0.0f ? duck.knee : 1.0f);
    return {std::pow(10.0f, 0.05f * duck.makeUpGain),
            kneeStart,
            1.0f / kneeStart,
            slope,
            kneeFactor * kDuckLog2Of10,
            duck.knee};
}

// Turns `count` (at least 1) levels into gains in place and applies them;
// returns the last gain. Without branches, so that the loop vectorises.
[[gnu::always_inline]] inline float ApplyDuckCurveLoop(const DuckCurve& curve, float* levels, const float* in,
                                                       float* out, size_t count)
{
    const DuckCurve c = curve;
    for (size_t i = 0; i < count; ++i)
    {
        const float b = levels[i];
        const float octaves = VectorLog2(b);
        const float w = octaves * kDuckDecibelsPerOctave + c.knee;
        const float exponent = SelectBits(b < c.kneeEnd, w * w * c.kneeFactorBase2, c.slope * octaves);
        // Below the knee, and for a NaN level, only the make-up gain.
        levels[i] = c.makeup * VectorExp2(SelectBits(b >= c.kneeStart, exponent, 0.0f));
        out[i] = in[i] * levels[i];
    }
    return levels[count - 1];
}

float ApplyDuckCurveDefault(const DuckCurve& curve, float* levels, const float* in, float* out, size_t count)
{
    return ApplyDuckCurveLoop(curve, levels, in, out, count);
}

// Where the processor has them, the curve runs in eight lanes instead of
// four. Chosen by a test at the first call rather than by an ifunc: an ifunc
// resolver runs before the sanitizers' runtimes start, and their
// instrumentation of it crashes the program at load.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) float ApplyDuckCurveAvx2(const DuckCurve& curve, float* levels, const float* in,
                                                         float* out, size_t count)
{
    return ApplyDuckCurveLoop(curve, levels, in, out, count);
}
#endif

float ApplyDuckCurve(const DuckCurve& curve, float* levels, const float* in, float* out, size_t count)
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    if (hasAvx2)
        return ApplyDuckCurveAvx2(curve, levels, in, out, count);
#endif
    return ApplyDuckCurveDefault(curve, levels, in, out, count);
}

size_t SampleCount(unsigned int frames, int channels) { return size_t(frames) * size_t(std::max(channels, 0)); }

// Frame k of the block scaled by start + k x step. A fixed channel count
// (Channels > 0) lets the compiler vectorize the ramp; 0 takes `channels`.
template <size_t Channels>
void RampFrames(const float* in, float* out, unsigned int frames, size_t channels, float start, float step)
{
    const size_t stride = Channels > 0 ? Channels : channels;
    // A signed frame number converts to float in vector registers; an unsigned one does not.
    const auto count = static_cast<int32_t>(std::min(frames, 0x7FFFFFFFu));
    for (int32_t k = 0; k < count; ++k)
    {
        const float gain = start + static_cast<float>(k) * step;
        for (size_t c = 0; c < stride; ++c)
            out[size_t(k) * stride + c] = in[size_t(k) * stride + c] * gain;
    }
}
}  // namespace

const AudioEffectParameterDefinition kDuckVolumeParameters[kDuckVolumeParameterCount] = {
    {"Threshold", "dB", "Sidechain threshold above which ducking is applied", -80.0f, 0.0f, -10.0f},
    {"Ratio", "%", "Ducking ratio", 0.2f, 10.0f, 2.0f},
    {"Attack Time", "s", "Attack time for sidechain level detector", 0.0f, 10.0f, 0.1f},
    {"Release Time", "s", "Release time for sidechain level detector", 0.0f, 10.0f, 0.3f},
    {"Make-up Gain", "dB", "Make-up gain", -80.0f, 40.0f, 0.0f},
    {"Knee", "dB", "Sharpness of compression curve knee", 0.0f, 50.0f, 10.0f},
    {"Sidechain Mix", "%",
     "Sidechain/source mix. If set to 100% the compressor detects level entirely from sidechain signal.", 0.0f, 1.0f,
     1.0f},
};

int DuckVolumeCreate(AudioEffectState* state)
{
    void* memory = LabelAlloc(sizeof(DuckVolumeState), kDuckStateAlignment, kMemAudioId);
    std::memset(memory, 0, sizeof(DuckVolumeState));
    state->effectdata = memory;
    return 0;
}

int DuckVolumeRelease(AudioEffectState* state)
{
    LabelFree(state->effectdata, kMemAudioId);
    state->effectdata = nullptr;
    return 0;
}

int DuckVolumeSetFloatParameter(AudioEffectState* state, int index, float value)
{
    DuckVolumeState* duck = DuckStateOf(state);
    if (duck == nullptr || index < 0 || index >= kDuckVolumeParameterCount)
        return 0;
    float* parameters[kDuckVolumeParameterCount] = {&duck->threshold,   &duck->ratio,      &duck->attackTime,
                                                    &duck->releaseTime, &duck->makeUpGain, &duck->knee,
                                                    &duck->sideChainMix};
    *parameters[index] = value;
    return 0;
}

int DuckVolumeProcess(AudioEffectState* state, float* in, float* out, unsigned int frames, int /*inChannels*/,
                      int outChannels)
{
    DuckVolumeState* duck = DuckStateOf(state);
    MOXEL_ASSERT(duck != nullptr && state->sidechainbuffer != nullptr);
    const float rate = static_cast<float>(state->samplerate);
    const float channels = static_cast<float>(outChannels);
    const float attack = DetectorCoefficient(channels * duck->attackTime * rate);
    const float release = DetectorCoefficient(channels * duck->releaseTime * rate);
    const float inverseThreshold = std::pow(10.0f, -0.1f * duck->threshold);
    const float sideChainMix = duck->sideChainMix;
    const DuckCurve curve = DuckCurveOf(*duck);
    const float* sideChain = state->sidechainbuffer;
    const size_t count = SampleCount(frames, outChannels);
    // The detector is one chain of dependent steps, which leaves the
    // processor idle between them; the curve of the previous chunk's levels
    // follows each chunk's detector in program order, independent of it, so
    // that it runs in that idle time.
    float levels[2][kDuckChunk];
    float envelope = duck->envelope;
    float gain = duck->gain;
    size_t pendingFirst = 0;
    size_t pendingCount = 0;
    for (size_t first = 0; first < count; first += kDuckChunk)
    {
        float* chunkLevels = levels[(first / kDuckChunk) & 1];
        const size_t chunk = std::min(kDuckChunk, count - first);
        for (size_t i = 0; i < chunk; ++i)
        {
            const float x = in[first + i];
            const float detected = x + (sideChain[first + i] - x) * sideChainMix;
            const float u = detected * detected + kDetectorBias;
            envelope += (u - envelope) * (u > envelope ? attack : release) + kLevelBias;
            chunkLevels[i] = inverseThreshold * envelope;
        }
        if (pendingCount > 0)
            gain = ApplyDuckCurve(curve, levels[(pendingFirst / kDuckChunk) & 1], in + pendingFirst, out + pendingFirst,
                                  pendingCount);
        pendingFirst = first;
        pendingCount = chunk;
    }
    if (pendingCount > 0)
        gain = ApplyDuckCurve(curve, levels[(pendingFirst / kDuckChunk) & 1], in + pendingFirst, out + pendingFirst,
                              pendingCount);
    duck->envelope = envelope;
    duck->gain = gain;
    return 0;
}

int SendProcess(AudioEffectState* state, float* in, float* out, unsigned int frames, int /*inChannels*/,
                int outChannels)
{
    const MixerEffectRecord& record = *static_cast<const MixerEffectRecord*>(state->effectdata);
    const size_t count = SampleCount(frames, outChannels);
    for (size_t i = 0; i < count; ++i)
    {
        out[i] = in[i];
        if (record.sideChainBuffer != nullptr)
            record.sideChainBuffer[i] += record.wetLevel * in[i];
    }
    return 0;
}

int ReceiveProcess(AudioEffectState* state, float* in, float* out, unsigned int frames, int /*inChannels*/,
                   int outChannels)
{
    const float* sideChain = state->sidechainbuffer;
    const size_t count = SampleCount(frames, outChannels);
    for (size_t i = 0; i < count; ++i)
        out[i] = in[i] + (sideChain != nullptr ? sideChain[i] : 0.0f);
    return 0;
}

float FaderLevelCoefficient(uint32_t sampleRate)
{
    return AudioSmoothingCoefficient(0.99f, 0.3f * static_cast<float>(sampleRate));
}

int GroupFaderProcess(AudioEffectState* state, float* in, float* out, unsigned int frames, int /*inChannels*/,
                      int outChannels)
{
    MOXEL_ASSERT(state != nullptr && state->effectdata != nullptr);
    GroupFaderState& fader = *static_cast<GroupFaderState*>(state->effectdata);
    const size_t channels = static_cast<size_t>(std::max(outChannels, 0));
    // The step divides by the frames; an empty block changes nothing.
    if (frames == 0 || channels == 0)
        return 0;
    if ((fader.flags & GroupFaderState::kApplyGainFlag) != 0 &&
        std::fabs(fader.targetGain - 1.0f) >= kGainOfOneTolerance)
    {
        const float step = (fader.targetGain - fader.currentGain) / static_cast<float>(frames);
        if (channels == 2)
            RampFrames<2>(in, out, frames, 2, fader.currentGain, step);
        else if (channels == 1)
            RampFrames<1>(in, out, frames, 1, fader.currentGain, step);
        else
            RampFrames<0>(in, out, frames, channels, fader.currentGain, step);
        fader.currentGain += static_cast<float>(frames) * step;
    }
    else if (in != out)
        std::memcpy(out, in, size_t(frames) * channels * sizeof(float));

    if ((fader.flags & GroupFaderState::kSuspendDetectionFlag) != 0)
    {
        for (unsigned int k = 0; k < frames; ++k)
        {
            float peak = 0.0f;
            for (size_t c = 0; c < channels; ++c)
                peak = std::max(peak, std::fabs(out[k * channels + c]));
            fader.suspendLevel += (peak * peak - fader.suspendLevel) * fader.levelCoefficient + kLevelBias;
        }
    }
    if (fader.countdown > 0)
        fader.countdown = std::max(0, fader.countdown - static_cast<int32_t>(std::min(frames, 0x7FFFFFFFu)));
    return 0;
}
AudioEffectDefinition MixerUnitDefinition(MixerUnitKind kind)
{
    struct Row
    {
        const char* name;
        uint64_t flags;
        AudioEffectProcessCallback process;
    };
    static constexpr Row kRows[] = {
        {"EmbeddedFader", 0, &GroupFaderProcess},
        {"VUFader", 0, &GroupFaderProcess},
        {"Duck Volume", AudioEffectDefinition::kSideChainTargetFlag, &DuckVolumeProcess},
        {"Send", 0, &SendProcess},
        {"Receive", AudioEffectDefinition::kSideChainTargetFlag, &ReceiveProcess},
    };
    static_assert(sizeof(kRows) / sizeof(kRows[0]) == kMixerUnitKindCount);
    MOXEL_ASSERT(kind != MixerUnitKind::kCount);
    const Row& row = kRows[static_cast<int>(kind)];
    AudioEffectDefinition definition{};
    definition.structsize = AudioEffectDefinition::kStructureSize;
    definition.paramstructsize = AudioEffectDefinition::kParameterStructureSize;
    definition.flags = row.flags;
    std::strncpy(definition.name, row.name, AudioEffectDefinition::kNameLength - 1);
    definition.process = row.process;
    if (kind == MixerUnitKind::kDuckVolume)
    {
        definition.numparameters = kDuckVolumeParameterCount;
        definition.paramdefs = const_cast<AudioEffectParameterDefinition*>(kDuckVolumeParameters);
        definition.create = &DuckVolumeCreate;
        definition.release = &DuckVolumeRelease;
        definition.setfloatparameter = &DuckVolumeSetFloatParameter;
    }
    return definition;
}
}  // namespace audiomixer
