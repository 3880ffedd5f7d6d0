/*
 * Computes playback position on demand from an anchor, the host clock and the rate; no timer runs
 * here. Each seek, rate change or new item sets a new anchor, and the end of the item is noticed
 * only when the position is asked for. Items settle their status and announce their end through
 * tasks on the main queue, which hold them weakly.
 */
#include "Platform/Media/AVPlayer.h"

#include "Platform/Host/HostMainQueue.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Media/MediaClock.h"

const char* const AVPlayerItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";

namespace
{
constexpr int32_t kPlayerTimescale = 1000000;
bool g_AudioSessionActive = false;
}  // namespace

void AVAudioSessionSetActive(bool active) { g_AudioSessionActive = active; }
bool AVAudioSessionIsActive() { return g_AudioSessionActive; }

std::shared_ptr<AVPlayerItem> AVPlayerItem::Create(std::shared_ptr<AVURLAsset> asset)
{
    std::shared_ptr<AVPlayerItem> item(new AVPlayerItem());
    item->m_Asset = std::move(asset);
    return item;
}

void AVPlayerItem::PostStatusResolution(const std::shared_ptr<AVPlayerItem>& self)
{
    std::weak_ptr<AVPlayerItem> weak = self;
    PostToMainQueue([weak] {
        std::shared_ptr<AVPlayerItem> item = weak.lock();
        // Nothing to do if the item is gone, or if an earlier task has already settled it.
        if (item == nullptr || item->m_Status != AVPlayerItemStatusUnknown)
            return;
        std::string error;
        // An asset still loading at this point counts as failed, and the item's status never
        // changes again. Load the asset before giving its item to a player.
        const bool loaded = item->m_Asset != nullptr &&
                            item->m_Asset->StatusOfValue("playable", &error) == AVKeyValueStatusLoaded &&
                            item->m_Asset->IsPlayable();
        item->m_Status = loaded ? AVPlayerItemStatusReadyToPlay : AVPlayerItemStatusFailed;
        item->m_Error = loaded ? std::string() : (error.empty() ? std::string("The item cannot be played.") : error);
        if (loaded)
            item->m_Duration = item->m_Asset->Duration();
        // Observers may add or remove observers while they run, so the loop walks a copy of the
        // tokens and looks each one up again. One removed by an earlier observer is skipped.
        std::vector<MediaObserverToken> tokens;
        for (const auto& entry : item->m_StatusObservers)
            tokens.push_back(entry.first);
        for (MediaObserverToken token : tokens)
        {
            auto found = item->m_StatusObservers.find(token);
            if (found == item->m_StatusObservers.end())
                continue;
            // The copy keeps the function alive if the observer removes itself during the call.
            std::function<void(int)> observer = found->second;
            observer(item->m_Status);
        }
    });
}

MediaObserverToken AVPlayerItem::AddStatusObserver(std::function<void(int)> observer, bool initial)
{
    const MediaObserverToken token = m_NextToken++;
    m_StatusObservers[token] = observer;
    // The initial call gets the present status, which may still be unknown, and runs before the
    // caller has the token.
    if (initial)
        observer(m_Status);
    return token;
}

void AVPlayerItem::RemoveObserver(MediaObserverToken token)
{
    m_StatusObservers.erase(token);
}

void AVPlayerItem::PostDidPlayToEnd(const std::shared_ptr<AVPlayerItem>& self)
{
    std::weak_ptr<AVPlayerItem> weak = self;
    PostToMainQueue([weak] {
        if (std::shared_ptr<AVPlayerItem> item = weak.lock())
            PostNotification(AVPlayerItemDidPlayToEndTimeNotification, item.get(), nullptr);
    });
}

AVPlayer::AVPlayer(std::shared_ptr<AVPlayerItem> item) : m_Item(std::move(item))
{
    m_AnchorClock = MediaHostTimeSeconds();
    if (m_Item != nullptr)
        m_Item->PostStatusResolution(m_Item);
}

AVPlayer::~AVPlayer() = default;

// The rate is left as it is, so a player that is running goes on with the new item from zero.
void AVPlayer::ReplaceCurrentItem(std::shared_ptr<AVPlayerItem> item)
{
    m_Item = std::move(item);
    m_AnchorPosition = 0.0;
    m_AnchorClock = MediaHostTimeSeconds();
    if (m_Item != nullptr)
        m_Item->PostStatusResolution(m_Item);
    // Copied so that observers can change the map during the calls; one removed meanwhile is still
    // called this time.
    std::vector<std::function<void(AVPlayerItem*)>> observers;
    for (const auto& entry : m_ItemObservers)
        observers.push_back(entry.second);
    for (const auto& observer : observers)
        observer(m_Item.get());
}

MediaObserverToken AVPlayer::AddCurrentItemObserver(std::function<void(AVPlayerItem*)> observer, bool initial)
{
    const MediaObserverToken token = m_NextToken++;
    m_ItemObservers[token] = observer;
    if (initial)
        observer(m_Item.get());
    return token;
}

void AVPlayer::RemoveObserver(MediaObserverToken token) { m_ItemObservers.erase(token); }

// With anchor 2 s at clock 100, rate 1.5 and clock 104, the position is 2 + 4 * 1.5 = 8 s. If the
// item lasts 7 s, the result is 7 and the rate drops to 0.
double AVPlayer::PositionSeconds()
{
    const double now = MediaHostTimeSeconds();
    double position = m_AnchorPosition + (now - m_AnchorClock) * m_Rate;
    const CMTime duration = m_Item != nullptr ? m_Item->Duration() : CMTime();
    // The end sets the rate to 0, so this test lets it be announced once per run. Without a valid
    // duration the clock runs on with no end.
    if (m_Rate != 0.0f && CMTimeIsValid(duration) && position >= CMTimeGetSeconds(duration))
    {
        position = CMTimeGetSeconds(duration);
        m_Rate = 0.0f;
        m_AnchorPosition = position;
        m_AnchorClock = now;
        m_Item->PostDidPlayToEnd(m_Item);
    }
    return position < 0.0 ? 0.0 : position;
}

float AVPlayer::Rate()
{
    // Called for its effect: it may find the end reached and set the rate to 0.
    PositionSeconds();
    return m_Rate;
}

void AVPlayer::SetRate(float rate)
{
    // The time so far must be settled at the old rate before m_Rate changes, or it would be
    // counted at the new one.
    m_AnchorPosition = PositionSeconds();
    m_AnchorClock = MediaHostTimeSeconds();
    m_Rate = rate;
}

CMTime AVPlayer::CurrentTime() { return CMTimeMakeWithSeconds(PositionSeconds(), kPlayerTimescale); }

// Keeps the rate: after the end, a seek to zero stays paused until the rate is set again. An
// invalid or negative time means zero.
void AVPlayer::SeekToTime(const CMTime& time)
{
    m_AnchorPosition = CMTimeIsValid(time) ? CMTimeGetSeconds(time) : 0.0;
    if (m_AnchorPosition < 0.0)
        m_AnchorPosition = 0.0;
    m_AnchorClock = MediaHostTimeSeconds();
}
