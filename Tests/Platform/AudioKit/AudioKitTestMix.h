// What the audio kit tests feed the mix and hear of it: the mix rate, a
// unit that writes ones, and the left channel of every mixed block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/AudioKit/DSP.h"

inline constexpr int kRate = 48000;

// The frame a test's signal unit writes next; the test starts it at 0.
inline uint64_t g_Frame = 0;

inline FMOD_RESULT WriteOnes(FMOD_DSP_STATE*, float*, float* out, unsigned int frames, int, int channels)
{
    for (size_t i = 0; i < static_cast<size_t>(frames) * static_cast<size_t>(channels); ++i)
        out[i] = 1.0f;
    return FMOD_OK;
}

// The left channel of every block mixed since the test cleared it, as
// CaptureLeft (the kit's capture callback) appends it.
inline std::vector<float> g_Left;

inline void CaptureLeft(const float* samples, unsigned int frames, int channels, int, void*)
{
    for (unsigned int i = 0; i < frames; ++i)
        g_Left.push_back(samples[static_cast<size_t>(i) * static_cast<size_t>(channels)]);
}
