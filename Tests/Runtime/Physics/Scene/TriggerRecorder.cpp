#include "TriggerRecorder.h"

#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/ObjectTransfers.h"

std::vector<std::string>& TriggerMessages()
{
    static std::vector<std::string> messages;
    return messages;
}

void TriggerRecorder::InitializeClass()
{
    const MessageDescriptor* const handled[] = {&kOnTriggerEnter, &kOnTriggerStay, &kOnTriggerExit};
    for (const MessageDescriptor* message : handled)
        Moxel::GameObject::RegisterMessageHandler(
            kClassID, *message,
            [](Object* receiver, int messageID, MessageData& data) {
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
    m_WantsStays = wants;
    GetGameObject().UpdateSupportedMessages();
}

IMPLEMENT_OBJECT_TRANSFERS(TriggerRecorder)
