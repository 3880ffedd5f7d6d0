// The application's own lifecycle notifications, which the run loop posts
// through the notification centre after the delegate handled each event, so
// that plugins can follow the application without being its delegate; and
// the audio output changing (a device added or removed), posted under the
// audio session's route-change name so that playing media can resume.
#pragma once

#include "Platform/Host/HostLifecycleEvent.h"

extern const char* const UIApplicationDidFinishLaunchingNotification;
extern const char* const UIApplicationDidBecomeActiveNotification;
extern const char* const UIApplicationWillResignActiveNotification;
extern const char* const UIApplicationDidEnterBackgroundNotification;
extern const char* const UIApplicationWillEnterForegroundNotification;
extern const char* const UIApplicationWillTerminateNotification;
extern const char* const UIApplicationDidReceiveMemoryWarningNotification;
// Never posted on this platform: no time zone or status-bar events reach it.
extern const char* const UIApplicationSignificantTimeChangeNotification;
extern const char* const UIApplicationWillChangeStatusBarFrameNotification;
extern const char* const UIApplicationWillChangeStatusBarOrientationNotification;

const char* GetApplicationNotificationName(HostLifecycleEvent event);
// Posts the event's notification with no object and no user info.
void PostApplicationNotification(HostLifecycleEvent event);
void PostDidFinishLaunchingNotification();

extern const char* const AVAudioSessionRouteChangeNotification;
// Posts the route change now, on the main thread.
void PostAudioRouteChange();
