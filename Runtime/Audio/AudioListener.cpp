// The listener's stored form.
#include "Runtime/Audio/AudioListener.h"

#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void AudioListener::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(AudioListener)
