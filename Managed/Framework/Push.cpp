/*
 * Starts the push service with the ids from the PushConfig record, and schedules and cancels local
 * notifications through the engine's iOS services. A notification is identified by the type text
 * in its user info: scheduling writes it there and cancelling searches for it. Local::Init must
 * have run before Init, which reads the record from the configuration store. The player id comes
 * in through the IdsAvailable callback.
 */
#include "Managed/Framework/Push.h"

#include "Managed/Engine/LocalNotification.h"
#include "Managed/Framework/ConfigRecords.h"
#include "Managed/Framework/FrameworkAssembly.h"
#include "Managed/Framework/Local.h"
#include "Managed/PushService/PushService.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Collections.h"
#include "Platform/ScriptRuntime/DateTime.h"
#include "Platform/ScriptRuntime/Exception.h"

namespace Tollfen
{
namespace
{
using MoxelEngine::iOS::LocalNotification;
using MoxelEngine::iOS::NotificationServices;

constexpr char kTypeKey[] = "type";

// The "type" entry of a notification's user info, as text; empty when none.
std::string TypeOf(LocalNotification& notification)
{
    // A notification without such a table reads as having an empty type, so cancelling an empty
    // type can match it.
    ostrac::Ref<ostrac::Hashtable> info = ostrac::CastTo<ostrac::Hashtable>(notification.userInfo());
    if (!info)
        return std::string();
    for (const auto& [key, value] : info->GetEntries())
    {
        // Keys are compared by their text, since the table holds its own string object for the
        // key, not the constant.
        if (Utf8(ostrac::CastTo<ostrac::String>(key).Get()) == kTypeKey)
            return Utf8(ostrac::CastTo<ostrac::String>(value).Get());
    }
    return std::string();
}
}  // namespace

ostrac::Ref<ostrac::String> Push::s_PlayerID;
ostrac::Ref<ostrac::List<ostrac::String*>> Push::s_AllNotifications;

void Push::Init()
{
    ostrac::Ref<PushConfig> config = ostrac::CastTo<PushConfig>(Local::GetConfig(ostrac::ClassOf<PushConfig>()));
    // GetConfig answers null both before Local::Init and when the store has no such record, so
    // either case ends in this error.
    if (!config)
        ostrac::Raise<ostrac::NullReferenceException>("Object reference not set to an instance of an object");
    PushNotifications::PushService::Init(config->AppId, config->GCMProjectId);
    PushNotifications::PushService::GetIdsAvailable(&Push::IdsAvailable);
    s_AllNotifications = ostrac::List<ostrac::String*>::Create();
}

void Push::IdsAvailable(const ostrac::Ref<ostrac::String>& playerID, const ostrac::Ref<ostrac::String>&)
{
    // The service passes two ids; only the first is kept.
    s_PlayerID = playerID;
}

void Push::ScheduleLocalNotification(const ostrac::Ref<ostrac::String>& type, const ostrac::Ref<ostrac::String>& title,
                                     const ostrac::Ref<ostrac::String>& message, int32_t delay)
{
    // Cancelling first means that scheduling a type again replaces the pending notification: a
    // reminder set for 60 seconds and then for 90 fires once, at the later time.
    CancelLocalNotification(type);
    ostrac::Ref<LocalNotification> notification = LocalNotification::Create();
    ostrac::Ref<ostrac::Hashtable> info = ostrac::Hashtable::Create();
    info->Add(ostrac::String::Create(kTypeKey), type);
    notification->set_userInfo(info);
    notification->set_alertAction(title);
    notification->set_alertBody(message);
    ostrac::DateTime fireDate = ostrac::LocalNow();
    // The delay is in seconds. The cast comes before the multiplication so that the product is
    // computed in 64 bits; a long delay in ticks would not fit in 32. Zero or a negative delay
    // gives a time that is not in the future.
    fireDate.ticks += static_cast<int64_t>(delay) * ostrac::kTicksPerSecond;
    notification->set_fireDate(fireDate);
    notification->set_soundName(LocalNotification::defaultSoundName());
    // The badge is set to 1, not raised by 1, so several notifications do not add up.
    notification->set_applicationIconBadgeNumber(1);
    // Handed over last, when the type, texts, time and sound are all set.
    NotificationServices::ScheduleLocalNotification(notification.Get());
}

void Push::CancelLocalNotification(const ostrac::Ref<ostrac::String>& type)
{
    const std::string wanted = Utf8(type.Get());
    for (const ostrac::Ref<LocalNotification>& pending : NotificationServices::scheduledLocalNotifications())
    {
        if (TypeOf(*pending) == wanted)
        {
            NotificationServices::CancelLocalNotification(pending.Get());
            // One match is enough, because ScheduleLocalNotification leaves at most one pending
            // notification of a type. Leaving at once also avoids walking on through the pending
            // notifications after one was cancelled.
            return;
        }
    }
}

void Push::CancelAllLocalNotifications() { NotificationServices::CancelAllLocalNotifications(); }

void Push::ResetForTests()
{
    // Only the references held by this class are dropped; pending notifications stay scheduled
    // until one of the cancel calls.
    s_PlayerID = nullptr;
    s_AllNotifications = nullptr;
}
void AndroidNotification::SendNotification(int32_t, int64_t, const ostrac::Ref<ostrac::String>&,
                                           const ostrac::Ref<ostrac::String>&, int32_t, bool, bool, bool,
                                           const ostrac::Ref<ostrac::String>&)
{
}

void AndroidNotification::SendRepeatingNotification(int32_t, int64_t, int64_t, const ostrac::Ref<ostrac::String>&,
                                                    const ostrac::Ref<ostrac::String>&, int32_t, bool, bool, bool,
                                                    const ostrac::Ref<ostrac::String>&)
{
}

void AndroidNotification::CancelNotification(int32_t) {}
}  // namespace Tollfen

TOLLFEN_CLASS(Tollfen::Push, ostrac::Object)
{
    // Both static references are registered with the runtime, as in Local and PrivateSocial; a new
    // static reference belongs in this list too.
    OSTRAC_STATIC_FIELD(s_PlayerID).Private();
    OSTRAC_STATIC_FIELD(s_AllNotifications).Private();
}
TOLLFEN_CLASS(Tollfen::AndroidNotification, ostrac::Object) {}
