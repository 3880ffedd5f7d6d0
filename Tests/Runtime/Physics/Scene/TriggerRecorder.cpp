/*
 * Writes each message a recorder receives as one line of text into a list that the tests read
 * back. InitializeClass registers the handlers for the class; when a message arrives, its handler
 * casts the receiver back to a recorder, takes what it needs from the message data and appends the
 * line. The list is shared by all recorders and nothing here empties it, so lines stay until a
 * caller clears them.
 */
#include "TriggerRecorder.h"

#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/CollisionToScripting.h"

// The list is built on first use, so no order of static initialisation matters. It is returned by
// reference so that callers can clear it.
std::vector<std::string>& TriggerMessages()
{
    static std::vector<std::string> messages;
    return messages;
}

void TriggerRecorder::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(
        kClassID, kOnJointBreak,
        [](Object* receiver, int, MessageData& data) {
            // The cast drops the fraction, so a value of 12.7 is recorded as 12.
            TriggerMessages().push_back(
                std::string(static_cast<TriggerRecorder*>(receiver)->GetGameObject().GetName()) +
                ":OnJointBreak:" + std::to_string(static_cast<int>(data.GetFloat())));
        },
        kOnJointBreak.parameterType);
    Moxel::GameObject::RegisterMessageHandler(
        kClassID, kOnControllerColliderHit,
        [](Object* receiver, int, MessageData&) {
            auto* recorder = static_cast<TriggerRecorder*>(receiver);
            TriggerMessages().push_back(std::string(recorder->GetGameObject().GetName()) + ":OnControllerColliderHit");
            // The line is written first, then the collider is switched off while the hit is still
            // being delivered.
            if (recorder->GetSwitchesCollidersOff())
                if (auto* collider = recorder->GetGameObject().QueryComponent<Collider>())
                    collider->SetEnabled(false);
        },
        kOnControllerColliderHit.parameterType);
    Moxel::GameObject::RegisterMessageHandler(
        kClassID, kOnDidVelocityChange,
        [](Object* receiver, int, MessageData& data) {
            // The data holds a pointer to the velocity. Only y is written, with the six decimals
            // of std::to_string: -2 becomes "-2.000000".
            const auto* velocity = reinterpret_cast<const Vector3f*>(data.value);
            TriggerMessages().push_back(
                std::string(static_cast<TriggerRecorder*>(receiver)->GetGameObject().GetName()) +
                ":OnDidVelocityChange:" + std::to_string(velocity->y));
        },
        kOnDidVelocityChange.parameterType);
    const MessageDescriptor* const collisions[] = {&kOnCollisionEnter, &kOnCollisionStay, &kOnCollisionExit};
    for (const MessageDescriptor* message : collisions)
        Moxel::GameObject::RegisterMessageHandler(
            kClassID, *message,
            [](Object* receiver, int messageID, MessageData& data) {
                const auto* collision = reinterpret_cast<const Collision*>(data.value);
                // The other side: B's while A receives, A's while B does.
                Object* other = collision->swap ? collision->colliderA : collision->colliderB;
                // One handler serves all three collision messages, so the name is looked up from
                // the ID it was called with.
                TriggerMessages().push_back(static_cast<TriggerRecorder*>(receiver)->GetGameObject().GetName() +
                                            std::string(":") +
                                            Moxel::GameObject::GetMessageHandler()->GetMessageName(messageID) + ":" +
                                            static_cast<Moxel::Component*>(other)->GetGameObject().GetName());
            },
            message->parameterType);
    const MessageDescriptor* const handled[] = {&kOnTriggerEnter, &kOnTriggerStay, &kOnTriggerExit};
    for (const MessageDescriptor* message : handled)
        Moxel::GameObject::RegisterMessageHandler(
            kClassID, *message,
            [](Object* receiver, int messageID, MessageData& data) {
                // Here the value is the other component itself, not a pointer to a record as for
                // collisions.
                auto* argument = reinterpret_cast<Moxel::Component*>(data.value);
                TriggerMessages().push_back(static_cast<TriggerRecorder*>(receiver)->GetGameObject().GetName() +
                                            std::string(":") +
                                            Moxel::GameObject::GetMessageHandler()->GetMessageName(messageID) + ":" +
                                            argument->GetGameObject().GetName());
            },
            message->parameterType);
}

void TriggerRecorder::SetWantsStays(bool wants)
{
    // The field has to change before the game object is told to update its messages, because
    // GetSupportedMessages is computed from it.
    m_WantsStays = wants;
    GetGameObject().UpdateSupportedMessages();
}

void TriggerRecorder::SetCollisionInterest(uint32_t bits)
{
    // These bits are combined with the one for trigger stays, so passing 0 here leaves wanted
    // stays in force.
    m_CollisionInterest = bits;
    GetGameObject().UpdateSupportedMessages();
}

IMPLEMENT_OBJECT_TRANSFERS(TriggerRecorder)
