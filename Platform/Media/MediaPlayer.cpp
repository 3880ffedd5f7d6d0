/*
 * Keeps playback time by arithmetic instead of a timer: a position and a clock reading form an
 * anchor, and the current position is worked out from them whenever it is asked for. Reaching the
 * end is therefore noticed only inside such a query, which stops the rate and has the item post
 * its end observers. An item's status is settled by a main-queue task that a player posts when it
 * receives the item. The maps and anchors have no lock.
 */
#include "Platform/Media/MediaPlayer.h"

#include "Platform/Host/HostMainQueue.h"
#include "Platform/Media/MediaClock.h"

namespace
{
// CurrentTime counts in millionths of a second, so 1.5 s becomes a value of 1500000.
constexpr int32_t kPlayerTimescale = 1000000;
bool g_AudioSessionActive = false;
}  // namespace

void MediaAudioSessionSetActive(bool active) { g_AudioSessionActive = active; }
bool MediaAudioSessionIsActive() { return g_AudioSessionActive; }

std::shared_ptr<MediaPlayerItem> MediaPlayerItem::Create(std::shared_ptr<MediaAsset> asset)
{
    std::shared_ptr<MediaPlayerItem> item(new MediaPlayerItem());
    item->m_Asset = std::move(asset);
    return item;
}

void MediaPlayerItem::PostStatusResolution(const std::shared_ptr<MediaPlayerItem>& self)
{
    // The task holds the item weakly, so a queued task does not keep a dropped item alive; it then
    // does nothing.
    std::weak_ptr<MediaPlayerItem> weak = self;
    PostToMainQueue([weak] {
        std::shared_ptr<MediaPlayerItem> item = weak.lock();
        // An item handed to a player twice gets two tasks; the second finds the status settled and
        // leaves, so observers hear of it once.
        if (item == nullptr || item->m_Status != kMediaPlayerItemStatusUnknown)
            return;
        std::string error;
        const bool loaded = item->m_Asset != nullptr &&
                            item->m_Asset->StatusOfValue("playable", &error) == kMediaKeyValueStatusLoaded &&
                            item->m_Asset->IsPlayable();
        item->m_Status = loaded ? kMediaPlayerItemStatusReadyToPlay : kMediaPlayerItemStatusFailed;
        item->m_Error = loaded ? std::string() : (error.empty() ? std::string("The item cannot be played.") : error);
        if (loaded)
            item->m_Duration = item->m_Asset->Duration();
        // Observers may add or remove entries while they run, so the loop walks a copy of the
        // tokens and looks each one up again. One removed by an earlier observer is skipped, and
        // one added meanwhile waits.
        std::vector<MediaObserverToken> tokens;
        for (const auto& entry : item->m_StatusObservers)
            tokens.push_back(entry.first);
        for (MediaObserverToken token : tokens)
        {
            auto found = item->m_StatusObservers.find(token);
            if (found == item->m_StatusObservers.end())
                continue;
            // The copy keeps the function alive even if it erases its own map entry during the
            // call.
            std::function<void(int)> observer = found->second;
            observer(item->m_Status);
        }
    });
}

MediaObserverToken MediaPlayerItem::AddStatusObserver(std::function<void(int)> observer, bool initial)
{
    const MediaObserverToken token = m_NextToken++;
    m_StatusObservers[token] = observer;
    if (initial)
        observer(m_Status);
    return token;
}

MediaObserverToken MediaPlayerItem::AddDidPlayToEndObserver(std::function<void()> observer)
{
    const MediaObserverToken token = m_NextToken++;
    m_EndObservers[token] = std::move(observer);
    return token;
}

// Both maps draw tokens from one counter, so a token is in at most one of them and erasing from
// both is harmless.
void MediaPlayerItem::RemoveObserver(MediaObserverToken token)
{
    m_StatusObservers.erase(token);
    m_EndObservers.erase(token);
}

void MediaPlayerItem::PostDidPlayToEnd(const std::shared_ptr<MediaPlayerItem>& self)
{
    std::weak_ptr<MediaPlayerItem> weak = self;
    PostToMainQueue([weak] {
        std::shared_ptr<MediaPlayerItem> item = weak.lock();
        if (item == nullptr)
            return;
        // Observers may remove themselves (or the item's owner) while they run.
        std::vector<MediaObserverToken> tokens;
        for (const auto& entry : item->m_EndObservers)
            tokens.push_back(entry.first);
        for (MediaObserverToken token : tokens)
        {
            auto found = item->m_EndObservers.find(token);
            if (found == item->m_EndObservers.end())
                continue;
            std::function<void()> observer = found->second;
            observer();
        }
    });
}

MediaPlayer::MediaPlayer(std::shared_ptr<MediaPlayerItem> item) : m_Item(std::move(item))
{
    m_AnchorClock = MediaHostTimeSeconds();
    if (m_Item != nullptr)
        m_Item->PostStatusResolution(m_Item);
}

MediaPlayer::~MediaPlayer() = default;

void MediaPlayer::ReplaceCurrentItem(std::shared_ptr<MediaPlayerItem> item)
{
    m_Item = std::move(item);
    m_AnchorPosition = 0.0;
    m_AnchorClock = MediaHostTimeSeconds();
    if (m_Item != nullptr)
        m_Item->PostStatusResolution(m_Item);
    // Copies let an observer change the map during the loop; such changes count from the next
    // replacement.
    std::vector<std::function<void(MediaPlayerItem*)>> observers;
    for (const auto& entry : m_ItemObservers)
        observers.push_back(entry.second);
    for (const auto& observer : observers)
        observer(m_Item.get());
}

MediaObserverToken MediaPlayer::AddCurrentItemObserver(std::function<void(MediaPlayerItem*)> observer, bool initial)
{
    const MediaObserverToken token = m_NextToken++;
    m_ItemObservers[token] = observer;
    if (initial)
        observer(m_Item.get());
    return token;
}

void MediaPlayer::RemoveObserver(MediaObserverToken token) { m_ItemObservers.erase(token); }

double MediaPlayer::PositionSeconds()
{
    const double now = MediaHostTimeSeconds();
    // With the anchor at 2 s, 4 s gone on the clock and a rate of 1.5, the position is 2 + 4 * 1.5
    // = 8 s.
    double position = m_AnchorPosition + (now - m_AnchorClock) * m_Rate;
    const CMTime duration = m_Item != nullptr ? m_Item->Duration() : CMTime();
    // The rate test makes the end count once: the branch sets the rate to 0, so later queries skip
    // it until a new rate is set.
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

float MediaPlayer::Rate()
{
    // Called for its side effect: if the end has passed since the last query, this sets the rate
    // to 0 before it is returned.
    PositionSeconds();
    return m_Rate;
}

void MediaPlayer::SetRate(float rate)
{
    // The position must be taken under the old rate. Changing m_Rate first would rescale time
    // already played: 4 s at rate 1, switched to 2, would jump to 8 s.
    m_AnchorPosition = PositionSeconds();
    m_AnchorClock = MediaHostTimeSeconds();
    m_Rate = rate;
}

CMTime MediaPlayer::CurrentTime() { return CMTimeMakeWithSeconds(PositionSeconds(), kPlayerTimescale); }

void MediaPlayer::SeekToTime(const CMTime& time)
{
    // An invalid or negative time seeks to the start. The rate is untouched, so a running player
    // carries on from the new position.
    m_AnchorPosition = CMTimeIsValid(time) ? CMTimeGetSeconds(time) : 0.0;
    if (m_AnchorPosition < 0.0)
        m_AnchorPosition = 0.0;
    m_AnchorClock = MediaHostTimeSeconds();
}
