// AudioMixerSnapshot (class 272): one snapshot of a mixer, named as a
// start snapshot. The runtime finds it in the constant by the hash of its
// name, not by its GUID.
#pragma once

#include "Runtime/Audio/AudioMixerReferences.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Support/Guid.h"

class AudioMixerSnapshot : public NamedObject
{
    DECLARE_OBJECT_CLASS(AudioMixerSnapshot, NamedObject, 272, false)
public:
    AudioMixerSnapshot(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    void AwakeFromLoad(int awakeMode) override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    const PPtr<AudioMixer>& GetAudioMixer() const { return m_AudioMixer; }
    void SetAudioMixer(const PPtr<AudioMixer>& mixer) { m_AudioMixer = mixer; }
    const GUID& GetSnapshotID() const { return m_SnapshotID; }

private:
    PPtr<AudioMixer> m_AudioMixer;
    GUID m_SnapshotID;
};
