// MoxelEngine.iOS.LocalNotification: a reminder the platform shows at its
// fire date, with an alert text, an action title, a sound, a badge number
// and a dictionary of the game's own values. The native notification lives
// until Destroy or the finalizer; members called after Destroy raise
// System.NullReferenceException.
#pragma once

#include <cstdint>

#include "Managed/Engine/NativeWrappers.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/CoreLibrary.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine::iOS
{
class LocalNotification : public NativeWrapper
{
public:
    // A new notification with a new, empty native notification.
    static ostrac::Ref<LocalNotification> Create();

    // Local (and unspecified) dates are converted to universal time first.
    void set_fireDate(ostrac::DateTime value);
    // Seconds since 2001-01-01 00:00 UTC.
    void SetFireDate(double dt);
    // Null clears the text.
    void set_alertBody(const ostrac::Ref<ostrac::String>& value);
    void set_alertAction(const ostrac::Ref<ostrac::String>& value);
    void set_soundName(const ostrac::Ref<ostrac::String>& value);
    void set_applicationIconBadgeNumber(int32_t value);
    static ostrac::Ref<ostrac::String> defaultSoundName();
    // Converted from and to the platform's dictionary: strings, numbers,
    // dates, byte lists and nested lists and dictionaries under string keys.
    // Anything else raises MoxelException "Invalid key/value type.".
    ostrac::Ref<ostrac::Object> userInfo();
    void set_userInfo(const ostrac::Ref<ostrac::Object>& value);
    void Destroy();

    // The ticks of 2001-01-01 00:00 UTC.
    static int64_t m_NSReferenceDateTicks;

private:
    friend struct LocalNotificationAccess;
    void InitWrapper();
    void Finalize();
};

class NotificationServices
{
public:
    // A null notification raises System.NullReferenceException "(null)".
    static void ScheduleLocalNotification(LocalNotification* notification);
    static void CancelLocalNotification(LocalNotification* notification);
    static void CancelAllLocalNotifications();
    // New notifications, each a copy of a pending one, in fire-date order.
    static ostrac::Array<ostrac::Ref<LocalNotification>> scheduledLocalNotifications();
};
}  // namespace MoxelEngine::iOS
