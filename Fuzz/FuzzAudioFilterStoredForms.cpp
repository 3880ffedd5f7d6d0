// Fuzz target: the six built-in audio filters' and the reverb zone's stored
// forms read from a serialized file by the plain, byte-swapped and converting
// readers, then checked as loading checks them. The seeds are files the
// tools' writer makes of each component with settings off their defaults, in
// both byte orders; the first byte picks the seed, the rest is laid over it.
// Whatever was read, every setting the check keeps is finite and within its
// range, so none of those reaches the kit as NaN or out of the unit's range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
constexpr int kAudioFilterFileVersion = 15;

bool AudioFilterInRange(float value, float minimum, float maximum)
{
    return std::isfinite(value) && value >= minimum && value <= maximum;
}

bool AudioFilterInRange(int32_t value, int32_t minimum, int32_t maximum)
{
    return value >= minimum && value <= maximum;
}

void CheckChorus(AudioChorusFilter& f)
{
    for (float mix : {f.m_DryMix, f.m_WetMix1, f.m_WetMix2, f.m_WetMix3, f.m_Depth})
        FuzzCheck(AudioFilterInRange(mix, 0.0f, 1.0f));
    FuzzCheck(AudioFilterInRange(f.m_Delay, 0.1f, 100.0f));
    FuzzCheck(AudioFilterInRange(f.m_Rate, 0.0f, 20.0f));
}

void CheckDistortion(AudioDistortionFilter& f) { FuzzCheck(AudioFilterInRange(f.m_DistortionLevel, 0.0f, 1.0f)); }

void CheckEcho(AudioEchoFilter& f)
{
    FuzzCheck(f.m_Delay >= 10 && f.m_Delay <= 5000);
    for (float mix : {f.m_DecayRatio, f.m_DryMix, f.m_WetMix})
        FuzzCheck(AudioFilterInRange(mix, 0.0f, 1.0f));
}

void CheckHighPass(AudioHighPassFilter& f)
{
    FuzzCheck(AudioFilterInRange(f.m_CutoffFrequency, 10.0f, 22000.0f));
    FuzzCheck(AudioFilterInRange(f.m_HighpassResonanceQ, 1.0f, 10.0f));
}

void CheckLowPass(AudioLowPassFilter& f)
{
    FuzzCheck(AudioFilterInRange(f.m_CutoffFrequency, 10.0f, 22000.0f));
    FuzzCheck(AudioFilterInRange(f.m_LowpassResonanceQ, 1.0f, 10.0f));
}

void CheckReverbFilter(AudioReverbFilter& f)
{
    for (float level : {f.m_DryLevel, f.m_Room, f.m_RoomHF, f.m_RoomLF})
        FuzzCheck(AudioFilterInRange(level, -10000.0f, 0.0f));
    FuzzCheck(AudioFilterInRange(f.m_RoomRolloff, 0.0f, 10.0f));
    FuzzCheck(AudioFilterInRange(f.m_DecayTime, 0.1f, 20.0f));
    FuzzCheck(AudioFilterInRange(f.m_DecayHFRatio, 0.1f, 2.0f));
    FuzzCheck(AudioFilterInRange(f.m_ReflectionsLevel, -10000.0f, 1000.0f));
    // The reflections delay is kept as stored; the unit refuses what lies outside its range.
    FuzzCheck(AudioFilterInRange(f.m_ReverbLevel, -10000.0f, 2000.0f));
    FuzzCheck(AudioFilterInRange(f.m_ReverbDelay, 0.0f, 0.1f));
    FuzzCheck(AudioFilterInRange(f.m_Diffusion, 0.0f, 100.0f) && AudioFilterInRange(f.m_Density, 0.0f, 100.0f));
    FuzzCheck(AudioFilterInRange(f.m_HFReference, 20.0f, 20000.0f));
    FuzzCheck(AudioFilterInRange(f.m_LFReference, 20.0f, 10000.0f));
}

void CheckZone(AudioReverbZone& z)
{
    FuzzCheck(std::isfinite(z.m_MinDistance) && z.m_MinDistance >= 0.0f);
    FuzzCheck(std::isfinite(z.m_MaxDistance) && z.m_MaxDistance >= z.m_MinDistance);
    FuzzCheck(AudioFilterInRange(z.m_Room, -10000, 0) && AudioFilterInRange(z.m_RoomHF, -10000, 0) &&
              AudioFilterInRange(z.m_RoomLF, -10000, 0));
    FuzzCheck(AudioFilterInRange(z.m_Reflections, -10000, 1000) && AudioFilterInRange(z.m_Reverb, -10000, 2000));
    FuzzCheck(AudioFilterInRange(z.m_DecayTime, 0.1f, 20.0f) && AudioFilterInRange(z.m_DecayHFRatio, 0.1f, 2.0f));
    FuzzCheck(AudioFilterInRange(z.m_ReflectionsDelay, 0.0f, 0.3f) && AudioFilterInRange(z.m_ReverbDelay, 0.0f, 0.1f));
    FuzzCheck(AudioFilterInRange(z.m_HFReference, 1000.0f, 20000.0f) &&
              AudioFilterInRange(z.m_LFReference, 20.0f, 1000.0f));
    FuzzCheck(AudioFilterInRange(z.m_RoomRolloffFactor, 0.0f, 10.0f));
    FuzzCheck(AudioFilterInRange(z.m_Diffusion, 0.0f, 100.0f) && AudioFilterInRange(z.m_Density, 0.0f, 100.0f));
    // What reaches the kit is what the checked fields or the preset table give.
    const FMOD_REVERB_PROPERTIES properties = z.GetReverbProperties(z.m_ReverbPreset);
    FuzzCheck(std::isfinite(properties.DecayTime) && std::isfinite(properties.ReflectionsDelay));
}

// One seed: the stored file and a reader that makes the component, reads
// the file into it and checks it.
struct AudioFilterSeed
{
    DynamicArray<uint8_t> bytes;
    std::function<void(const DynamicArray<uint8_t>&)> read;
};
std::vector<AudioFilterSeed>* g_AudioFilterSeeds = nullptr;

template <class T>
void AddAudioFilterSeed(void (*check)(T&), const std::function<void(T&)>& adjust)
{
    for (bool bigEndian : {false, true})
    {
        T* component = ProduceObject<T>();
        adjust(*component);
        SerializedFileWriter writer(kAudioFilterFileVersion, bigEndian);
        writer.AddObject(*component, static_cast<uint16_t>(T::kClassID));
        g_AudioFilterSeeds->push_back({DynamicArray<uint8_t>(), [check](const DynamicArray<uint8_t>& bytes) {
                                           T* read = ProduceObject<T>();
                                           ReadStoredFileInto(bytes, *read, [read, check] {
                                               read->CheckConsistency();
                                               check(*read);
                                           });
                                           DestroySingleObject(read);
                                       }});
        writer.Write(g_AudioFilterSeeds->back().bytes);
        DestroySingleObject(component);
    }
}

void BuildAudioFilterSeeds()
{
    g_AudioFilterSeeds = new std::vector<AudioFilterSeed>();
    AddAudioFilterSeed<AudioChorusFilter>(&CheckChorus, [](AudioChorusFilter& f) { f.m_Delay = 60.0f; });
    AddAudioFilterSeed<AudioDistortionFilter>(&CheckDistortion,
                                              [](AudioDistortionFilter& f) { f.m_DistortionLevel = 0.8f; });
    AddAudioFilterSeed<AudioEchoFilter>(&CheckEcho, [](AudioEchoFilter& f) { f.m_Delay = 250; });
    AddAudioFilterSeed<AudioHighPassFilter>(&CheckHighPass,
                                            [](AudioHighPassFilter& f) { f.m_CutoffFrequency = 800.0f; });
    AddAudioFilterSeed<AudioLowPassFilter>(&CheckLowPass, [](AudioLowPassFilter& f) {
        f.m_CutoffFrequency = 1200.0f;
        f.GetCustomLowpassLevelCurve().AddKey(Keyframe(0.5f, 0.25f));
    });
    AddAudioFilterSeed<AudioReverbFilter>(&CheckReverbFilter, [](AudioReverbFilter& f) {
        f.m_ReverbPreset = 27;
        f.m_DecayTime = 3.0f;
    });
    AddAudioFilterSeed<AudioReverbZone>(&CheckZone, [](AudioReverbZone& z) {
        z.m_ReverbPreset = 27;
        z.m_DecayTime = 5.0f;
        z.m_MaxDistance = 30.0f;
    });
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<AudioFilter>(&AudioFilter::InitializeClass);
    RegisterClassCallbacksOf<AudioChorusFilter>();
    RegisterClassCallbacksOf<AudioDistortionFilter>();
    RegisterClassCallbacksOf<AudioEchoFilter>();
    RegisterClassCallbacksOf<AudioHighPassFilter>();
    RegisterClassCallbacksOf<AudioLowPassFilter>();
    RegisterClassCallbacksOf<AudioReverbFilter>();
    RegisterClassCallbacksOf<AudioReverbZone>();
    StartObjectModel();
    BuildAudioFilterSeeds();
}

void FuzzOneInput(const FuzzInput& input)
{
    const AudioFilterSeed& seed = (*g_AudioFilterSeeds)[input.selector % g_AudioFilterSeeds->size()];
    DynamicArray<uint8_t> bytes = seed.bytes;
    XorInputInto(bytes, input);
    seed.read(bytes);
}
