// The scratch buffers of one block of the mix: a unit takes one for its
// result and its one reader gives it back when done, so a chain of units
// passes its samples between a few buffers that stay in the cache. Every
// buffer is free again when the next block begins. Mixer thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "Platform/AudioKit/AudioKitMemory.h"

class AudioKitBlockBuffers
{
public:
    // Every buffer free, each holding samples floats.
    void BeginBlock(size_t samples);
    // A free buffer; its contents are undefined.
    float* Take();
    void Give(float* buffer) { m_Free.push_back(buffer); }
    // A free buffer holding a copy of source, or zeros when source is silence.
    float* TakeCopy(const float* source, const float* silence, size_t samples);

private:
    using SampleBuffer = std::vector<float, AudioKitAllocator<float, FMOD_MEMORY_DSP_OUTPUTBUFFER>>;

    size_t m_Samples = 0;
    std::vector<SampleBuffer, AudioKitAllocator<SampleBuffer>> m_Buffers;
    std::vector<float*, AudioKitAllocator<float*>> m_Free;
};
