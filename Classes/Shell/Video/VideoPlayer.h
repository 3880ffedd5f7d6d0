// Plays a clip through the media layer: into a view (VideoPlayerView), or
// into a texture, where a second decoding of the file yields the frame for
// the player's current time and the video sampling turns it into the
// rendering API's texture. Readiness and the end of play reach a delegate.
// Main thread only; the asset's probing finishes on the main queue.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Shell/Display/TextureCache.h"
#include "Classes/Shell/Video/CMVideoSampling.h"
#include "Classes/Shell/Views/ShellView.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Media/AVAssetReader.h"
#include "Platform/Media/AVPlayer.h"


class VideoPlayerDelegate
{
public:
    virtual ~VideoPlayerDelegate() = default;
    virtual void onPlayerReady() = 0;
    virtual void onPlayerDidFinishPlayingVideo() = 0;
};

// A view that shows a player's picture.
class VideoPlayerView : public ShellView
{
public:
    using ShellView::ShellView;
    ~VideoPlayerView() override;

    const std::shared_ptr<AVPlayer>& player() const { return m_Player; }
    void setPlayer(std::shared_ptr<AVPlayer> player) { m_Player = std::move(player); }

private:
    std::shared_ptr<AVPlayer> m_Player;
};

class VideoPlayer
{
public:
    // Key-value observation contexts.
    static constexpr int kStatusContext = 1;
    static constexpr int kCurrentItemContext = 2;

    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    static bool CanPlayToTexture(const std::string& url);

    VideoPlayerDelegate* delegate = nullptr;

    bool loadVideo(const std::string& url);
    bool playToView(VideoPlayerView* view);
    bool playToTexture();
    bool isPlaying();
    void pause();
    void resume();
    void rewind();
    void seekTo(float seconds);
    void seekToTimestamp(const CMTime& time);
    // 0 while there is no frame to show.
    intptr_t curFrameTexture();
    bool setAudioVolume(float volume);

    bool readyToPlay() const { return _playerReady; }
    ViewSize videoSize() const { return _videoSize; }
    CMTime duration() const { return _duration; }
    float durationSeconds() const;

    void unloadPlayer();
    void cleanupCVTextureCache();
    void cleanupAssetReader();
    void cleanupPlayer();

    static void reportError(const std::string& description, const std::string& failureReason, const char* category);
    static void reportErrorWithString(const char* text, const char* category);

    // The asset's keys finished loading.
    void prepareAsset(const std::shared_ptr<AVURLAsset>& asset, const std::vector<std::string>& keys);
    void observeValueForKeyPath(const char* keyPath, int context, int status, const AVPlayerItem* newItem);
    void playerItemDidReachEnd();
    void audioRouteChanged();

    // State the tests read.
    const std::shared_ptr<AVPlayer>& player() const { return _player; }
    const std::shared_ptr<AVPlayerItem>& playerItem() const { return _playerItem; }
    bool hasReader() const { return _reader != nullptr; }
    int readerStatus() const;
    bool hasSample() const { return _cmSampleBuffer.imageBuffer != nullptr; }
    const CMVideoSampling& videoSampling() const { return _videoSampling; }
    CMTime curTime() const { return _curTime; }
    CMTime curFrameTimestamp() const { return _curFrameTimestamp; }
    CMTime lastFrameTimestamp() const { return _lastFrameTimestamp; }
    bool audioRouteChangeSeen() const { return m_AudioRouteChanged; }

private:
    bool _play(VideoPlayerView* view);
    bool prepareReader();
    void becomeReadyIfBoth();
    void releaseSample();

    std::shared_ptr<AVPlayerItem> _playerItem;
    std::shared_ptr<AVPlayer> _player;
    std::unique_ptr<AVAssetReader> _reader;
    std::optional<AVAssetReaderTrackOutput> _videoOut;
    SampleBuffer _cmSampleBuffer;
    CMVideoSampling _videoSampling;
    CMTime _duration;
    CMTime _curTime;
    CMTime _curFrameTimestamp;
    CMTime _lastFrameTimestamp;
    ViewSize _videoSize;
    bool _playerReady = false;
    bool _assetReady = false;
    bool _itemReady = false;

    std::shared_ptr<AVURLAsset> m_Asset;
    MediaObserverToken m_ItemStatusToken = 0;
    NotificationObserverToken m_ItemEndToken = 0;
    MediaObserverToken m_CurrentItemToken = 0;
    NotificationObserverToken m_RouteChangeToken = 0;
    // A route change seen by this player that no resume has answered yet.
    bool m_AudioRouteChanged = false;
    // Lets work posted from the asset's loading thread tell whether the player still exists.
    std::shared_ptr<VideoPlayer*> m_Alive;
};

// The largest video picture accepted: the device's largest texture.
MediaLimits VideoMediaLimits();
