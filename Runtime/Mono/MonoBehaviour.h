// MonoBehaviour: the script component. Until scripts exist it has no managed
// instance and no script methods, so it joins no update manager and its
// general message handler has nothing to call.
#pragma once

#include "Runtime/Objects/Behaviour.h"

class MonoBehaviour : public Behaviour
{
    DECLARE_OBJECT_CLASS(MonoBehaviour, Behaviour, 114, false)
public:
    MonoBehaviour(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    // The managers to join follow from the script's methods: none without a script.
    void AddToManager() override {}
    void RemoveFromManager() override {}

    // Installs the general handler that receives every script message.
    static void InitializeClass();
};

// Enters MonoBehaviour's callback record; the class registration list calls it.
void RegisterMonoBehaviourClass();
