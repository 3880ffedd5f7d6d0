// MonoBehaviour's registration and its general message handler.
#include "Runtime/Mono/MonoBehaviour.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"

namespace
{
// A script component without a script has no method to receive a message.
void HandleScriptMessage(Object*, int, MessageData&) {}

bool WouldHandleScriptMessage(Object*, int, MessageData&) { return false; }
}  // namespace

void MonoBehaviour::InitializeClass()
{
    Moxel::GameObject::RegisterAllMessagesHandler(kClassID, &HandleScriptMessage, &WouldHandleScriptMessage);
}

void RegisterMonoBehaviourClass() { RegisterClassCallbacksOf<MonoBehaviour>(&MonoBehaviour::InitializeClass); }

IMPLEMENT_OBJECT_TRANSFERS(MonoBehaviour)
