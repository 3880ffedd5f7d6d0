// Local notifications reaching plugins: once the application delegate is
// set up, a scheduled notification that comes due is posted as
// "kMoxelDidReceiveLocalNotification" with the notification as user info,
// and nothing is delivered once the delegate is gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/Shell/App/AppController.h"
#include "Platform/Host/LocalNotificationScheduler.h"
#include "Platform/Host/NotificationCenter.h"

namespace
{
// A fixed time handed to the delivery call in place of the clock, so the offsets of -1, +60 and
// +61 seconds decide exactly what is due.
constexpr double kNow = 1.9e9;

// Gives each test a schedule file in a temporary folder of its own and collects the alert body of
// each delivered notification.
class LocalNotificationDelivery : public testing::Test
{
protected:
    LocalNotificationDelivery()
    {
        char folder[] = "/tmp/moxel-shell-notifications-XXXXXX";
        // mkdtemp writes the unique suffix into its argument, which is why the template is a local
        // array and not a pointer to a literal.
        m_Folder = mkdtemp(folder) != nullptr ? folder : "";
        SetLocalNotificationSchedulePath(m_Folder + "/" + kLocalNotificationScheduleFileName);
        RemoveAllNotificationObservers();
        AddNotificationObserver(kMoxelDidReceiveLocalNotification, [this](const HostNotification& posted) {
            ASSERT_NE(nullptr, posted.userInfo);
            bodies.push_back(posted.userInfo->Find(kLocalNotificationAlertBodyKey)->GetString());
        });
    }
    ~LocalNotificationDelivery() override
    {
        // The callback appends to bodies, so it goes first, and the schedule path is reset before
        // its folder is deleted. The error_code overload keeps a failed removal from throwing out
        // of the destructor.
        RemoveAllNotificationObservers();
        SetLocalNotificationSchedulePath("");
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    static void Schedule(const char* body, double fireDate)
    {
        DictionaryValue notification = DictionaryValue::Dictionary();
        notification.Set(kLocalNotificationFireDateKey, DictionaryValue::Date(fireDate));
        notification.Set(kLocalNotificationAlertBodyKey, DictionaryValue::String(body));
        ScheduleLocalNotification(notification);
    }

    std::vector<std::string> bodies;
    std::string m_Folder;
};
}  // namespace

TEST_F(LocalNotificationDelivery, ADueNotificationIsPostedToPluginsWhileTheDelegateLives)
{
    Schedule("due", kNow - 1);
    Schedule("later", kNow + 60);
    {
        MoxelAppController controller;
        controller.init();
        DeliverDueLocalNotificationsAt(kNow);
        EXPECT_EQ((std::vector<std::string>{"due"}), bodies);
        // The same time again: "due" was used up by the first delivery, so the count stays at 1.
        DeliverDueLocalNotificationsAt(kNow);
        EXPECT_EQ(1u, bodies.size());
    }
    // One second past the date of "later", but the controller's scope has ended. Nothing is
    // posted, and the notification stays in the schedule instead of being lost.
    DeliverDueLocalNotificationsAt(kNow + 61);
    EXPECT_EQ(1u, bodies.size());
    EXPECT_EQ(1u, GetScheduledLocalNotifications().size());
}
