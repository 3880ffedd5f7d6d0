// MonoBehaviour: the script component. Until scripts exist it has no managed
// instance and no script methods, so it joins no update manager and its
// general message handler has nothing to call.
#pragma once

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/PPtr.h"

class MonoScript;

class MonoBehaviour : public Behaviour
{
    DECLARE_OBJECT_CLASS(MonoBehaviour, Behaviour, 114, false)
public:
    MonoBehaviour(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    // The managers to join follow from the script's methods: none without a script.
    void AddToManager() override {}
    void RemoveFromManager() override {}

    // The script asset (a MonoScript) by instance ID; 0 without a script.
    int32_t GetScriptInstanceID() const { return m_Script.GetInstanceID(); }
    void SetScriptInstanceID(int32_t instanceID) { m_Script.SetInstanceID(instanceID); }

    // Installs the general handler that receives every script message.
    static void InitializeClass();

private:
    PPtr<MonoScript> m_Script;
};

// Enters MonoBehaviour's callback record; the class registration list calls it.
void RegisterMonoBehaviourClass();
