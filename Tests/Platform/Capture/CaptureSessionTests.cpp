// Capture sessions on synthetic cameras: frames read on the worker thread
// reach the handler on the main queue; with late frames discarded at most
// one waits there; frames still queued at a stop never reach the handler;
// a session starts again after a pause. Run in the ThreadSanitizer build too.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Platform/Capture/CaptureSession.h"
#include "Platform/Capture/SyntheticCaptureDevice.h"
#include "Platform/Host/HostMainQueue.h"
#include "Tests/Support/BoundedWait.h"

namespace
{
// One frame per millisecond, so frames pile up quickly while the main queue waits.
constexpr double kFastFrameDuration = 0.001;

std::unique_ptr<CaptureSession> FastSession()
{
    SyntheticCameraConfig config;
    config.frameRateRanges = {{2.0, 1000.0}};
    auto session = std::make_unique<CaptureSession>(std::make_shared<SyntheticCaptureDevice>(config));
    session->setSessionPreset(16, 8);
    session->setOutputMinFrameDuration(kFastFrameDuration);
    return session;
}

// Drains the main queue until `count` frames arrived or the bound passed.
bool WaitForFrames(const int& frames, int count)
{
    const auto deadline = std::chrono::steady_clock::now() + kBoundedWait;
    while (frames < count && std::chrono::steady_clock::now() < deadline)
    {
        DrainMainQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames >= count;
}
}  // namespace

TEST(CaptureSession, FramesReachTheHandlerOnTheMainQueueAtThePresetSize)
{
    ClearMainQueue();
    auto session = FastSession();
    int frames = 0;
    uint32_t width = 0;
    const std::thread::id mainThread = std::this_thread::get_id();
    bool onMain = true;
    session->setFrameHandler([&](const CaptureFrame& frame) {
        ++frames;
        width = frame.width;
        onMain = onMain && std::this_thread::get_id() == mainThread;
    });
    ASSERT_TRUE(session->startRunning());
    EXPECT_TRUE(WaitForFrames(frames, 3));
    session->stopRunning();
    EXPECT_EQ(16u, width);
    EXPECT_TRUE(onMain);
}

TEST(CaptureSession, DiscardingLateFramesKeepsAtMostOneWaiting)
{
    ClearMainQueue();
    auto session = FastSession();
    session->setAlwaysDiscardsLateVideoFrames(true);
    int frames = 0;
    session->setFrameHandler([&](const CaptureFrame&) { ++frames; });
    ASSERT_TRUE(session->startRunning());
    // The main thread is busy: once a frame waits, the worker reads many more
    // meanwhile. The first frame's wait is bounded, not timed, so a loaded
    // machine that starts the worker late still has one waiting.
    const auto deadline = std::chrono::steady_clock::now() + kBoundedWait;
    while (IsMainQueueEmpty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    session->stopRunning();
    EXPECT_EQ(1, DrainMainQueue()) << "one frame waited, the late ones were dropped";
    ASSERT_TRUE(session->startRunning());
    EXPECT_TRUE(WaitForFrames(frames, 2)) << "frames flow while each is taken";
    session->stopRunning();
}

TEST(CaptureSession, FramesQueuedBeforeAStopNeverReachTheHandlerAndAPausedSessionStartsAgain)
{
    ClearMainQueue();
    auto session = FastSession();
    int frames = 0;
    session->setFrameHandler([&](const CaptureFrame&) { ++frames; });
    ASSERT_TRUE(session->startRunning());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    session->stopRunning();
    EXPECT_FALSE(session->isRunning());
    DrainMainQueue();
    EXPECT_EQ(0, frames) << "every queued frame belonged to the stopped run";

    ASSERT_TRUE(session->startRunning());
    EXPECT_TRUE(WaitForFrames(frames, 1));
    session.reset();
    DrainMainQueue();
}

TEST(CaptureSession, ASizeTheCameraCannotStreamDoesNotStart)
{
    SyntheticCameraConfig config;
    config.sizes = {{320, 240}};
    CaptureSession session(std::make_shared<SyntheticCaptureDevice>(config));
    EXPECT_FALSE(session.canSetSessionPreset(640, 480));
    EXPECT_TRUE(session.canSetSessionPreset(320, 240));
    session.setSessionPreset(640, 480);
    EXPECT_FALSE(session.startRunning());
    EXPECT_FALSE(session.isRunning());
    session.setSessionPreset(0, 0);
    uint32_t width = 0;
    uint32_t height = 0;
    session.presetSize(width, height);
    EXPECT_EQ(320u, width) << "the highest quality is the camera's own size";
    EXPECT_TRUE(session.startRunning());
}
