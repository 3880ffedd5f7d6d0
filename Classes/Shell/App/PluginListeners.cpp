/*
 * Turns a listener's answers to respondsToSelector into notification observers. Constant tables
 * pair each selector with a notification and a method; Register adds an observer for every row the
 * listener answers and files its token under the listener, and Unregister uses those tokens to
 * remove them again. The map behind Registrations() is the state they share. Observers hold a
 * plain pointer to the listener, so the removal in the destructor is what keeps them from calling
 * a destroyed object.
 */
#include "Classes/Shell/App/PluginListeners.h"

#include <map>
#include <vector>

#include "Classes/Shell/App/AppController.h"
#include "Platform/Host/ApplicationNotifications.h"

// A const at namespace scope has internal linkage by default. The extern declarations in the
// header are what make these names usable from other files.
const char* const kMoxelViewDidDisappear = "kMoxelViewDidDisappear";
const char* const kMoxelViewWillDisappear = "kMoxelViewWillDisappear";
const char* const kMoxelViewDidAppear = "kMoxelViewDidAppear";
const char* const kMoxelViewWillAppear = "kMoxelViewWillAppear";
const char* const kMoxelInterfaceWillChangeOrientation = "kMoxelInterfaceWillChangeOrientation";
const char* const kMoxelInterfaceDidChangeOrientation = "kMoxelInterfaceDidChangeOrientation";

namespace
{
template <class Listener>
struct SelectorRow
{
    const char* selector;
    // A reference to the constant, not a copy of its pointer: the value is read at registration,
    // so a row does not depend on the constant being set before this table during static
    // initialisation.
    const char* const& notification;
    void (Listener::*method)(const HostNotification&);
};

const SelectorRow<LifeCycleListener> kLifeCycleRows[] = {
    {"didFinishLaunching:", UIApplicationDidFinishLaunchingNotification, &LifeCycleListener::didFinishLaunching},
    {"didBecomeActive:", UIApplicationDidBecomeActiveNotification, &LifeCycleListener::didBecomeActive},
    {"willResignActive:", UIApplicationWillResignActiveNotification, &LifeCycleListener::willResignActive},
    {"didEnterBackground:", UIApplicationDidEnterBackgroundNotification, &LifeCycleListener::didEnterBackground},
    {"willEnterForeground:", UIApplicationWillEnterForegroundNotification, &LifeCycleListener::willEnterForeground},
    {"willTerminate:", UIApplicationWillTerminateNotification, &LifeCycleListener::willTerminate},
};

using App = AppDelegateListener;
// Holds only the notifications that AppDelegateListener adds. The inherited life-cycle ones come
// from kLifeCycleRows, which registration goes through separately.
const SelectorRow<AppDelegateListener> kAppDelegateRows[] = {
    {"didRegisterForRemoteNotificationsWithDeviceToken:", kMoxelDidRegisterForRemoteNotificationsWithDeviceToken,
     &App::didRegisterForRemoteNotificationsWithDeviceToken},
    {"didFailToRegisterForRemoteNotificationsWithError:", kMoxelDidFailToRegisterForRemoteNotificationsWithError,
     &App::didFailToRegisterForRemoteNotificationsWithError},
    {"didReceiveRemoteNotification:", kMoxelDidReceiveRemoteNotification, &App::didReceiveRemoteNotification},
    {"didReceiveLocalNotification:", kMoxelDidReceiveLocalNotification, &App::didReceiveLocalNotification},
    {"onOpenURL:", kMoxelOnOpenURL, &App::onOpenURL},
    {"applicationDidReceiveMemoryWarning:", UIApplicationDidReceiveMemoryWarningNotification,
     &App::applicationDidReceiveMemoryWarning},
    {"applicationSignificantTimeChange:", UIApplicationSignificantTimeChangeNotification,
     &App::applicationSignificantTimeChange},
    {"applicationWillChangeStatusBarFrame:", UIApplicationWillChangeStatusBarFrameNotification,
     &App::applicationWillChangeStatusBarFrame},
    {"applicationWillChangeStatusBarOrientation:", UIApplicationWillChangeStatusBarOrientationNotification,
     &App::applicationWillChangeStatusBarOrientation},
};

using View = MoxelViewControllerListener;
const SelectorRow<MoxelViewControllerListener> kViewControllerRows[] = {
    {"viewDidDisappear:", kMoxelViewDidDisappear, &View::viewDidDisappear},
    {"viewWillDisappear:", kMoxelViewWillDisappear, &View::viewWillDisappear},
    {"viewDidAppear:", kMoxelViewDidAppear, &View::viewDidAppear},
    {"viewWillAppear:", kMoxelViewWillAppear, &View::viewWillAppear},
    {"interfaceWillChangeOrientation:", kMoxelInterfaceWillChangeOrientation, &View::interfaceWillChangeOrientation},
    {"interfaceDidChangeOrientation:", kMoxelInterfaceDidChangeOrientation, &View::interfaceDidChangeOrientation},
};

struct Registration
{
    // The address of the row table, used only as a tag to compare. It is untyped because the
    // tables have different listener types.
    const void* table;
    NotificationObserverToken token;
};

// Per listener, its observers and the table each came from.
std::map<const NotificationListener*, std::vector<Registration>>& Registrations()
{
    // Built on first use, so a listener registered during another file's static initialisation
    // finds a working map.
    static std::map<const NotificationListener*, std::vector<Registration>> s_Registrations;
    return s_Registrations;
}

// Count is deduced from the array, so a row added to a table is picked up without other changes.
// Nothing here looks for an earlier registration: calling it twice for one listener adds a second
// set of observers.
template <class Listener, size_t Count>
void Register(Listener* listener, const SelectorRow<Listener> (&rows)[Count])
{
    if (listener == nullptr)
        return;
    // The key is the address of the NotificationListener base. That base is inherited virtually,
    // so an object that is both a life-cycle and a view-controller listener has one such base and
    // one entry here.
    std::vector<Registration>& registrations = Registrations()[listener];
    for (const SelectorRow<Listener>& row : rows)
    {
        if (!listener->respondsToSelector(row.selector))
            continue;
        const auto method = row.method;
        // Calling through the member pointer still dispatches virtually, so the listener's
        // override runs, not the empty default.
        const NotificationObserverToken token = AddNotificationObserver(
            row.notification, [listener, method](const HostNotification& notification) {
                (listener->*method)(notification);
            });
        registrations.push_back(Registration{rows, token});
    }
}

// Removes the listener's observers that came from the table, or all when table is null.
void Unregister(const NotificationListener* listener, const void* table)
{
    auto found = Registrations().find(listener);
    // A listener without registrations is normal here: the destructor calls this for every
    // listener, registered or not.
    if (found == Registrations().end())
        return;
    std::vector<Registration>& registrations = found->second;
    for (auto it = registrations.begin(); it != registrations.end();)
    {
        if (table != nullptr && it->table != table)
        {
            ++it;
            continue;
        }
        RemoveNotificationObserver(it->token);
        // erase returns the next element, so the iterator is advanced by hand only in the branch
        // that keeps a registration.
        it = registrations.erase(it);
    }
    if (registrations.empty())
        Registrations().erase(found);
}
}  // namespace

// The derived parts are already gone at this point, which is fine because Unregister uses the
// pointer only as a key. The null table removes the observers of every table.
NotificationListener::~NotificationListener() { Unregister(this, nullptr); }

// A listener that does not override this gets no observers, whichever methods it implements.
bool NotificationListener::respondsToSelector(const char*) const { return false; }

void MoxelRegisterLifeCycleListener(LifeCycleListener* listener) { Register(listener, kLifeCycleRows); }

void MoxelRegisterAppDelegateListener(AppDelegateListener* listener)
{
    MoxelRegisterLifeCycleListener(listener);
    Register(listener, kAppDelegateRows);
}

void MoxelRegisterViewControllerListener(MoxelViewControllerListener* listener)
{
    Register(listener, kViewControllerRows);
}

void MoxelUnregisterViewControllerListener(MoxelViewControllerListener* listener)
{
    // Passing the table leaves the observers that the same object registered through other tables
    // in place.
    if (listener != nullptr)
        Unregister(listener, kViewControllerRows);
}
