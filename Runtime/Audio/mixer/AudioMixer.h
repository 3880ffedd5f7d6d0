// AudioMixer (class 240): the asset that owns a compiled mixer constant, its
// snapshots, the snapshot it starts in and the group of another mixer its
// master feeds. The constant and its arrays live in the mixer's own
// allocator; a constant that breaks a rule the runtime relies on is checked
// when read, kept out of use and logged once when first asked for.
#pragma once

#include "Runtime/Animation/Kinetra/Allocators.h"
#include "Runtime/Audio/AudioMixerReferences.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Objects/NamedObject.h"

namespace audiomixer
{
struct AudioMixerConstant;
}

class AudioMixer : public NamedObject
{
    DECLARE_OBJECT_CLASS(AudioMixer, NamedObject, 240, false)
public:
    AudioMixer(MemLabelIdentifier label, ObjectCreationMode mode);
    ~AudioMixer() override;

    void CleanupBeforeDestroy() override;
    void CheckConsistency() override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Hook at the end of ResetToStartSnapshot.
    virtual void OnSnapshotReset() {}
    virtual bool AllowsExposedValueChanges() const { return true; }
    virtual int GetStartSnapshotIndex();
    // Hook after the runtime is built.
    virtual void OnRuntimeCreated() {}
    // The constant compiled from editing data, which this system has none
    // of: always null.
    virtual audiomixer::AudioMixerConstant* BuildConstant() { return nullptr; }

    // The constant's index of the snapshot named as `snapshot`; 0, after an
    // error, when the name is not in the constant.
    int FindSnapshotIndex(const AudioMixerSnapshot* snapshot);

    // Frees the constant; a mixer unloaded this way has none to run on.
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
    // The first rule the constant breaks, null when it keeps them all.
    const char* m_BrokenRule = nullptr;
    bool m_BrokenRuleLogged = false;
};
