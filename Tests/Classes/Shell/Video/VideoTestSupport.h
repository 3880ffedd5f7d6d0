// What the video tests share: a media clock that moves only when a test moves
// it, a bounded pump of the main queue, and a delegate that counts calls.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "Classes/Shell/Video/VideoPlayer.h"
#include "Platform/Host/HostMainQueue.h"
#include "Platform/Media/MediaClock.h"
#include "Tests/Support/BoundedWait.h"

inline double& TestMediaNow()
{
    static double s_Now = 0.0;
    return s_Now;
}

// Sets the test clock for the scope and restores the monotonic one after.
class ManualMediaClock
{
public:
    ManualMediaClock()
    {
        TestMediaNow() = 100.0;
        SetMediaTimeSource([] { return TestMediaNow(); });
    }
    ~ManualMediaClock() { SetMediaTimeSource(nullptr); }
    ManualMediaClock(const ManualMediaClock&) = delete;
    ManualMediaClock& operator=(const ManualMediaClock&) = delete;

    void Advance(double seconds) { TestMediaNow() += seconds; }
};

// Drains the main queue until the condition holds; false when the bound passes first.
inline bool PumpMainQueueUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + kBoundedWait;
    for (;;)
    {
        DrainMainQueue();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

struct CountingVideoDelegate : VideoPlayerDelegate
{
    void onPlayerReady() override { ++ready; }
    void onPlayerDidFinishPlayingVideo() override { ++finished; }
    int ready = 0;
    int finished = 0;
};
