/*
 * Keeps the observers in one process-wide list and calls the matching ones directly from the post.
 * The list and the token counter have no lock.
 */
#include "Platform/Host/NotificationCenter.h"

#include <algorithm>
#include <vector>

namespace
{
struct Observer
{
    NotificationObserverToken token;
    std::string name;
    NotificationObserver function;
};

std::vector<Observer>& Observers()
{
    // Built on first use, so observers may be added even while other statics are being
    // initialised.
    static std::vector<Observer> s_Observers;
    return s_Observers;
}

// Counts on after removals, so an old token does not match a newer observer.
NotificationObserverToken g_NextToken = 1;
}  // namespace

NotificationObserverToken AddNotificationObserver(const std::string& name, NotificationObserver observer)
{
    Observers().push_back(Observer{g_NextToken, name, std::move(observer)});
    return g_NextToken++;
}

void RemoveNotificationObserver(NotificationObserverToken token)
{
    auto& observers = Observers();
    observers.erase(std::remove_if(observers.begin(), observers.end(),
                                   [token](const Observer& observer) { return observer.token == token; }),
                    observers.end());
}

void PostNotification(const std::string& name, const void* object, const DictionaryValue* userInfo)
{
    const HostNotification notification{name, object, userInfo};
    // A copy, so an observer may add or remove observers while it runs.
    const std::vector<Observer> observers = Observers();
    // Because of the copy, an observer removed during this post is still called, and one added
    // waits for the next.
    for (const Observer& observer : observers)
        if (observer.name.empty() || observer.name == name)
            observer.function(notification);
}

void RemoveAllNotificationObservers() { Observers().clear(); }
