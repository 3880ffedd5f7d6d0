/*
 * Turns host lifecycle events into UIKit's notification names and posts them through the
 * notification centre. PostApplicationNotification looks the name up with
 * GetApplicationNotificationName; the end of launching and the audio route change have no case in
 * that lookup, so each has a post function of its own. No state is kept between calls.
 */
#include "Platform/Host/ApplicationNotifications.h"

#include "Platform/Host/NotificationCenter.h"

// A const pointer at namespace scope is private to its source file unless it was declared extern
// before, so the header has to be included above for other files to link to these names.
const char* const UIApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
const char* const UIApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
const char* const UIApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
const char* const UIApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
const char* const UIApplicationWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
const char* const UIApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";
const char* const UIApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";
const char* const UIApplicationSignificantTimeChangeNotification = "UIApplicationSignificantTimeChangeNotification";
const char* const UIApplicationWillChangeStatusBarFrameNotification =
    "UIApplicationWillChangeStatusBarFrameNotification";
const char* const UIApplicationWillChangeStatusBarOrientationNotification =
    "UIApplicationWillChangeStatusBarOrientationNotification";

const char* GetApplicationNotificationName(HostLifecycleEvent event)
{
    // Without a default case, compilers can warn when a new event has no name here.
    switch (event)
    {
        case HostLifecycleEvent::kDidBecomeActive: return UIApplicationDidBecomeActiveNotification;
        case HostLifecycleEvent::kWillResignActive: return UIApplicationWillResignActiveNotification;
        case HostLifecycleEvent::kDidEnterBackground: return UIApplicationDidEnterBackgroundNotification;
        case HostLifecycleEvent::kWillEnterForeground: return UIApplicationWillEnterForegroundNotification;
        case HostLifecycleEvent::kDidReceiveMemoryWarning: return UIApplicationDidReceiveMemoryWarningNotification;
        case HostLifecycleEvent::kWillTerminate: return UIApplicationWillTerminateNotification;
    }
    // Reached only by a value outside the cases above; it keeps the result from ever being null.
    return UIApplicationWillTerminateNotification;
}

void PostApplicationNotification(HostLifecycleEvent event)
{
    PostNotification(GetApplicationNotificationName(event), nullptr, nullptr);
}

void PostDidFinishLaunchingNotification()
{
    PostNotification(UIApplicationDidFinishLaunchingNotification, nullptr, nullptr);
}

const char* const AVAudioSessionRouteChangeNotification = "AVAudioSessionRouteChangeNotification";

void PostAudioRouteChange() { PostNotification(AVAudioSessionRouteChangeNotification, nullptr, nullptr); }
