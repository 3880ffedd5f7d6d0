// AudioScriptBufferManager: the audio manager's two reusable managed sample
// arrays, one for the script filters and one for the clips' script reader,
// each with the mutex held around every script call that uses it. A call
// whose sample count differs from the standing array's length gets an array
// of its own for that call.
#pragma once

#include <cstdint>
#include <mutex>

#include "Runtime/Audio/AudioScriptingHooks.h"

namespace FMOD
{
class System;
}

class AudioScriptBufferManager
{
public:
    static constexpr int32_t kPCMReadArrayLength = 4096;

    // The array of one call: the standing one, or a temporary one freed
    // with the lease.
    class Lease
    {
    public:
        Lease(AudioScriptArray array, bool temporary) : m_Array(array), m_Temporary(temporary) {}
        ~Lease();
        Lease(Lease&& other) noexcept : m_Array(other.m_Array), m_Temporary(other.m_Temporary) { other.m_Array = {}; }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;

        const AudioScriptArray& Get() const { return m_Array; }

    private:
        AudioScriptArray m_Array;
        bool m_Temporary;
    };

    // Null system (audio disabled): both arrays stay empty. Otherwise the
    // filter array holds block length × the larger of the output and the
    // maximum input channel counts.
    explicit AudioScriptBufferManager(FMOD::System* system);
    ~AudioScriptBufferManager();
    AudioScriptBufferManager(const AudioScriptBufferManager&) = delete;
    AudioScriptBufferManager& operator=(const AudioScriptBufferManager&) = delete;

    // Callers hold the matching mutex.
    Lease GetDSPFilterArray(int32_t count);
    Lease GetPCMReadArray(int32_t count);

    std::mutex& GetDSPFilterArrayMutex() { return m_DSPFilterArrayMutex; }
    std::mutex& GetPCMReadArrayMutex() { return m_PCMReadArrayMutex; }
    int32_t GetDSPFilterArrayLength() const { return m_DSPFilterArrayLength; }
    int32_t GetPCMReadArrayLength() const { return m_PCMReadArrayLength; }

private:
    static Lease Take(const AudioScriptArray& standing, int32_t count);

    AudioScriptArray m_PCMReadArray;
    int32_t m_PCMReadArrayLength = 0;
    AudioScriptArray m_DSPFilterArray;
    int32_t m_DSPFilterArrayLength = 0;
    std::mutex m_DSPFilterArrayMutex;
    std::mutex m_PCMReadArrayMutex;
};
