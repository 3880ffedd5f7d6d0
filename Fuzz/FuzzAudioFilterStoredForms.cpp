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
#include "Runtime/Player/RuntimeStartup.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"

namespace
{
constexpr int kFileVersion = 15;

bool InRange(float value, float minimum, float maximum)
{
    return std::isfinite(value) && value >= minimum && value <= maximum;
}

bool InRange(int32_t value, int32_t minimum, int32_t maximum) { return value >= minimum && value <= maximum; }

void CheckChorus(AudioChorusFilter& f)
{
    for (float mix : {f.m_DryMix, f.m_WetMix1, f.m_WetMix2, f.m_WetMix3, f.m_Depth})
        FuzzCheck(InRange(mix, 0.0f, 1.0f));
    FuzzCheck(InRange(f.m_Delay, 0.1f, 100.0f));
    FuzzCheck(InRange(f.m_Rate, 0.0f, 20.0f));
}

void CheckDistortion(AudioDistortionFilter& f) { FuzzCheck(InRange(f.m_DistortionLevel, 0.0f, 1.0f)); }

void CheckEcho(AudioEchoFilter& f)
{
    FuzzCheck(f.m_Delay >= 10 && f.m_Delay <= 5000);
    for (float mix : {f.m_DecayRatio, f.m_DryMix, f.m_WetMix})
        FuzzCheck(InRange(mix, 0.0f, 1.0f));
}

void CheckHighPass(AudioHighPassFilter& f)
{
    FuzzCheck(InRange(f.m_CutoffFrequency, 10.0f, 22000.0f));
    FuzzCheck(InRange(f.m_HighpassResonanceQ, 1.0f, 10.0f));
}

void CheckLowPass(AudioLowPassFilter& f)
{
    FuzzCheck(InRange(f.m_CutoffFrequency, 10.0f, 22000.0f));
    FuzzCheck(InRange(f.m_LowpassResonanceQ, 1.0f, 10.0f));
}

void CheckReverbFilter(AudioReverbFilter& f)
{
    for (float level : {f.m_DryLevel, f.m_Room, f.m_RoomHF, f.m_RoomLF})
        FuzzCheck(InRange(level, -10000.0f, 0.0f));
    FuzzCheck(InRange(f.m_RoomRolloff, 0.0f, 10.0f));
    FuzzCheck(InRange(f.m_DecayTime, 0.1f, 20.0f));
    FuzzCheck(InRange(f.m_DecayHFRatio, 0.1f, 2.0f));
    FuzzCheck(InRange(f.m_ReflectionsLevel, -10000.0f, 1000.0f));
    // The reflections delay is kept as stored; the unit refuses what lies outside its range.
    FuzzCheck(InRange(f.m_ReverbLevel, -10000.0f, 2000.0f));
    FuzzCheck(InRange(f.m_ReverbDelay, 0.0f, 0.1f));
    FuzzCheck(InRange(f.m_Diffusion, 0.0f, 100.0f) && InRange(f.m_Density, 0.0f, 100.0f));
    FuzzCheck(InRange(f.m_HFReference, 20.0f, 20000.0f));
    FuzzCheck(InRange(f.m_LFReference, 20.0f, 10000.0f));
}

void CheckZone(AudioReverbZone& z)
{
    FuzzCheck(std::isfinite(z.m_MinDistance) && z.m_MinDistance >= 0.0f);
    FuzzCheck(std::isfinite(z.m_MaxDistance) && z.m_MaxDistance >= z.m_MinDistance);
    FuzzCheck(InRange(z.m_Room, -10000, 0) && InRange(z.m_RoomHF, -10000, 0) && InRange(z.m_RoomLF, -10000, 0));
    FuzzCheck(InRange(z.m_Reflections, -10000, 1000) && InRange(z.m_Reverb, -10000, 2000));
    FuzzCheck(InRange(z.m_DecayTime, 0.1f, 20.0f) && InRange(z.m_DecayHFRatio, 0.1f, 2.0f));
    FuzzCheck(InRange(z.m_ReflectionsDelay, 0.0f, 0.3f) && InRange(z.m_ReverbDelay, 0.0f, 0.1f));
    FuzzCheck(InRange(z.m_HFReference, 1000.0f, 20000.0f) && InRange(z.m_LFReference, 20.0f, 1000.0f));
    FuzzCheck(InRange(z.m_RoomRolloffFactor, 0.0f, 10.0f));
    FuzzCheck(InRange(z.m_Diffusion, 0.0f, 100.0f) && InRange(z.m_Density, 0.0f, 100.0f));
    // What reaches the kit is what the checked fields or the preset table give.
    const FMOD_REVERB_PROPERTIES properties = z.GetReverbProperties(z.m_ReverbPreset);
    FuzzCheck(std::isfinite(properties.DecayTime) && std::isfinite(properties.ReflectionsDelay));
}

// One seed: the stored file and a reader that makes the component, reads
// the file into it and checks it.
struct Seed
{
    DynamicArray<uint8_t> bytes;
    std::function<void(const DynamicArray<uint8_t>&)> read;
};
std::vector<Seed>* g_Seeds = nullptr;

template <class T> void AddSeed(void (*check)(T&), const std::function<void(T&)>& adjust)
{
    for (bool bigEndian : {false, true})
    {
        T* component = ProduceObject<T>();
        adjust(*component);
        SerializedFileWriter writer(kFileVersion, bigEndian);
        writer.AddObject(*component, static_cast<uint16_t>(T::kClassID));
        g_Seeds->push_back({DynamicArray<uint8_t>(), [check](const DynamicArray<uint8_t>& bytes) {
                                T* read = ProduceObject<T>();
                                ReadStoredFileInto(bytes, *read, [read, check] {
                                    read->CheckConsistency();
                                    check(*read);
                                });
                                DestroySingleObject(read);
                            }});
        writer.Write(g_Seeds->back().bytes);
        DestroySingleObject(component);
    }
}

void BuildSeeds()
{
    g_Seeds = new std::vector<Seed>();
    AddSeed<AudioChorusFilter>(&CheckChorus, [](AudioChorusFilter& f) { f.m_Delay = 60.0f; });
    AddSeed<AudioDistortionFilter>(&CheckDistortion, [](AudioDistortionFilter& f) { f.m_DistortionLevel = 0.8f; });
    AddSeed<AudioEchoFilter>(&CheckEcho, [](AudioEchoFilter& f) { f.m_Delay = 250; });
    AddSeed<AudioHighPassFilter>(&CheckHighPass, [](AudioHighPassFilter& f) { f.m_CutoffFrequency = 800.0f; });
    AddSeed<AudioLowPassFilter>(&CheckLowPass, [](AudioLowPassFilter& f) {
        f.m_CutoffFrequency = 1200.0f;
        f.GetCustomLowpassLevelCurve().AddKey(Keyframe(0.5f, 0.25f));
    });
    AddSeed<AudioReverbFilter>(&CheckReverbFilter, [](AudioReverbFilter& f) {
        f.m_ReverbPreset = 27;
        f.m_DecayTime = 3.0f;
    });
    AddSeed<AudioReverbZone>(&CheckZone, [](AudioReverbZone& z) {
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
    BuildSeeds();
}

void FuzzOneInput(const FuzzInput& input)
{
    const Seed& seed = (*g_Seeds)[input.selector % g_Seeds->size()];
    DynamicArray<uint8_t> bytes = seed.bytes;
    XorInputInto(bytes, input);
    seed.read(bytes);
}
