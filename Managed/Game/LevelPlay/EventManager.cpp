/*
 * Keeps one instance for the whole run and routes the static hooks to its two flags. Awake decides
 * which object is the instance, and Start and OnDestroy rely on that decision when they attach and
 * detach the video handler.
 */
#include "Managed/Game/LevelPlay/EventManager.h"

#include "Managed/AdNetworks/Chartboost.h"
#include "Managed/Engine/AudioListener.h"

namespace bookstore
{
Ref<EventManager> EventManager::instance;

void EventManager::Awake()
{
    // Exists is asked as well, so that an instance whose object is gone can be replaced.
    if (Object::Exists(instance.Get()) && instance.Get() != this)
    {
        set_enabled(false);
        return;
    }
    instance = Ref<EventManager>(this);
    Object::DontDestroyOnLoad(Ref<Object>(gameObject()));
}

void EventManager::Start()
{
    if (instance.Get() != this)
        return;
    // The handler is kept in a member because OnDestroy must remove the same one that was added;
    // in a duplicate it stays null and nothing is removed.
    m_VideoClosed = Tollfen::VideoClosedHandler::Create(&EventManager::OnVideoFinished);
    Tollfen::Ad::add_OnVideoClosed(m_VideoClosed.Get());
}

void EventManager::OnDestroy()
{
    if (m_VideoClosed)
        Tollfen::Ad::remove_OnVideoClosed(m_VideoClosed.Get());
    if (instance.Get() == this)
        instance = nullptr;
}

void EventManager::OnEnterMenu()
{
    if (!Object::Exists(instance.Get()) || !instance->toShowVideo)
        return;
    ShowVideo();
    // Lowered after use, so reopening the menu without playing a level in between does not run the
    // hook again.
    instance->toShowVideo = false;
}

void EventManager::OnEnterGameplay()
{
    if (Object::Exists(instance.Get()))
        instance->toShowVideo = true;
}

void EventManager::ShowVideo() { Debug::Log("ShowVideo"); }

void EventManager::ShowAd()
{
    if (Object::Exists(instance.Get()))
        instance->showing = true;
    Debug::Log("ShowAd");
}

void EventManager::HideAd()
{
    if (Object::Exists(instance.Get()))
        instance->showing = false;
    Debug::Log("HideAd");
}

void EventManager::OnVideoFinished(bool)
{
    Debug::Log("OnVideoFinished");
    AudioListener::set_pause(false);
}

void EventManager::ShowMoreApps() { ChartboostSDK::Chartboost::showMoreApps(ChartboostSDK::CBLocation::Default); }
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::EventManager, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(toShowVideo, showing);
    OSTRAC_STATIC_FIELD(instance);
}
