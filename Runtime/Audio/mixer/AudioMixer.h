// AudioMixer (class 240): the asset that owns a compiled mixer constant, its
// snapshots, the snapshot it starts in and the group of another mixer its
// master feeds. The constant and its arrays live in the mixer's own
// allocator; a constant that breaks a rule the runtime relies on is checked
// when read, kept out of use and logged once when first asked for. On
// first use the mixer builds its runtime in the audio kit, which the audio
// manager updates every frame and routes into "FX_UseVol" or another
// mixer's group.
#pragma once

#include "Runtime/Animation/Kinetra/Allocators.h"
#include "Runtime/Audio/AudioMixerReferences.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Objects/NamedObject.h"

namespace audiomixer
{
struct AudioMixerConstant;
struct AudioMixerRuntime;
}  // namespace audiomixer
namespace FMOD
{
class ChannelGroup;
}
struct GUID;

class AudioMixer : public NamedObject
{
    DECLARE_OBJECT_CLASS(AudioMixer, NamedObject, 240, false)
public:
    AudioMixer(MemLabelIdentifier label, ObjectCreationMode mode);
    ~AudioMixer() override;

    void AwakeFromLoad(int awakeMode) override;
    void CleanupBeforeDestroy() override;
    void CheckConsistency() override;

    // Installs the mixers' side of the audio manager and the audio sources.
    static void InitializeClass();
    static void CleanupClass();

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Hook at the end of ResetToStartSnapshot.
    virtual void OnSnapshotReset() {}
    // Overrides the exposed parameter `name` from the next update on, until
    // cleared; false, after a warning, for a name the mixer does not expose.
    virtual bool SetExposedValue(const char* name, float value);
    // The parameter follows its snapshots again from the next update.
    virtual bool ClearExposedValue(const char* name);
    virtual bool AllowsExposedValueChanges() const { return true; }
    virtual int GetStartSnapshotIndex();
    // Hook after the runtime is built.
    virtual void OnRuntimeCreated() {}
    // Clears every override and jumps to the start snapshot.
    virtual void ResetToStartSnapshot();
    virtual void ClearExposedValues();
    // The constant compiled from editing data, which this system has none
    // of: always null.
    virtual audiomixer::AudioMixerConstant* BuildConstant() { return nullptr; }

    // True when the runtime exists or could be built; building silences
    // groups by mute and solo, routes every source and mixer and applies
    // the effects' bypass states.
    bool EnsureRuntime();
    // One audio frame of `deltaTime` seconds (the time-scaled frame time).
    void Update(float deltaTime);
    // Connects the master group to the output group's channel group, or to
    // "FX_UseVol" without a usable one.
    void RouteOutput();
    // The channel group a source playing into group `guid` joins: null for
    // a group the mixer lacks, "MuteGroup" for a silenced one.
    FMOD::ChannelGroup* GetGroupChannelGroup(const GUID& guid);
    // Resumes this mixer and every mixer down its output chain.
    void WakeUpOutputChain();
    // Moves to snapshot `index` over `time` seconds.
    void TransitionToSnapshot(int index, float time);
    // Destroys the runtime and keeps the constant for the next build.
    void ReleaseRuntime();
    // Null until built.
    audiomixer::AudioMixerRuntime* GetRuntime() const { return m_Runtime; }
    // The mixer the output group belongs to; null when either does not resolve.
    AudioMixer* GetOutputMixer() const;

    // The constant's index of the snapshot named as `snapshot`; 0, after an
    // error, when the name is not in the constant.
    int FindSnapshotIndex(const AudioMixerSnapshot* snapshot);

    // Frees the runtime and the constant, then unloads the mixers that feed
    // this one; a mixer unloaded this way has no constant to run on.
    void Unload();

    // The constant when it passed its check; null otherwise, after one error
    // naming the first rule it breaks.
    const audiomixer::AudioMixerConstant* GetUsableConstant();
    kinetra::memory::Allocator& GetAllocator() { return m_Allocator; }

    const PPtr<AudioMixerGroup>& GetOutputGroup() const { return m_OutputGroup; }
    void SetOutputGroup(const PPtr<AudioMixerGroup>& group) { m_OutputGroup = group; }
    const PPtr<AudioMixerSnapshot>& GetStartSnapshot() const { return m_StartSnapshot; }
    void SetStartSnapshot(const PPtr<AudioMixerSnapshot>& snapshot) { m_StartSnapshot = snapshot; }
    DynamicArray<PPtr<AudioMixerSnapshot>>& GetSnapshots() { return m_Snapshots; }
    float GetSuspendThreshold() const { return m_SuspendThreshold; }
    bool GetEnableSuspend() const { return m_EnableSuspend; }

    // Takes a constant made in this mixer's allocator, checks it and owns it.
    void AdoptConstant(audiomixer::AudioMixerConstant* constant);

private:
    template <class TransferFunction> void TransferConstant(TransferFunction& transfer);
    // Silences groups by mute and solo, then re-routes every source and mixer.
    void ApplyMuteSolo();
    // EnsureRuntime, logging "Mixer is not initialized" when it fails.
    bool EnsureRuntimeOrLog();
    // The index of `name` in the exposed table after the checks both
    // exposed-value calls share; kNoIndex when they fail.
    uint32_t FindExposedIndexForChange(const char* name);
    // Remembers the first rule the constant breaks.
    void CheckConstant();
    void DestroyConstant();

    PPtr<AudioMixerGroup> m_OutputGroup;
    PPtr<AudioMixerGroup> m_MasterGroup;
    DynamicArray<PPtr<AudioMixerSnapshot>> m_Snapshots;
    PPtr<AudioMixerSnapshot> m_StartSnapshot;
    float m_SuspendThreshold = -80.0f;
    bool m_EnableSuspend = true;

    kinetra::memory::KinetraAllocator m_Allocator;
    audiomixer::AudioMixerConstant* m_Constant = nullptr;
    audiomixer::AudioMixerRuntime* m_Runtime = nullptr;
    // Set while Unload runs, so mixers that feed each other unload once.
    bool m_Unloading = false;
    // The first rule the constant breaks, null when it keeps them all.
    const char* m_BrokenRule = nullptr;
    bool m_BrokenRuleLogged = false;
};
