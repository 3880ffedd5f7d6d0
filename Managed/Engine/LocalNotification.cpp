// LocalNotification and NotificationServices: internal calls, and the fire
// date's conversion from DateTime.
#include "Managed/Engine/LocalNotification.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/LocalNotificationCalls.h"
#include "Runtime/InternalCalls/NotificationServicesCalls.h"

namespace MoxelEngine::iOS
{
// Counted in DateTime ticks from the start of year 1, so it can be subtracted directly from
// another DateTime's ticks.
int64_t LocalNotification::m_NSReferenceDateTicks = 631139040000000000;

namespace
{
// A DateTime tick is 100 nanoseconds, so ten million of them make a second.
constexpr double kTicksPerSecond = 10000000.0;
}  // namespace

ostrac::Ref<LocalNotification> LocalNotification::Create()
{
    // The allocation is checked before use, and a null result is handed back to the caller.
    // InitWrapper has to run before any setter, because it supplies the native notification they
    // write to.
    ostrac::Ref<LocalNotification> notification = ostrac::New<LocalNotification>();
    if (notification)
        notification->InitWrapper();
    return notification;
}

void LocalNotification::InitWrapper()
{
    Calls::LocalNotification::InitWrapper(this);
}

void LocalNotification::set_fireDate(ostrac::DateTime value)
{
    // The subtraction is done in 64-bit integers before the conversion to double. Tick counts of
    // this size exceed the 53 bits a double holds exactly, so converting first would lose
    // precision. Midnight UTC on 2001-01-02 is 864000000000 ticks past the reference, which gives
    // 86400 seconds; earlier dates than the reference give negative seconds.
    SetFireDate(static_cast<double>(ostrac::ToUniversalTime(value).ticks - m_NSReferenceDateTicks) / kTicksPerSecond);
}

// Takes the seconds as they are, with no time zone conversion; set_fireDate does that before
// calling it.
void LocalNotification::SetFireDate(double dt)
{
    Calls::LocalNotification::SetFireDate(this, dt);
}

void LocalNotification::set_alertBody(const ostrac::Ref<ostrac::String>& value)
{
    Calls::LocalNotification::set_alertBody(this, value.Get());
}

void LocalNotification::set_alertAction(const ostrac::Ref<ostrac::String>& value)
{
    Calls::LocalNotification::set_alertAction(this, value.Get());
}

void LocalNotification::set_soundName(const ostrac::Ref<ostrac::String>& value)
{
    Calls::LocalNotification::set_soundName(this, value.Get());
}

void LocalNotification::set_applicationIconBadgeNumber(int32_t value)
{
    Calls::LocalNotification::set_applicationIconBadgeNumber(this, value);
}

ostrac::Ref<ostrac::String> LocalNotification::defaultSoundName()
{
    return Calls::LocalNotification::get_defaultSoundName();
}

ostrac::Ref<ostrac::Object> LocalNotification::userInfo()
{
    return Calls::LocalNotification::get_userInfo(this);
}

void LocalNotification::set_userInfo(const ostrac::Ref<ostrac::Object>& value)
{
    Calls::LocalNotification::set_userInfo(this, value.Get());
}

void LocalNotification::Destroy()
{
    Calls::LocalNotification::Destroy(this);
}

// Releases through the same call as an explicit Destroy, for notifications the game never
// destroyed itself.
void LocalNotification::Finalize() { Destroy(); }

void NotificationServices::ScheduleLocalNotification(LocalNotification* notification)
{
    Calls::NotificationServices::ScheduleLocalNotification(notification);
}

void NotificationServices::CancelLocalNotification(LocalNotification* notification)
{
    Calls::NotificationServices::CancelLocalNotification(notification);
}

void NotificationServices::CancelAllLocalNotifications()
{
    Calls::NotificationServices::CancelAllLocalNotifications();
}

ostrac::Array<ostrac::Ref<LocalNotification>> NotificationServices::scheduledLocalNotifications()
{
    // The temporary reference returned by the call lives until the end of the full expression, so
    // the raw pointer stays valid while FromObject uses it.
    return ostrac::Array<ostrac::Ref<LocalNotification>>::FromObject(
        Calls::NotificationServices::get_scheduledLocalNotifications().Get());
}

// LocalNotification names this struct as a friend, so it can take the addresses of the private
// InitWrapper and Finalize. The registration body below lies outside the class and could not.
struct LocalNotificationAccess
{
    static void Describe(ostrac::ClassBuilder<LocalNotification>& klass)
    {
        // The field is inherited from NativeWrapper in C++ but described here under
        // LocalNotification. NotSerialized keeps it out of serialized data.
        klass.Field("m_Ptr", &LocalNotification::m_Ptr).Private().NotSerialized();
        klass.StaticField("m_NSReferenceDateTicks", &LocalNotification::m_NSReferenceDateTicks).Private();
        // The constructor is the same InitWrapper that Create calls, so both ways of making a
        // notification set up the native side alike.
        klass.Constructor(&LocalNotification::InitWrapper);
        klass.Finalizer(&LocalNotification::Finalize);
    }
};
}  // namespace MoxelEngine::iOS

OSTRAC_CLASS_IN(::MoxelEngine::kIOSScope, MoxelEngine::iOS::LocalNotification, ostrac::Object)
{
    MoxelEngine::iOS::LocalNotificationAccess::Describe(klass);
}
