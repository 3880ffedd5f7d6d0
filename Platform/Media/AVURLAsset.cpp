/*
 * Opens a URL once on a worker thread to learn its duration and tracks, and keeps the results for
 * other threads to read. m_Mutex guards the status and all results, so callers can poll the status
 * or wait for the completion.
 */
#include "Platform/Media/AVURLAsset.h"

#include <thread>

std::shared_ptr<AVURLAsset> AVURLAsset::CreateWithURL(const std::string& url, const MediaLimits& limits)
{
    if (!MediaURLSchemeAllowed(url))
        return nullptr;
    return std::shared_ptr<AVURLAsset>(new AVURLAsset(url, limits));
}

bool AVURLAsset::IsFileURL() const { return MediaURLIsFile(m_URL); }

// The key names are ignored: each call probes everything. The completion runs on the worker
// thread, not the caller's.
void AVURLAsset::LoadValuesAsynchronously(const std::vector<std::string>&, std::function<void()> completion)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Only a first load shows as loading; a repeated one leaves the earlier status visible
        // until its probe ends.
        if (m_Status == AVKeyValueStatusUnknown)
            m_Status = AVKeyValueStatusLoading;
    }
    // The thread keeps the asset alive until it is done.
    std::thread([self = shared_from_this(), completion = std::move(completion)] {
        self->Probe();
        if (completion)
            completion();
    }).detach();
}

void AVURLAsset::Probe()
{
    std::string error;
    // Opening may be slow, so it is done before the lock is taken and getters do not wait for it.
    std::unique_ptr<MediaDecoder> decoder = MediaDecoder::OpenURL(m_URL, m_Limits, &error);
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (decoder == nullptr)
    {
        m_Status = AVKeyValueStatusFailed;
        m_Error = error.empty() ? std::string("The media could not be opened.") : error;
        return;
    }
    // Set under one lock together with the results, so whoever sees the loaded status also finds
    // the duration and tracks in place.
    m_Status = AVKeyValueStatusLoaded;
    m_Playable = true;
    m_Duration = decoder->Duration();
    m_Tracks = decoder->Tracks();
}

AVKeyValueStatus AVURLAsset::StatusOfValue(const std::string&, std::string* error) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (error != nullptr)
        *error = m_Error;
    return m_Status;
}

bool AVURLAsset::IsPlayable() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Playable;
}

CMTime AVURLAsset::Duration() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Duration;
}

// Returns copies, so the caller can walk them without the lock.
std::vector<MediaTrackInfo> AVURLAsset::TracksWithKind(MediaTrackKind kind) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<MediaTrackInfo> tracks;
    for (const MediaTrackInfo& track : m_Tracks)
        if (track.kind == kind)
            tracks.push_back(track);
    return tracks;
}
