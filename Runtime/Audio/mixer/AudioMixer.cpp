// The mixer asset's stored form, its constant's lifetime and check, the
// start-snapshot lookups, and the runtime's lifetime, routing and exposed
// values.
#include "Runtime/Audio/mixer/AudioMixer.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "Runtime/Audio/AudioEffectPlugin.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioMixerHooks.h"
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Audio/mixer/AudioMixerGroup.h"
#include "Runtime/Audio/mixer/AudioMixerLevels.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Audio/mixer/AudioMixerSnapshot.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Whether the registered plug-in effect of this name takes a side-chain
// buffer.
bool PluginIsSideChainTarget(const char* name)
{
    // The first plug-in with a matching name decides, and an unknown name counts as no target. The
    // comparison stops at kNameLength, so a definition name that fills its whole field needs no
    // terminator.
    int count = 0;
    AudioEffectPlugin** plugins = GetAudioEffectPlugins(count);
    for (int i = 0; i < count; ++i)
    {
        const AudioEffectDefinition& definition = plugins[i]->GetDefinition();
        if (std::strncmp(definition.name, name, AudioEffectDefinition::kNameLength) == 0)
            return (definition.flags & AudioEffectDefinition::kSideChainTargetFlag) != 0;
    }
    return false;
}

// The three resolvers look the object up by instance ID on each call and give null when the ID
// leads to no object or to one of another class, so callers must test the result every time.
AudioMixerSnapshot* ResolveSnapshot(const PPtr<AudioMixerSnapshot>& snapshot)
{
    return DynamicObjectCast<AudioMixerSnapshot>(InstanceIDToObject(snapshot.GetInstanceID()));
}

AudioMixerGroup* ResolveGroup(const PPtr<AudioMixerGroup>& group)
{
    return DynamicObjectCast<AudioMixerGroup>(InstanceIDToObject(group.GetInstanceID()));
}

AudioMixer* ResolveMixer(const PPtr<AudioMixer>& mixer)
{
    return DynamicObjectCast<AudioMixer>(InstanceIDToObject(mixer.GetInstanceID()));
}

// The manager when audio runs; null when it is missing or disabled.
AudioManager* EnabledAudioManager()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && !manager->IsAudioDisabled() ? manager : nullptr;
}

constexpr const char* kNotInitialized = "Mixer is not initialized";

// Each call gets its mixer or group as an argument, so the single static instance holds no state
// of its own.
class AudioMixerHooks final : public IAudioMixers
{
public:
    void UpdateMixer(AudioMixer& mixer, float deltaTime) override { mixer.Update(deltaTime); }
    void RouteMixerOutput(AudioMixer& mixer) override { mixer.RouteOutput(); }
    void ReleaseAllRuntimes() override
    {
        ObjectPointerList mixers;
        Object::FindAllDerivedObjects(AudioMixer::kClassID, &mixers, false);
        for (Object* mixer : mixers)
            static_cast<AudioMixer*>(mixer)->ReleaseRuntime();
    }
    void UnloadMixer(AudioMixer& mixer) override { mixer.Unload(); }
    bool OutputsTo(AudioMixer& mixer, const AudioMixer& target) override
    {
        const AudioMixerGroup* group = ResolveGroup(mixer.GetOutputGroup());
        // Compares instance IDs, so the group's mixer need not be resolved to an object.
        return group != nullptr && group->GetAudioMixer().GetInstanceID() == target.GetInstanceID();
    }
    FMOD::ChannelGroup* GroupChannelGroup(const PPtr<AudioMixerGroup>& group) override
    {
        AudioMixerGroup* resolved = ResolveGroup(group);
        // A group knows only its ID and its mixer. The mixer has to turn that ID into a channel
        // group, which may build the mixer's runtime on the way.
        AudioMixer* mixer = resolved != nullptr ? ResolveMixer(resolved->GetAudioMixer()) : nullptr;
        return mixer != nullptr ? mixer->GetGroupChannelGroup(resolved->GetGroupID()) : nullptr;
    }
    void WakeUpOutputChainOf(const PPtr<AudioMixerGroup>& group) override
    {
        AudioMixerGroup* resolved = ResolveGroup(group);
        if (AudioMixer* mixer = resolved != nullptr ? ResolveMixer(resolved->GetAudioMixer()) : nullptr)
            mixer->WakeUpOutputChain();
    }
};

AudioMixerHooks g_Hooks;
}  // namespace

void AudioMixer::InitializeClass() { SetAudioMixerHooks(&g_Hooks); }

void AudioMixer::CleanupClass() { SetAudioMixerHooks(nullptr); }

AudioMixer::AudioMixer(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode), m_Allocator(label)
{}

// The runtime goes first because it points into the constant.
AudioMixer::~AudioMixer()
{
    ReleaseRuntime();
    DestroyConstant();
}

template <class TransferFunction> void AudioMixer::TransferConstant(TransferFunction& transfer)
{
    kinetra::memory::Allocator* const previous = transfer.GetAllocator();
    // The arrays a read creates must come from the mixer's own allocator, since DestroyConstant
    // frees them there. The transfer's previous allocator is put back at the end for whatever is
    // transferred next.
    transfer.SetAllocator(&m_Allocator);
    if constexpr (TransferFunction::kIsReading)
    {
        // A read always fills a fresh constant; the old arrays go with the old one.
        DestroyConstant();
        m_Constant = audiomixer::CreateAudioMixerConstant(m_Allocator);
        transfer.Transfer(*m_Constant, "m_MixerConstant");
        // A malformed constant is still kept after a read. The check only records the broken rule,
        // and GetUsableConstant then withholds the constant.
        CheckConstant();
    }
    else
    {
        if (m_Constant == nullptr)
            m_Constant = BuildConstant();
        audiomixer::AudioMixerConstant* stored = m_Constant;
        if (stored == nullptr)
        {
            // The other writing transfers come through here as well, but just the binary write
            // reports the missing constant.
            if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
                LogError(FormatString("Unable to generate valid runtime data for serialization of AudioMixer: %s.",
                                      GetName())
                             .c_str());
            // An empty constant stands in so that the stored layout stays complete. It is freed
            // after the transfer, and m_Constant stays null.
            stored = audiomixer::CreateAudioMixerConstant(m_Allocator);
        }
        transfer.Transfer(*stored, "m_MixerConstant");
        if (stored != m_Constant)
            audiomixer::DestroyAudioMixerConstant(stored, m_Allocator);
    }
    transfer.SetAllocator(previous);
}

template <class TransferFunction> void AudioMixer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_OutputGroup);
    TRANSFER(m_MasterGroup);
    TRANSFER(m_Snapshots);
    TRANSFER(m_StartSnapshot);
    TRANSFER(m_SuspendThreshold);
    TRANSFER(m_EnableSuspend);
    // Pads after the one-byte flag so that the constant starts aligned. The order of the fields
    // and this padding are part of the stored form.
    transfer.Align();
    TransferConstant(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(AudioMixer)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(AudioMixer);

// Runs once per constant, so later uses only test a pointer. Clearing the logged flag lets a new
// constant report its own broken rule.
void AudioMixer::CheckConstant()
{
    m_BrokenRule =
        m_Constant == nullptr ? nullptr : audiomixer::CheckAudioMixerConstant(*m_Constant, &PluginIsSideChainTarget);
    m_BrokenRuleLogged = false;
}

// The argument must not be the constant already held, because that one is destroyed first. Null is
// accepted and leaves the mixer without a constant.
void AudioMixer::AdoptConstant(audiomixer::AudioMixerConstant* constant)
{
    DestroyConstant();
    m_Constant = constant;
    CheckConstant();
}

void AudioMixer::DestroyConstant()
{
    audiomixer::DestroyAudioMixerConstant(m_Constant, m_Allocator);
    m_Constant = nullptr;
    m_BrokenRule = nullptr;
}

// A missing constant gives null without a message; the error is for one that exists but failed its
// check.
const audiomixer::AudioMixerConstant* AudioMixer::GetUsableConstant()
{
    if (m_Constant == nullptr)
        return nullptr;
    if (m_BrokenRule == nullptr)
        return m_Constant;
    if (!m_BrokenRuleLogged)
    {
        m_BrokenRuleLogged = true;
        LogError(FormatString("AudioMixer %s has an invalid mixer constant: %s.", GetName(), m_BrokenRule).c_str(), 0,
                 GetInstanceID());
    }
    return nullptr;
}

void AudioMixer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioMixer(this);
}

// Unload leaves both the runtime and the constant null, so the destructor finds nothing left to
// free.
void AudioMixer::CleanupBeforeDestroy()
{
    Unload();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioMixer(this);
    Super::CleanupBeforeDestroy();
}

void AudioMixer::CheckConsistency()
{
    Super::CheckConsistency();
    // Falls back to the first snapshot when the start snapshot no longer resolves. With an empty
    // list it stays unresolved, and GetStartSnapshotIndex answers 0.
    if (ResolveSnapshot(m_StartSnapshot) == nullptr && !m_Snapshots.empty())
        m_StartSnapshot = m_Snapshots[0];
}

void AudioMixer::Unload()
{
    if (m_Unloading)
        return;
    // Must be set before the manager call: if A and B output to each other, unloading A unloads B,
    // which comes back to A and has to stop there.
    m_Unloading = true;
    ReleaseRuntime();
    DestroyConstant();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->UnloadMixersOutputtingTo(this);
    m_Unloading = false;
}

void AudioMixer::ReleaseRuntime()
{
    if (m_Runtime == nullptr)
        return;
    AudioManager* manager = GetAudioManagerPtr();
    // The manager may already be gone at shutdown, in which case the runtime is destroyed with a
    // null system.
    audiomixer::DestroyAudioMixerRuntime(m_Runtime, manager != nullptr ? manager->GetFMODSystem() : nullptr,
                                         m_Allocator);
    m_Runtime = nullptr;
}

// Audio is tested before the existing runtime, so this returns false while audio is disabled even
// if a runtime was built earlier. A failed attempt keeps no runtime, and the next call tries
// again.
bool AudioMixer::EnsureRuntime()
{
    AudioManager* manager = EnabledAudioManager();
    if (manager == nullptr)
        return false;
    if (m_Runtime != nullptr)
        return true;
    if (m_Constant == nullptr)
        AdoptConstant(BuildConstant());
    const audiomixer::AudioMixerConstant* constant = GetUsableConstant();
    if (constant == nullptr || manager->GetFMODSystem() == nullptr)
        return false;
    // The runtime keeps a pointer to this constant, so the constant must outlive it.
    m_Runtime = audiomixer::CreateAudioMixerRuntime(*constant, manager->GetFMODSystem(), m_Allocator,
                                                    GetStartSnapshotIndex(), m_EnableSuspend);
    if (m_Runtime == nullptr)
        return false;
    OnRuntimeCreated();
    // m_Runtime has to be set by now. Re-routing reaches RouteOutput, which calls EnsureRuntime
    // again and must find the finished runtime instead of building a second one.
    ApplyMuteSolo();
    audiomixer::ApplyEffectBypassStates(*m_Runtime);
    return true;
}

// Logs on every failed call. Callers test EnabledAudioManager first, so that disabled audio stays
// quiet and just a real failure to build is reported.
bool AudioMixer::EnsureRuntimeOrLog()
{
    if (EnsureRuntime())
        return true;
    LogError(kNotInitialized);
    return false;
}

// Needs an existing runtime, which it uses without a test.
void AudioMixer::ApplyMuteSolo()
{
    const audiomixer::AudioMixerConstant& constant = *m_Runtime->constant;
    DynamicArray<uint8_t> silenced;
    silenced.resize_initialized(constant.groups.count, 0);
    audiomixer::ComputeSilencedGroups(constant, silenced.data());
    for (uint32_t g = 0; g < constant.groups.count; ++g)
        audiomixer::SetGroupSilenced(*m_Runtime, g, silenced[g] != 0);
    // Comes after all groups have their new state, because the channel group a source joins
    // depends on whether its group is silenced.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->UpdateAllRouting();
}

void AudioMixer::Update(float deltaTime)
{
    if (EnabledAudioManager() == nullptr || !EnsureRuntimeOrLog())
        return;
    // With suspending turned off the threshold is 0 rather than the converted decibel value.
    const float threshold = m_EnableSuspend ? audiomixer::DecibelToPowerRatio(m_SuspendThreshold) : 0.0f;
    audiomixer::UpdateAudioMixerRuntime(*m_Runtime, deltaTime, threshold);
}

AudioMixer* AudioMixer::GetOutputMixer() const
{
    const AudioMixerGroup* group = ResolveGroup(m_OutputGroup);
    return group != nullptr ? ResolveMixer(group->GetAudioMixer()) : nullptr;
}

void AudioMixer::RouteOutput()
{
    AudioManager* manager = EnabledAudioManager();
    if (manager == nullptr || !EnsureRuntimeOrLog())
        return;
    FMOD::ChannelGroup* parent = manager->GetChannelGroup_FX_UseVolume();
    // An output group that doesn't resolve leaves the default parent without an error. One that
    // resolves but yields no channel group is logged below.
    if (ResolveGroup(m_OutputGroup) != nullptr)
    {
        // An output chain that leads back here would make the kit's group
        // tree a cycle.
        bool leadsBack = false;
        DynamicArray<const AudioMixer*> visited;
        for (const AudioMixer* next = GetOutputMixer(); next != nullptr && !leadsBack; next = next->GetOutputMixer())
        {
            // Ends the walk on a loop that doesn't include this mixer. For A to B to C to B, the
            // second B stops it with leadsBack still false; for A to B to A, reaching A sets
            // leadsBack.
            if (std::find(visited.begin(), visited.end(), next) != visited.end())
                break;
            visited.push_back(next);
            leadsBack = next == this;
        }
        AudioMixer* outputMixer = GetOutputMixer();
        // leadsBack is tested first so that a looping output mixer isn't asked for its channel
        // group. Otherwise that call builds the output mixer's runtime when it has none.
        FMOD::ChannelGroup* output = leadsBack || outputMixer == nullptr
                                         ? nullptr
                                         : outputMixer->GetGroupChannelGroup(ResolveGroup(m_OutputGroup)->GetGroupID());
        if (output != nullptr)
            parent = output;
        else
            LogError(FormatString("Invalid AudioMixerGroup output for mixer: %s, routing directly to device output.",
                                  GetName())
                         .c_str());
    }
    audiomixer::ConnectMixerOutput(*m_Runtime, parent);
}

// Null also covers disabled audio and a runtime that can't be built, so callers need a fallback.
FMOD::ChannelGroup* AudioMixer::GetGroupChannelGroup(const GUID& guid)
{
    if (EnabledAudioManager() == nullptr || !EnsureRuntimeOrLog())
        return nullptr;
    return audiomixer::GetGroupOutputChannelGroup(*m_Runtime, guid);
}

void AudioMixer::WakeUpOutputChain()
{
    DynamicArray<const AudioMixer*> visited;
    for (AudioMixer* mixer = this; mixer != nullptr; mixer = mixer->GetOutputMixer())
    {
        // Mixers that feed each other would otherwise keep this loop running forever.
        if (std::find(visited.begin(), visited.end(), mixer) != visited.end())
            return;
        visited.push_back(mixer);
        // The walk ends at the first mixer without a runtime, and mixers further down the chain
        // are not resumed.
        if (EnabledAudioManager() == nullptr || !mixer->EnsureRuntimeOrLog())
            return;
        audiomixer::SetMixerSuspended(*mixer->m_Runtime, false);
    }
}

void AudioMixer::TransitionToSnapshot(int index, float time)
{
    if (EnabledAudioManager() == nullptr || !EnsureRuntimeOrLog())
        return;
    // With 3 snapshots, index 7 becomes 2 and -1 becomes 0. The clamp needs last to be at least 0,
    // which holds because a constant without snapshots fails its check and gets no runtime.
    const int last = static_cast<int>(m_Runtime->constant->snapshots.count) - 1;
    audiomixer::BeginSnapshotTransition(m_Runtime->values, std::clamp(index, 0, last), time);
}

// kNoIndex stands for disabled audio, a missing runtime or an unknown name; the warning is for the
// unknown name alone. Any other result implies that m_Runtime exists, which both callers rely on.
uint32_t AudioMixer::FindExposedIndexForChange(const char* name)
{
    if (EnabledAudioManager() == nullptr || !EnsureRuntimeOrLog())
        return audiomixer::kNoIndex;
    const uint32_t index = audiomixer::FindExposedParameter(*m_Runtime->constant, name);
    if (index == audiomixer::kNoIndex)
        LogWarning(FormatString("Exposed name does not exist: %s", name).c_str(), 0, GetInstanceID());
    return index;
}

bool AudioMixer::SetExposedValue(const char* name, float value)
{
    // AllowsExposedValueChanges is asked before the name is looked up, so a mixer that refuses
    // changes gives no warning about unknown names.
    if (EnabledAudioManager() == nullptr || !EnsureRuntimeOrLog() || !AllowsExposedValueChanges())
        return false;
    const uint32_t index = FindExposedIndexForChange(name);
    if (index == audiomixer::kNoIndex)
        return false;
    audiomixer::SetExposedOverride(m_Runtime->values, index, value);
    return true;
}

bool AudioMixer::ClearExposedValue(const char* name)
{
    const uint32_t index = FindExposedIndexForChange(name);
    if (index == audiomixer::kNoIndex)
        return false;
    audiomixer::ClearExposedOverride(m_Runtime->values, index);
    return true;
}

void AudioMixer::ClearExposedValues()
{
    // Never builds a runtime: the overrides live in its values, so without one there are none to
    // clear.
    if (m_Runtime != nullptr)
        audiomixer::ClearExposedOverrides(*m_Runtime->constant, m_Runtime->values);
}

void AudioMixer::ResetToStartSnapshot()
{
    // Overrides go first, so that they no longer hide the start snapshot's values.
    ClearExposedValues();
    if (EnabledAudioManager() == nullptr || !EnsureRuntimeOrLog())
        return;
    // A transition time of 0 makes this a jump. OnSnapshotReset follows only when the jump was
    // started.
    audiomixer::BeginSnapshotTransition(m_Runtime->values, FindSnapshotIndex(ResolveSnapshot(m_StartSnapshot)), 0.0f);
    OnSnapshotReset();
}

// Matches by name because the result indexes the constant's snapshots, not m_Snapshots. It needs a
// constant but no runtime, so EnsureRuntime can use it while building. A null snapshot gives 0
// without an error.
int AudioMixer::FindSnapshotIndex(const AudioMixerSnapshot* snapshot)
{
    if (m_Constant == nullptr)
        AdoptConstant(BuildConstant());
    if (m_Constant == nullptr || snapshot == nullptr)
        return 0;
    const uint32_t index = audiomixer::FindSnapshotByName(*m_Constant, snapshot->GetName());
    if (index != audiomixer::kNoIndex)
        return static_cast<int>(index);
    LogError(FormatString("Snapshot name does not exist: %s", snapshot->GetName()).c_str());
    return 0;
}

int AudioMixer::GetStartSnapshotIndex()
{
    const AudioMixerSnapshot* snapshot = ResolveSnapshot(m_StartSnapshot);
    return snapshot == nullptr ? 0 : FindSnapshotIndex(snapshot);
}
