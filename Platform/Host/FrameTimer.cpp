/*
 * Fires a callback when a polled clock reaches a stored deadline. The owner calls FireIfDue
 * repeatedly, and each firing sets the next deadline one period from the current time, so missed
 * periods are dropped.
 */
#include "Platform/Host/FrameTimer.h"

#include <time.h>

#include <utility>

namespace
{
uint64_t g_ManualClock = 0;
}  // namespace

uint64_t GetMonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * kNanosecondsPerSecond + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t GetManualClockNanoseconds() { return g_ManualClock; }

void SetManualClockNanoseconds(uint64_t now) { g_ManualClock = now; }

double GetManualClockSeconds()
{
    return static_cast<double>(g_ManualClock) / static_cast<double>(kNanosecondsPerSecond);
}

FrameTimer::FrameTimer(FrameClock clock, int interval, std::function<void()> tick)
    : m_Clock(clock), m_Interval(interval < 1 ? 1 : interval), m_Tick(std::move(tick))
{
    ScheduleAfter(m_Clock());
}

uint64_t FrameTimer::RefreshPeriod() const
{
    // Multiplied before dividing to lose less to rounding: interval 2 gives 33333333 ns, not twice
    // 16666666.
    return static_cast<uint64_t>(m_Interval) * kNanosecondsPerSecond / kDisplayRefreshRate;
}

void FrameTimer::ScheduleAfter(uint64_t now) { m_NextDeadline = now + RefreshPeriod(); }

// The deadline already set stands; the new interval counts from the next scheduling.
void FrameTimer::SetFrameInterval(int interval) { m_Interval = interval < 1 ? 1 : interval; }

void FrameTimer::SetPaused(bool paused)
{
    if (m_Paused && !paused)
    {
        // Refreshes that passed while paused are not made up.
        const uint64_t now = m_Clock();
        // A deadline still ahead is kept, so a short pause does not delay the tick.
        if (m_NextDeadline <= now)
            ScheduleAfter(now);
    }
    m_Paused = paused;
}

bool FrameTimer::FireIfDue()
{
    const uint64_t now = m_Clock();
    if (m_Paused || now < m_NextDeadline)
        return false;
    // With interval 1, a deadline of 16666666 polled at 50000000 fires once and moves to 66666666.
    ScheduleAfter(now);
    m_Tick();
    return true;
}
