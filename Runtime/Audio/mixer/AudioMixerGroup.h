// AudioMixerGroup (class 273): one group of a mixer, the output audio
// sources name. The runtime finds it in its mixer's constant by its GUID;
// its children are stored only.
#pragma once

#include "Runtime/Audio/AudioMixerReferences.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Support/Guid.h"

class AudioMixerGroup : public NamedObject
{
    DECLARE_OBJECT_CLASS(AudioMixerGroup, NamedObject, 273, false)
public:
    AudioMixerGroup(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    void AwakeFromLoad(int awakeMode) override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    const PPtr<AudioMixer>& GetAudioMixer() const { return m_AudioMixer; }
    void SetAudioMixer(const PPtr<AudioMixer>& mixer) { m_AudioMixer = mixer; }
    const GUID& GetGroupID() const { return m_GroupID; }
    void SetGroupID(const GUID& guid) { m_GroupID = guid; }

private:
    PPtr<AudioMixer> m_AudioMixer;
    GUID m_GroupID;
    DynamicArray<PPtr<AudioMixerGroup>> m_Children;
};

// The awake-mode bit of objects made at run time, which get a new GUID.
constexpr int kAudioMixerCreatedAtRunTimeAwakeMode = 4;

// A new GUID into `guid` when `awakeMode` marks an object made at run time.
void GiveRunTimeObjectGUID(int awakeMode, GUID& guid);
