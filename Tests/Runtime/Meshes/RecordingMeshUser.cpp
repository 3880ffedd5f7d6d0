// The recording mesh user's handlers and registration.
#include "Tests/Runtime/Meshes/RecordingMeshUser.h"

#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/ObjectTransfers.h"

// Registers one handler for three mesh messages, which appends the name of each message heard to a
// list shared by the whole process. Nothing here empties that list between tests.
std::vector<std::string>& MeshUserEvents()
{
    static std::vector<std::string> events;
    return events;
}

void RecordingMeshUser::InitializeClass()
{
    const MessageDescriptor* const handled[] = {&kOnDidModifyMesh, &kOnDidModifyMeshBounds, &kOnDidModifyMeshDelete};
    for (const MessageDescriptor* message : handled)
        Moxel::GameObject::RegisterMessageHandler(
            kClassID, *message,
            [](Object*, int messageID, MessageData&) {
                // The handler captures nothing, so it finds the message's name from the ID it is
                // called with.
                MeshUserEvents().push_back(Moxel::GameObject::GetMessageHandler()->GetMessageName(messageID));
            },
            message->parameterType);
}

IMPLEMENT_OBJECT_TRANSFERS(RecordingMeshUser)
