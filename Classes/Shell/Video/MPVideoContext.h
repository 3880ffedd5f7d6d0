// A movie shown full screen over the game: the engine pauses while it runs
// and resumes when it ends, is cancelled (by a touch, when asked), is
// stopped or the application resigns active. The movie starts on the next
// main-queue turn; one context at a time is current. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Classes/Shell/Views/ShellView.h"
#include "Platform/Host/HostTouch.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Media/MPMoviePlayerController.h"

// The movie player's own view: where its picture shows.
class MovieView : public ShellView
{
public:
    explicit MovieView(std::shared_ptr<MPMoviePlayerController> player) : m_Player(std::move(player)) {}
    const std::shared_ptr<MPMoviePlayerController>& player() const { return m_Player; }
    ViewSize frame() const { return bounds(); }
    void setFrame(ViewSize frame) { setBounds(frame); }
    ViewSize center() const { return m_Center; }
    void setCenter(ViewSize center) { m_Center = center; }

private:
    std::shared_ptr<MPMoviePlayerController> m_Player;
    ViewSize m_Center;
};

// Holds the movie view over the game, takes the touches meant for the game
// while it shows, and follows the game view's layout.
class MovieHolderView : public ShellView
{
public:
    // initWithView:cancelOnTouch:
    MovieHolderView(MovieView* movieView, bool cancelOnTouch);

    MovieView* movieView() const { return m_MovieView; }
    bool cancelOnTouch() const { return m_CancelOnTouch; }
    ViewSize center() const { return m_Center; }
    bool clearBackground() const { return true; }

    void touchesBegan(const HostTouchEvent&) {}
    void touchesMoved(const HostTouchEvent&) {}
    void touchesEnded(const HostTouchEvent& event);
    void touchesCancelled(const HostTouchEvent&) {}

    bool respondsToOnMoxelUpdateViewLayout() const override { return true; }
    void onMoxelUpdateViewLayout() override;

private:
    MovieView* m_MovieView;
    bool m_CancelOnTouch;
    ViewSize m_Center;
};

class MPVideoContext
{
public:
    // initAndPlay:bgColor:control:scaling:cancelOnTouch:
    MPVideoContext(const std::string& url, const MovieColor& bgColor, int64_t controlMode, int64_t scalingMode,
                   bool cancelOnTouch);
    ~MPVideoContext();
    MPVideoContext(const MPVideoContext&) = delete;
    MPVideoContext& operator=(const MPVideoContext&) = delete;

    // The context showing now, or null.
    static MPVideoContext* Current();

    void actuallyStartTheMovie(const std::string& url);
    void moviePlayBackDidFinish();
    void audioRouteChanged();
    void finish();

    const std::shared_ptr<MPMoviePlayerController>& moviePlayer() const { return m_MoviePlayer; }
    MovieHolderView* movieHolderView() const { return m_MovieHolderView.get(); }
    int64_t controlMode() const { return m_ControlMode; }
    int64_t scalingMode() const { return m_ScalingMode; }
    const MovieColor& bgColor() const { return m_BgColor; }
    bool cancelOnTouch() const { return m_CancelOnTouch; }

private:
    std::shared_ptr<MPMoviePlayerController> m_MoviePlayer;
    std::unique_ptr<MovieView> m_MovieView;
    std::unique_ptr<MovieHolderView> m_MovieHolderView;
    int64_t m_ControlMode = 0;
    int64_t m_ScalingMode = 0;
    MovieColor m_BgColor;
    bool m_CancelOnTouch = false;
    NotificationObserverToken m_FinishToken = 0;
    NotificationObserverToken m_ExitToken = 0;
    NotificationObserverToken m_RouteToken = 0;
    std::shared_ptr<MPVideoContext*> m_Alive;
};

// Finishes the current full-screen movie, if there is one.
extern "C" void MoxelStopFullScreenVideo();

// The touch handler for a showing movie: true when the movie's holder took
// the touches, which then do not reach the game.
bool DispatchTouchesToMovie(const HostTouchEvent& event);
