// The local-notification scheduler this platform lacks: the scheduled
// notifications (each a dictionary value with the keys below) live in a
// file in the library folder, written atomically with mode 0600 after every
// change. The shell checks once per turn of its run loop; a notification
// whose fire date has passed leaves the schedule and goes to the delivery
// handler on the main thread, so one that came due while the program was
// not running is delivered at the first turn after launch. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "Platform/Host/DictionaryValue.h"

// The keys of a notification dictionary.
extern const char* const kLocalNotificationFireDateKey;       // a date
extern const char* const kLocalNotificationAlertBodyKey;      // a string
extern const char* const kLocalNotificationAlertActionKey;    // a string
extern const char* const kLocalNotificationSoundNameKey;      // a string
extern const char* const kLocalNotificationBadgeNumberKey;    // an Int32 number
extern const char* const kLocalNotificationUserInfoKey;       // a dictionary

// The name under which a notification asks for the system's own sound.
extern const char* const kLocalNotificationDefaultSoundName;

// The schedule file's name in the library folder.
extern const char* const kLocalNotificationScheduleFileName;

// Seconds between the Unix epoch and the platform's reference date, 2001-01-01 00:00 UTC.
constexpr double kReferenceDateUnixSeconds = 978307200.0;

// Adds the notification (a dictionary) to the schedule, in fire-date order
// behind those due at the same moment; one without a fire date is due at once.
void ScheduleLocalNotification(const DictionaryValue& notification);
// Removes every scheduled notification equal to this one.
void CancelLocalNotification(const DictionaryValue& notification);
void CancelAllLocalNotifications();
// What is pending, in fire-date order.
std::vector<DictionaryValue> GetScheduledLocalNotifications();

// Receives each notification that comes due.
using LocalNotificationDeliveryHandler = void (*)(const DictionaryValue& notification);
// Until the shell installs a handler, nothing is read or delivered.
void SetLocalNotificationDeliveryHandler(LocalNotificationDeliveryHandler handler);
// Delivers, in fire-date order, what is due now, or at the time given
// (seconds since the Unix epoch).
void DeliverDueLocalNotifications();
void DeliverDueLocalNotificationsAt(double unixSeconds);

// Seconds since the Unix epoch; null goes back to the system clock. Tests
// run the scheduler on a clock of their own.
using LocalNotificationClock = double (*)();
void SetLocalNotificationClock(LocalNotificationClock clock);

// The schedule file; an empty path goes back to the library folder. Setting
// it drops the schedule in memory, so the next call reads the file. Tests
// point it at a scratch file.
void SetLocalNotificationSchedulePath(const std::string& path);
std::string GetLocalNotificationSchedulePath();
