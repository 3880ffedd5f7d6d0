// Timed playback of a loaded clip: an item made from an asset (its status,
// duration and audio mix) and a player whose clock runs at its rate from the
// last seek. The picture is not drawn here; video outputs read frames for the
// player's time. Sound is silent. Observers run on the main thread: "initial"
// ones at once, status changes and the end of play through the main queue,
// so none runs inside the call that caused it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Host/ApplicationNotifications.h"
#include "Platform/Media/AVURLAsset.h"

enum AVPlayerItemStatus
{
    AVPlayerItemStatusUnknown = 0,
    AVPlayerItemStatusReadyToPlay = 1,
    AVPlayerItemStatusFailed = 2,
};

struct AVAudioMixInputParameters
{
    int32_t trackID = 0;
    float volume = 1.0f;
    CMTime atTime;
};

using MediaObserverToken = int;

extern const char* const AVPlayerItemDidPlayToEndTimeNotification;

class AVPlayerItem
{
public:
    static std::shared_ptr<AVPlayerItem> Create(std::shared_ptr<AVURLAsset> asset);

    const std::shared_ptr<AVURLAsset>& Asset() const { return m_Asset; }
    AVPlayerItemStatus Status() const { return m_Status; }
    const std::string& Error() const { return m_Error; }
    CMTime Duration() const { return m_Duration; }

    const std::vector<AVAudioMixInputParameters>& AudioMix() const { return m_AudioMix; }
    void SetAudioMix(std::vector<AVAudioMixInputParameters> mix) { m_AudioMix = std::move(mix); }

    MediaObserverToken AddStatusObserver(std::function<void(int)> observer, bool initial);
    void RemoveObserver(MediaObserverToken token);
    size_t ObserverCount() const { return m_StatusObservers.size(); }

    // The player reached the end: AVPlayerItemDidPlayToEndTimeNotification,
    // with the item as its object, is posted on the next main-queue drain.
    void PostDidPlayToEnd(const std::shared_ptr<AVPlayerItem>& self);
    // An item's status settles once a player has it: on the next main-queue
    // drain it becomes ready (a loaded, playable asset) or failed, and the
    // status observers hear of it.
    void PostStatusResolution(const std::shared_ptr<AVPlayerItem>& self);

private:
    AVPlayerItem() = default;

    std::shared_ptr<AVURLAsset> m_Asset;
    AVPlayerItemStatus m_Status = AVPlayerItemStatusUnknown;
    std::string m_Error;
    CMTime m_Duration;
    std::vector<AVAudioMixInputParameters> m_AudioMix;
    MediaObserverToken m_NextToken = 1;
    std::map<MediaObserverToken, std::function<void(int)>> m_StatusObservers;
};

class AVPlayer
{
public:
    explicit AVPlayer(std::shared_ptr<AVPlayerItem> item);
    ~AVPlayer();
    AVPlayer(const AVPlayer&) = delete;
    AVPlayer& operator=(const AVPlayer&) = delete;

    const std::shared_ptr<AVPlayerItem>& CurrentItem() const { return m_Item; }
    // Starts the new item from zero, paused at the current rate.
    void ReplaceCurrentItem(std::shared_ptr<AVPlayerItem> item);
    MediaObserverToken AddCurrentItemObserver(std::function<void(AVPlayerItem*)> observer, bool initial);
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

    std::shared_ptr<AVPlayerItem> m_Item;
    float m_Rate = 0.0f;
    // Position at the anchor, and the clock's reading then.
    double m_AnchorPosition = 0.0;
    double m_AnchorClock = 0.0;
    bool m_AllowsExternalPlayback = true;
    MediaObserverToken m_NextToken = 1;
    std::map<MediaObserverToken, std::function<void(AVPlayerItem*)>> m_ItemObservers;
};

// The process's audio session: playback activates it.
void AVAudioSessionSetActive(bool active);
bool AVAudioSessionIsActive();
