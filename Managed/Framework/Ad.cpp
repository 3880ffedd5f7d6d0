/*
 * Runs the game's ads through a static list of four network adapters. Init fills the list and
 * starts them; after that Ready and Show walk the priorities from 1 upwards in the same way.
 * Adapters report back through HandleVideoClosed, which raises OnVideoClosed for the subscribers.
 * Before Init the list is null, and a request then finds no adapter and does nothing.
 */
#include "Managed/Framework/Ad.h"

#include "Managed/Framework/AdAdapters.h"
#include "Managed/Framework/FrameworkAssembly.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace Tollfen
{
ostrac::Ref<ostrac::List<IAdInterface*>> Ad::ads;
ostrac::Ref<VideoClosedHandler> Ad::OnVideoClosed;

void Ad::Init()
{
    ads = ostrac::List<IAdInterface*>::Create();
    // The order of these calls must match the Network enum, because Show(format, network) uses the
    // enum value as the list index.
    ads->Add(ostrac::New<AdMobAd>().Get());
    ads->Add(ostrac::New<ChartboostAd>().Get());
    ads->Add(ostrac::New<MoxelAd>().Get());
    ads->Add(ostrac::New<AdColonyAd>().Get());
    for (int32_t i = 0; i < ads->Count(); ++i)
        (*ads)[i]->Init();
}

ostrac::Ref<IAdInterface> Ad::GetAdAtPriority(int32_t priority)
{
    for (int32_t i = 0; ads && i < ads->Count(); ++i)
    {
        // With equal priorities only the first in the list is found. For 2, 1, 2, 4 the walk asks
        // Chartboost, then AdMob, finds nobody at 3, then asks AdColony; the Moxel adapter is not
        // reached.
        if ((*ads)[i]->Priority() == priority)
            return (*ads)[i];
    }
    return nullptr;
}

namespace
{
// The priority walk: the first ready adapter, with each one passed over
// told to fetch; null when none is ready.
ostrac::Ref<IAdInterface> FirstReady(Format format)
{
    for (int32_t priority = 1; priority <= kAdNetworkCount; ++priority)
    {
        ostrac::Ref<IAdInterface> adapter = Ad::GetAdAtPriority(priority);
        if (!adapter)
            continue;
        if (adapter->Ready(format))
            return adapter;
        adapter->Cache();
    }
    return nullptr;
}
}  // namespace

// Asking has a side effect: the walk makes unready adapters fetch, so calling this repeatedly also
// drives loading.
bool Ad::Ready(Format format) { return static_cast<bool>(FirstReady(format)); }

void Ad::Show(Format format)
{
    if (ostrac::Ref<IAdInterface> adapter = FirstReady(format))
        adapter->Show(format);
}

void Ad::Show(Format format, Network network)
{
    const int32_t position = static_cast<int32_t>(network);
    if (ads && position >= 0 && position < ads->Count())
        (*ads)[position]->Show(format);
}

void Ad::HandleVideoClosed(bool finished)
{
    if (OnVideoClosed)
        OnVideoClosed->Invoke(finished);
}

void Ad::add_OnVideoClosed(VideoClosedHandler* handler)
{
    OnVideoClosed = VideoClosedHandler::Combine(OnVideoClosed, ostrac::Ref<VideoClosedHandler>(handler));
}

void Ad::remove_OnVideoClosed(VideoClosedHandler* handler)
{
    OnVideoClosed = VideoClosedHandler::Remove(OnVideoClosed, ostrac::Ref<VideoClosedHandler>(handler));
}

void Ad::ResetForTests()
{
    ads = nullptr;
    OnVideoClosed = nullptr;
}
}  // namespace Tollfen

TOLLFEN_CLASS(Tollfen::IAdInterface, ostrac::Object) {}
TOLLFEN_CLASS(Tollfen::Ad, ostrac::Object)
{
    OSTRAC_STATIC_FIELD(ads);
    OSTRAC_STATIC_FIELD(OnVideoClosed).Private();
}
TOLLFEN_CLASS(Tollfen::VideoClosedHandler, ostrac::MulticastDelegate)
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
