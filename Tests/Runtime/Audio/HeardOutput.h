// What the audio kit mixes while one of these lives (the capture callback's
// blocks, interleaved), for tests that listen to the output.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/AudioKit/System.h"

class HeardOutput
{
public:
    HeardOutput()
    {
        Samples().clear();
        FMOD_SetCaptureCallback(
            +[](const float* samples, unsigned int frames, int channels, int, void*) {
                Samples().insert(Samples().end(), samples, samples + static_cast<size_t>(frames) * channels);
            },
            nullptr);
    }
    ~HeardOutput() { FMOD_SetCaptureCallback(nullptr, nullptr); }
    HeardOutput(const HeardOutput&) = delete;
    HeardOutput& operator=(const HeardOutput&) = delete;

    static std::vector<float>& Samples()
    {
        static std::vector<float> samples;
        return samples;
    }
    void Clear() { Samples().clear(); }
    // The loudest sample heard since the last Clear.
    float Peak() const
    {
        float peak = 0.0f;
        for (float sample : Samples())
            peak = std::max(peak, std::fabs(sample));
        return peak;
    }
};
