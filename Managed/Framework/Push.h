// Tollfen.Push: the device's push registration and the game's local
// notifications, at most one pending per type text. The push service's
// player id reaches the backend's player records once the service reports it.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/Object.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"
#include "Platform/ScriptRuntime/String.h"

namespace Tollfen
{
class Push : public ostrac::Object
{
public:
    // Needs the PushConfig record (an error without it); starts an empty
    // notification list.
    static void Init();
    // The push service's answer: keeps the player id, not the token.
    static void IdsAvailable(const ostrac::Ref<ostrac::String>& playerID, const ostrac::Ref<ostrac::String>& pushToken);
    // The push service's id of this device; none until the service reports it.
    static ostrac::Ref<ostrac::String> playerID() { return s_PlayerID; }
    static ostrac::Ref<ostrac::List<ostrac::String*>> allNotifications() { return s_AllNotifications; }

    // Replaces any pending notification of the type with one firing delay
    // seconds from now, titled, with the default sound and badge 1.
    static void ScheduleLocalNotification(const ostrac::Ref<ostrac::String>& type,
                                          const ostrac::Ref<ostrac::String>& title,
                                          const ostrac::Ref<ostrac::String>& message, int32_t delay);
    // Cancels the first pending notification of the type; none is no error.
    static void CancelLocalNotification(const ostrac::Ref<ostrac::String>& type);
    static void CancelAllLocalNotifications();

    static void ResetForTests();

private:
    OSTRAC_REGISTRATION_ACCESS;

    static ostrac::Ref<ostrac::String> s_PlayerID;
    static ostrac::Ref<ostrac::List<ostrac::String*>> s_AllNotifications;
};

// The other platform's notifications, which this platform does not show:
// every operation does nothing.
class AndroidNotification : public ostrac::Object
{
public:
    static void SendNotification(int32_t id, int64_t delay, const ostrac::Ref<ostrac::String>& title,
                                 const ostrac::Ref<ostrac::String>& message, int32_t backgroundColour, bool sound,
                                 bool vibrate, bool lights, const ostrac::Ref<ostrac::String>& bigIcon);
    static void SendRepeatingNotification(int32_t id, int64_t delay, int64_t timeout,
                                          const ostrac::Ref<ostrac::String>& title,
                                          const ostrac::Ref<ostrac::String>& message, int32_t backgroundColour,
                                          bool sound, bool vibrate, bool lights,
                                          const ostrac::Ref<ostrac::String>& bigIcon);
    static void CancelNotification(int32_t id);
};
}  // namespace Tollfen
