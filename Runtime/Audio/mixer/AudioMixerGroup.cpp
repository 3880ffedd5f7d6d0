// The stored forms of the mixer's group and snapshot objects.
#include "Runtime/Audio/mixer/AudioMixerGroup.h"

#include "Runtime/Audio/mixer/AudioMixerSnapshot.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/GuidSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

void GiveRunTimeObjectGUID(int awakeMode, GUID& guid)
{
    // The mode is tested as a bit mask: 4 and 5 both give a new GUID, while 3 leaves the GUID as
    // it was.
    if ((awakeMode & kAudioMixerCreatedAtRunTimeAwakeMode) != 0)
        GenerateGUID(guid);
}

template <class TransferFunction> void AudioMixerGroup::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the order of the stored fields, base class first, so moving or
    // inserting one changes how existing data is read.
    Super::Transfer(transfer);
    TRANSFER(m_AudioMixer);
    TRANSFER(m_GroupID);
    TRANSFER(m_Children);
}

IMPLEMENT_OBJECT_TRANSFERS(AudioMixerGroup)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(AudioMixerGroup);

void AudioMixerGroup::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // A new GUID here means FindGroupByGUID finds this group only in a constant that holds the
    // same new value.
    GiveRunTimeObjectGUID(awakeMode, m_GroupID);
}

template <class TransferFunction> void AudioMixerSnapshot::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_AudioMixer);
    TRANSFER(m_SnapshotID);
}

IMPLEMENT_OBJECT_TRANSFERS(AudioMixerSnapshot)

void AudioMixerSnapshot::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    GiveRunTimeObjectGUID(awakeMode, m_SnapshotID);
}
