// The reverb send's ring of two block lengths: the current block is written
// ahead while the one a block length behind is read.
#include "Platform/AudioKit/ReverbSend.h"

#include <algorithm>

// Delays what voices send by one block length through an interleaved float ring. BeginBlock opens
// and clears a block, Add sums voices into it, and Read copies the frames written a block length
// earlier. Configure has to run first, since the other methods divide by the ring length it sets.
void AudioKitReverbSend::Configure(unsigned int blockLength, int channels)
{
    m_Delay = std::max(1u, blockLength);
    m_RingFrames = 2 * m_Delay;
    m_Channels = std::max(1, channels);
    m_Ring.assign(m_RingFrames * static_cast<size_t>(m_Channels), 0.0f);
    m_Write = 0;
    m_Frames = 0;
}

size_t AudioKitReverbSend::RingIndex(size_t frame, int channel) const
{
    return (frame % m_RingFrames) * static_cast<size_t>(m_Channels) + static_cast<size_t>(channel);
}

void AudioKitReverbSend::BeginBlock(unsigned int frames)
{
    // Moves on by the frames the last block really held, so a short block leaves no gap in the
    // ring.
    m_Write = (m_Write + m_Frames) % m_RingFrames;
    m_Frames = std::min<size_t>(frames, m_Delay);
    for (size_t frame = 0; frame < m_Frames; ++frame)
        for (int c = 0; c < m_Channels; ++c)
            m_Ring[RingIndex(m_Write + frame, c)] = 0.0f;
}

void AudioKitReverbSend::Add(const float* voice, float gain)
{
    for (size_t frame = 0; frame < m_Frames; ++frame)
        for (int c = 0; c < m_Channels; ++c)
            m_Ring[RingIndex(m_Write + frame, c)] += voice[frame * static_cast<size_t>(m_Channels) + c] * gain;
}

void AudioKitReverbSend::Read(float* out) const
{
    // Adding the ring length first keeps the unsigned subtraction from wrapping: with a delay of
    // 512 and m_Write at 0, reading starts at frame 512.
    const size_t from = m_Write + m_RingFrames - m_Delay;
    for (size_t frame = 0; frame < m_Frames; ++frame)
        for (int c = 0; c < m_Channels; ++c)
            out[frame * static_cast<size_t>(m_Channels) + c] = m_Ring[RingIndex(from + frame, c)];
}
