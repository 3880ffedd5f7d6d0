#include "Managed/Game/LevelPlay/EventManager.h"

#include "Managed/Engine/AudioListener.h"
#include "Managed/Framework/Ad.h"

namespace bookstore
{
Ref<EventManager> EventManager::instance;

void EventManager::Awake()
{
    if (!Object::Exists(instance.Get()))
        instance = Ref<EventManager>(this);
}

void EventManager::OnDestroy()
{
    if (instance.Get() == this)
        instance = nullptr;
}

void EventManager::OnEnterMenu()
{
    if (!Object::Exists(instance.Get()) || !instance->toShowVideo)
        return;
    for (const Tollfen::Format format : {Tollfen::Format::VIDEO, Tollfen::Format::INTERSTITIAL})
    {
        if (!Tollfen::Ad::Ready(format))
            continue;
        AudioListener::set_pause(true);
        instance->showing = true;
        Tollfen::Ad::Show(format);
        break;
    }
    instance->toShowVideo = false;
}

void EventManager::OnExitMenu()
{
    if (Object::Exists(instance.Get()))
        instance->showing = false;
    Debug::Log("HideAd");
}

void EventManager::ShowMoreApps() {}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::EventManager, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(toShowVideo, showing);
    OSTRAC_STATIC_FIELD(instance);
}
