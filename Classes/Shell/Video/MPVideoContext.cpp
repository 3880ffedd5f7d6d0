/*
 * Plays one movie over the game and ties its life to the engine's pause. Constructing a context
 * pauses the engine, makes the context current and posts the real start to the main queue, which
 * creates the player, its observers and its views. Playback end, leaving full screen, an allowed
 * touch, an outside stop and destruction all meet in finish(), which tears everything down and
 * resumes the engine. Touches go to the current context's holder view while it exists.
 */
#include "Classes/Shell/Video/MPVideoContext.h"

#include "Classes/Shell/App/AppController.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Video/VideoPlayer.h"
#include "Platform/Host/HostMainQueue.h"
#include "Platform/Media/AVPlayer.h"

namespace
{
// Not owned. The constructor sets it, replacing any earlier context, and finish() clears it only
// for the context it still names.
MPVideoContext* g_CurrentContext = nullptr;

ShellView* RootView()
{
    const MoxelAppController* controller = GetAppController();
    return controller != nullptr ? controller->rootView() : nullptr;
}

ViewSize RootBounds()
{
    const ShellView* root = RootView();
    return root != nullptr ? root->bounds() : ViewSize{};
}

ViewSize CenterOf(ViewSize bounds) { return ViewSize{bounds.width / 2.0, bounds.height / 2.0}; }
}  // namespace

// The base is built first, so bounds() already holds the root view's size when the centre is
// computed from it. The movie view is borrowed and must outlive this holder.
MovieHolderView::MovieHolderView(MovieView* movieView, bool cancelOnTouch)
    : ShellView(RootBounds()), m_MovieView(movieView), m_CancelOnTouch(cancelOnTouch), m_Center(CenterOf(bounds()))
{
    if (m_MovieView != nullptr)
    {
        m_MovieView->setFrame(bounds());
        m_MovieView->setCenter(m_Center);
        addSubview(m_MovieView);
    }
}

void MovieHolderView::touchesEnded(const HostTouchEvent&)
{
    // finish() destroys this holder, so nothing here may touch its members after that call.
    if (MPVideoContext* context = MPVideoContext::Current(); context != nullptr && m_CancelOnTouch)
        context->finish();
}

void MovieHolderView::onMoxelUpdateViewLayout()
{
    // The holder sits in the root view; before it does, the application's root view stands in.
    const ViewSize rootBounds = superview() != nullptr ? superview()->bounds() : RootBounds();
    const ViewSize center = CenterOf(rootBounds);
    if (m_MovieView != nullptr)
    {
        m_MovieView->setFrame(rootBounds);
        m_MovieView->setCenter(center);
    }
    setBounds(rootBounds);
    m_Center = center;
}

MPVideoContext::MPVideoContext(const std::string& url, const MovieColor& bgColor, int64_t controlMode,
                               int64_t scalingMode, bool cancelOnTouch)
    : m_ControlMode(controlMode),
      m_ScalingMode(scalingMode),
      m_BgColor(bgColor),
      m_CancelOnTouch(cancelOnTouch),
      m_Alive(std::make_shared<MPVideoContext*>(this))
{
    EngineSetPaused(true);
    g_CurrentContext = this;
    // The task may run after the context is destroyed. It holds only a weak reference, which fails
    // to lock once the destructor has reset m_Alive, and then does nothing.
    std::weak_ptr<MPVideoContext*> alive = m_Alive;
    PostToMainQueue([alive, url] {
        if (std::shared_ptr<MPVideoContext*> context = alive.lock())
            (*context)->actuallyStartTheMovie(url);
    });
}

MPVideoContext::~MPVideoContext()
{
    m_Alive.reset();
    finish();
}

MPVideoContext* MPVideoContext::Current() { return g_CurrentContext; }

void MPVideoContext::actuallyStartTheMovie(const std::string& url)
{
    std::string error;
    m_MoviePlayer = MPMoviePlayerController::Create(url, VideoMediaLimits(), &error);
    if (m_MoviePlayer == nullptr)
    {
        // Nothing will ever show or end: the game must not stay paused behind nothing.
        VideoPlayer::reportError("the movie cannot be played", error, "actuallyStartTheMovie");
        finish();
        return;
    }
    m_MoviePlayer->SetBackgroundColor(m_BgColor);
    m_MoviePlayer->PrepareToPlay();
    m_MoviePlayer->SetControlStyle(m_ControlMode);
    m_MoviePlayer->SetScalingMode(m_ScalingMode);

    const void* player = m_MoviePlayer.get();
    // Notifications reach observers whichever player sent them, so the sender is compared and
    // another player's end does not close this movie.
    auto fromPlayer = [this, player](const HostNotification& notification) {
        if (notification.object == player)
            moviePlayBackDidFinish();
    };
    m_FinishToken = AddNotificationObserver(MPMoviePlayerPlaybackDidFinishNotification, fromPlayer);
    m_ExitToken = AddNotificationObserver(MPMoviePlayerDidExitFullscreenNotification, fromPlayer);
    m_RouteToken = AddNotificationObserver(AVAudioSessionRouteChangeNotification,
                                           [this](const HostNotification&) { audioRouteChanged(); });

    m_MovieView = std::make_unique<MovieView>(m_MoviePlayer);
    m_MovieHolderView = std::make_unique<MovieHolderView>(m_MovieView.get(), m_CancelOnTouch);
    if (ShellView* root = RootView())
        root->addSubview(m_MovieHolderView.get());
    m_MoviePlayer->Play();
}

void MPVideoContext::moviePlayBackDidFinish()
{
    if (m_MoviePlayer != nullptr && !m_MoviePlayer->PlaybackError().empty())
        VideoPlayer::reportError(m_MoviePlayer->PlaybackError(), std::string(), "moviePlayBackDidFinish");
    finish();
}

void MPVideoContext::audioRouteChanged()
{
    // A route change, such as unplugged headphones, can pause playback, so the player is told to
    // play again.
    if (m_MoviePlayer != nullptr)
        m_MoviePlayer->Play();
}

// Can be called repeatedly: each part is skipped once gone, as when the destructor follows a
// normal end.
void MPVideoContext::finish()
{
    // Observers exist only if a player was created. They go before the player is stopped, so that
    // a notification caused by stopping does not lead back into finish().
    if (m_MoviePlayer != nullptr)
    {
        RemoveNotificationObserver(m_FinishToken);
        RemoveNotificationObserver(m_ExitToken);
        RemoveNotificationObserver(m_RouteToken);
        m_FinishToken = m_ExitToken = m_RouteToken = 0;
    }
    // The root view was given a bare pointer to the holder, so the holder is detached before it is
    // destroyed. It also goes before the movie view it points to.
    if (m_MovieHolderView != nullptr)
        m_MovieHolderView->removeFromSuperview();
    m_MovieHolderView.reset();
    m_MovieView.reset();
    if (m_MoviePlayer != nullptr)
    {
        m_MoviePlayer->Pause();
        m_MoviePlayer->Stop();
        m_MoviePlayer.reset();
    }
    // A newer context may have taken over as current; its entry must survive this one's end.
    if (g_CurrentContext == this)
        g_CurrentContext = nullptr;
    if (EngineIsPaused())
        EngineSetPaused(false);
}

void MoxelStopFullScreenVideo()
{
    if (MPVideoContext* context = MPVideoContext::Current())
        context->finish();
}

bool DispatchTouchesToMovie(const HostTouchEvent& event)
{
    const MPVideoContext* context = MPVideoContext::Current();
    MovieHolderView* holder = context != nullptr ? context->movieHolderView() : nullptr;
    if (holder == nullptr)
        return false;
    const int32_t phase = event.touchCount > 0 ? event.touches[0].phase : kHostTouchMoved;
    switch (phase)
    {
        case kHostTouchBegan: holder->touchesBegan(event); break;
        // This can finish the movie and destroy the holder, so the pointer is not used after the
        // switch. The touch still counts as taken.
        case kHostTouchEnded: holder->touchesEnded(event); break;
        case kHostTouchCanceled: holder->touchesCancelled(event); break;
        default: holder->touchesMoved(event); break;
    }
    return true;
}
