// EventManager: where the game's flow meets advertising. The screens call
// its static hooks at each transition; the hooks act on the one live
// instance, which keeps its object across scene loads: pause and the
// result mark an ad slot as shown, the other transitions hide it, and each
// level played arms the menu's video hook, which runs the next time the
// menu opens. The hooks start no video ad; a video the framework reports
// closed resumes the game's audio.
#pragma once

#include "Managed/Framework/Ad.h"
#include "Managed/Game/GameScript.h"

namespace bookstore
{
class EventManager : public MonoBehaviour
{
public:
    // The first live EventManager becomes the instance and keeps its
    // object across scene loads; a later one disables itself.
    void Awake();
    // Listens for the framework's video-closed event.
    void Start();
    void OnDestroy();

    // Each acts on the live instance; without one nothing happens but the log.
    static void OnEnterMenu();
    static void OnExitMenu() { HideAd(); }
    static void OnEnterGameplay();
    static void OnRestartGameplay() { HideAd(); }
    static void OnExitGameplay() { HideAd(); }
    static void OnPause() { ShowAd(); }
    static void OnUnpause() { HideAd(); }
    static void OnEnterResult() { ShowAd(); }
    // Chartboost's page of more applications, which opens the address the
    // ad folder's manifest names for it and nothing without one.
    static void ShowMoreApps();

    // The menu's video hook: logged; it starts no ad and leaves the audio running.
    static void ShowVideo();
    // Mark and clear the shown ad slot, logging "ShowAd" and "HideAd".
    static void ShowAd();
    static void HideAd();
    // Logs "OnVideoFinished" and resumes the game's audio.
    static void OnVideoFinished(bool completed);

    static Ref<EventManager> instance;
    bool toShowVideo = false;
    bool showing = false;

private:
    Ref<Tollfen::VideoClosedHandler> m_VideoClosed;
};
}  // namespace bookstore
