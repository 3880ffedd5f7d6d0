// Fuzz target: the audio mixer's, its groups' and its snapshots' stored forms
// read from a serialized file by the plain, byte-swapped and converting
// readers. The mixer's seed holds a constant of three groups (a send from
// Effects into a "Duck Volume" on Music, an embedded fader on Master) and two
// snapshots; the first byte picks the seed, the rest is laid over it. A read
// mixer's constant goes through the check, and one that passes builds a
// runtime on the kit's headless output and runs ten updates, in which no
// value the constant holds may crash or hang the mix.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Platform/AudioKit/AudioKitFaults.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Audio/mixer/AudioMixerGroup.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Audio/mixer/AudioMixerSnapshot.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{

constexpr int kAudioMixerFileVersion = 15;
// Ten frames of 1/60 s come to about 0.167 s, longer than the 0.1 s transition RunConstant starts,
// so the updates cover both the blend (about six frames) and the settled state after it.
constexpr int kUpdates = 10;
constexpr float kAudioMixerFrameSeconds = 1.0f / 60.0f;

// Clock handed to the kit in set-up. Only RunConstant moves it, one frame per update, so mixing
// doesn't follow wall time. It isn't reset between inputs and so never runs backwards.
double g_MixSeconds = 0.0;
double MixSeconds() { return g_MixSeconds; }
FMOD::System* g_AudioMixerSystem = nullptr;

template <class T> void Fill(OffsetPtrArray<T>& array, kinetra::memory::Allocator& allocator, std::vector<T> values)
{
    array.Resize(allocator, uint32_t(values.size()));
    for (uint32_t i = 0; i < values.size(); ++i)
        array[i] = values[i];
}

// The size is passed in because the names are separated by zero bytes: a strlen would stop after
// the first one. It counts the final terminator too, so "Master\0Music\0Effects" is 6+1+5+1+7+1 =
// 21.
void FillNames(OffsetPtrArray<char>& buffer, kinetra::memory::Allocator& allocator, const char* names, size_t size)
{
    Fill(buffer, allocator, std::vector<char>(names, names + size));
}

audiomixer::AudioMixerConstant* MakeConstant(kinetra::memory::Allocator& allocator)
{
    audiomixer::AudioMixerConstant* constant = audiomixer::CreateAudioMixerConstant(allocator);
    // The 0, 2 and 3 here are positions in each snapshot's values, and all three groups share
    // position 1. The duck's parameter takes 4 and the send's wet level 5, so every snapshot needs
    // six values.
    Fill(constant->groups, allocator,
         {audiomixer::GroupConstant{-1, 0, 1}, audiomixer::GroupConstant{0, 2, 1},
          audiomixer::GroupConstant{0, 3, 1, true}});
    Fill(constant->groupGUIDs, allocator, {GUID{{1, 2, 3, 4}}, GUID{{5, 6, 7, 8}}, GUID{{9, 10, 11, 12}}});
    constant->effects.Resize(allocator, 3);
    constant->effects[0].type = audiomixer::kEffectDuckVolume;
    constant->effects[0].groupConstantIndex = 1;
    Fill(constant->effects[0].parameterIndices, allocator, {4u});
    constant->effects[1].type = audiomixer::kEffectSend;
    constant->effects[1].groupConstantIndex = 2;
    // An index into effects, not groups: 0 is the duck set up above.
    constant->effects[1].sendTargetEffectIndex = 0;
    constant->effects[1].wetMixLevelIndex = 5;
    constant->effects[2].type = audiomixer::kEffectEmbeddedFader;
    constant->effects[2].groupConstantIndex = 0;
    Fill(constant->effectGUIDs, allocator, {GUID{{21}}, GUID{{22}}, GUID{{23}}});
    constant->numSideChainBuffers = 1;
    constant->snapshots.Resize(allocator, 2);
    constant->snapshots[0].nameHash = audiomixer::MixerNameHash("Normal");
    Fill(constant->snapshots[0].values, allocator, {0.0f, 1.0f, 0.0f, 0.0f, -6.0f, 0.0f});
    constant->snapshots[1].nameHash = audiomixer::MixerNameHash("Paused");
    Fill(constant->snapshots[1].values, allocator, {-20.0f, 1.0f, -80.0f, -10.0f, -12.0f, -80.0f});
    // These two arrays are read as pairs: entry 0 ties type 1 to value 2, the one Music uses.
    Fill(constant->snapshots[1].transitionTypes, allocator, {1u});
    Fill(constant->snapshots[1].transitionIndices, allocator, {2u});
    Fill(constant->snapshotGUIDs, allocator, {GUID{{31}}, GUID{{32}}});
    FillNames(constant->groupNameBuffer, allocator, "Master\0Music\0Effects", 21);
    FillNames(constant->snapshotNameBuffer, allocator, "Normal\0Paused", 14);
    // Name and index also pair by position, so "MusicVolume" leads to value 2.
    Fill(constant->exposedParameterNames, allocator, {audiomixer::MixerNameHash("MusicVolume")});
    Fill(constant->exposedParameterIndices, allocator, {2u});
    return constant;
}

// A checked constant builds a runtime that updates through a transition.
void RunConstant(AudioMixer& mixer)
{
    // Null means the constant was refused, which is a valid outcome for a mutated file, so the run
    // just ends.
    const audiomixer::AudioMixerConstant* constant = mixer.GetUsableConstant();
    if (constant == nullptr)
        return;
    audiomixer::AudioMixerRuntime* runtime =
        audiomixer::CreateAudioMixerRuntime(*constant, g_AudioMixerSystem, mixer.GetAllocator(), 0, true);
    if (runtime == nullptr)
        return;
    // The target is the last snapshot by the constant's own count, since a mutated file may hold
    // another number; the seed's two give index 1, "Paused".
    audiomixer::BeginSnapshotTransition(runtime->values, int32_t(constant->snapshots.count - 1), 0.1f);
    for (int i = 0; i < kUpdates; ++i)
    {
        audiomixer::UpdateAudioMixerRuntime(*runtime, kAudioMixerFrameSeconds, -80.0f);
        // The clock moves before the kit's update, so that update sees a full frame to mix.
        g_MixSeconds += kAudioMixerFrameSeconds;
        g_AudioMixerSystem->update();
    }
    // Must come before the caller destroys the mixer, whose constant and allocator the runtime was
    // built with.
    audiomixer::DestroyAudioMixerRuntime(runtime, g_AudioMixerSystem, mixer.GetAllocator());
}

// The closure hides the component's class, so seeds of three classes fit in one list.
struct AudioMixerSeed
{
    DynamicArray<uint8_t> bytes;
    std::function<void(const DynamicArray<uint8_t>&)> read;
};
std::vector<AudioMixerSeed>* g_AudioMixerSeeds = nullptr;

template <class T>
void AddAudioMixerSeed(const std::function<void(T&)>& adjust, const std::function<void(T&)>& afterRead)
{
    for (bool bigEndian : {false, true})
    {
        T* object = ProduceObject<T>();
        adjust(*object);
        SerializedFileWriter writer(kAudioMixerFileVersion, bigEndian);
        writer.AddObject(*object, static_cast<uint16_t>(T::kClassID));
        // The closure outlives this call, so it holds afterRead by copy; a reference would dangle.
        // The entry goes in with empty bytes, which the writer then fills in place.
        g_AudioMixerSeeds->push_back({DynamicArray<uint8_t>(), [afterRead](const DynamicArray<uint8_t>& bytes) {
                                          T* read = ProduceObject<T>();
                                          ReadStoredFileInto(bytes, *read, [read, afterRead] {
                                              // The check runs first, so afterRead sees the object
                                              // as loading would leave it.
                                              read->CheckConsistency();
                                              afterRead(*read);
                                          });
                                          // Outside the callback, so the object is destroyed even
                                          // when the callback isn't run.
                                          DestroySingleObject(read);
                                      }});
        writer.Write(g_AudioMixerSeeds->back().bytes);
        DestroySingleObject(object);
    }
}

// Order matters: each call adds two seeds, little-endian first, giving six. Selector 7 picks 7 % 6
// = 1, the big-endian mixer. Adding or moving a seed changes what existing inputs select.
void BuildAudioMixerSeeds()
{
    g_AudioMixerSeeds = new std::vector<AudioMixerSeed>();
    // The constant is built in the mixer's own allocator, which RunConstant also uses for the
    // runtime.
    AddAudioMixerSeed<AudioMixer>([](AudioMixer& mixer) { mixer.AdoptConstant(MakeConstant(mixer.GetAllocator())); },
                                  &RunConstant);
    AddAudioMixerSeed<AudioMixerGroup>([](AudioMixerGroup&) {}, [](AudioMixerGroup&) {});
    AddAudioMixerSeed<AudioMixerSnapshot>([](AudioMixerSnapshot&) {}, [](AudioMixerSnapshot&) {});
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<AudioMixer>();
    RegisterClassCallbacksOf<AudioMixerGroup>();
    RegisterClassCallbacksOf<AudioMixerSnapshot>();
    StartObjectModel();
    // Output and clock are chosen before the system is created, so it starts with both. The seeds
    // come last because producing objects needs the registered classes and the started object
    // model.
    FMOD_SetAutodetectOutput(FMOD_OUTPUTTYPE_HEADLESS);
    FMOD_SetMixClock(&MixSeconds);
    FMOD::System_Create(&g_AudioMixerSystem);
    FuzzCheck(g_AudioMixerSystem->init(64, FMOD_INIT_NORMAL, nullptr) == FMOD_OK);
    BuildAudioMixerSeeds();
}

void FuzzOneInput(const FuzzInput& input)
{
    const AudioMixerSeed& seed = (*g_AudioMixerSeeds)[input.selector % g_AudioMixerSeeds->size()];
    // A copy, because the XOR works in place and the seed must stay intact for later inputs.
    DynamicArray<uint8_t> bytes = seed.bytes;
    XorInputInto(bytes, input);
    seed.read(bytes);
}
