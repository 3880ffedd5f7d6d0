#include "Managed/PushService/PushService.h"

#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/PushService/PushServiceAssembly.h"
#include "Platform/ScriptRuntime/Guid.h"
#include "Runtime/InternalCalls/LocalServicesCalls.h"

namespace PushNotifications
{
using MoxelEngine::PlayerPrefs;
using ostrac::Ref;
using ostrac::String;

Ref<String> PushService::s_AppId;
IdsAvailableCallback PushService::s_Waiting = nullptr;

void PushService::Init(const Ref<String>& appId, const Ref<String>&) { s_AppId = appId; }

Ref<String> PushService::PlayerId()
{
    const Ref<String> key = String::Create(kPlayerIdKey);
    Ref<String> id = PlayerPrefs::GetString(key);
    if (id && id->GetLength() > 0)
        return id;
    id = ostrac::NewGuidText();
    PlayerPrefs::SetString(key, id);
    PlayerPrefs::Save();
    return id;
}

void PushService::GetIdsAvailable(IdsAvailableCallback callback)
{
    const Ref<String> name = String::Create(PushServiceReceiver::kGameObjectName);
    if (!MoxelEngine::GameObject::Find(name))
    {
        Ref<MoxelEngine::GameObject> object = MoxelEngine::GameObject::Create(name);
        object->AddComponent<PushServiceReceiver>();
        MoxelEngine::Object::DontDestroyOnLoad(object);
    }
    s_Waiting = callback;
    Tollfen::Calls::LocalServices::QueuePluginMessage(name.Get(),
                                                      String::Create(PushServiceReceiver::kIdsAvailableMethod).Get(),
                                                      PlayerId().Get());
}

void PushService::ResetForTests()
{
    s_AppId = nullptr;
    s_Waiting = nullptr;
}

void PushServiceReceiver::IdsAvailable(String* playerId)
{
    IdsAvailableCallback callback = PushService::s_Waiting;
    PushService::s_Waiting = nullptr;
    if (callback != nullptr)
        callback(Ref<String>(playerId), nullptr);
}
}  // namespace PushNotifications

PUSH_SERVICE_CLASS(PushNotifications::PushService, ostrac::Object, "PushService")
{
    OSTRAC_STATIC_FIELD(s_AppId).Private();
}
PUSH_SERVICE_CLASS(PushNotifications::PushServiceReceiver, MoxelEngine::MonoBehaviour, "PushServiceReceiver")
{
    OSTRAC_METHOD(IdsAvailable);
}
