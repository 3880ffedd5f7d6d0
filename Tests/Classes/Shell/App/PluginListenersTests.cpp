// Plugin listeners and render-plugin delegates: registration covers exactly
// the implemented selectors, delivery reaches the right method, and the
// array delegate forwards only what each element implements.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Classes/Shell/App/AppController.h"
#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/App/PluginListeners.h"
#include "Classes/Shell/App/RenderPluginDelegate.h"
#include "Classes/Shell/Display/DisplaySurface.h"
#include "Platform/Host/ApplicationNotifications.h"

namespace
{
using Calls = std::vector<std::string>;

// Answers only for the selectors it was given, and records what arrives.
template <class Base>
class Recording : public Base
{
public:
    explicit Recording(std::set<std::string> selectors) : m_Selectors(std::move(selectors)) {}
    // The match is exact, colon included, so "onFrameResolved" and "onFrameResolved:" would be two
    // different selectors.
    bool respondsToSelector(const char* selector) const override { return m_Selectors.count(selector) != 0; }
    Calls calls;

private:
    std::set<std::string> m_Selectors;
};

// Overrides more methods than a test lets it answer for, so a call that arrives for an undeclared
// selector shows up in calls.
class AppListener : public Recording<AppDelegateListener>
{
public:
    using Recording::Recording;
    void didBecomeActive(const HostNotification& n) override { calls.push_back("didBecomeActive:" + n.name); }
    void willTerminate(const HostNotification& n) override { calls.push_back("willTerminate:" + n.name); }
    void onOpenURL(const HostNotification& n) override
    {
        // Missing user info and a missing "url" key both record a bare "onOpenURL:", so a wrong
        // post appears as a failed comparison and not as a crash.
        const DictionaryValue* url = n.userInfo != nullptr ? n.userInfo->Find("url") : nullptr;
        calls.push_back("onOpenURL:" + (url != nullptr ? url->GetString() : std::string()));
    }
    void applicationDidReceiveMemoryWarning(const HostNotification&) override { calls.push_back("memory"); }
};

class ViewListener : public Recording<MoxelViewControllerListener>
{
public:
    using Recording::Recording;
    void viewDidAppear(const HostNotification&) override { calls.push_back("viewDidAppear:"); }
    void interfaceDidChangeOrientation(const HostNotification&) override { calls.push_back("orientation"); }
};

// An element for the array delegate, also usable as the delegate itself. Each override leaves a
// short word, so forwarded and directly delivered calls land in one list and their order can be
// compared.
class RenderElement : public Recording<RenderPluginDelegate>
{
public:
    using Recording::Recording;
    void mainDisplayInited(MoxelDisplaySurfaceBase* surface) override
    {
        // The base version has to run: it stores the surface and makes the element follow the life
        // cycle. Without it the test would see neither mainDisplaySurface nor the second "active"
        // and "terminate".
        RenderPluginDelegate::mainDisplayInited(surface);
        calls.push_back("mainDisplayInited:");
    }
    void onBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceParams*) override { calls.push_back("before"); }
    void onAfterMainDisplaySurfaceRecreate() override { calls.push_back("after"); }
    void onFrameResolved() override { calls.push_back("resolved"); }
    void didBecomeActive(const HostNotification&) override { calls.push_back("active"); }
    void didFinishLaunching(const HostNotification&) override { calls.push_back("launched"); }
    void willTerminate(const HostNotification&) override { calls.push_back("terminate"); }
};

// The expected lists below follow this order, for example launch before activation and termination
// before the memory warning. Moving an entry changes what the tests must expect.
const std::vector<const char*> kEveryNotification = {
    UIApplicationDidFinishLaunchingNotification, UIApplicationDidBecomeActiveNotification,
    UIApplicationWillResignActiveNotification,   UIApplicationDidEnterBackgroundNotification,
    UIApplicationWillEnterForegroundNotification, UIApplicationWillTerminateNotification,
    UIApplicationDidReceiveMemoryWarningNotification, kMoxelOnOpenURL, kMoxelDidReceiveLocalNotification,
    kMoxelViewDidAppear, kMoxelViewWillAppear, kMoxelInterfaceDidChangeOrientation,
};

void PostEveryNotification()
{
    // One dictionary serves all the posts, so listeners of the other events receive a "url" as
    // well. It lives until the loop is done, since the posts carry only its address.
    DictionaryValue info = DictionaryValue::Dictionary();
    info.Set("url", DictionaryValue::String("pellmora://x"));
    for (const char* name : kEveryNotification)
        PostNotification(name, nullptr, &info);
}
}  // namespace

TEST(PluginListeners, AnAppDelegateListenerImplementingOnlyOnOpenURLHearsOnlyThat)
{
    // The class overrides four methods but answers for one, so this shows that registration asks
    // respondsToSelector and does not go by which methods exist.
    AppListener listener({"onOpenURL:"});
    MoxelRegisterAppDelegateListener(&listener);
    PostEveryNotification();
    EXPECT_EQ((Calls{"onOpenURL:pellmora://x"}), listener.calls);
}

TEST(PluginListeners, AppDelegateListenersAlsoFollowTheLifeCycle)
{
    // The selectors come as a set, so the order of the expected calls comes from the posts and not
    // from this list.
    AppListener listener({"didBecomeActive:", "willTerminate:", "applicationDidReceiveMemoryWarning:"});
    MoxelRegisterAppDelegateListener(&listener);
    PostEveryNotification();
    const Calls expected = {"didBecomeActive:" + std::string(UIApplicationDidBecomeActiveNotification),
                            "willTerminate:" + std::string(UIApplicationWillTerminateNotification), "memory"};
    EXPECT_EQ(expected, listener.calls);
}

TEST(PluginListeners, ADestroyedListenerHearsNothingMore)
{
    {
        // Registered in two ways, so its destruction has to withdraw both registrations. The inner
        // scope ends its life before anything is posted.
        AppListener listener({"onOpenURL:"});
        MoxelRegisterLifeCycleListener(&listener);
        MoxelRegisterAppDelegateListener(&listener);
    }
    // A post after the listener is gone must not reach it (ASan would see it).
    PostEveryNotification();
    SUCCEED();
}

TEST(PluginListeners, ViewControllerListenersCanBeUnregistered)
{
    ViewListener listener({"viewDidAppear:", "interfaceDidChangeOrientation:"});
    MoxelRegisterViewControllerListener(&listener);
    PostEveryNotification();
    EXPECT_EQ((Calls{"viewDidAppear:", "orientation"}), listener.calls);

    MoxelUnregisterViewControllerListener(&listener);
    PostEveryNotification();
    // Still the two calls of the first round: the second round of posts added none.
    EXPECT_EQ(2u, listener.calls.size());
}

TEST(RenderPluginDelegates, AnArrayForwardsEachMessageOnlyToElementsThatImplementIt)
{
    // Never answers for mainDisplayInited:, so it is not entered for the life cycle either, and a
    // resolved frame is all it can hear of.
    RenderElement resolvedOnly({"onFrameResolved"});
    RenderElement everything({"mainDisplayInited:", "onBeforeMainDisplaySurfaceRecreate:",
                              "onAfterMainDisplaySurfaceRecreate", "onFrameResolved", "didBecomeActive:",
                              "didFinishLaunching:", "willTerminate:"});
    RenderPluginArrayDelegate array;
    // The array holds plain pointers to locals and does not own them. The elements are declared
    // before it, so they outlive it.
    array.delegateArray = {&resolvedOnly, &everything};

    MoxelAppController controller;
    // The RenderDelegate functions below take no controller, so init has to make this one current
    // before they are called.
    controller.init();
    controller.SetRenderDelegate(&array);
    MoxelDisplaySurfaceBase surface;
    RenderDelegateMainDisplayInited(&surface);
    RenderDelegateBeforeMainDisplaySurfaceRecreate(nullptr);
    RenderDelegateAfterMainDisplaySurfaceRecreate();
    RenderDelegateFrameResolved();
    PostEveryNotification();

    // The life-cycle posts went out as well, yet nothing but the one forwarded message arrived.
    EXPECT_EQ((Calls{"resolved"}), resolvedOnly.calls);
    // The array and, through its own mainDisplayInited:, the element follow the
    // life cycle: forwarded calls come first (the array registered first), and
    // didFinishLaunching: arrives only once, directly, since it is not forwarded.
    const Calls expected = {"mainDisplayInited:", "before",    "after",    "resolved", "launched",
                            "active",             "active",    "terminate", "terminate"};
    EXPECT_EQ(expected, everything.calls);
    EXPECT_EQ(&surface, array.mainDisplaySurface);
    EXPECT_EQ(&surface, everything.mainDisplaySurface);
    EXPECT_EQ(nullptr, resolvedOnly.mainDisplaySurface) << "mainDisplayInited: reaches only elements answering it";
    // Takes the delegate back while it still exists, so the controller is not left pointing at a
    // local of this test.
    controller.SetRenderDelegate(nullptr);
}

TEST(RenderPluginDelegates, MessagesWithoutADelegateOrItsSelectorGoNowhere)
{
    MoxelAppController controller;
    controller.init();
    // No delegate is set yet, so this call has to return without doing anything.
    RenderDelegateFrameResolved();
    // With an empty set the overrides exist but are never answered for, so neither message may be
    // sent although a delegate is set.
    RenderElement plain(std::set<std::string>{});
    controller.SetRenderDelegate(&plain);
    RenderDelegateFrameResolved();
    RenderDelegateAfterMainDisplaySurfaceRecreate();
    EXPECT_TRUE(plain.calls.empty());
    controller.SetRenderDelegate(nullptr);
}
