// The local-notification schedule: its file (every value kind surviving the
// round trip, malformed files refused and kept aside, mode 0600), the
// scheduler's order, cancelling and listing, and delivery from the run loop
// of what comes due during a run and of what came due before launch.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Host/FrameTimer.h"
#include "Platform/Host/HeadlessHost.h"
#include "Platform/Host/HostRunLoop.h"
#include "Platform/Host/LocalNotificationScheduleFile.h"
#include "Platform/Host/LocalNotificationScheduler.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The fixture starts its clock here and the tests write fire dates as offsets from it: a negative
// offset is already due, a positive one still to come.
constexpr double kLaunchTime = 1.9e9;  // seconds since the Unix epoch, in 2030

// Two calls with the same body and date give dictionaries that compare equal, which the cancel
// test depends on. Only those two keys are set; a test that wants user info adds it to the result.
DictionaryValue Notification(const char* body, double fireDate)
{
    DictionaryValue notification = DictionaryValue::Dictionary();
    notification.Set(kLocalNotificationFireDateKey, DictionaryValue::Date(fireDate));
    notification.Set(kLocalNotificationAlertBodyKey, DictionaryValue::String(body));
    return notification;
}

// Keeps the order of the list, so one comparison checks content and order together. The result of
// Find is used without a null test, so each dictionary passed in must have an alert body.
std::vector<std::string> Bodies(const std::vector<DictionaryValue>& notifications)
{
    std::vector<std::string> bodies;
    for (const DictionaryValue& notification : notifications)
        bodies.push_back(notification.Find(kLocalNotificationAlertBodyKey)->GetString());
    return bodies;
}

// A deeply nested user info of the given depth below the notification.
DictionaryValue Nested(int depth)
{
    // Built from the inside out. The depth counts arrays only, not the string in the middle:
    // Nested(2) is [["leaf"]].
    DictionaryValue value = DictionaryValue::String("leaf");
    for (int i = 0; i < depth; ++i)
    {
        DictionaryValue array = DictionaryValue::Array();
        array.Append(std::move(value));
        // The Append above moved from value, so it must be assigned again before the next pass or
        // the return reads it.
        value = std::move(array);
    }
    return value;
}

std::string NestedJson(int depth)
{
    // The file's text for one notification whose key "k" holds arrays around a null, written by
    // hand so that it can go deeper than the bound. NestedJson(1) ends in
    // ["k",{"array":[null]}]]}]}.
    std::string text = R"({"version":1,"notifications":[{"dictionary":[["k",)";
    for (int i = 0; i < depth; ++i)
        text += R"({"array":[)";
    text += "null";
    for (int i = 0; i < depth; ++i)
        text += "]}";
    // Closes the pair, the list of pairs, the dictionary's object, the notification list and the
    // outer object, in that order.
    return text + "]]}]}";
}

// The scheduler on a scratch file and a clock of the test's own.
class LocalNotificationSchedulerTest : public testing::Test
{
protected:
    LocalNotificationSchedulerTest()
    {
        // A writable array, because mkdtemp replaces the X's in place and returns the same buffer.
        char folder[] = "/tmp/moxel-notifications-XXXXXX";
        m_Folder = mkdtemp(folder) != nullptr ? folder : "";
        SetLocalNotificationSchedulePath(Path());
        s_Now = kLaunchTime;
        // The clock reads s_Now at each call, so a test could move time by assigning to it. Being
        // static, s_Now needs no capture.
        SetLocalNotificationClock([] { return s_Now; });
        // The static lists outlive each fixture object, so what an earlier test recorded has to be
        // dropped here.
        s_Delivered.clear();
        s_DeliveredAt.clear();
    }
    ~LocalNotificationSchedulerTest() override
    {
        // The handler, the clock and the path belong to the process rather than to the fixture, so
        // they are reset before the scratch folder goes.
        SetLocalNotificationDeliveryHandler(nullptr);
        SetLocalNotificationClock(nullptr);
        SetLocalNotificationSchedulePath("");
        // The overload taking an error code reports a failure instead of throwing, and an
        // exception leaving a destructor would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    // The constructor does not make the Library folder. Scheduling has to create it, and a test
    // that writes the file by hand makes it first.
    std::string Path() const { return m_Folder + "/Library/" + kLocalNotificationScheduleFileName; }
    // As a new launch sees the schedule: read again from the file.
    static void Relaunch(const std::string& path) { SetLocalNotificationSchedulePath(path); }

    // Static, so that its address can be given as the delivery handler. It keeps a copy of the
    // notification for the test to look at later.
    static void Record(const DictionaryValue& notification) { s_Delivered.push_back(notification); }

    // Static because the clock and the handlers are lambdas without captures or a plain function,
    // which have no fixture object to reach through.
    static inline double s_Now = 0.0;
    static inline std::vector<DictionaryValue> s_Delivered;
    // Manual-clock nanoseconds of each delivery.
    static inline std::vector<uint64_t> s_DeliveredAt;
    std::string m_Folder;
};
}  // namespace

TEST(LocalNotificationScheduleFile, EveryValueKindSurvivesTheRoundTrip)
{
    DictionaryValue userInfo = DictionaryValue::Dictionary();
    // The two bytes are one UTF-8 character, and the quotation marks have to be escaped inside a
    // JSON string.
    userInfo.Set("text", DictionaryValue::String("caf\xC3\xA9 \"quoted\""));
    // 0.1 has no exact binary form, so the text must carry enough digits to give back the same
    // double.
    userInfo.Set("double", DictionaryValue::Number(0.1));
    userInfo.Set("float", DictionaryValue::Number(DictionaryValue::kNumberTypeFloat, 2.5));
    userInfo.Set("short", DictionaryValue::Integer(DictionaryValue::kNumberTypeInt16, -7));
    userInfo.Set("int", DictionaryValue::Integer(DictionaryValue::kNumberTypeInt32, 2147483647));
    // Written as a subtraction because 9223372036854775808 does not fit a signed 64-bit literal.
    // Read back through a double, integers of this size could lose their low digits.
    userInfo.Set("long", DictionaryValue::Integer(DictionaryValue::kNumberTypeInt64, -9223372036854775807 - 1));
    userInfo.Set("bool", DictionaryValue::Integer(DictionaryValue::kNumberTypeBoolean, 1));
    userInfo.Set("data", DictionaryValue::Data({0, 255, 7}));
    userInfo.Set("date", DictionaryValue::Date(-0.5));
    // The notification and its user info are two levels already, so the arrays below them take the
    // whole value exactly to the bound.
    userInfo.Set("nested", Nested(kMaxDictionaryValueDepth - 2));
    userInfo.Set("empty", DictionaryValue::Dictionary());
    DictionaryValue notification = Notification("body", kLaunchTime);
    notification.Set(kLocalNotificationUserInfoKey, userInfo);
    const std::vector<DictionaryValue> written = {notification, Notification("second", 0.0)};

    std::vector<DictionaryValue> read;
    std::string error;
    ASSERT_TRUE(DecodeLocalNotificationSchedule(EncodeLocalNotificationSchedule(written), read, &error)) << error;
    EXPECT_EQ(written, read);
    // Keys come back in the order they were set, not sorted: "text" was first, although "bool"
    // sorts before it.
    EXPECT_EQ("text", read[0].Find(kLocalNotificationUserInfoKey)->GetKey(0));
}

TEST(LocalNotificationScheduleFile, RefusesWhatThisProgramDidNotWrite)
{
    const struct
    {
        const char* what;
        std::string text;
    } kCases[] = {
        {"not JSON", "{\"version\":1,"},
        {"not an object", "[]"},
        {"another version", R"({"version":2,"notifications":[]})"},
        {"no list", R"({"version":1,"notifications":{}})"},
        {"a notification that is no dictionary", R"({"version":1,"notifications":[{"string":"x"}]})"},
        {"an unknown tag", R"({"version":1,"notifications":[{"dictionary":[["k",{"blob":1}]]}]})"},
        {"two tags", R"({"version":1,"notifications":[{"dictionary":[["k",{"date":1,"array":[]}]]}]})"},
        {"a byte past 255", R"({"version":1,"notifications":[{"dictionary":[["k",{"data":[256]}]]}]})"},
        {"a negative byte", R"({"version":1,"notifications":[{"dictionary":[["k",{"data":[-1]}]]}]})"},
        {"a long type code", R"({"version":1,"notifications":[{"dictionary":[["k",{"integer":1,"type":"ii"}]]}]})"},
        {"an unknown type code", R"({"version":1,"notifications":[{"dictionary":[["k",{"number":1,"type":"x"}]]}]})"},
        {"a pair of three", R"({"version":1,"notifications":[{"dictionary":[["k",null,null]]}]})"},
        {"a key that is no string", R"({"version":1,"notifications":[{"dictionary":[[1,null]]}]})"},
        {"nesting past the bound", NestedJson(kMaxDictionaryValueDepth + 1)},
    };
    for (const auto& refused : kCases)
    {
        // Starts with one element, so the check for an empty list shows that a refusal clears what
        // the caller passed in.
        std::vector<DictionaryValue> read = {DictionaryValue::Dictionary()};
        std::string error;
        EXPECT_FALSE(DecodeLocalNotificationSchedule(refused.text, read, &error)) << refused.what;
        EXPECT_TRUE(read.empty()) << refused.what;
        EXPECT_FALSE(error.empty()) << refused.what;
    }
    std::vector<DictionaryValue> read;
    // The accepted side of the bound: one dictionary and kMaxDictionaryValueDepth - 1 arrays. It
    // also shows that the error text may be left out with a null pointer.
    EXPECT_TRUE(DecodeLocalNotificationSchedule(NestedJson(kMaxDictionaryValueDepth - 1), read, nullptr));
}

TEST_F(LocalNotificationSchedulerTest, NothingScheduledListsNothing)
{
    EXPECT_TRUE(GetScheduledLocalNotifications().empty());
    // Listing alone must not create the file.
    EXPECT_FALSE(std::filesystem::exists(Path()));
}

TEST_F(LocalNotificationSchedulerTest, KeepsTheScheduleInFireDateOrderInAPrivateFileAcrossLaunches)
{
    // Scheduled as +60, +10, +60 and listed as +10, +60, +60. The two equal dates keep the order
    // in which they were scheduled.
    ScheduleLocalNotification(Notification("late", kLaunchTime + 60));
    ScheduleLocalNotification(Notification("early", kLaunchTime + 10));
    ScheduleLocalNotification(Notification("late too", kLaunchTime + 60));
    EXPECT_EQ((std::vector<std::string>{"early", "late", "late too"}), Bodies(GetScheduledLocalNotifications()));

    struct stat status{};
    ASSERT_EQ(0, stat(Path().c_str(), &status));
    EXPECT_EQ(0600u, status.st_mode & 0777);
    // Setting the path again makes the scheduler read the file, so the next check is on what was
    // written and not on what was in memory.
    Relaunch(Path());
    EXPECT_EQ((std::vector<std::string>{"early", "late", "late too"}), Bodies(GetScheduledLocalNotifications()));
}

TEST_F(LocalNotificationSchedulerTest, CancelRemovesEveryEqualNotificationAndCancelAllTheRest)
{
    ScheduleLocalNotification(Notification("a", kLaunchTime + 1));
    ScheduleLocalNotification(Notification("b", kLaunchTime + 2));
    ScheduleLocalNotification(Notification("a", kLaunchTime + 1));
    // A newly built dictionary, so the match is by content. One call removes both copies of "a".
    CancelLocalNotification(Notification("a", kLaunchTime + 1));
    EXPECT_EQ((std::vector<std::string>{"b"}), Bodies(GetScheduledLocalNotifications()));
    CancelAllLocalNotifications();
    // Shows that cancelling everything reached the file too, otherwise "b" would come back here.
    Relaunch(Path());
    EXPECT_TRUE(GetScheduledLocalNotifications().empty());
}

TEST_F(LocalNotificationSchedulerTest, AMalformedFileIsKeptAsideAndTheScheduleStartsEmpty)
{
    std::filesystem::create_directories(std::filesystem::path(Path()).parent_path());
    // The temporary stream closes at the end of the statement, so the cut-off text is on disk
    // before the scheduler reads it.
    std::ofstream(Path()) << "{\"version\":1,\"notifications\":[";
    // The capture is in place before the listing below, which is what reads the file and logs.
    LogCapture log;
    EXPECT_TRUE(GetScheduledLocalNotifications().empty());
    EXPECT_TRUE(std::filesystem::exists(Path() + ".malformed"));
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_NE(std::string::npos, log.Messages()[0].find("kept aside"));
}

TEST_F(LocalNotificationSchedulerTest, DeliversOnlyWithAHandlerAndOnlyWhatIsDue)
{
    ScheduleLocalNotification(Notification("due", kLaunchTime - 5));
    ScheduleLocalNotification(Notification("pending", kLaunchTime + 5));
    // Without a handler nothing is delivered and nothing is lost: the due notification stays in
    // the schedule with the pending one.
    DeliverDueLocalNotifications();
    EXPECT_EQ(2u, GetScheduledLocalNotifications().size());

    SetLocalNotificationDeliveryHandler(&Record);
    DeliverDueLocalNotifications();
    EXPECT_EQ((std::vector<std::string>{"due"}), Bodies(s_Delivered));
    // After a delivery the file no longer holds the notification, so a new launch does not deliver
    // it a second time.
    Relaunch(Path());
    EXPECT_EQ((std::vector<std::string>{"pending"}), Bodies(GetScheduledLocalNotifications()));
}

// The run loop checks every turn: one that came due before launch arrives
// in the first turn, one that comes due during the run in the turn after
// its moment, each once.
TEST_F(LocalNotificationSchedulerTest, TheRunLoopDeliversWhatCameDueBeforeLaunchAndWhatComesDueDuringTheRun)
{
    ScheduleLocalNotification(Notification("while away", kLaunchTime - 3600));
    const double frameSeconds = 1.0 / kDisplayRefreshRate;
    // Two and a half frames falls between two turns: it is not yet due at frame 2 and is due by
    // frame 3.
    ScheduleLocalNotification(Notification("during the run", kLaunchTime + 2.5 * frameSeconds));
    Relaunch(Path());
    SetManualClockNanoseconds(0);
    // Replaces the fixture's fixed clock with one that follows the manual clock, so the schedule's
    // time moves with the run loop's. Manual time 0 is kLaunchTime.
    SetLocalNotificationClock([] { return kLaunchTime + static_cast<double>(GetManualClockNanoseconds()) * 1e-9; });

    struct Delegate : HostApplicationDelegate
    {
        void DidFinishLaunching() override
        {
            // Set only once launching has finished, so the notification that is already due has to
            // wait for the loop. The time of each delivery is noted beside it.
            SetLocalNotificationDeliveryHandler([](const DictionaryValue& notification) {
                Record(notification);
                s_DeliveredAt.push_back(GetManualClockNanoseconds());
            });
            timer = std::make_unique<FrameTimer>(&GetManualClockNanoseconds, 1, [] {});
            ScheduleFrameTimer(timer.get());
        }
        void HandleLifecycleEvent(HostLifecycleEvent event) override
        {
            // The loop was given a raw pointer to a timer this delegate owns, so it is taken back
            // before the delegate is destroyed.
            if (event == HostLifecycleEvent::kWillTerminate)
                ScheduleFrameTimer(nullptr);
        }
        std::unique_ptr<FrameTimer> timer;
    } delegate;
    std::string errors;
    HeadlessHost host(5, ParseHostEventSchedule("", &errors));
    RunHostLoop(host, delegate);

    EXPECT_EQ((std::vector<std::string>{"while away", "during the run"}), Bodies(s_Delivered));
    ASSERT_EQ(2u, s_DeliveredAt.size());
    // Delivered before the manual clock has moved, that is, in the first turn.
    EXPECT_EQ(0u, s_DeliveredAt[0]);
    // Not before its moment, and less than four frames after launch, which leaves room for the
    // turn at frame 3.
    EXPECT_GE(static_cast<double>(s_DeliveredAt[1]) * 1e-9, 2.5 * frameSeconds);
    EXPECT_LT(static_cast<double>(s_DeliveredAt[1]) * 1e-9, 4 * frameSeconds);
    EXPECT_TRUE(GetScheduledLocalNotifications().empty());
}
