/*
 * Plays a clip by holding two decoded frames, the one on show and the one after it, and stepping
 * forward once the clock reaches the later one's time. The position is a stored anchor plus the
 * clock time since playing began. No timer runs here: frames advance and the end is noticed only
 * while the caller keeps asking CurrentFrame.
 */
#include "Platform/Media/MPMoviePlayerController.h"

#include "Platform/Host/HostMainQueue.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Media/MediaClock.h"

const char* const MPMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
const char* const MPMoviePlayerDidExitFullscreenNotification = "MPMoviePlayerDidExitFullscreenNotification";

std::shared_ptr<MPMoviePlayerController> MPMoviePlayerController::Create(const std::string& url,
                                                                         const MediaLimits& limits, std::string* error)
{
    std::unique_ptr<MediaDecoder> decoder = MediaDecoder::OpenURL(url, limits, error);
    if (decoder == nullptr)
        return nullptr;
    std::shared_ptr<MPMoviePlayerController> controller(new MPMoviePlayerController());
    controller->m_Decoder = std::move(decoder);
    controller->m_URL = url;
    controller->m_Limits = limits;
    return controller;
}

bool MPMoviePlayerController::ReadNext()
{
    std::string error;
    // An empty error with no frame is a normal end; only a real message is kept, and CurrentFrame
    // then ends playback early.
    m_HasNext = m_Decoder != nullptr && m_Decoder->ReadFrame(m_Next, &error);
    if (!error.empty())
        m_PlaybackError = error;
    return m_HasNext;
}

void MPMoviePlayerController::PrepareToPlay()
{
    // Frames already in hand mean a resume after a pause, which must not skip ahead by decoding
    // more.
    if (m_HasCurrent || m_HasNext)
        return;
    // Stop released the decoder, so the clip is opened anew; if that fails, ReadNext finds null
    // and reports no frame.
    if (m_Decoder == nullptr)
        m_Decoder = MediaDecoder::OpenURL(m_URL, m_Limits, nullptr);
    if (ReadNext())
    {
        m_Current = std::move(m_Next);
        m_HasCurrent = true;
        ReadNext();
    }
}

double MPMoviePlayerController::PlaybackSeconds() const
{
    if (!m_Playing)
        return m_AnchorPosition;
    return m_AnchorPosition + (MediaHostTimeSeconds() - m_AnchorClock);
}

void MPMoviePlayerController::Play()
{
    if (m_Playing)
        return;
    PrepareToPlay();
    m_AnchorClock = MediaHostTimeSeconds();
    m_Playing = true;
}

void MPMoviePlayerController::Pause()
{
    // The position is taken before m_Playing drops, because PlaybackSeconds adds the running time
    // only while playing.
    m_AnchorPosition = PlaybackSeconds();
    m_Playing = false;
}

void MPMoviePlayerController::Stop()
{
    m_Playing = false;
    m_AnchorPosition = 0.0;
    m_HasCurrent = false;
    m_HasNext = false;
    m_Finished = false;
    m_PlaybackError.clear();
    // Reopened from the start when played again.
    m_Decoder.reset();
}

const MediaFrame* MPMoviePlayerController::CurrentFrame()
{
    if (m_Playing)
    {
        const double position = PlaybackSeconds();
        // One call may pass several frames: at position 0.10 with frames waiting at 0.04, 0.08 and
        // 0.12 s, the 0.08 one is shown and the 0.12 one stays in m_Next.
        while (m_HasNext && CMTimeGetSeconds(m_Next.presentationTime) <= position)
        {
            m_Current = std::move(m_Next);
            m_HasCurrent = true;
            ReadNext();
        }
        const CMTime duration = m_Decoder != nullptr ? m_Decoder->Duration() : CMTime();
        // A clip whose pictures broke off has nothing left to show until its announced end.
        const bool pastEnd =
            !CMTimeIsValid(duration) || position >= CMTimeGetSeconds(duration) || !m_PlaybackError.empty();
        if (!m_HasNext && pastEnd && !m_Finished)
        {
            // Stays set until Stop, so a run posts its finish once.
            m_Finished = true;
            Pause();
            PostFinished(MPMoviePlayerPlaybackDidFinishNotification);
        }
    }
    return m_HasCurrent ? &m_Current : nullptr;
}

void MPMoviePlayerController::ExitFullscreen() { PostFinished(MPMoviePlayerDidExitFullscreenNotification); }

void MPMoviePlayerController::PostFinished(const char* name)
{
    // The queued block holds no ownership: a controller destroyed before it runs posts nothing.
    std::weak_ptr<MPMoviePlayerController> weak = weak_from_this();
    std::string notification = name;
    PostToMainQueue([weak, notification] {
        if (std::shared_ptr<MPMoviePlayerController> controller = weak.lock())
            PostNotification(notification, controller.get(), nullptr);
    });
}
