// A clip named by URL whose tracks, duration and playability load in the
// background; the completion runs on the loading thread. Loading opens the
// clip once to probe it and closes it again.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Media/MediaDecoder.h"

enum AVKeyValueStatus
{
    AVKeyValueStatusUnknown = 0,
    AVKeyValueStatusLoading = 1,
    AVKeyValueStatusLoaded = 2,
    AVKeyValueStatusFailed = 3,
};

class AVURLAsset : public std::enable_shared_from_this<AVURLAsset>
{
public:
    // Null for an empty URL or one whose scheme the layer does not open.
    static std::shared_ptr<AVURLAsset> CreateWithURL(const std::string& url, const MediaLimits& limits);

    const std::string& URL() const { return m_URL; }
    bool IsFileURL() const;
    const MediaLimits& Limits() const { return m_Limits; }

    // Probes the clip on a thread of its own and then calls `completion` there.
    void LoadValuesAsynchronously(const std::vector<std::string>& keys, std::function<void()> completion);
    // The key's status; `error` receives the failure's text.
    AVKeyValueStatus StatusOfValue(const std::string& key, std::string* error) const;

    bool IsPlayable() const;
    CMTime Duration() const;
    std::vector<MediaTrackInfo> TracksWithKind(MediaTrackKind kind) const;

private:
    AVURLAsset(std::string url, const MediaLimits& limits) : m_URL(std::move(url)), m_Limits(limits) {}
    void Probe();

    const std::string m_URL;
    const MediaLimits m_Limits;
    mutable std::mutex m_Mutex;
    AVKeyValueStatus m_Status = AVKeyValueStatusUnknown;
    std::string m_Error;
    bool m_Playable = false;
    CMTime m_Duration;
    std::vector<MediaTrackInfo> m_Tracks;
};
