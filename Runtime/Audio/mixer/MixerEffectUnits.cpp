// The processing of the mixer's engine-defined units.
#include "Runtime/Audio/mixer/MixerEffectUnits.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Audio/AudioEffectPlugin.h"
#include "Runtime/Core/Assert.h"

namespace audiomixer
{
namespace
{
// Gains this close to 1 pass the block through unchanged.
constexpr float kUnityGainTolerance = 0.001f;
// Keeps the smoothed level off denormals.
constexpr float kLevelBias = 1e-16f;
}  // namespace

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
}  // namespace audiomixer
