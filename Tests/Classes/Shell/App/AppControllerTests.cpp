// The application delegate's parts that need no engine: the deprecated
// overrides, the assertion of a second start, the notifications for plugins
// and the URL hand-off.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Classes/Shell/App/AppController.h"
#include "Platform/Host/FrameTimer.h"
#include "Platform/Host/NotificationCenter.h"
#include "Tests/Classes/Shell/App/ShellTestSupport.h"

namespace
{
// Claims to implement exactly one selector, so init can be taken through its check for an override
// although the class defines no such method.
class ControllerAnswering : public MoxelAppController
{
public:
    // Only the pointer is kept, so the string has to outlive the controller. The tests pass
    // literals, which do.
    explicit ControllerAnswering(const char* selector) : m_Selector(selector) {}
    bool respondsToSelector(const char* selector) const override { return std::strcmp(selector, m_Selector) == 0; }

private:
    const char* m_Selector;
};

struct PostedNotification
{
    std::string name;
    const void* object;
    std::vector<std::string> keys;
};

// Copies each post as it arrives, because the notification is handed over by reference and is read
// only inside the callback. Its empty name hears posts of different names, as the system event
// test relies on.
class PluginObserver
{
public:
    PluginObserver()
    {
        // Observers are shared by the whole process, so earlier ones are dropped before this one
        // is added.
        RemoveAllNotificationObservers();
        AddNotificationObserver("", [this](const HostNotification& notification) {
            PostedNotification posted{notification.name, notification.object, {}};
            // User info may be null or something other than a dictionary. The null check has to
            // come first, and in both cases the post is still recorded, with no keys.
            if (notification.userInfo != nullptr && notification.userInfo->GetKind() == DictionaryValue::Kind::kDictionary)
                for (size_t index = 0; index < notification.userInfo->GetCount(); ++index)
                    posted.keys.push_back(notification.userInfo->GetKey(index));
            posts.push_back(posted);
        });
    }
    // The callback holds a pointer to this object, so it must be gone before posts is destroyed.
    // This clears the observers of others too, so only one PluginObserver can be in use at a time.
    ~PluginObserver() { RemoveAllNotificationObservers(); }
    std::vector<PostedNotification> posts;
};
}  // namespace

TEST(MoxelAppController, InitFailsForEachDeprecatedOverride)
{
    struct Case
    {
        const char* selector;
        const char* message;
    };
    const Case cases[] = {
        {"createMoxelViewImpl", "createMoxelViewImpl is deprecated and will not be called. Override createMoxelView"},
        {"createViewHierarchyImpl",
         "createViewHierarchyImpl is deprecated and will not be called. Override willStartWithViewController"},
        {"createViewHierarchy", "createViewHierarchy is deprecated and will not be implemented. Use createUI"},
    };
    for (const Case& c : cases)
    {
        // Each case compares the complete list of assertions with a single message, so every round
        // needs a recording of its own.
        ShellRecording recording;
        ControllerAnswering controller(c.selector);
        controller.init();
        EXPECT_EQ(std::vector<std::string>{c.message}, RecordedAssertions()) << c.selector;
    }
    // The counterpart: createMoxelView is the replacement named in the first message, so answering
    // to it raises nothing, and init makes this controller the current one.
    ShellRecording recording;
    ControllerAnswering plain("createMoxelView");
    plain.init();
    EXPECT_TRUE(RecordedAssertions().empty());
    EXPECT_EQ(&plain, GetAppController());
}

TEST(MoxelAppController, StartingAgainAfterTheEngineIsReadyFailsItsAssertionAndStartsNothing)
{
    ShellRecording recording;
    MoxelAppController controller;
    controller.init();
    // Setting the flag by hand stands for a finished start, so the refusal can be tested without
    // running an engine.
    GetShellState().engineReady = true;
    controller.startMoxel();
    EXPECT_EQ(std::vector<std::string>{"[MoxelAppController startMoxel:] called after Moxel has been initialized"},
              RecordedAssertions());
    EXPECT_EQ(0, CountCalls(RecordedShellCalls(), "callbackGfxInited"));
}

TEST(MoxelAppController, SelectingTheRenderingAPITwiceAndReadingItUnselectedFailAssertions)
{
    ShellRecording recording;
    // A creator that refuses every API keeps the selection away from a real GLES context. The
    // assertions about call order do not depend on a context being found.
    SetGLESContextCreator([](int) { return false; });
    MoxelAppController controller;
    // Reading too early yields 0 and the first message below. The first selection then passes
    // silently and the second adds the other message.
    EXPECT_EQ(0, controller.renderingAPI());
    controller.selectRenderingAPI();
    controller.selectRenderingAPI();
    EXPECT_EQ((std::vector<std::string>{
                  "[MoxelAppController renderingAPI] called before [MoxelAppController selectRenderingApi]",
                  "[MoxelAppController selectRenderingApi] called twice"}),
              RecordedAssertions());
}

TEST(MoxelAppController, OpenURLPostsOnlyTheKeysWhoseValuesArePresent)
{
    ShellRecording recording;
    PluginObserver observer;
    MoxelAppController controller;
    // Both optional values are absent, so "url" is the only key. The semicolon and the space show
    // that an odd URL is still accepted and posted.
    EXPECT_TRUE(controller.openURL("pellmora://shop?item=1;rm -rf", std::nullopt, std::nullopt));
    EXPECT_TRUE(controller.openURL("pellmora://x", std::string("other.app"), DictionaryValue::Number(3)));
    // This has to be an ASSERT, since the lines after it index two posts.
    ASSERT_EQ(2u, observer.posts.size());
    EXPECT_EQ(kMoxelOnOpenURL, observer.posts[0].name);
    EXPECT_EQ(&controller, observer.posts[0].object);
    EXPECT_EQ(std::vector<std::string>{"url"}, observer.posts[0].keys);
    EXPECT_EQ((std::vector<std::string>{"url", "sourceApplication", "annotation"}), observer.posts[1].keys);
}

TEST(MoxelAppController, SystemEventsArePostedUnderTheirNamesWithTheDelegateAsObject)
{
    ShellRecording recording;
    PluginObserver observer;
    MoxelAppController controller;
    DictionaryValue payload = DictionaryValue::Dictionary();
    payload.Set("aps", DictionaryValue::String("hello"));
    controller.didReceiveLocalNotification(payload);
    controller.didReceiveRemoteNotification(payload);
    controller.didRegisterForRemoteNotificationsWithDeviceToken({1, 2, 3});
    controller.didFailToRegisterForRemoteNotificationsWithError(DictionaryValue::String("no network"));
    std::vector<std::string> names;
    for (const PostedNotification& posted : observer.posts)
    {
        names.push_back(posted.name);
        EXPECT_EQ(&controller, posted.object);
    }
    // Comparing whole vectors checks the order too, and that each of the four calls posted exactly
    // once.
    EXPECT_EQ((std::vector<std::string>{kMoxelDidReceiveLocalNotification, kMoxelDidReceiveRemoteNotification,
                                        kMoxelDidRegisterForRemoteNotificationsWithDeviceToken,
                                        kMoxelDidFailToRegisterForRemoteNotificationsWithError}),
              names);
}

TEST(MoxelAppController, SupportsAllFourOrientations)
{
    MoxelAppController controller;
    // 30 is 2 + 4 + 8 + 16, one bit for each of the four orientations.
    EXPECT_EQ(30, controller.supportedInterfaceOrientationsForWindow());
}

TEST(MoxelAppController, TheFrameTimerKeepsItsIntervalUntilAFramerateChangeIsCalled)
{
    ShellRecording recording;
    MoxelAppController controller;
    controller.createDisplayLink();
    ASSERT_NE(nullptr, controller.GetDisplayLink());
    EXPECT_EQ(2, controller.GetDisplayLink()->GetFrameInterval()) << "no target rate: 30 frames per second";
    // Pairs of rate and expected interval on a 60 Hz grid: 60 / 20 is 3 and 60 / 1 is 60. 240
    // would come out below 1 and is held at 1. Rates of 0 and -5 also give 1 here, unlike the 2
    // the timer gets when it is created without a target rate.
    const int cases[][2] = {{60, 1}, {20, 3}, {0, 1}, {-5, 1}, {240, 1}, {1, 60}};
    for (const auto& c : cases)
    {
        controller.callbackFramerateChange(c[0]);
        EXPECT_EQ(c[1], controller.GetDisplayLink()->GetFrameInterval()) << c[0];
    }
}

TEST(MoxelAppController, CaptureAuthorizationAnswersUnknownKindsAsRefused)
{
    EXPECT_EQ(1, MoxelCaptureAuthorization(kCaptureVideo));
    EXPECT_EQ(1, MoxelCaptureAuthorization(kCaptureAudio));
    // Values on both sides of the known kinds get 2, where video and audio get 1.
    EXPECT_EQ(2, MoxelCaptureAuthorization(0));
    EXPECT_EQ(2, MoxelCaptureAuthorization(3));
}

TEST(MoxelAppController, PostMoxelNotificationCarriesNoUserInfo)
{
    PluginObserver observer;
    PostMoxelNotification("kMoxelViewDidAppear");
    ASSERT_EQ(1u, observer.posts.size());
    EXPECT_EQ("kMoxelViewDidAppear", observer.posts[0].name);
    EXPECT_TRUE(observer.posts[0].keys.empty());
}
