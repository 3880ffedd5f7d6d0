// Fuzz target: the audio manager's stored settings read from a serialized
// file by the plain, byte-swapped and converting readers, then checked as
// loading checks them. The seeds are files the tools' writer makes of the
// manager (both byte orders) and of an older layout with fewer fields; the
// first byte picks the seed, the rest is laid over it. Whatever was read,
// the checked settings stay within their ranges.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
constexpr int kAudioManagerSettingsFileVersion = 15;

// The layout before the buffer, voice and switch fields were stored.
struct OlderAudioSettings
{
    static const char* GetTypeString() { return "AudioManager"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(volume, "m_Volume", kMetaScriptVisible);
        transfer.Transfer(rolloff, "Rolloff Scale");
        transfer.Transfer(doppler, "Doppler Factor");
        transfer.Transfer(speakerMode, "Default Speaker Mode");
        transfer.Transfer(sampleRate, "m_SampleRate");
    }
    float volume = 0.5f;
    float rolloff = 2.0f;
    float doppler = 3.0f;
    double speakerMode = 5.0;
    int sampleRate = 22050;
};

std::vector<DynamicArray<uint8_t>>* g_AudioManagerSettingsSeeds = nullptr;

template <class T>
void AddAudioManagerSettingsSeed(T& value, bool bigEndian)
{
    SerializedFileWriter writer(kAudioManagerSettingsFileVersion, bigEndian);
    writer.AddObject(value, static_cast<uint16_t>(AudioManager::kClassID));
    g_AudioManagerSettingsSeeds->emplace_back();
    writer.Write(g_AudioManagerSettingsSeeds->back());
}

void BuildAudioManagerSettingsSeeds()
{
    g_AudioManagerSettingsSeeds = new std::vector<DynamicArray<uint8_t>>();
    for (bool bigEndian : {false, true})
    {
        AudioManager manager(kMemManagerId, kCreateAndRegister);
        manager.SetStoredVolume(0.75f);
        manager.SetRequestedConfiguration({5, 44100, 1024, 256, 24});
        AddAudioManagerSettingsSeed(manager, bigEndian);
        OlderAudioSettings older;
        AddAudioManagerSettingsSeed(older, bigEndian);
    }
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<AudioManager>();
    StartObjectModel();
    BuildAudioManagerSettingsSeeds();
}

void FuzzOneInput(const FuzzInput& input)
{
    DynamicArray<uint8_t> bytes = (*g_AudioManagerSettingsSeeds)[input.selector % g_AudioManagerSettingsSeeds->size()];
    XorInputInto(bytes, input);
    AudioManager manager(kMemManagerId, kCreateAndRegister);
    ReadStoredFileInto(bytes, manager, [&manager] {
        manager.CheckConsistency();
        FuzzCheck(std::isfinite(manager.GetVolume()) && manager.GetVolume() >= 0.0f && manager.GetVolume() <= 1.0f);
        FuzzCheck(std::isfinite(manager.GetRolloffScale()) && std::isfinite(manager.GetDopplerFactor()));
        const AudioManager::Configuration& configuration = manager.GetRequestedConfiguration();
        FuzzCheck(configuration.speakerMode >= 1 && configuration.speakerMode <= 7);
        FuzzCheck(configuration.sampleRate >= 0 && configuration.sampleRate <= 96000);
        FuzzCheck(configuration.virtualVoiceCount >= 1 && configuration.realVoiceCount <= 255);
    });
}
