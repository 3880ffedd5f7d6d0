// Local notifications as scripts see them: the user info's conversion both
// ways with its refusals (keys that are not strings, unsupported values,
// nesting and self-containing collections), fire dates, scheduling,
// listing and cancelling through the host's scheduler, and notifications
// that were destroyed or forged.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "BindingTestFixture.h"
#include "Managed/Engine/LocalNotification.h"
#include "Platform/Host/LocalNotificationScheduleFile.h"
#include "Platform/Host/LocalNotificationScheduler.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Runtime/Player/DictionaryConversion.h"
#include "Tests/Support/ScriptStrings.h"
#include "Tests/Support/TimeZoneScope.h"

using MoxelEngine::iOS::LocalNotification;
using MoxelEngine::iOS::NotificationServices;
using ostrac::Ref;
using namespace ostrac::literals;

namespace
{
// What RaisedBy must report for each user info that cannot be converted: the message is compared
// along with the exception's type.
const RaisedException kInvalidKeyValue{"MoxelEngine.MoxelException", kInvalidKeyValueTypeMessage};

// The box's class comes from T, so the width written at the call is the width that the conversion
// sees: Boxed<int32_t>(1) and Boxed<int64_t>(1) end up as different platform number types.
template <class T>
Ref<ostrac::Object> Boxed(T value)
{
    return ostrac::BoxValue(ostrac::ClassOf<T>(), &value);
}

// Compares the exact class before reading, so an Int64 where an Int32 is expected fails even when
// the two numbers are equal.
template <class T>
T Unboxed(const Ref<ostrac::Object>& object)
{
    EXPECT_EQ(ostrac::ClassOf<T>(), object->GetClass());
    return *static_cast<const T*>(ostrac::UnboxValue(object.Get()));
}

// Keys are objects rather than strings, so that a test can also build a table with a key the
// conversion has to refuse.
Ref<ostrac::Hashtable> Table(std::initializer_list<std::pair<Ref<ostrac::Object>, Ref<ostrac::Object>>> entries)
{
    Ref<ostrac::Hashtable> table = ostrac::Hashtable::Create();
    for (const auto& [key, value] : entries)
        table->Add(key, value);
    return table;
}

// Takes items of mixed classes, and none at all: the conversion tells byte lists, mixed lists and
// empty lists apart by what they hold.
Ref<ostrac::ArrayList> ArrayOf(std::initializer_list<Ref<ostrac::Object>> items)
{
    Ref<ostrac::ArrayList> list = ostrac::ArrayList::Create();
    for (const Ref<ostrac::Object>& item : items)
        list->Add(item);
    return list;
}

// Notifications on a scratch schedule file.
class LocalNotificationScripts : public BindingTest
{
protected:
    LocalNotificationScripts()
    {
        // mkdtemp writes the unique name over the X's in place, so the template has to be a
        // writable array and not a pointer to a literal.
        char folder[] = "/tmp/moxel-notification-scripts-XXXXXX";
        m_Folder = mkdtemp(folder) != nullptr ? folder : "";
        // A new folder for each test means that each one starts with an empty schedule.
        SetLocalNotificationSchedulePath(m_Folder + "/" + kLocalNotificationScheduleFileName);
    }
    ~LocalNotificationScripts() override
    {
        // The scheduler lets go of the scratch file before the folder that holds it is removed.
        SetLocalNotificationSchedulePath("");
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    // The user info as the platform holds it after the script set it.
    static DictionaryValue StoredUserInfo(LocalNotification& notification)
    {
        // Empties the schedule first, so that entry 0 below is the notification passed in. A test
        // that calls this loses whatever it had scheduled before.
        NotificationServices::CancelAllLocalNotifications();
        NotificationServices::ScheduleLocalNotification(&notification);
        const std::vector<DictionaryValue> scheduled = GetScheduledLocalNotifications();
        // Find points into the local vector, so the value is copied out on return. A notification
        // without user info gives a default value, in which later lookups are up to the caller to
        // check.
        const DictionaryValue* userInfo = scheduled.at(0).Find(kLocalNotificationUserInfoKey);
        return userInfo != nullptr ? *userInfo : DictionaryValue();
    }

    // Set by the constructor and kept so that the destructor can remove the folder with all it
    // holds.
    std::string m_Folder;
};
}  // namespace

// One table holds a value of each supported kind, so a single conversion covers them side by side.
TEST_F(LocalNotificationScripts, ScriptValuesBecomeThePlatformsValues)
{
    Ref<LocalNotification> notification = LocalNotification::Create();
    notification->set_userInfo(Table({
        {"bytes"_str, ArrayOf({Boxed<uint8_t>(1), Boxed<uint8_t>(255)})},
        {"ints"_str, ArrayOf({Boxed<int32_t>(1), "two"_str, Boxed<int64_t>(3)})},
        {"flag"_str, Boxed<bool>(true)},
        {"ratio"_str, Boxed<float>(0.5f)},
        {"precise"_str, Boxed<double>(0.1)},
        {"big"_str, Boxed<int64_t>(-9000000000)},
        {"epoch"_str, Boxed(ostrac::DateTime{kReferenceDateTicks})},
        {"nothing"_str, ArrayOf({})},
        {"inner"_str, Table({{"k"_str, "v"_str}})},
    }));
    const DictionaryValue stored = StoredUserInfo(*notification);

    // A list of nothing but bytes becomes one data value, while the list under "ints" stays an
    // array in which each number keeps its own width: Int32 1, then text, then Int64 3.
    EXPECT_EQ(DictionaryValue::Data({1, 255}), *stored.Find("bytes"));
    DictionaryValue ints = DictionaryValue::Array();
    ints.Append(DictionaryValue::Integer(DictionaryValue::kNumberTypeInt32, 1));
    ints.Append(DictionaryValue::String("two"));
    ints.Append(DictionaryValue::Integer(DictionaryValue::kNumberTypeInt64, 3));
    EXPECT_EQ(ints, *stored.Find("ints"));
    // A boolean is stored as a number with a type of its own. Without that type it could not be
    // told from the integer 1 on the way back.
    EXPECT_EQ(DictionaryValue::Integer(DictionaryValue::kNumberTypeBoolean, 1), *stored.Find("flag"));
    EXPECT_EQ(DictionaryValue::Number(DictionaryValue::kNumberTypeFloat, 0.5), *stored.Find("ratio"));
    // 0.1 has no exact binary form, so equality here also shows that the double was not narrowed
    // to a float on the way.
    EXPECT_EQ(DictionaryValue::Number(0.1), *stored.Find("precise"));
    // -9000000000 lies below the Int32 minimum of -2147483648, so a cut to 32 bits would show.
    EXPECT_EQ(DictionaryValue::Integer(DictionaryValue::kNumberTypeInt64, -9000000000), *stored.Find("big"));
    // 2001-01-01 00:00 UTC is the platform's date of 0 seconds.
    EXPECT_EQ(DictionaryValue::Date(kReferenceDateUnixSeconds), *stored.Find("epoch"));
    // With no item to mark it as bytes, an empty list becomes an empty array and not empty data.
    EXPECT_EQ(DictionaryValue::Array(), *stored.Find("nothing"));
    EXPECT_EQ("v", stored.Find("inner")->Find("k")->GetString());
    // Sorted by name, "big" would come first. "bytes" was added first, so this checks that the
    // pairs keep the order in which the script added them.
    EXPECT_EQ("bytes", stored.GetKey(0));
}

// Builds the values on the platform side and schedules them directly, so that only the conversion
// towards the script is under test.
TEST_F(LocalNotificationScripts, PlatformValuesBecomeScriptValues)
{
    DictionaryValue userInfo = DictionaryValue::Dictionary();
    // Int16 is the one number type in this dictionary that has no script counterpart.
    userInfo.Set("short", DictionaryValue::Integer(DictionaryValue::kNumberTypeInt16, 7));
    userInfo.Set("int", DictionaryValue::Integer(DictionaryValue::kNumberTypeInt32, -7));
    userInfo.Set("long", DictionaryValue::Integer(DictionaryValue::kNumberTypeInt64, 1LL << 40));
    userInfo.Set("flag", DictionaryValue::Integer(DictionaryValue::kNumberTypeBoolean, 1));
    userInfo.Set("float", DictionaryValue::Number(DictionaryValue::kNumberTypeFloat, 1.5));
    userInfo.Set("double", DictionaryValue::Number(2.25));
    userInfo.Set("data", DictionaryValue::Data({9, 8}));
    userInfo.Set("epoch", DictionaryValue::Date(kReferenceDateUnixSeconds));
    DictionaryValue array = DictionaryValue::Array();
    // The same unsupported type inside an array, placed ahead of a supported item to show what
    // happens to the items after it.
    array.Append(DictionaryValue::Integer(DictionaryValue::kNumberTypeInt16, 1));
    array.Append(DictionaryValue::String("kept"));
    userInfo.Set("array", array);
    DictionaryValue notification = DictionaryValue::Dictionary();
    notification.Set(kLocalNotificationUserInfoKey, userInfo);
    ScheduleLocalNotification(notification);

    ostrac::Array<Ref<LocalNotification>> scheduled = NotificationServices::scheduledLocalNotifications();
    ASSERT_EQ(1, scheduled.Length());
    Ref<ostrac::Object> converted = scheduled[0]->userInfo();
    // Stops the test on another class, because the static_cast below does not check it.
    ASSERT_EQ(ostrac::ClassOf<ostrac::Hashtable>(), converted->GetClass());
    auto* table = static_cast<ostrac::Hashtable*>(converted.Get());

    // The 16-bit number has no script form: its pair is skipped.
    EXPECT_EQ(nullptr, table->get_Item("short"_str.Get()).Get());
    // Nine pairs went in and "short" was dropped, which leaves eight. One unsupported value does
    // not cost the script the rest of its user info.
    EXPECT_EQ(8, table->get_Count());
    EXPECT_EQ(-7, Unboxed<int32_t>(table->get_Item("int"_str.Get())));
    EXPECT_EQ(1LL << 40, Unboxed<int64_t>(table->get_Item("long"_str.Get())));
    EXPECT_TRUE(Unboxed<bool>(table->get_Item("flag"_str.Get())));
    EXPECT_EQ(1.5f, Unboxed<float>(table->get_Item("float"_str.Get())));
    EXPECT_EQ(2.25, Unboxed<double>(table->get_Item("double"_str.Get())));
    EXPECT_EQ(kReferenceDateTicks, Unboxed<ostrac::DateTime>(table->get_Item("epoch"_str.Get())).ticks);
    // Data comes back as a list of boxed bytes, the same form that scripts use to pass data in.
    auto* data = static_cast<ostrac::ArrayList*>(table->get_Item("data"_str.Get()).Get());
    ASSERT_EQ(2, data->get_Count());
    EXPECT_EQ(9, Unboxed<uint8_t>(data->get_Item(0)));
    auto* list = static_cast<ostrac::ArrayList*>(table->get_Item("array"_str.Get()).Get());
    // The Int16 item is left out and the list closes up: two items went in, one came out, and
    // "kept" is now at index 0.
    ASSERT_EQ(1, list->get_Count());
    EXPECT_EQ("kept", Utf8Text(static_cast<ostrac::String*>(list->get_Item(0).Get())));
}

// Each refusal has to happen before the stored value is replaced, so the good user info set first
// must survive all of them.
TEST_F(LocalNotificationScripts, UnsupportedKeysAndValuesRaiseAndLeaveTheUserInfoAsItWas)
{
    Ref<LocalNotification> notification = LocalNotification::Create();
    notification->set_userInfo(Table({{"kept"_str, "yes"_str}}));
    Ref<ostrac::Hashtable> selfContaining = ostrac::Hashtable::Create();
    selfContaining->Add("self"_str, selfContaining);
    Ref<ostrac::ArrayList> selfListing = ostrac::ArrayList::Create();
    // The list contains itself through a second list, so comparing a collection with its direct
    // parent alone would miss the cycle.
    selfListing->Add(ArrayOf({selfListing}));
    Ref<ostrac::Object> deep = "leaf"_str;
    // Wraps the leaf in as many lists as the bound allows. The table put around it below adds one
    // more level, which takes it just past the bound.
    for (int i = 0; i < kMaxDictionaryValueDepth; ++i)
        deep = ArrayOf({deep});

    // The byte list is refused for its Int32, although a list of Int32, text and Int64 converts in
    // an earlier test: once bytes are meant, the other items must be bytes too.
    const struct
    {
        const char* what;
        Ref<ostrac::Object> value;
    } kRefused[] = {
        {"an Int32 key", Table({{Boxed<int32_t>(1), "one"_str}})},
        {"a 16-bit value", Table({{"k"_str, Boxed<int16_t>(1)}})},
        {"a byte list holding an Int32", Table({{"k"_str, ArrayOf({Boxed<uint8_t>(1), Boxed<int32_t>(2)})}})},
        {"a dictionary that contains itself", selfContaining},
        {"a list inside itself", Table({{"k"_str, selfListing}})},
        {"nesting past the bound", Table({{"k"_str, deep}})},
        {"a value that is no collection", "text"_str},
    };
    for (const auto& refused : kRefused)
    {
        EXPECT_EQ(kInvalidKeyValue, RaisedBy([&] { notification->set_userInfo(refused.value); }))
            << refused.what;
        // Schedules the notification again and reads it back, so the check covers what the
        // platform holds and not just what the script object reports.
        EXPECT_EQ("yes", StoredUserInfo(*notification).Find("kept")->GetString()) << refused.what;
    }
    // Both collections refer to themselves, so they are emptied to break the cycles before the
    // test's own references go.
    selfContaining->Clear();
    selfListing->Clear();
}

// Nesting up to the bound converts; the same dictionary twice side by side is no cycle.
TEST_F(LocalNotificationScripts, DeepAndSharedCollectionsWithinTheBoundConvert)
{
    Ref<ostrac::Object> deep = "leaf"_str;
    // One list fewer than in the refusal test: with the table around them the collections come to
    // exactly kMaxDictionaryValueDepth.
    for (int i = 0; i < kMaxDictionaryValueDepth - 1; ++i)
        deep = ArrayOf({deep});
    // Used under two keys below. A cycle check that remembered every collection it had met, rather
    // than those it is still inside, would refuse the second use.
    Ref<ostrac::Hashtable> shared = Table({{"k"_str, "v"_str}});
    Ref<LocalNotification> notification = LocalNotification::Create();
    EXPECT_EQ(kNothingRaised, RaisedBy([&] {
                  notification->set_userInfo(Table({{"deep"_str, deep}, {"a"_str, shared}, {"b"_str, shared}}));
              }));
    const DictionaryValue stored = StoredUserInfo(*notification);
    EXPECT_EQ(*stored.Find("a"), *stored.Find("b"));
}

TEST_F(LocalNotificationScripts, TheFireDateCountsFromTheReferenceDate)
{
    Ref<LocalNotification> notification = LocalNotification::Create();
    // Sixty seconds after the reference date and marked as UTC, so the machine's time zone plays
    // no part in the expected value.
    notification->set_fireDate(ostrac::DateTime{kReferenceDateTicks + 60 * kTicksPerSecond, ostrac::DateTimeKind::Utc});
    notification->set_alertBody("Your shop misses you"_str);
    notification->set_alertAction("Open"_str);
    // Setting null takes the earlier "Open" away again, and the key itself is then absent from the
    // stored dictionary rather than present with an empty text.
    notification->set_alertAction(nullptr);
    notification->set_soundName(LocalNotification::defaultSoundName());
    notification->set_applicationIconBadgeNumber(3);
    NotificationServices::ScheduleLocalNotification(notification.Get());

    const std::vector<DictionaryValue> scheduled = GetScheduledLocalNotifications();
    ASSERT_EQ(1u, scheduled.size());
    const DictionaryValue& stored = scheduled[0];
    EXPECT_EQ(DictionaryValue::Date(kReferenceDateUnixSeconds + 60), *stored.Find(kLocalNotificationFireDateKey));
    EXPECT_EQ("Your shop misses you", stored.Find(kLocalNotificationAlertBodyKey)->GetString());
    EXPECT_EQ(nullptr, stored.Find(kLocalNotificationAlertActionKey));
    EXPECT_EQ(kLocalNotificationDefaultSoundName, stored.Find(kLocalNotificationSoundNameKey)->GetString());
    EXPECT_EQ(3, stored.Find(kLocalNotificationBadgeNumberKey)->GetInteger());
    // User info that was never set reads as null, not as an empty table.
    EXPECT_EQ(nullptr, notification->userInfo().Get());
}

TEST_F(LocalNotificationScripts, ALocalFireDateFiresAtTheSameInstantAsItsUniversalTime)
{
    // In this notation the sign is the offset to add to reach UTC, so "PMT-3" is three hours ahead
    // of it. The scope has to stand before the dates are converted.
    TimeZoneScope zone("PMT-3");
    constexpr int64_t kThreeHours = 3 * 3600 * kTicksPerSecond;
    // Both name 00:01 UTC on the reference date. In this zone the clock then shows 03:01, hence
    // the three hours added to the local one.
    const ostrac::DateTime sameInstant[] = {
        {kReferenceDateTicks + 60 * kTicksPerSecond, ostrac::DateTimeKind::Utc},
        {kReferenceDateTicks + kThreeHours + 60 * kTicksPerSecond, ostrac::DateTimeKind::Local},
    };
    for (const ostrac::DateTime& date : sameInstant)
    {
        Ref<LocalNotification> notification = LocalNotification::Create();
        notification->set_fireDate(date);
        NotificationServices::ScheduleLocalNotification(notification.Get());
    }
    const std::vector<DictionaryValue> scheduled = GetScheduledLocalNotifications();
    // Checks the count first, so that the loop cannot pass by running over too few entries.
    ASSERT_EQ(2u, scheduled.size());
    for (const DictionaryValue& stored : scheduled)
        EXPECT_EQ(DictionaryValue::Date(kReferenceDateUnixSeconds + 60), *stored.Find(kLocalNotificationFireDateKey));
}

TEST_F(LocalNotificationScripts, ScheduledNotificationsAreListedAsCopiesAndCancelled)
{
    EXPECT_EQ(0, NotificationServices::scheduledLocalNotifications().Length());
    Ref<LocalNotification> first = LocalNotification::Create();
    first->SetFireDate(100);
    Ref<LocalNotification> second = LocalNotification::Create();
    // Scheduled second but due first, so the order of scheduling and the order of firing differ.
    second->SetFireDate(50);
    NotificationServices::ScheduleLocalNotification(first.Get());
    NotificationServices::ScheduleLocalNotification(second.Get());

    ostrac::Array<Ref<LocalNotification>> listed = NotificationServices::scheduledLocalNotifications();
    ASSERT_EQ(2, listed.Length());
    // The listed object has a native notification of its own instead of sharing the one that the
    // script scheduled.
    EXPECT_NE(second->m_Ptr, listed[0]->m_Ptr);
    // Changing a listed copy changes neither the schedule nor the original.
    listed[0]->set_alertBody("changed"_str);
    // Cancelling by the original still finds its entry after a listed copy was changed, and takes
    // out just that one.
    NotificationServices::CancelLocalNotification(second.Get());
    ostrac::Array<Ref<LocalNotification>> remaining = NotificationServices::scheduledLocalNotifications();
    ASSERT_EQ(1, remaining.Length());
    // A copy from the list cancels as well as an original does, so a script can cancel without
    // having kept the object it scheduled.
    NotificationServices::CancelLocalNotification(remaining[0].Get());
    EXPECT_EQ(0, NotificationServices::scheduledLocalNotifications().Length());
    // Each copy owns its native notification, so each is destroyed separately, the one from the
    // second listing included.
    for (const Ref<LocalNotification>& copy : listed)
        copy->Destroy();
    remaining[0]->Destroy();
}

TEST_F(LocalNotificationScripts, NullDestroyedAndForgedNotificationsAreRefused)
{
    // Two refusals of the same exception type, told apart by message: no object was passed at all,
    // or the object passed has no live native notification behind it.
    const RaisedException nullArgument{"System.NullReferenceException", "(null)"};
    const RaisedException released{"System.NullReferenceException", "GetRef"};
    EXPECT_EQ(nullArgument, RaisedBy([] { NotificationServices::ScheduleLocalNotification(nullptr); }));
    EXPECT_EQ(nullArgument, RaisedBy([] { NotificationServices::CancelLocalNotification(nullptr); }));

    Ref<LocalNotification> destroyed = LocalNotification::Create();
    destroyed->Destroy();
    EXPECT_EQ(nullptr, destroyed->m_Ptr);
    // The first Destroy cleared the pointer, so a second one finds nothing to release and does not
    // raise.
    EXPECT_EQ(kNothingRaised, RaisedBy([&] { destroyed->Destroy(); }));
    EXPECT_EQ(released, RaisedBy([&] { destroyed->set_alertBody("x"_str); }));
    EXPECT_EQ(released, RaisedBy([&] { NotificationServices::ScheduleLocalNotification(destroyed.Get()); }));

    // An address the script wrote itself is never used as a notification.
    Ref<LocalNotification> forged = LocalNotification::Create();
    // Kept so that the real native notification can be put back and released at the end.
    void* own = forged->m_Ptr;
    // Readable memory of the test itself, so the refusal has to come from the address not being a
    // known notification and not from a failed read.
    int64_t fake[4] = {};
    forged->m_Ptr = fake;
    EXPECT_EQ(released, RaisedBy([&] { forged->SetFireDate(1); }));
    EXPECT_EQ(released, RaisedBy([&] { forged->userInfo(); }));
    // Destroy drops the foreign address without raising. It must not release it either, since the
    // array lives on this function's stack.
    EXPECT_EQ(kNothingRaised, RaisedBy([&] { forged->Destroy(); }));
    EXPECT_EQ(nullptr, forged->m_Ptr);
    forged->m_Ptr = own;
    forged->Destroy();
    // None of the refused calls left an entry behind.
    EXPECT_TRUE(GetScheduledLocalNotifications().empty());
}

// Dates outside DateTime's range (or no number at all) clamp to its ends
// instead of reaching an integer conversion that cannot hold them.
TEST(DictionaryDates, SecondsAndTicksConvertExactlyAtTheReferenceDateAndClampOutsideTheRange)
{
    // The last tick that DateTime can hold, 100 nanoseconds before the year 10000.
    constexpr int64_t kMaxTicks = 3155378975999999999;
    // The half-second case shows that fractions survive: 0.5 seconds is kTicksPerSecond / 2 ticks.
    // NaN compares false with both ends of the range, so it needs an answer of its own, which is
    // 0.
    const struct
    {
        double unixSeconds;
        int64_t ticks;
    } kCases[] = {
        {kReferenceDateUnixSeconds, kReferenceDateTicks},
        {kReferenceDateUnixSeconds + 60, kReferenceDateTicks + 60 * kTicksPerSecond},
        {kReferenceDateUnixSeconds - 0.5, kReferenceDateTicks - kTicksPerSecond / 2},
        {0.0, 621355968000000000},
        {1e300, kMaxTicks},
        {-1e300, 0},
        {std::numeric_limits<double>::infinity(), kMaxTicks},
        {-std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.ticks, UnixSecondsToTicks(c.unixSeconds)) << c.unixSeconds;
    // The way back is checked at two dates: the reference date, and the Unix epoch, whose seconds
    // are 0.
    EXPECT_EQ(kReferenceDateUnixSeconds, TicksToUnixSeconds(kReferenceDateTicks));
    EXPECT_EQ(0.0, TicksToUnixSeconds(621355968000000000));
}
