// The in-process notification centre through which the shell tells plugins
// about lifecycle and system events. Posting is synchronous, on the main
// thread; observers run in the order they were added.
#pragma once

#include <functional>
#include <string>

#include "Platform/Host/DictionaryValue.h"

struct HostNotification
{
    std::string name;
    // The posting object (the application delegate, a view controller); never dereferenced here.
    const void* object = nullptr;
    // Null when the notification carries no user info.
    const DictionaryValue* userInfo = nullptr;
};

using NotificationObserver = std::function<void(const HostNotification&)>;
using NotificationObserverToken = int;

// An empty name observes every notification.
NotificationObserverToken AddNotificationObserver(const std::string& name, NotificationObserver observer);
void RemoveNotificationObserver(NotificationObserverToken token);
void PostNotification(const std::string& name, const void* object, const DictionaryValue* userInfo);
// Removes every observer (tests).
void RemoveAllNotificationObservers();
