/*
 * Runs one clip from loading to teardown on top of AVPlayer. loadVideo probes the asset and hands
 * it to prepareAsset, which creates the item and player and observes them; once both the item's
 * status and the player's current item have been reported, the delegate hears that playback can
 * start. Playing to a view shares the AVPlayer with it, while playing to a texture also opens an
 * asset reader, and curFrameTexture then pulls decoded frames to keep up with the player's clock.
 * unloadPlayer undoes all of this and also serves the destructor.
 */
#include "Classes/Shell/Video/VideoPlayer.h"

#include <cstring>
#include <utility>

#include "Platform/Host/HostMainQueue.h"
#include "Platform/Media/AVAssetReader.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Without a device to ask, the largest texture the supported devices all take.
constexpr uint32_t kFallbackMaxTextureSize = 4096;
}  // namespace

MediaLimits VideoMediaLimits()
{
    MediaLimits limits;
    const int deviceMax = GetGraphicsCaps().maxTextureSize;
    // A reported size of zero or less counts as unknown and selects the fallback.
    limits.maxDimension = deviceMax > 0 ? static_cast<uint32_t>(deviceMax) : kFallbackMaxTextureSize;
    return limits;
}

VideoPlayerView::~VideoPlayerView() { m_Player.reset(); }

VideoPlayer::VideoPlayer()
    : _duration(CMTimeZero()),
      _curTime(CMTimeZero()),
      _curFrameTimestamp(CMTimeZero()),
      _lastFrameTimestamp(CMTimeZero()),
      m_Alive(std::make_shared<VideoPlayer*>(this))
{
}

VideoPlayer::~VideoPlayer()
{
    // Dropping this first makes the weak pointers held by pending loadVideo callbacks expire, so
    // none of them can call prepareAsset on a destroyed player.
    m_Alive.reset();
    unloadPlayer();
}

bool VideoPlayer::CanPlayToTexture(const std::string& url) { return MediaURLIsFile(url); }

// True means only that loading has begun. Later failures go to the console, and success reaches
// the delegate through onPlayerReady.
bool VideoPlayer::loadVideo(const std::string& url)
{
    std::shared_ptr<AVURLAsset> asset = AVURLAsset::CreateWithURL(url, VideoMediaLimits());
    if (asset == nullptr)
        return false;
    const std::vector<std::string> keys = {"tracks", "playable"};
    std::weak_ptr<VideoPlayer*> alive = m_Alive;
    asset->LoadValuesAsynchronously(keys, [alive, asset, keys] {
        // The weak pointer is locked on the main queue, not on the loading thread. As the player
        // is also destroyed on the main thread, it can't disappear between the lock and the
        // prepareAsset call.
        PostToMainQueue([alive, asset, keys] {
            if (std::shared_ptr<VideoPlayer*> player = alive.lock())
                (*player)->prepareAsset(asset, keys);
        });
    });
    return true;
}

void VideoPlayer::prepareAsset(const std::shared_ptr<AVURLAsset>& asset, const std::vector<std::string>& keys)
{
    for (const std::string& key : keys)
    {
        std::string error;
        // A failed key ends preparation before any member is changed, so an item that is already
        // playing stays in place.
        if (asset->StatusOfValue(key, &error) == AVKeyValueStatusFailed)
        {
            reportError(error, std::string(), "prepareAsset");
            return;
        }
    }
    if (!asset->IsPlayable())
    {
        reportErrorWithString("Item cannot be played", "prepareAsset");
        return;
    }
    m_Asset = asset;
    // The old item's observers go before the item does, because both tokens are overwritten below
    // and could not be used to remove them afterwards.
    if (_playerItem != nullptr)
    {
        _playerItem->RemoveObserver(m_ItemStatusToken);
        RemoveNotificationObserver(m_ItemEndToken);
        _playerItem.reset();
    }
    _playerItem = AVPlayerItem::Create(asset);
    m_ItemStatusToken = _playerItem->AddStatusObserver(
        [this](int status) { observeValueForKeyPath("status", kStatusContext, status, nullptr); }, true);
    const void* item = _playerItem.get();
    m_ItemEndToken = AddNotificationObserver(AVPlayerItemDidPlayToEndTimeNotification,
                                             [this, item](const HostNotification& notification) {
                                                 // The notification name is shared by all items, so
                                                 // the pointer comparison picks out the end of this
                                                 // one. The captured address serves only for identity
                                                 // and is not dereferenced.
                                                 if (notification.object == item)
                                                     playerItemDidReachEnd();
                                             });

    // The player is created once and reused for later assets, so its observers and the audio
    // session are set up only here.
    if (_player == nullptr)
    {
        _player = std::make_shared<AVPlayer>(_playerItem);
        m_CurrentItemToken = _player->AddCurrentItemObserver(
            [this](AVPlayerItem* item) { observeValueForKeyPath("currentItem", kCurrentItemContext, 0, item); },
            true);
        _player->SetAllowsExternalPlayback(false);
        AVAudioSessionSetActive(true);
        m_RouteChangeToken = AddNotificationObserver(AVAudioSessionRouteChangeNotification,
                                                     [this](const HostNotification&) { audioRouteChanged(); });
    }
    // A reused player still holds the earlier item and is given the new one; a player already on
    // this item goes to its start instead.
    if (_player->CurrentItem() != _playerItem)
        _player->ReplaceCurrentItem(_playerItem);
    else
        _player->SeekToTime(CMTimeZero());
}

// Doesn't test the two flags itself. Each caller has just set one and checked the other, so the
// delegate is told whichever observation arrives last.
void VideoPlayer::becomeReadyIfBoth()
{
    _playerReady = true;
    if (delegate != nullptr)
        delegate->onPlayerReady();
}

void VideoPlayer::observeValueForKeyPath(const char* keyPath, int context, int status, const AVPlayerItem* newItem)
{
    if (context == kCurrentItemContext && std::strcmp(keyPath, "currentItem") == 0)
    {
        // Losing the current item is not readiness, and it doesn't clear _itemReady either.
        if (newItem == nullptr)
            return;
        _itemReady = true;
        if (_assetReady)
            becomeReadyIfBoth();
    }
    else if (context == kStatusContext && std::strcmp(keyPath, "status") == 0)
    {
        if (status == AVPlayerItemStatusReadyToPlay)
        {
            // Size and duration are read only once the item reports ready. Without a video track
            // _videoSize keeps its value; _duration later sets the reader's time range.
            const std::vector<MediaTrackInfo> video = m_Asset->TracksWithKind(MediaTrackKind::kVideo);
            if (!video.empty())
                _videoSize = ViewSize{static_cast<double>(video[0].naturalWidth),
                                      static_cast<double>(video[0].naturalHeight)};
            _duration = _playerItem->Duration();
            _assetReady = true;
            if (_itemReady)
                becomeReadyIfBoth();
        }
        else if (status == AVPlayerItemStatusFailed)
            reportError(_playerItem->Error(), std::string(), "prepareAsset");
    }
}

void VideoPlayer::playerItemDidReachEnd()
{
    if (delegate != nullptr)
        delegate->onPlayerDidFinishPlayingVideo();
}

void VideoPlayer::audioRouteChanged() { m_AudioRouteChanged = true; }

bool VideoPlayer::playToView(VideoPlayerView* view) { return _play(view); }

bool VideoPlayer::playToTexture() { return _play(nullptr); }

// With a view, the AVPlayer is handed over to be shown there. Without one, the reader decodes the
// pictures while the AVPlayer still runs and supplies the time that curFrameTexture follows.
bool VideoPlayer::_play(VideoPlayerView* view)
{
    if (!_playerReady)
        return false;
    if (view != nullptr)
        view->setPlayer(_player);
    else
        prepareReader();
    _lastFrameTimestamp = CMTimeZero();
    _curFrameTimestamp = CMTimeZero();
    _player->Play();
    return true;
}

bool VideoPlayer::isPlaying() { return _playerReady && _player->Rate() != 0.0f; }

void VideoPlayer::pause()
{
    if (_playerReady && _player->Rate() != 0.0f)
        _player->Pause();
}

void VideoPlayer::resume()
{
    if (_playerReady && _player->Rate() == 0.0f)
        _player->Play();
}

void VideoPlayer::rewind() { seekToTimestamp(CMTimeZero()); }

void VideoPlayer::seekTo(float seconds) { seekToTimestamp(CMTimeMakeWithSeconds(seconds, 1)); }

void VideoPlayer::seekToTimestamp(const CMTime& time)
{
    if (_player != nullptr)
        _player->SeekToTime(time);
    _lastFrameTimestamp = time;
    _curFrameTimestamp = time;
}

void VideoPlayer::releaseSample()
{
    ReleasePixelBuffer(_cmSampleBuffer.imageBuffer);
    // Clearing the pointer lets the cleanup paths call this repeatedly without releasing the same
    // buffer twice.
    _cmSampleBuffer.imageBuffer = nullptr;
}

// Decodes until the held frame lies just after the player's time, then turns that frame into a
// texture. With frames at 0.00, 0.04 and 0.08 s and the player at 0.05, the loop drops the first
// two and shows 0.08. At 0.07 the held frame is still ahead, so nothing is decoded and the same
// texture is returned.
intptr_t VideoPlayer::curFrameTexture()
{
    if (_reader == nullptr)
        return 0;
    // Fetched up front as the answer for the paths below that find no newer frame.
    intptr_t texture = CMVideoSamplingLastSampledTexture(&_videoSampling);
    const CMTime playerTime = _player != nullptr ? _player->CurrentTime() : CMTimeZero();
    // Playback stopped by an audio route change resumes once; the flag is
    // then answered, so later stops (a pause, the end) stay stopped.
    if (m_AudioRouteChanged && _player != nullptr && _player->Rate() == 0.0f)
    {
        _player->SetRate(1.0f);
        m_AudioRouteChanged = false;
    }
    // An unchanged time means a pause or a second call at the same moment. A reader that is no
    // longer reading has nothing to add, so the last texture stays.
    if (CMTimeCompare(playerTime, _curTime) == 0 || _reader->Status() != AVAssetReaderStatusReading)
        return texture;

    _curTime = playerTime;
    while (_reader->Status() == AVAssetReaderStatusReading && CMTimeCompare(_curFrameTimestamp, _curTime) <= 0)
    {
        // Releasing before each decode keeps at most one sample alive, and frames skipped while
        // catching up never reach the sampling call.
        releaseSample();
        MediaFrame frame;
        // The end of the file also lands here, but only a failed reader is reported. Either way
        // the sample and sampling state are dropped and the caller gets 0.
        if (!_reader->CopyNextSampleBuffer(frame))
        {
            if (_reader->Status() == AVAssetReaderStatusFailed)
                reportError(_reader->Error(), std::string(), "curFrameTexture");
            cleanupCVTextureCache();
            return 0;
        }
        PixelBuffer* image = CreatePixelBufferForTextureCache(frame.width, frame.height);
        // Equal byte counts are needed because the swap below replaces the buffer's storage
        // instead of copying into it; a mismatch would leave it at odds with the buffer's
        // dimensions.
        if (image == nullptr || image->bgra.size() != frame.bgra.size())
        {
            ReleasePixelBuffer(image);
            cleanupCVTextureCache();
            return 0;
        }
        image->bgra.swap(frame.bgra);
        _cmSampleBuffer.imageBuffer = image;
        _curFrameTimestamp = frame.presentationTime;
    }
    // The held frame has already been sampled unless its timestamp moved past the last one shown,
    // which spares a repeated conversion.
    if (CMTimeCompare(_lastFrameTimestamp, _curFrameTimestamp) >= 0)
        return texture;

    _lastFrameTimestamp = _curFrameTimestamp;
    int width = 0;
    int height = 0;
    texture = CMVideoSamplingSampleBuffer(&_videoSampling, &_cmSampleBuffer, &width, &height);
    // From here on the size is that of the sampled frame, not the track's natural size stored when
    // the item became ready.
    _videoSize = ViewSize{static_cast<double>(width), static_cast<double>(height)};
    return texture;
}

bool VideoPlayer::setAudioVolume(float volume)
{
    if (!_playerReady)
        return false;
    std::vector<AVAudioMixInputParameters> mix;
    // The volume is set per track, so each audio track gets its own entry, effective from time
    // zero.
    for (const MediaTrackInfo& track : m_Asset->TracksWithKind(MediaTrackKind::kAudio))
        mix.push_back(AVAudioMixInputParameters{track.trackID, volume, CMTimeZero()});
    _playerItem->SetAudioMix(std::move(mix));
    return true;
}

float VideoPlayer::durationSeconds() const
{
    if ((_duration.flags & kCMTimeFlagsValid) == 0)
        return 0.0f;
    return static_cast<float>(CMTimeGetSeconds(_duration));
}

int VideoPlayer::readerStatus() const { return _reader != nullptr ? _reader->Status() : 0; }

bool VideoPlayer::prepareReader()
{
    if (!_playerReady)
        return false;
    // Cancels a reader left from an earlier playToTexture before a new one is opened on the same
    // asset.
    cleanupAssetReader();
    if (!m_Asset->IsFileURL())
    {
        reportErrorWithString("non-file url. no video to texture.", "prepareReader");
        return false;
    }
    std::string error;
    _reader = AVAssetReader::Create(m_Asset, &error);
    if (_reader == nullptr)
        reportError(error, std::string(), "prepareReader");
    else
        _reader->SetTimeRange(CMTimeZero(), _duration);

    const std::vector<MediaTrackInfo> video = m_Asset->TracksWithKind(MediaTrackKind::kVideo);
    AVAssetReaderTrackOutput output;
    output.trackID = video.empty() ? 0 : video[0].trackID;
    // Must stay BGRA, as curFrameTexture swaps the decoded bytes straight into a pixel buffer's
    // bgra storage.
    output.pixelFormat = kCVPixelFormatType_32BGRA;
    output.alwaysCopiesSampleData = false;
    if (_reader == nullptr || !_reader->CanAddOutput(output))
    {
        reportErrorWithString("canAddOutput returned false", "prepareReader");
        return false;
    }
    _reader->AddOutput(output);
    _videoOut = output;
    if (_reader->StartReading())
    {
        // The old sample and sampling state are torn down before initializing again, so replaying
        // to a texture doesn't start with the previous run's picture.
        cleanupCVTextureCache();
        CMVideoSamplingInitialize(&_videoSampling);
    }
    else
        reportError(_reader->Error(), std::string(), "prepareReader");
    return false;
}

void VideoPlayer::cleanupCVTextureCache()
{
    releaseSample();
    CMVideoSamplingUninitialize(&_videoSampling);
}

void VideoPlayer::cleanupAssetReader()
{
    if (_reader != nullptr)
        _reader->CancelReading();
    _reader.reset();
    _videoOut.reset();
}

// A VideoPlayerView may still share this AVPlayer, so dropping the pointer here need not destroy
// it. That is why playback is paused and the current-item observer, which captures this, is
// removed first.
void VideoPlayer::cleanupPlayer()
{
    if (_player != nullptr)
    {
        RemoveNotificationObserver(m_RouteChangeToken);
        if (_playerItem != nullptr)
            _playerItem->RemoveObserver(m_ItemStatusToken);
        _player->RemoveObserver(m_CurrentItemToken);
        _player->Pause();
        _player.reset();
    }
    if (_playerItem != nullptr)
    {
        RemoveNotificationObserver(m_ItemEndToken);
        _playerItem->RemoveObserver(m_ItemStatusToken);
        _playerItem.reset();
    }
}

// Resets sizes, times and readiness along with the objects, so play calls are refused until
// another loadVideo has completed.
void VideoPlayer::unloadPlayer()
{
    cleanupCVTextureCache();
    cleanupAssetReader();
    cleanupPlayer();
    _videoSize = ViewSize{};
    _duration = CMTimeZero();
    _curTime = CMTimeZero();
    _curFrameTimestamp = CMTimeZero();
    _lastFrameTimestamp = CMTimeZero();
    _playerReady = false;
    _assetReady = false;
    _itemReady = false;
}

void VideoPlayer::reportError(const std::string& description, const std::string& failureReason,
                              const char* category)
{
    PrintConsole("[%s]Error: %s\n", category, description.c_str());
    if (!failureReason.empty())
        PrintConsole("%s\n", failureReason.c_str());
}

void VideoPlayer::reportErrorWithString(const char* text, const char* category)
{
    PrintConsole("[%s]Error: %s\n", category, text);
}
