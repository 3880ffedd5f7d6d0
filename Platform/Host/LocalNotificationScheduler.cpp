/*
 * Keeps one list of notifications in memory, sorted by fire date, which is filled from the
 * schedule file on first use and written back whole when it changes. Scheduling finds its place by
 * binary search and delivery takes the due ones off the front, so both depend on that order. The
 * list, the path override, the handler and the clock are shared by all the functions without a
 * lock.
 */
#include "Platform/Host/LocalNotificationScheduler.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "Platform/Host/LocalNotificationScheduleFile.h"
#include "Platform/Host/PlayerPrefsFile.h"
#include "Platform/Host/TemporaryFiles.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/Core/LogMessage.h"

// The only one of these keys looked up here; the others pass through to the handler unread. Under
// a changed name, notifications already saved would seem to have no date and be due at once.
const char* const kLocalNotificationFireDateKey = "fireDate";
const char* const kLocalNotificationAlertBodyKey = "alertBody";
const char* const kLocalNotificationAlertActionKey = "alertAction";
const char* const kLocalNotificationSoundNameKey = "soundName";
const char* const kLocalNotificationBadgeNumberKey = "applicationIconBadgeNumber";
const char* const kLocalNotificationUserInfoKey = "userInfo";
const char* const kLocalNotificationDefaultSoundName = "UILocalNotificationDefaultSoundName";
const char* const kLocalNotificationScheduleFileName = "LocalNotifications.json";

namespace
{
std::string g_PathOverride;
// No value means the file has not been read yet, which is different from a schedule that was read
// and is empty.
std::optional<std::vector<DictionaryValue>> g_Schedule;
LocalNotificationDeliveryHandler g_Handler = nullptr;
LocalNotificationClock g_Clock = nullptr;

// A notification without a date is due at once.
double FireDateOf(const DictionaryValue& notification)
{
    const DictionaryValue* date = notification.Find(kLocalNotificationFireDateKey);
    // A fire date of another kind counts as none. Minus infinity sorts before every date and is
    // never later than the current time. The date is compared with NowUnixSeconds directly, so it
    // must be in Unix seconds.
    return date != nullptr && date->GetKind() == DictionaryValue::Kind::kDate ? date->GetNumber() : -HUGE_VAL;
}

void LogScheduleError(const std::string& text)
{
    LogError(("Local notification schedule " + GetLocalNotificationSchedulePath() + ": " + text).c_str());
}

// A file that cannot be read is set aside, so that writing the schedule
// again never destroys what it held.
std::vector<DictionaryValue> ReadSchedule()
{
    const std::string path = GetLocalNotificationSchedulePath();
    if (path.empty())
        return {};
    RemoveStaleTemporaryFiles(path);
    std::string bytes;
    std::string error;
    const PrefsFileRead read = ReadPrefsFile(path, bytes, &error);
    if (read == PrefsFileRead::kMissing)
        return {};
    std::vector<DictionaryValue> notifications;
    // The decoder runs only on bytes that were read, so error holds the reason from whichever of
    // the two steps failed.
    if (read == PrefsFileRead::kRead && DecodeLocalNotificationSchedule(bytes, notifications, &error))
        return notifications;
    std::string kept;
    SetPrefsFileAside(path, kept, nullptr);
    LogScheduleError(error + "; the file was kept aside as " + kept + " and the schedule starts empty");
    return {};
}

// Reads the file once; later changes made to it from outside go unseen until the path is set
// again, which also ends the life of the returned reference.
std::vector<DictionaryValue>& Schedule()
{
    if (!g_Schedule)
        g_Schedule = ReadSchedule();
    return *g_Schedule;
}

void WriteSchedule()
{
    // The text logged when there is no path, as ReplacePrefsFile is then not called. After a
    // failed write the change stays in memory, and the next write includes it.
    std::string error = "no library folder";
    if (GetLocalNotificationSchedulePath().empty() ||
        !ReplacePrefsFile(GetLocalNotificationSchedulePath(), EncodeLocalNotificationSchedule(Schedule()), &error))
        LogScheduleError("not written: " + error);
}

double NowUnixSeconds()
{
    if (g_Clock != nullptr)
        return g_Clock();
    using namespace std::chrono;
    // The system clock, not the monotonic one, because fire dates are calendar times that must
    // keep their meaning across runs.
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

void ScheduleLocalNotification(const DictionaryValue& notification)
{
    // The decoder refuses a whole file for one entry that is not a dictionary, so letting one in
    // would cost the entire schedule at the next start.
    if (notification.GetKind() != DictionaryValue::Kind::kDictionary)
        return;
    std::vector<DictionaryValue>& schedule = Schedule();
    const double fireDate = FireDateOf(notification);
    // upper_bound finds the first later date: with 10, 20, 20, 30 in the list, a new 20 goes just
    // before the 30.
    const auto place = std::upper_bound(schedule.begin(), schedule.end(), fireDate,
                                        [](double date, const DictionaryValue& item) { return date < FireDateOf(item); });
    schedule.insert(place, notification);
    WriteSchedule();
}

void CancelLocalNotification(const DictionaryValue& notification)
{
    if (std::erase(Schedule(), notification) > 0)
        WriteSchedule();
}

void CancelAllLocalNotifications()
{
    // Going through Schedule() reads the file first, so an unreadable one is dealt with by
    // ReadSchedule before the empty list is written.
    Schedule().clear();
    WriteSchedule();
}

std::vector<DictionaryValue> GetScheduledLocalNotifications() { return Schedule(); }

void SetLocalNotificationDeliveryHandler(LocalNotificationDeliveryHandler handler) { g_Handler = handler; }

void DeliverDueLocalNotifications()
{
    if (g_Handler != nullptr)
        DeliverDueLocalNotificationsAt(NowUnixSeconds());
}

void DeliverDueLocalNotificationsAt(double unixSeconds)
{
    // Without a handler the due notifications stay in the schedule instead of being taken out and
    // lost.
    if (g_Handler == nullptr)
        return;
    std::vector<DictionaryValue>& schedule = Schedule();
    // A date equal to the given time is due: at 100, dates of 90 and 100 go out and 101 stays.
    const auto firstPending = std::find_if(schedule.begin(), schedule.end(), [unixSeconds](const DictionaryValue& item) {
        return FireDateOf(item) > unixSeconds;
    });
    // With nothing due the file is left alone, so frequent checks cost no writes.
    if (firstPending == schedule.begin())
        return;
    // Taken out and written first, so a handler that schedules or cancels
    // works on the remaining schedule.
    std::vector<DictionaryValue> due(std::make_move_iterator(schedule.begin()), std::make_move_iterator(firstPending));
    // The entries before firstPending have been moved from, so they must go before the list is
    // written or searched again.
    schedule.erase(schedule.begin(), firstPending);
    WriteSchedule();
    // The batch is fixed by now: a notification that a handler schedules, even one already due,
    // waits for the next call.
    for (const DictionaryValue& notification : due)
        g_Handler(notification);
}

void SetLocalNotificationClock(LocalNotificationClock clock) { g_Clock = clock; }

void SetLocalNotificationSchedulePath(const std::string& path)
{
    g_PathOverride = path;
    g_Schedule.reset();
}

std::string GetLocalNotificationSchedulePath()
{
    if (!g_PathOverride.empty())
        return g_PathOverride;
    const std::string folder = GetLibraryFolderPath();
    return folder.empty() ? std::string() : folder + "/" + kLocalNotificationScheduleFileName;
}
