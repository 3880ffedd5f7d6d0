// Timed playback of a loaded clip: an item made from an asset (its status,
// duration, audio mix and end-of-play observers) and a player whose clock
// runs at its rate from the last seek. The picture is not drawn here; video
// outputs read frames for the player's time. Sound is silent. Observers run
// on the main thread: "initial" ones at once, end-of-play ones through the
// main queue, so none runs inside the call that caused it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Host/AudioRouteChange.h"
#include "Platform/Media/MediaAsset.h"

enum MediaPlayerItemStatus
{
    kMediaPlayerItemStatusUnknown = 0,
    kMediaPlayerItemStatusReadyToPlay = 1,
    kMediaPlayerItemStatusFailed = 2,
};

struct MediaAudioMixInputParameters
{
    int32_t trackID = 0;
    float volume = 1.0f;
    CMTime atTime;
};

using MediaObserverToken = int;

class MediaPlayerItem
{
public:
    static std::shared_ptr<MediaPlayerItem> Create(std::shared_ptr<MediaAsset> asset);

    const std::shared_ptr<MediaAsset>& Asset() const { return m_Asset; }
    MediaPlayerItemStatus Status() const { return m_Status; }
    const std::string& Error() const { return m_Error; }
    CMTime Duration() const { return m_Duration; }

    const std::vector<MediaAudioMixInputParameters>& AudioMix() const { return m_AudioMix; }
    void SetAudioMix(std::vector<MediaAudioMixInputParameters> mix) { m_AudioMix = std::move(mix); }

    MediaObserverToken AddStatusObserver(std::function<void(int)> observer, bool initial);
    MediaObserverToken AddDidPlayToEndObserver(std::function<void()> observer);
    void RemoveObserver(MediaObserverToken token);
    size_t ObserverCount() const { return m_StatusObservers.size() + m_EndObservers.size(); }

    // The player reached the end: the end observers run on the next main-queue drain.
    void PostDidPlayToEnd(const std::shared_ptr<MediaPlayerItem>& self);
    // An item's status settles once a player has it: on the next main-queue
    // drain it becomes ready (a loaded, playable asset) or failed, and the
    // status observers hear of it.
    void PostStatusResolution(const std::shared_ptr<MediaPlayerItem>& self);

private:
    MediaPlayerItem() = default;

    std::shared_ptr<MediaAsset> m_Asset;
    MediaPlayerItemStatus m_Status = kMediaPlayerItemStatusUnknown;
    std::string m_Error;
    CMTime m_Duration;
    std::vector<MediaAudioMixInputParameters> m_AudioMix;
    MediaObserverToken m_NextToken = 1;
    std::map<MediaObserverToken, std::function<void(int)>> m_StatusObservers;
    std::map<MediaObserverToken, std::function<void()>> m_EndObservers;
};

class MediaPlayer
{
public:
    explicit MediaPlayer(std::shared_ptr<MediaPlayerItem> item);
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    const std::shared_ptr<MediaPlayerItem>& CurrentItem() const { return m_Item; }
    // Starts the new item from zero, paused at the current rate.
    void ReplaceCurrentItem(std::shared_ptr<MediaPlayerItem> item);
    MediaObserverToken AddCurrentItemObserver(std::function<void(MediaPlayerItem*)> observer, bool initial);
    void RemoveObserver(MediaObserverToken token);
    size_t ObserverCount() const { return m_ItemObservers.size(); }

    // Reaching the item's end stops the clock there (rate 0) and tells the item's end observers.
    float Rate();
    void SetRate(float rate);
    void Play() { SetRate(1.0f); }
    void Pause() { SetRate(0.0f); }
    CMTime CurrentTime();
    void SeekToTime(const CMTime& time);

    bool AllowsExternalPlayback() const { return m_AllowsExternalPlayback; }
    void SetAllowsExternalPlayback(bool allows) { m_AllowsExternalPlayback = allows; }

private:
    double PositionSeconds();

    std::shared_ptr<MediaPlayerItem> m_Item;
    float m_Rate = 0.0f;
    // Position at the anchor, and the clock's reading then.
    double m_AnchorPosition = 0.0;
    double m_AnchorClock = 0.0;
    bool m_AllowsExternalPlayback = true;
    MediaObserverToken m_NextToken = 1;
    std::map<MediaObserverToken, std::function<void(MediaPlayerItem*)>> m_ItemObservers;
};

// The process's audio session: playback activates it.
void MediaAudioSessionSetActive(bool active);
bool MediaAudioSessionIsActive();
