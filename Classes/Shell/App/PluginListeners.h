// Listener objects of native plugins: each follows the notifications whose
// selectors it implements. A listener answers respondsToSelector for what it
// implements; registering adds it as an observer, from any sender, for
// exactly those. A listener's registrations end when it is destroyed, and a
// view-controller listener can also be unregistered explicitly.
#pragma once

#include "Platform/Host/NotificationCenter.h"

extern const char* const kMoxelViewDidDisappear;
extern const char* const kMoxelViewWillDisappear;
extern const char* const kMoxelViewDidAppear;
extern const char* const kMoxelViewWillAppear;
extern const char* const kMoxelInterfaceWillChangeOrientation;
extern const char* const kMoxelInterfaceDidChangeOrientation;

// Something that tells which selectors it implements; ends its registrations when destroyed.
class NotificationListener
{
public:
    NotificationListener() = default;
    NotificationListener(const NotificationListener&) = delete;
    NotificationListener& operator=(const NotificationListener&) = delete;
    virtual ~NotificationListener();

    virtual bool respondsToSelector(const char* selector) const;
};

class LifeCycleListener : public virtual NotificationListener
{
public:
    virtual void didFinishLaunching(const HostNotification&) {}
    virtual void didBecomeActive(const HostNotification&) {}
    virtual void willResignActive(const HostNotification&) {}
    virtual void didEnterBackground(const HostNotification&) {}
    virtual void willEnterForeground(const HostNotification&) {}
    virtual void willTerminate(const HostNotification&) {}
};

class AppDelegateListener : public LifeCycleListener
{
public:
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(const HostNotification&) {}
    virtual void didFailToRegisterForRemoteNotificationsWithError(const HostNotification&) {}
    virtual void didReceiveRemoteNotification(const HostNotification&) {}
    virtual void didReceiveLocalNotification(const HostNotification&) {}
    virtual void onOpenURL(const HostNotification&) {}
    virtual void applicationDidReceiveMemoryWarning(const HostNotification&) {}
    virtual void applicationSignificantTimeChange(const HostNotification&) {}
    virtual void applicationWillChangeStatusBarFrame(const HostNotification&) {}
    virtual void applicationWillChangeStatusBarOrientation(const HostNotification&) {}
};

class MoxelViewControllerListener : public virtual NotificationListener
{
public:
    virtual void viewDidDisappear(const HostNotification&) {}
    virtual void viewWillDisappear(const HostNotification&) {}
    virtual void viewDidAppear(const HostNotification&) {}
    virtual void viewWillAppear(const HostNotification&) {}
    virtual void interfaceWillChangeOrientation(const HostNotification&) {}
    virtual void interfaceDidChangeOrientation(const HostNotification&) {}
};

void MoxelRegisterLifeCycleListener(LifeCycleListener* listener);
// The life-cycle notifications first, then the application delegate's own.
void MoxelRegisterAppDelegateListener(AppDelegateListener* listener);
void MoxelRegisterViewControllerListener(MoxelViewControllerListener* listener);
void MoxelUnregisterViewControllerListener(MoxelViewControllerListener* listener);
