// LocalNotification and NotificationServices: internal calls, and the fire
// date's conversion from DateTime.
#include "Managed/Engine/LocalNotification.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::iOS
{
int64_t LocalNotification::m_NSReferenceDateTicks = 631139040000000000;

namespace
{
using ostrac::InternalCall;

constexpr double kTicksPerSecond = 10000000.0;

template <const char* kName>
void SetText(LocalNotification* self, const ostrac::Ref<ostrac::String>& value)
{
    static InternalCall<void(ostrac::Object*, ostrac::String*)> call(kName);
    call(self, value.Get());
}

// The notification crosses as a plain script object.
using NotificationCall = InternalCall<void(ostrac::Object*)>;

constexpr char kSetAlertBody[] = "MoxelEngine.iOS.LocalNotification::set_alertBody(System.String)";
constexpr char kSetAlertAction[] = "MoxelEngine.iOS.LocalNotification::set_alertAction(System.String)";
constexpr char kSetSoundName[] = "MoxelEngine.iOS.LocalNotification::set_soundName(System.String)";
constexpr char kInitWrapper[] = "MoxelEngine.iOS.LocalNotification::InitWrapper()";
constexpr char kDestroy[] = "MoxelEngine.iOS.LocalNotification::Destroy()";
constexpr char kSchedule[] =
    "MoxelEngine.iOS.NotificationServices::ScheduleLocalNotification(MoxelEngine.iOS.LocalNotification)";
constexpr char kCancel[] =
    "MoxelEngine.iOS.NotificationServices::CancelLocalNotification(MoxelEngine.iOS.LocalNotification)";
}  // namespace

ostrac::Ref<LocalNotification> LocalNotification::Create()
{
    ostrac::Ref<LocalNotification> notification = ostrac::New<LocalNotification>();
    if (notification)
        notification->InitWrapper();
    return notification;
}

void LocalNotification::InitWrapper()
{
    static NotificationCall call(kInitWrapper);
    call(this);
}

void LocalNotification::set_fireDate(ostrac::DateTime value)
{
    SetFireDate(static_cast<double>(ostrac::ToUniversalTime(value).ticks - m_NSReferenceDateTicks) / kTicksPerSecond);
}

void LocalNotification::SetFireDate(double dt)
{
    static InternalCall<void(ostrac::Object*, double)> call(
        "MoxelEngine.iOS.LocalNotification::SetFireDate(System.Double)");
    call(this, dt);
}

void LocalNotification::set_alertBody(const ostrac::Ref<ostrac::String>& value) { SetText<kSetAlertBody>(this, value); }
void LocalNotification::set_alertAction(const ostrac::Ref<ostrac::String>& value) { SetText<kSetAlertAction>(this, value); }
void LocalNotification::set_soundName(const ostrac::Ref<ostrac::String>& value) { SetText<kSetSoundName>(this, value); }

void LocalNotification::set_applicationIconBadgeNumber(int32_t value)
{
    static InternalCall<void(ostrac::Object*, int32_t)> call(
        "MoxelEngine.iOS.LocalNotification::set_applicationIconBadgeNumber(System.Int32)");
    call(this, value);
}

ostrac::Ref<ostrac::String> LocalNotification::defaultSoundName()
{
    static InternalCall<ostrac::Ref<ostrac::String>()> call(
        "MoxelEngine.iOS.LocalNotification::get_defaultSoundName()");
    return call();
}

ostrac::Ref<ostrac::Object> LocalNotification::userInfo()
{
    static InternalCall<ostrac::Ref<ostrac::Object>(ostrac::Object*)> call(
        "MoxelEngine.iOS.LocalNotification::get_userInfo()");
    return call(this);
}

void LocalNotification::set_userInfo(const ostrac::Ref<ostrac::Object>& value)
{
    static InternalCall<void(ostrac::Object*, ostrac::Object*)> call(
        "MoxelEngine.iOS.LocalNotification::set_userInfo(System.Collections.IDictionary)");
    call(this, value.Get());
}

void LocalNotification::Destroy()
{
    static NotificationCall call(kDestroy);
    call(this);
}

void LocalNotification::Finalize() { Destroy(); }

void NotificationServices::ScheduleLocalNotification(LocalNotification* notification)
{
    static NotificationCall call(kSchedule);
    call(notification);
}

void NotificationServices::CancelLocalNotification(LocalNotification* notification)
{
    static NotificationCall call(kCancel);
    call(notification);
}

void NotificationServices::CancelAllLocalNotifications()
{
    static InternalCall<void()> call("MoxelEngine.iOS.NotificationServices::CancelAllLocalNotifications()");
    call();
}

ostrac::Array<ostrac::Ref<LocalNotification>> NotificationServices::scheduledLocalNotifications()
{
    static InternalCall<ostrac::Ref<ostrac::ArrayBase>()> call(
        "MoxelEngine.iOS.NotificationServices::get_scheduledLocalNotifications()");
    return ostrac::Array<ostrac::Ref<LocalNotification>>::FromObject(call().Get());
}

struct LocalNotificationAccess
{
    static void Describe(ostrac::ClassBuilder<LocalNotification>& klass)
    {
        klass.Field("m_Ptr", &LocalNotification::m_Ptr).Private().NotSerialized();
        klass.StaticField("m_NSReferenceDateTicks", &LocalNotification::m_NSReferenceDateTicks).Private();
        klass.Constructor(&LocalNotification::InitWrapper);
        klass.Finalizer(&LocalNotification::Finalize);
    }
};
}  // namespace MoxelEngine::iOS

OSTRAC_CLASS(MoxelEngine::iOS::LocalNotification, ostrac::Object, ::MoxelEngine::kEngineAssemblyFileName,
             ::MoxelEngine::iOS::kIOSNamespace, "LocalNotification")
{
    MoxelEngine::iOS::LocalNotificationAccess::Describe(klass);
}
