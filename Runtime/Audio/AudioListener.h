// AudioListener: the component that hears the scene, whose script members are
// static and act on the audio output (AudioOutput.h).
#pragma once

#include "Runtime/Objects/Behaviour.h"

class AudioListener : public Behaviour
{
    DECLARE_OBJECT_CLASS(AudioListener, Behaviour, 81, false)
public:
    // The registry base is AudioBehaviour (180), registered as a placeholder class.
    static constexpr int kAudioBehaviourClassID = 180;

    AudioListener(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AddToManager() override {}
    void RemoveFromManager() override {}
};
