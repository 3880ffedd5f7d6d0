// Fuzz target: an audio clip's stored form read from a serialized file by
// the plain, byte-swapped and converting readers. The seeds are files the
// tools' writer makes of a clip (both byte orders) and of a layout without
// its resource and compression format; the first byte picks the seed, the
// rest is laid over it. Whatever was read, the clip either has a playable
// format or refuses to make a sound.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/StreamedResourceTraits.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
constexpr int kAudioClipFileVersion = 15;

// A clip as written before the resource and compression fields were stored.
struct OlderClip
{
    static const char* GetTypeString() { return "AudioClip"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(loadType, "m_LoadType");
        transfer.Transfer(channels, "m_Channels");
        transfer.Transfer(frequency, "m_Frequency");
        transfer.Transfer(bits, "m_BitsPerSample");
        transfer.Transfer(length, "m_Length");
    }
    std::string name = "bell";
    int loadType = 1, channels = 2, frequency = 44100, bits = 16;
    float length = 0.5f;
};

std::vector<DynamicArray<uint8_t>>* g_AudioClipSeeds = nullptr;

template <class T>
void AddAudioClipSeed(T& value, bool bigEndian)
{
    SerializedFileWriter writer(kAudioClipFileVersion, bigEndian);
    writer.AddObject(value, static_cast<uint16_t>(AudioClip::kClassID));
    g_AudioClipSeeds->emplace_back();
    writer.Write(g_AudioClipSeeds->back());
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<SampleClip>();
    RegisterClassCallbacksOf<AudioClip>();
    StartObjectModel();
    g_AudioClipSeeds = new std::vector<DynamicArray<uint8_t>>();
    for (bool bigEndian : {false, true})
    {
        AudioClip clip(kMemBaseObjectId, kCreateAndRegister);
        clip.SetName("door");
        clip.m_Frequency = 22050;
        clip.m_Channels = 1;
        clip.m_Length = 1.25f;
        clip.m_Resource = {"sharedassets0.resource", 128, 4096};
        AddAudioClipSeed(clip, bigEndian);
        OlderClip older;
        AddAudioClipSeed(older, bigEndian);
    }
}

void FuzzOneInput(const FuzzInput& input)
{
    DynamicArray<uint8_t> bytes = (*g_AudioClipSeeds)[input.selector % g_AudioClipSeeds->size()];
    XorInputInto(bytes, input);
    AudioClip clip(kMemBaseObjectId, kCreateAndRegister);
    ReadStoredFileInto(bytes, clip, [&clip] {
        // No kit runs here: a clip of any stored form asks for no sound and gets none.
        clip.AwakeFromLoad(0);
        FuzzCheck(!clip.m_Sound.IsValid());
        FMOD_MODE mode = 0;
        uint32_t flags = 0;
        if (clip.ChooseCreationMode(mode, flags))
            FuzzCheck((mode & (FMOD_CREATESAMPLE | FMOD_CREATECOMPRESSEDSAMPLE | FMOD_CREATESTREAM)) != 0);
    });
}
