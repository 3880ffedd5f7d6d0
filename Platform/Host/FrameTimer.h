// FrameTimer: the display link of this platform. It fires on the 60 Hz grid
// every `interval` refreshes; while paused, refreshes pass without firing, so
// a slow frame delays the next tick instead of queueing several. Time comes
// from a clock function: CLOCK_MONOTONIC, or a manual clock in headless runs
// and tests.
#pragma once

#include <cstdint>
#include <functional>

constexpr uint64_t kNanosecondsPerSecond = 1000000000ull;
constexpr int kDisplayRefreshRate = 60;

using FrameClock = uint64_t (*)();

// CLOCK_MONOTONIC in nanoseconds.
uint64_t GetMonotonicNanoseconds();

// A clock the caller moves; one per process.
uint64_t GetManualClockNanoseconds();
void SetManualClockNanoseconds(uint64_t now);
// The manual clock in seconds, for the clocks that count in seconds.
double GetManualClockSeconds();

class FrameTimer
{
public:
    FrameTimer(FrameClock clock, int interval, std::function<void()> tick);

    int GetFrameInterval() const { return m_Interval; }
    void SetFrameInterval(int interval);
    bool IsPaused() const { return m_Paused; }
    void SetPaused(bool paused);

    // The time of the next refresh at which the timer fires.
    uint64_t GetNextDeadline() const { return m_NextDeadline; }
    // Fires the tick when its deadline has passed and the timer runs; answers whether it fired.
    bool FireIfDue();

private:
    uint64_t RefreshPeriod() const;
    void ScheduleAfter(uint64_t now);

    FrameClock m_Clock;
    int m_Interval;
    bool m_Paused = false;
    uint64_t m_NextDeadline = 0;
    std::function<void()> m_Tick;
};
