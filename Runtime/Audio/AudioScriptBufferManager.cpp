// The two standing sample arrays and the temporary arrays of calls whose
// length differs.
#include "Runtime/Audio/AudioScriptBufferManager.h"

#include <algorithm>
#include <cstring>

#include "Platform/AudioKit/System.h"

namespace
{
// Gives an empty array when no scripting layer is installed or the length is negative, so callers
// test the array before using its elements.
AudioScriptArray CreateArray(int32_t length)
{
    const AudioScriptingHooks& hooks = GetAudioScriptingHooks();
    return hooks.createFloatArray != nullptr && length >= 0 ? hooks.createFloatArray(length) : AudioScriptArray{};
}

// An array without a handle skips the hook, which lets a moved-from lease and a repeated release
// pass through. The array is emptied either way.
void ReleaseArray(AudioScriptArray& array)
{
    const AudioScriptingHooks& hooks = GetAudioScriptingHooks();
    if (array && hooks.releaseFloatArray != nullptr)
        hooks.releaseFloatArray(array);
    array = {};
}
}  // namespace

AudioScriptBufferManager::Lease::~Lease()
{
    if (m_Temporary)
        ReleaseArray(m_Array);
}

AudioScriptBufferManager::AudioScriptBufferManager(FMOD::System* system)
{
    if (system == nullptr)
        return;
    // Takes both mutexes in one step, so their order cannot cause a deadlock.
    std::scoped_lock lock(m_DSPFilterArrayMutex, m_PCMReadArrayMutex);
    unsigned int blockLength = 0;
    int blockCount = 0;
    system->getDSPBufferSize(&blockLength, &blockCount);
    int outputChannels = 0;
    int maxInputChannels = 0;
    system->getSoftwareFormat(nullptr, nullptr, &outputChannels, &maxInputChannels, nullptr, nullptr);
    m_PCMReadArrayLength = kPCMReadArrayLength;
    m_PCMReadArray = CreateArray(m_PCMReadArrayLength);
    // With blocks of 1024 samples, 2 output channels and 6 input channels this is 1024 × 6 = 6144
    // floats.
    m_DSPFilterArrayLength = static_cast<int32_t>(blockLength) * std::max(outputChannels, maxInputChannels);
    m_DSPFilterArray = CreateArray(m_DSPFilterArrayLength);
}

AudioScriptBufferManager::~AudioScriptBufferManager()
{
    ReleaseArray(m_PCMReadArray);
    ReleaseArray(m_DSPFilterArray);
}

// An exact length match lends the standing array. Otherwise the call gets its own array, seeded
// from the standing one: for 6000 samples against 4096, the first 4096 are copied and the other
// 1904 stay zero. An empty standing array has length 0, so nothing is copied.
AudioScriptBufferManager::Lease AudioScriptBufferManager::Take(const AudioScriptArray& standing, int32_t count)
{
    if (standing && count == standing.length)
        return Lease(standing, false);
    AudioScriptArray temporary = CreateArray(count);
    const int32_t seeded = std::min(count, standing.length);
    if (temporary && seeded > 0)
        std::memcpy(temporary.elements, standing.elements, static_cast<size_t>(seeded) * sizeof(float));
    return Lease(temporary, true);
}

AudioScriptBufferManager::Lease AudioScriptBufferManager::GetDSPFilterArray(int32_t count)
{
    return Take(m_DSPFilterArray, count);
}

AudioScriptBufferManager::Lease AudioScriptBufferManager::GetPCMReadArray(int32_t count)
{
    return Take(m_PCMReadArray, count);
}
