/*
 * Makes and keeps a local player id and hands it to a waiting callback through the plugin message
 * queue. GetIdsAvailable stores the callback and queues the id; the receiver's IdsAvailable later
 * takes the callback out and calls it.
 */
#include "Managed/PushService/PushService.h"

#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/PluginMessageReceiver.h"
#include "Managed/PushService/PushServiceAssembly.h"
#include "Platform/ScriptRuntime/Guid.h"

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
    // A stored but empty id counts as missing and is replaced.
    if (id && id->GetLength() > 0)
        return id;
    id = ostrac::NewGuidText();
    PlayerPrefs::SetString(key, id);
    PlayerPrefs::Save();
    return id;
}

void PushService::GetIdsAvailable(IdsAvailableCallback callback)
{
    MoxelEngine::EnsurePluginMessageReceiver<PushServiceReceiver>(PushServiceReceiver::kGameObjectName);
    // There is one slot, so a second request before delivery replaces the first callback.
    s_Waiting = callback;
    MoxelEngine::QueuePluginMessage(PushServiceReceiver::kGameObjectName, PushServiceReceiver::kIdsAvailableMethod,
                                    PlayerId());
}

// Clears the static state only; the player id stays in the preferences.
void PushService::ResetForTests()
{
    s_AppId = nullptr;
    s_Waiting = nullptr;
}

void PushServiceReceiver::IdsAvailable(String* playerId)
{
    IdsAvailableCallback callback = PushService::s_Waiting;
    // Emptied before the call, so a callback that asks again keeps its new request. With two
    // messages queued for one callback, the second finds null and does nothing.
    PushService::s_Waiting = nullptr;
    if (callback != nullptr)
        callback(Ref<String>(playerId), nullptr);
}
}  // namespace PushNotifications

PUSH_SERVICE_CLASS(PushNotifications::PushService, ostrac::Object) { OSTRAC_STATIC_FIELD(s_AppId).Private(); }
PUSH_SERVICE_CLASS(PushNotifications::PushServiceReceiver, MoxelEngine::MonoBehaviour) { OSTRAC_METHOD(IdsAvailable); }
