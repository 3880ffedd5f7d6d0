/*
 * Plays a clip by holding two decoded pictures, the one on show and the one after it, and
 * advancing when the clock passes the second one's time. No thread or timer drives this: pictures
 * move on and the end is detected only when CurrentFrame is called during playback. Stop drops the
 * decoder, and the next PrepareToPlay opens the URL again.
 */
#include "Platform/Media/MoviePlayerController.h"

#include "Platform/Host/HostMainQueue.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Media/MediaClock.h"

const char* const kMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
const char* const kMoviePlayerDidExitFullscreenNotification = "MPMoviePlayerDidExitFullscreenNotification";

std::shared_ptr<MoviePlayerController> MoviePlayerController::Create(const std::string& url,
                                                                     const MediaLimits& limits)
{
    std::unique_ptr<MediaDecoder> decoder = MediaDecoder::OpenURL(url, limits, nullptr);
    if (decoder == nullptr)
        return nullptr;
    std::shared_ptr<MoviePlayerController> controller(new MoviePlayerController());
    controller->m_Decoder = std::move(decoder);
    controller->m_URL = url;
    controller->m_Limits = limits;
    return controller;
}

bool MoviePlayerController::ReadNext()
{
    m_HasNext = m_Decoder != nullptr && m_Decoder->ReadFrame(m_Next);
    return m_HasNext;
}

void MoviePlayerController::PrepareToPlay()
{
    // Holding either picture means the clip is already prepared; reading again would skip ahead.
    if (m_HasCurrent || m_HasNext)
        return;
    if (m_Decoder == nullptr)
        m_Decoder = MediaDecoder::OpenURL(m_URL, m_Limits, nullptr);
    if (ReadNext())
    {
        m_Current = std::move(m_Next);
        m_HasCurrent = true;
        // Reads one picture ahead, because CurrentFrame needs its time to know when to switch.
        ReadNext();
    }
}

double MoviePlayerController::PlaybackSeconds() const
{
    if (!m_Playing)
        return m_AnchorPosition;
    return m_AnchorPosition + (MediaHostTimeSeconds() - m_AnchorClock);
}

void MoviePlayerController::Play()
{
    if (m_Playing)
        return;
    // Decoding comes before the clock is read, so the time it takes does not count as playback.
    PrepareToPlay();
    m_AnchorClock = MediaHostTimeSeconds();
    m_Playing = true;
}

void MoviePlayerController::Pause()
{
    // Must precede clearing m_Playing, or PlaybackSeconds would return the old anchor and lose the
    // time since Play.
    m_AnchorPosition = PlaybackSeconds();
    m_Playing = false;
}

void MoviePlayerController::Stop()
{
    m_Playing = false;
    m_AnchorPosition = 0.0;
    m_HasCurrent = false;
    m_HasNext = false;
    m_Finished = false;
    // Reopened from the start when played again.
    m_Decoder.reset();
}

const MediaFrame* MoviePlayerController::CurrentFrame()
{
    if (m_Playing)
    {
        const double position = PlaybackSeconds();
        // Catches up after a gap: with pictures at 0, 0.04 and 0.08 s and a position of 0.09 s,
        // the one at 0.08 s is shown.
        while (m_HasNext && CMTimeGetSeconds(m_Next.presentationTime) <= position)
        {
            m_Current = std::move(m_Next);
            m_HasCurrent = true;
            ReadNext();
        }
        const CMTime duration = m_Decoder != nullptr ? m_Decoder->Duration() : CMTime();
        // With a known duration the last picture stays up until that time; otherwise playback ends
        // once the pictures run out.
        const bool pastEnd = !CMTimeIsValid(duration) || position >= CMTimeGetSeconds(duration);
        if (!m_HasNext && pastEnd && !m_Finished)
        {
            // Stays set until Stop, so the notification is posted once per run.
            m_Finished = true;
            Pause();
            PostFinished(kMoviePlayerPlaybackDidFinishNotification);
        }
    }
    return m_HasCurrent ? &m_Current : nullptr;
}

void MoviePlayerController::ExitFullscreen() { PostFinished(kMoviePlayerDidExitFullscreenNotification); }

void MoviePlayerController::PostFinished(const char* name)
{
    std::weak_ptr<MoviePlayerController> weak = weak_from_this();
    std::string notification = name;
    PostToMainQueue([weak, notification] {
        if (std::shared_ptr<MoviePlayerController> controller = weak.lock())
            PostNotification(notification, controller.get(), nullptr);
    });
}
