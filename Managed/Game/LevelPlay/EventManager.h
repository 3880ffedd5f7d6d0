// EventManager: the menus' advertising hooks on level play's live event
// manager. Entering a menu shows a full-screen video the level asked for
// (toShowVideo) when the ad facade has one ready, all sound paused first;
// leaving it only notes that the ad is hidden.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class EventManager : public MonoBehaviour
{
public:
    // The first live EventManager becomes the instance.
    void Awake();
    void OnDestroy();

    // A rewarded video, else an interstitial, when the live instance's
    // toShowVideo is set and the facade has one ready; the flag is then
    // cleared. Without a live instance nothing happens.
    static void OnEnterMenu();
    // Clears the live instance's showing and logs "HideAd".
    static void OnExitMenu();
    // The ad networks of this build offer no page of more applications, so
    // this does nothing.
    static void ShowMoreApps();

    static Ref<EventManager> instance;
    bool toShowVideo = false;
    bool showing = false;
};
}  // namespace bookstore
