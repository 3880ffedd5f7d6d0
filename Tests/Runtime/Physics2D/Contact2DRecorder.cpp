/*
 * Turns every 2D collision or trigger message that reaches a recorder into a text and a normal,
 * and appends them to one list shared by all recorders. InitializeClass registers the handlers;
 * each handler picks out the other side, and Record stores the entry and then runs the shared
 * action. List and action are function statics, so they keep their contents until a test clears
 * them.
 */
#include "Contact2DRecorder.h"

#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Collision2D.h"

std::vector<Contact2DMessage>& Contact2DMessages()
{
    static std::vector<Contact2DMessage> messages;
    return messages;
}

std::vector<std::string> Contact2DTexts()
{
    std::vector<std::string> texts;
    for (const Contact2DMessage& message : Contact2DMessages())
        texts.push_back(message.text);
    return texts;
}

std::function<void(const std::string&)>& Contact2DAction()
{
    static std::function<void(const std::string&)> action;
    return action;
}

namespace
{
void Record(Object* receiver, int messageID, const Moxel::Component& other, const Vector2f& normal)
{
    const std::string text = static_cast<Contact2DRecorder*>(receiver)->GetGameObject().GetName() + std::string(":") +
                             Moxel::GameObject::GetMessageHandler()->GetMessageName(messageID) + ":" +
                             other.GetGameObject().GetName();
    Contact2DMessages().push_back(Contact2DMessage{text, normal});
    // Runs after the entry is stored, so messages set off by the action land behind it. The text
    // is a local copy, which lets the action clear the list.
    if (Contact2DAction())
        Contact2DAction()(text);
}
}  // namespace

void Contact2DRecorder::InitializeClass()
{
    const MessageDescriptor* const collisions[] = {&kOnCollisionEnter2D, &kOnCollisionStay2D, &kOnCollisionExit2D};
    for (const MessageDescriptor* message : collisions)
        Moxel::GameObject::RegisterMessageHandler(
            kClassID, *message,
            [](Object* receiver, int messageID, MessageData& data) {
                const auto& record = *static_cast<const Collision2D*>(data.GetPointer());
                // A's side (flip set) is told about B, with the normal from B towards A.
                const Collider2D& other = record.flip ? *record.colliderB : *record.colliderA;
                // A record normal of (1, 0) reaches A's side as (-1, 0) and B's side unchanged.
                Record(receiver, messageID, other, record.flip ? record.normal * -1.0f : record.normal);
            },
            message->parameterType);
    const MessageDescriptor* const triggers[] = {&kOnTriggerEnter2D, &kOnTriggerStay2D, &kOnTriggerExit2D};
    for (const MessageDescriptor* message : triggers)
        Moxel::GameObject::RegisterMessageHandler(
            kClassID, *message,
            [](Object* receiver, int messageID, MessageData& data) {
                // Trigger messages carry the other component itself instead of a record, so there
                // is no normal to pass on.
                Record(receiver, messageID, *static_cast<Moxel::Component*>(data.GetObject()), Vector2f(0.0f, 0.0f));
            },
            message->parameterType);
}

IMPLEMENT_OBJECT_TRANSFERS(Contact2DRecorder)
