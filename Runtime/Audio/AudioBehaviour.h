// AudioBehaviour: the abstract base of the audio components (source and
// listener). It stores nothing of its own; each component decides what
// joining and leaving the audio manager means.
#pragma once

#include "Runtime/Objects/Behaviour.h"

class AudioBehaviour : public Behaviour
{
    DECLARE_OBJECT_CLASS(AudioBehaviour, Behaviour, 180, true)
public:
    AudioBehaviour(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    template <class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};
