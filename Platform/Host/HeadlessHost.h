// HeadlessHost: the backend without a window. Its clock is the manual clock,
// moved to each deadline instead of sleeping; its events come from a
// schedule: "activate" at start, then each scheduled event after the frame
// tick it names, and "terminate" after the last frame (for a run of no
// frames, on the turn after the first; none after a scheduled "terminate",
// which ends the run where it stands). Scheduled taps and drags are
// delivered after their frame tick too, after that turn's lifecycle events.
#pragma once

#include <string>
#include <vector>

#include "Platform/Host/HeadlessTouches.h"
#include "Platform/Host/HostBackend.h"

struct ScheduledHostEvent
{
    // Delivered once this many frame-timer ticks have run.
    int afterFrame = 0;
    HostLifecycleEvent event = HostLifecycleEvent::kDidBecomeActive;
};

// "resign@3,background@3,foreground@5,activate@5": events after frame
// counts. Entries that do not parse are logged through *errors and skipped.
std::vector<ScheduledHostEvent> ParseHostEventSchedule(const std::string& text, std::string* errors);
// A frame count of 0 or more, at most 9 digits.
bool ParseScheduledFrame(const std::string& text, int& frame);

class HeadlessHost : public HostBackend
{
public:
    HeadlessHost(int frameCount, std::vector<ScheduledHostEvent> schedule, HeadlessTapSchedule taps = {});

    FrameClock GetFrameClock() const override { return &GetManualClockNanoseconds; }
    void PumpEvents(const HostEventHandler& handler) override;
    void WaitUntil(uint64_t time) override;
    void OnFrameTimerTick() override { ++m_FramesRun; }
    void OnIdleTurn() override { ++m_IdleTurns; }
    bool ShouldQuit() const override { return m_Terminated; }

    int GetFramesRun() const override { return m_FramesRun; }

private:
    int m_FrameCount;
    int m_FramesRun = 0;
    int m_IdleTurns = 0;
    bool m_Terminated = false;
    bool m_Pumped = false;
    size_t m_NextEvent = 0;
    std::vector<ScheduledHostEvent> m_Schedule;
    HeadlessTapSchedule m_Taps;
    size_t m_NextTap = 0;
    // The drags whose finger is down: the schedule's entry and the steps it moved.
    struct ActiveDrag
    {
        size_t tap = 0;
        int steps = 0;
    };
    std::vector<ActiveDrag> m_Drags;
};
