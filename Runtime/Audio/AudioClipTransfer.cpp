// The clips' stored form: SampleClip stores its name only; AudioClip adds
// its format, load settings and resource after it, with no class version.
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/StreamedResourceTraits.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction> void SampleClip::Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

// The order of these calls is the stored layout. With no class version to tell two layouts apart,
// moving, adding or dropping a field would make existing data read wrongly from that point on.
template <class TransferFunction> void AudioClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LoadType, "m_LoadType");
    transfer.Transfer(m_Channels, "m_Channels");
    transfer.Transfer(m_Frequency, "m_Frequency");
    transfer.Transfer(m_BitsPerSample, "m_BitsPerSample");
    transfer.Transfer(m_Length, "m_Length");
    transfer.Transfer(m_IsTrackerFormat, "m_IsTrackerFormat");
    // The padding after the flag is part of the stored form too, so it stays even though it
    // carries no value.
    transfer.Align();
    transfer.Transfer(m_SubsoundIndex, "m_SubsoundIndex");
    transfer.Transfer(m_PreloadAudioData, "m_PreloadAudioData");
    transfer.Transfer(m_LoadInBackground, "m_LoadInBackground");
    transfer.Transfer(m_Legacy3D, "m_Legacy3D");
    // The three flags above are stored back to back and share this one pad.
    transfer.Align();
    transfer.Transfer(m_Resource, "m_Resource");
    transfer.Transfer(m_CompressionFormat, "m_CompressionFormat");
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFERS(SampleClip)
IMPLEMENT_OBJECT_TRANSFERS(AudioClip)
