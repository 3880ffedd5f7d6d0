// The send through which voices feed the system's "SFX Reverb" unit. Voices
// (or the heads of their own filter chains) add their samples into the
// current block; the reverb reads the frames sent
// one block length earlier, so it hears every voice whatever order the graph
// pulls the voices and the reverb in. Mixer thread, under the graph mutex.
#pragma once

#include <cstddef>
#include <vector>

#include "Platform/AudioKit/AudioKitMemory.h"

class AudioKitReverbSend
{
public:
    // A silent send for blocks of at most blockLength frames of channels samples.
    void Configure(unsigned int blockLength, int channels);
    // Starts the next block of frames (at most the block length) with nothing sent.
    void BeginBlock(unsigned int frames);
    // Adds the current block's voice (frames × channels floats) at gain.
    void Add(const float* voice, float gain);
    // The current block's frames × channels floats as sent one block length earlier.
    void Read(float* out) const;

private:
    size_t RingIndex(size_t frame, int channel) const;

    std::vector<float, AudioKitAllocator<float, FMOD_MEMORY_DSP_OUTPUTBUFFER>> m_Ring;
    size_t m_RingFrames = 0;
    size_t m_Delay = 0;
    int m_Channels = 0;
    size_t m_Write = 0;
    size_t m_Frames = 0;
};
