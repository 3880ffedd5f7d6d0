/*
 * Hands out and recycles the mix's scratch buffers: BeginBlock puts every buffer on the free list,
 * Take pops one or allocates when none is left, and Give returns it within the block.
 */
#include "Platform/AudioKit/AudioKitBlockBuffers.h"

#include <algorithm>
#include <cstring>

void AudioKitBlockBuffers::BeginBlock(size_t samples)
{
    m_Free.clear();
    // Old buffers are too short for a longer block, so they are dropped and Take allocates anew;
    // shorter blocks reuse the long ones.
    if (samples > m_Samples)
        m_Buffers.clear();
    m_Samples = std::max(samples, m_Samples);
    // Last taken first: the buffers a chain just used are the ones still in the cache.
    for (auto buffer = m_Buffers.rbegin(); buffer != m_Buffers.rend(); ++buffer)
        m_Free.push_back(buffer->data());
}

float* AudioKitBlockBuffers::Take()
{
    if (m_Free.empty())
    {
        m_Buffers.emplace_back(m_Samples);
        return m_Buffers.back().data();
    }
    float* buffer = m_Free.back();
    m_Free.pop_back();
    return buffer;
}

float* AudioKitBlockBuffers::TakeCopy(const float* source, const float* silence, size_t samples)
{
    float* own = Take();
    if (source == silence)
        std::memset(own, 0, samples * sizeof(float));
    else
        std::memcpy(own, source, samples * sizeof(float));
    return own;
}
