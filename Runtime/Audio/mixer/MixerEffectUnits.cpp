// The processing of the mixer's engine-defined units.
#include "Runtime/Audio/mixer/MixerEffectUnits.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Audio/AudioEffectPlugin.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace audiomixer
{
namespace
{
// Gains this close to 1 pass the block through unchanged.
constexpr float kUnityGainTolerance = 0.001f;
// Keeps the smoothed level off denormals.
constexpr float kLevelBias = 1e-16f;
constexpr float kDetectorBias = 1e-11f;
// What the detector's coefficients leave of a step after their time.
constexpr float kDetectorRemainder = 0.00999999f;
constexpr size_t kDuckStateAlignment = 16;

// 1 - remainder^(1/t) for a time of t samples; 1 without time.
float DetectorCoefficient(float samples)
{
    return samples > 0.0f ? 1.0f - std::pow(kDetectorRemainder, 1.0f / samples) : 1.0f;
}

DuckVolumeState* DuckStateOf(AudioEffectState* state)
{
    return state == nullptr ? nullptr : static_cast<DuckVolumeState*>(state->effectdata);
}

size_t SampleCount(unsigned int frames, int channels) { return size_t(frames) * size_t(std::max(channels, 0)); }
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
    const float makeup = std::pow(10.0f, 0.05f * duck->makeUpGain);
    const float inverseThreshold = std::pow(10.0f, -0.1f * duck->threshold);
    const float kneeStart = std::pow(10.0f, -0.1f * duck->knee);
    const float kneeEnd = 1.0f / kneeStart;
    const float slope = (1.0f / duck->ratio - 1.0f) * 0.5f;
    const float kneeFactor = slope * 0.025f / (duck->knee > 0.0f ? duck->knee : 1.0f);
    const float* sideChain = state->sidechainbuffer;
    const size_t count = SampleCount(frames, outChannels);
    for (size_t i = 0; i < count; ++i)
    {
        const float x = in[i];
        const float detected = x + (sideChain[i] - x) * duck->sideChainMix;
        const float u = detected * detected + kDetectorBias;
        duck->envelope += (u - duck->envelope) * (u > duck->envelope ? attack : release) + kLevelBias;
        const float b = inverseThreshold * duck->envelope;
        float gain = makeup;
        if (b >= kneeStart && b < kneeEnd)
        {
            const float w = 10.0f * std::log10(b) + duck->knee;
            gain = makeup * std::pow(10.0f, w * w * kneeFactor);
        }
        else if (b >= kneeEnd)
            gain = makeup * std::pow(b, slope);
        duck->gain = gain;
        out[i] = x * gain;
    }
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
        std::fabs(fader.targetGain - 1.0f) >= kUnityGainTolerance)
    {
        const float step = (fader.targetGain - fader.currentGain) / static_cast<float>(frames);
        for (unsigned int k = 0; k < frames; ++k)
        {
            const float gain = fader.currentGain + static_cast<float>(k) * step;
            for (size_t c = 0; c < channels; ++c)
                out[k * channels + c] = in[k * channels + c] * gain;
        }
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
