// Playable clips for the audio tests: a stereo sine written as a WAV into the
// resource file that the kit reads through the tests' file table.
#pragma once

#include <vector>

#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Tests/Platform/AudioKit/AudioKitTestSounds.h"

class AudioTestClips
{
public:
    static constexpr const char* kResourcePath = "Data/sharedassets0.resource";
    static constexpr int kResourceOffset = 8;

    AudioTestClips() = default;
    AudioTestClips(const AudioTestClips&) = delete;
    AudioTestClips& operator=(const AudioTestClips&) = delete;
    ~AudioTestClips()
    {
        for (AudioClip* clip : m_Clips)
            DestroySingleObject(clip);
        AudioKitTestSounds::Files::Table().clear();
    }

    // The system reads the resource file, which holds frames of a sine at the output rate.
    void Install(FMOD::System& system, int frames)
    {
        AudioKitTestSounds::Files::Install(system);
        system.getSoftwareFormat(&m_Rate, nullptr, nullptr, nullptr, nullptr, nullptr);
        m_Frames = frames;
        const std::vector<unsigned char> wav =
            AudioKitTestSounds::Wav(2, m_Rate, AudioKitTestSounds::Sine(2, m_Rate, frames));
        std::vector<unsigned char> file(kResourceOffset, 0);
        file.insert(file.end(), wav.begin(), wav.end());
        AudioKitTestSounds::Files::Table()[kResourcePath] = file;
        m_WavSize = wav.size();
    }

    // A clip of the sine, loaded at once.
    AudioClip& Make()
    {
        AudioClip* clip = ProduceObject<AudioClip>();
        m_Clips.push_back(clip);
        clip->m_Frequency = m_Rate;
        clip->m_Channels = 2;
        clip->m_BitsPerSample = 16;
        clip->m_Length = static_cast<float>(m_Frames) / static_cast<float>(m_Rate);
        clip->m_Legacy3D = true;
        clip->m_Resource = {kResourcePath, kResourceOffset, m_WavSize};
        clip->AwakeFromLoad(0);
        return *clip;
    }
    // Destroys a clip made here.
    void Destroy(AudioClip& clip)
    {
        std::erase(m_Clips, &clip);
        DestroySingleObject(&clip);
    }

    int Rate() const { return m_Rate; }

private:
    int m_Rate = 0;
    int m_Frames = 0;
    uint64_t m_WavSize = 0;
    std::vector<AudioClip*> m_Clips;
};
