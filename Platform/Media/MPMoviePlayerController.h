// A full-screen movie: the clip opened at once (so a clip that cannot be
// opened gives no controller), its settings (background colour, control style,
// scaling mode), play, pause and stop on the media clock, and the picture for
// the current time. Finishing playback or leaving full screen posts its
// notification through the main queue, with the controller as the object.
#pragma once

#include <memory>
#include <string>

#include "Platform/Media/MediaDecoder.h"

extern const char* const MPMoviePlayerPlaybackDidFinishNotification;
extern const char* const MPMoviePlayerDidExitFullscreenNotification;

enum MPMovieControlStyle : int64_t
{
    MPMovieControlStyleNone = 0,
    MPMovieControlStyleEmbedded = 1,
    MPMovieControlStyleFullscreen = 2,
    MPMovieControlStyleDefault = MPMovieControlStyleEmbedded,
};

enum MPMovieScalingMode : int64_t
{
    MPMovieScalingModeNone = 0,
    MPMovieScalingModeAspectFit = 1,
    MPMovieScalingModeAspectFill = 2,
    MPMovieScalingModeFill = 3,
};

struct MovieColor
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

class MPMoviePlayerController : public std::enable_shared_from_this<MPMoviePlayerController>
{
public:
    // Null, with `error` set when given, when the clip does not open.
    static std::shared_ptr<MPMoviePlayerController> Create(const std::string& url, const MediaLimits& limits,
                                                           std::string* error = nullptr);

    MovieColor BackgroundColor() const { return m_Background; }
    void SetBackgroundColor(const MovieColor& color) { m_Background = color; }
    int64_t ControlStyle() const { return m_ControlStyle; }
    void SetControlStyle(int64_t style) { m_ControlStyle = style; }
    int64_t ScalingMode() const { return m_ScalingMode; }
    void SetScalingMode(int64_t mode) { m_ScalingMode = mode; }

    // Decodes the first picture.
    void PrepareToPlay();
    void Play();
    void Pause();
    // Back to the start, paused; the picture goes.
    void Stop();
    bool IsPlaying() const { return m_Playing; }
    double PlaybackSeconds() const;

    // The picture at the playback time, null before one was decoded. Running
    // out of pictures ends playback, at once when they broke off early.
    const MediaFrame* CurrentFrame();
    // Why the pictures ran out before the clip's end; empty while they have
    // not, or when playback reached the end as it should.
    const std::string& PlaybackError() const { return m_PlaybackError; }
    // The viewer's "Done": leaves full screen.
    void ExitFullscreen();

private:
    MPMoviePlayerController() = default;
    void PostFinished(const char* name);
    bool ReadNext();

    std::unique_ptr<MediaDecoder> m_Decoder;
    std::string m_URL;
    MediaLimits m_Limits;
    MovieColor m_Background;
    int64_t m_ControlStyle = MPMovieControlStyleDefault;
    int64_t m_ScalingMode = MPMovieScalingModeAspectFit;
    bool m_Playing = false;
    bool m_Finished = false;
    double m_AnchorPosition = 0.0;
    double m_AnchorClock = 0.0;
    MediaFrame m_Current;
    bool m_HasCurrent = false;
    MediaFrame m_Next;
    bool m_HasNext = false;
    std::string m_PlaybackError;
};
