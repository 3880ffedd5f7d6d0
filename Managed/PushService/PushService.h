// PushNotifications.PushService: the push service SDK as the game sees it.
// This machine's service registers nobody remotely: the device's player id
// is made once, kept in the preferences under kPlayerIdKey and reported on
// a later frame, through the plugin message queue, to the callback that
// asked for it; there is no push token.
#pragma once

#include "Managed/Engine/MonoBehaviour.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"
#include "Platform/ScriptRuntime/String.h"

namespace PushNotifications
{
using IdsAvailableCallback = void (*)(const ostrac::Ref<ostrac::String>& playerId,
                                      const ostrac::Ref<ostrac::String>& pushToken);

class PushService : public ostrac::Object
{
public:
    static constexpr char kPlayerIdKey[] = "PushService.playerId";

    static void Init(const ostrac::Ref<ostrac::String>& appId, const ostrac::Ref<ostrac::String>& gcmProjectId);
    // Reports this device's ids to the callback on a later frame.
    static void GetIdsAvailable(IdsAvailableCallback callback);
    // The device's player id, made and kept on first use.
    static ostrac::Ref<ostrac::String> PlayerId();
    static void ResetForTests();

private:
    friend class PushServiceReceiver;
    OSTRAC_REGISTRATION_ACCESS;

    static ostrac::Ref<ostrac::String> s_AppId;
    static IdsAvailableCallback s_Waiting;
};

// Receives the service's plugin messages, on "PushService".
class PushServiceReceiver : public MoxelEngine::MonoBehaviour
{
public:
    static constexpr char kGameObjectName[] = "PushService";
    static constexpr char kIdsAvailableMethod[] = "IdsAvailable";

    void IdsAvailable(ostrac::String* playerId);
};
}  // namespace PushNotifications
