// A full-screen movie: the clip opened at once (so a clip that cannot be
// opened gives no controller), its settings (background colour, control style,
// scaling mode), play, pause and stop on the media clock, and the picture for
// the current time. Finishing playback or leaving full screen posts its
// notification through the main queue, with the controller as the object.
#pragma once

#include <memory>
#include <string>

#include "Platform/Media/MediaDecoder.h"

extern const char* const kMoviePlayerPlaybackDidFinishNotification;
extern const char* const kMoviePlayerDidExitFullscreenNotification;

enum MovieControlStyle : int64_t
{
    kMovieControlStyleNone = 0,
    kMovieControlStyleEmbedded = 1,
    kMovieControlStyleFullscreen = 2,
    kMovieControlStyleDefault = kMovieControlStyleEmbedded,
};

enum MovieScalingMode : int64_t
{
    kMovieScalingModeNone = 0,
    kMovieScalingModeAspectFit = 1,
    kMovieScalingModeAspectFill = 2,
    kMovieScalingModeFill = 3,
};

struct MovieColor
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

class MoviePlayerController : public std::enable_shared_from_this<MoviePlayerController>
{
public:
    static std::shared_ptr<MoviePlayerController> Create(const std::string& url, const MediaLimits& limits);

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
    // out of pictures ends playback.
    const MediaFrame* CurrentFrame();
    // The viewer's "Done": leaves full screen.
    void ExitFullscreen();

private:
    MoviePlayerController() = default;
    void PostFinished(const char* name);
    bool ReadNext();

    std::unique_ptr<MediaDecoder> m_Decoder;
    std::string m_URL;
    MediaLimits m_Limits;
    MovieColor m_Background;
    int64_t m_ControlStyle = kMovieControlStyleDefault;
    int64_t m_ScalingMode = kMovieScalingModeAspectFit;
    bool m_Playing = false;
    bool m_Finished = false;
    double m_AnchorPosition = 0.0;
    double m_AnchorClock = 0.0;
    MediaFrame m_Current;
    bool m_HasCurrent = false;
    MediaFrame m_Next;
    bool m_HasNext = false;
};
