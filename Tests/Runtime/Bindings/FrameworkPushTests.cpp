// The framework's local notifications through the host's schedule: one
// pending notification per type, the later one kept, and cancelling by
// type (an unknown type changing nothing); the push service's player id,
// made once per device and reported on a later frame.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "BindingTestFixture.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Framework/Push.h"
#include "Managed/PushService/PushService.h"
#include "Platform/Host/PluginMessageQueue.h"
#include "Platform/Host/LocalNotificationScheduleFile.h"
#include "Platform/Host/LocalNotificationScheduler.h"
#include "Runtime/Player/PluginMessageDelivery.h"
#include "Tests/Platform/Host/TemporaryPrefsStore.h"

namespace
{
using ostrac::String;
using Tollfen::Push;

// Each local notification test schedules or cancels through Push and reads the outcome back from
// the host's schedule, reduced to type names by TypeOf and PendingTypes. The fixture points that
// schedule at a new temporary folder before the test and clears the notifications, the services
// and the message queue after it. The player id tests either hand an id straight to
// Push::IdsAvailable or let the push service queue it, in which case DispatchPluginMessages has to
// run before Push::playerID gives it.
std::string TypeOf(const DictionaryValue& notification)
{
    const DictionaryValue* info = notification.Find(kLocalNotificationUserInfoKey);
    const DictionaryValue* type = info != nullptr ? info->Find("type") : nullptr;
    return type != nullptr ? type->GetString() : "<none>";
}

// The types come in the order the schedule lists them, with duplicates kept, so a type left
// pending twice would show up as two entries.
std::vector<std::string> PendingTypes()
{
    std::vector<std::string> types;
    for (const DictionaryValue& notification : GetScheduledLocalNotifications())
        types.push_back(TypeOf(notification));
    return types;
}

class FrameworkPushTest : public BindingTest
{
protected:
    FrameworkPushTest()
    {
        // mkdtemp replaces the X characters in place, so the template has to be a writable array
        // and not a pointer to a literal.
        char folder[] = "/tmp/moxel-framework-push-XXXXXX";
        m_Folder = mkdtemp(folder) != nullptr ? folder : "";
        SetLocalNotificationSchedulePath(m_Folder + "/" + kLocalNotificationScheduleFileName);
    }
    ~FrameworkPushTest() override
    {
        // Cancelling comes first, while the path still leads to this test's schedule.
        Push::CancelAllLocalNotifications();
        Push::ResetForTests();
        PushNotifications::PushService::ResetForTests();
        // A message still queued here would otherwise be delivered during a later test.
        GetPluginMessageQueue().Clear();
        // The receiver object is looked up by name, as the fixture holds no reference to it. The
        // tests that only schedule notifications may have none, hence the condition.
        if (ostrac::Ref<MoxelEngine::GameObject> receiver = MoxelEngine::GameObject::Find(
                String::Create(PushNotifications::PushServiceReceiver::kGameObjectName)))
            MoxelEngine::Object::DestroyImmediate(receiver);
        SetLocalNotificationSchedulePath("");
        // With an error code remove_all reports a failure through it instead of throwing, which
        // matters inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    std::string m_Folder;
};

TEST_F(FrameworkPushTest, TheSameTypeScheduledTwiceLeavesTheLaterOne)
{
    // The delays are 600 and 300 seconds, so a fire date near the present can come only from the
    // later "daily" call with delay 0.
    Push::ScheduleLocalNotification(String::Create("daily"), String::Create("Open"), String::Create("first"), 600);
    Push::ScheduleLocalNotification(String::Create("gift"), String::Create("Open"), String::Create("a gift"), 300);
    const double before = static_cast<double>(std::time(nullptr));
    Push::ScheduleLocalNotification(String::Create("daily"), String::Create("Come back"), String::Create("second"), 0);
    // time() drops the fraction of a second: scheduling at 100.9 while this reads 100 would put
    // the fire date past the bound, so one second is added to make it 101.
    const double after = static_cast<double>(std::time(nullptr)) + 1;

    const std::vector<DictionaryValue> scheduled = GetScheduledLocalNotifications();
    ASSERT_EQ(2u, scheduled.size());
    // Points into scheduled, which must stay unchanged while the checks below use it.
    const DictionaryValue* daily = nullptr;
    for (const DictionaryValue& notification : scheduled)
    {
        if (TypeOf(notification) == "daily")
            daily = &notification;
    }
    // An ASSERT, since the lines below dereference the pointer.
    ASSERT_NE(nullptr, daily) << "gift and the later daily are pending";
    EXPECT_EQ("second", daily->Find(kLocalNotificationAlertBodyKey)->GetString());
    EXPECT_EQ("Come back", daily->Find(kLocalNotificationAlertActionKey)->GetString());
    EXPECT_EQ(kLocalNotificationDefaultSoundName, daily->Find(kLocalNotificationSoundNameKey)->GetString());
    EXPECT_EQ(1, daily->Find(kLocalNotificationBadgeNumberKey)->GetInteger());
    const double fireDate = daily->Find(kLocalNotificationFireDateKey)->GetNumber();
    EXPECT_LE(std::floor(before) - 1, fireDate) << "delay 0 fires at once";
    EXPECT_GE(after, fireDate);
}

TEST_F(FrameworkPushTest, CancellingATypeRemovesOnlyThatType)
{
    for (const char* type : {"daily", "gift", "energy"})
        Push::ScheduleLocalNotification(String::Create(type), String::Create("t"), String::Create("m"), 60);
    Push::CancelLocalNotification(String::Create("unknown"));
    EXPECT_EQ(3u, PendingTypes().size()) << "an unknown type cancels nothing";
    Push::CancelLocalNotification(String::Create("gift"));
    const std::vector<std::string> left = PendingTypes();
    // The comparison includes the order: removing "gift" from the middle leaves the other two as
    // they were scheduled.
    EXPECT_EQ((std::vector<std::string>{"daily", "energy"}), left);
    Push::CancelAllLocalNotifications();
    EXPECT_TRUE(PendingTypes().empty());
}

TEST_F(FrameworkPushTest, ThePushServiceKeepsThePlayerIdNotTheToken)
{
    EXPECT_FALSE(Push::playerID()) << "none until the service reports it";
    Push::IdsAvailable(String::Create("player-7"), String::Create("token"));
    EXPECT_EQ("player-7", std::string(ostrac::StringToUtf8(Push::playerID().Get()).c_str()));
}
// The service reports the device's id through the plugin message queue, so
// it is known only after the next frame's delivery; the id is made once and
// kept in the preferences, and another device (preferences) gets another.
TEST_F(FrameworkPushTest, ThePushServiceReportsTheDevicesKeptPlayerIdOnALaterFrame)
{
    using PushNotifications::PushService;
    // Declared outside the inner block so that the first device's id is still there to compare
    // once its preferences are gone.
    std::string first;
    {
        TemporaryPrefsStore prefs;
        PushService::GetIdsAvailable(&Push::IdsAvailable);
        EXPECT_FALSE(Push::playerID()) << "reported before the frame's delivery";
        DispatchPluginMessages();
        ASSERT_TRUE(Push::playerID());
        first = ostrac::StringToUtf8(Push::playerID().Get()).c_str();
        EXPECT_EQ(36u, first.size()) << first;
        // Forgets the id Push holds but leaves the preferences alone. Without this the check below
        // would pass on the old value even if the service reported nothing.
        Push::ResetForTests();
        PushService::GetIdsAvailable(&Push::IdsAvailable);
        DispatchPluginMessages();
        ASSERT_TRUE(Push::playerID());
        EXPECT_EQ(first, std::string(ostrac::StringToUtf8(Push::playerID().Get()).c_str())) << "kept, not made anew";
    }
    // The first store has ended with its block, and the push service itself is not reset in
    // between. A different id therefore shows that it follows the preferences and is not held by
    // the service.
    TemporaryPrefsStore otherDevice;
    EXPECT_NE(first, std::string(ostrac::StringToUtf8(PushService::PlayerId().Get()).c_str()));
}
}  // namespace
