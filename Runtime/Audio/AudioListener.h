// AudioListener: the component that hears the scene; its script members are
// static and act on the audio manager's listener volume and pause.
#pragma once

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/LinkedList.h"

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

    // The audio manager's listener registry links this node.
    ListNode<AudioListener>& GetManagerNode() { return m_ManagerNode; }

private:
    ListNode<AudioListener> m_ManagerNode{this};
};
