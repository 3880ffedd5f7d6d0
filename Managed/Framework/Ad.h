// Tollfen.Ad: interstitials and rewarded videos from four ad networks,
// asked in the priority order of the ad record; the first that holds an ad
// of the format shows it, and the ones passed over are told to fetch one.
// Video adapters report the end of a video, and whether it was watched to
// its end, through OnVideoClosed.
#pragma once

#include "Managed/Engine/Events/MoxelAction.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"

namespace Tollfen
{
enum class Format : int32_t
{
    INTERSTITIAL = 0,
    VIDEO = 1,
};

// Also the adapter's position in the facade's list.
enum class Network : int32_t
{
    ADMOB = 0,
    CHARTBOOST = 1,
    MOXEL = 2,
    ADCOLONY = 3,
};
inline constexpr int32_t kAdNetworkCount = 4;

// One ad network's adapter.
class IAdInterface : public ostrac::Object
{
public:
    virtual void Init() {}
    virtual void Cache() {}
    virtual void Show(Format) {}
    virtual bool Ready(Format) { return false; }
    virtual int32_t Priority() { return 0; }
};

// Finished: the video was watched to its end.
class VideoClosedHandler : public MoxelEngine::Events::TypedDelegate<VideoClosedHandler, bool>
{
};

class Ad : public ostrac::Object
{
public:
    // The four adapters in network order, each then started.
    static void Init();
    // The first adapter in list order with this priority; null when none has it.
    static ostrac::Ref<IAdInterface> GetAdAtPriority(int32_t priority);
    static bool Ready(Format format);
    static void Show(Format format);
    // The adapter of that network shows, without the facade's check.
    static void Show(Format format, Network network);
    static void HandleVideoClosed(bool finished);
    static void add_OnVideoClosed(VideoClosedHandler* handler);
    static void remove_OnVideoClosed(VideoClosedHandler* handler);

    static ostrac::Ref<ostrac::List<IAdInterface*>> ads;
    static ostrac::Ref<VideoClosedHandler> OnVideoClosed;

    // Drops the adapters and the subscribers (tests).
    static void ResetForTests();

private:
    OSTRAC_REGISTRATION_ACCESS;
};
}  // namespace Tollfen
