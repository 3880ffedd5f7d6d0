// A component that writes down the trigger, collision, velocity, joint
// break and controller hit messages its game object gets (and, when asked,
// switches its game object's collider off at a controller hit),
// as "receiver:message:other" by game object names; with stays wanted its
// game object asks for "OnTriggerStay".
#pragma once

#include <string>
#include <vector>

#include "Runtime/Objects/Component.h"

class TriggerRecorder : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(TriggerRecorder, Moxel::Component, 297, false)
public:
    TriggerRecorder(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();
    // 0x200 asks for trigger stays, 0x20 for velocity changes, bit 1 for
    // collision enters and exits and bit 0 for their stays too.
    uint32_t GetSupportedMessages() override { return (m_WantsStays ? 0x200u : 0u) | m_CollisionInterest; }
    void SetCollisionInterest(uint32_t bits);
    void SetWantsStays(bool wants);
    bool GetSwitchesCollidersOff() const { return m_SwitchesCollidersOff; }
    void SetSwitchesCollidersOff(bool value) { m_SwitchesCollidersOff = value; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

private:
    bool m_WantsStays = false;
    bool m_SwitchesCollidersOff = false;
    uint32_t m_CollisionInterest = 0;
};

// Every recorder's messages since the last clear, in order.
std::vector<std::string>& TriggerMessages();
