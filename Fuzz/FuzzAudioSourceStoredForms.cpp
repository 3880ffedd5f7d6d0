// Fuzz target: the audio source's and the listener's stored forms read from
// a serialized file by the plain, byte-swapped and converting readers, then
// checked as loading checks them. The seeds are files the tools' writer
// makes of a source and a listener (both byte orders) and of the source's
// older layouts of versions 1 and 2; the first byte picks the seed, the rest
// is laid over it. Whatever was read, the checked settings stay within their
// ranges and every rolloff mode gives a gain within 0 … 1.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Runtime/Audio/StoredAudioSourceLayouts.h"

namespace
{
constexpr int kAudioSourceFileVersion = 15;

struct AudioSourceSeed
{
    DynamicArray<uint8_t> bytes;
    int classID;
};
std::vector<AudioSourceSeed>* g_AudioSourceSeeds = nullptr;

template <class T>
void AddAudioSourceSeed(T& value, int classID, bool bigEndian)
{
    SerializedFileWriter writer(kAudioSourceFileVersion, bigEndian);
    writer.AddObject(value, static_cast<uint16_t>(classID));
    g_AudioSourceSeeds->push_back({DynamicArray<uint8_t>(), classID});
    writer.Write(g_AudioSourceSeeds->back().bytes);
}

void BuildAudioSourceSeeds()
{
    g_AudioSourceSeeds = new std::vector<AudioSourceSeed>();
    for (bool bigEndian : {false, true})
    {
        AudioSource* source = ProduceObject<AudioSource>();
        source->SetVolume(0.5f);
        source->SetMaxDistance(40.0f);
        source->GetRolloffCurve().AddKey(Keyframe(0.5f, 0.25f));
        AddAudioSourceSeed(*source, AudioSource::kClassID, bigEndian);
        DestroySingleObject(source);
        for (int16_t version : {int16_t(1), int16_t(2)})
        {
            StoredOldSource older;
            older.version = version;
            older.rolloff.AddKey(Keyframe(0.0f, 1.0f));
            older.rolloff.AddKey(Keyframe(50.0f, 0.5f));
            AddAudioSourceSeed(older, AudioSource::kClassID, bigEndian);
        }
        AudioListener* listener = ProduceObject<AudioListener>();
        AddAudioSourceSeed(*listener, AudioListener::kClassID, bigEndian);
        DestroySingleObject(listener);
    }
}

bool AudioSourceInRange(float value, float minimum, float maximum)
{
    return std::isfinite(value) && value >= minimum && value <= maximum;
}

void CheckSource(AudioSource& source)
{
    source.CheckConsistency();
    FuzzCheck(AudioSourceInRange(source.GetVolume(), 0.0f, 1.0f));
    FuzzCheck(AudioSourceInRange(source.GetPitch(), -3.0f, 3.0f));
    FuzzCheck(source.GetPriority() >= 0 && source.GetPriority() <= 256);
    FuzzCheck(AudioSourceInRange(source.GetDopplerLevel(), 0.0f, 5.0f));
    FuzzCheck(std::isfinite(source.GetMinDistance()) && source.GetMinDistance() >= 0.0f);
    // Above the minimum by 0.000001 where a float can tell; always above 0, as it divides distances.
    FuzzCheck(std::isfinite(source.GetMaxDistance()) && source.GetMaxDistance() >= source.GetMinDistance() &&
              source.GetMaxDistance() > 0.0f);
    FuzzCheck(AudioSourceInRange(source.GetPan2D(), -1.0f, 1.0f));
    FuzzCheck(AudioSourceInRange(source.GetConeOutsideVolume(), 0.0f, 1.0f));
    FuzzCheck(source.GetPanLevelCurve().GetKeyCount() > 0 && source.GetReverbZoneMixCurve().GetKeyCount() > 0);
    for (int mode : {AudioSource::kRolloffLogarithmic, AudioSource::kRolloffLinear, AudioSource::kRolloffCustom})
    {
        source.SetRolloffMode(mode);
        for (float distance : {0.0f, 1.0f, 1000.0f})
            FuzzCheck(AudioSourceInRange(source.ComputeRolloff(distance), 0.0f, 1.0f));
    }
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<SampleClip>();
    RegisterClassCallbacksOf<AudioClip>();
    RegisterClassCallbacksOf<AudioBehaviour>();
    RegisterClassCallbacksOf<AudioSource>();
    RegisterClassCallbacksOf<AudioListener>();
    StartObjectModel();
    BuildAudioSourceSeeds();
}

void FuzzOneInput(const FuzzInput& input)
{
    const AudioSourceSeed& seed = (*g_AudioSourceSeeds)[input.selector % g_AudioSourceSeeds->size()];
    DynamicArray<uint8_t> bytes = seed.bytes;
    XorInputInto(bytes, input);
    if (seed.classID == AudioListener::kClassID)
    {
        AudioListener* listener = ProduceObject<AudioListener>();
        ReadStoredFileInto(bytes, *listener, [] {});
        DestroySingleObject(listener);
        return;
    }
    AudioSource* source = ProduceObject<AudioSource>();
    ReadStoredFileInto(bytes, *source, [source] { CheckSource(*source); });
    DestroySingleObject(source);
}
