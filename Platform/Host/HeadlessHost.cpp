#include "Platform/Host/HeadlessHost.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "Platform/Host/FrameTimer.h"
#include "Platform/Host/HostTouch.h"

bool ParseScheduledFrame(const std::string& text, int& frame)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    frame = std::atoi(text.c_str());
    return true;
}

std::vector<ScheduledHostEvent> ParseHostEventSchedule(const std::string& text, std::string* errors)
{
    std::vector<ScheduledHostEvent> schedule;
    std::stringstream entries(text);
    std::string entry;
    while (std::getline(entries, entry, ','))
    {
        const size_t at = entry.find('@');
        ScheduledHostEvent scheduled;
        if (at == std::string::npos || !ParseHostLifecycleEventName(entry.substr(0, at), scheduled.event) ||
            !ParseScheduledFrame(entry.substr(at + 1), scheduled.afterFrame))
        {
            if (errors != nullptr)
                *errors += "host event '" + entry + "' is not <event>@<frame>; skipped\n";
            continue;
        }
        schedule.push_back(scheduled);
    }
    std::stable_sort(schedule.begin(), schedule.end(), [](const ScheduledHostEvent& a, const ScheduledHostEvent& b) {
        return a.afterFrame < b.afterFrame;
    });
    return schedule;
}

HeadlessHost::HeadlessHost(int frameCount, std::vector<ScheduledHostEvent> schedule, HeadlessTapSchedule taps)
    : m_FrameCount(frameCount < 0 ? 0 : frameCount), m_Taps(std::move(taps))
{
    m_Schedule.push_back(ScheduledHostEvent{0, HostLifecycleEvent::kDidBecomeActive});
    m_Schedule.insert(m_Schedule.end(), schedule.begin(), schedule.end());
}

void HeadlessHost::PumpEvents(const HostEventHandler& handler)
{
    constexpr double kSecondsPerNanosecond = 1e-9;
    // A scheduled termination ends the run, as the last frame's would.
    while (!m_Terminated && m_NextEvent < m_Schedule.size() && m_Schedule[m_NextEvent].afterFrame <= m_FramesRun)
    {
        const HostLifecycleEvent event = m_Schedule[m_NextEvent++].event;
        handler(event);
        m_Terminated = event == HostLifecycleEvent::kWillTerminate;
    }
    // After the lifecycle events, so a touch at frame 0 finds input started.
    const double now = static_cast<double>(GetManualClockNanoseconds()) * kSecondsPerNanosecond;
    const float width = m_Taps.screenWidth;
    const float height = m_Taps.screenHeight;
    // A drag's finger moves a step each frame after it touched down, and lifts in the frame after the last.
    for (auto drag = m_Drags.begin(); drag != m_Drags.end();)
    {
        const ScheduledTap& path = m_Taps.taps[drag->tap];
        for (; drag->steps < path.moveFrames && path.afterFrame + drag->steps + 1 <= m_FramesRun; ++drag->steps)
        {
            float x = 0.0f;
            float y = 0.0f;
            DragPointAfter(path, drag->steps + 1, x, y);
            DeliverHeadlessTouch(kHostTouchMoved, x, y, width, height, drag->tap + 1, now);
        }
        if (path.afterFrame + path.moveFrames + 1 <= m_FramesRun)
        {
            DeliverHeadlessTouch(kHostTouchEnded, path.toX, path.toY, width, height, drag->tap + 1, now);
            drag = m_Drags.erase(drag);
        }
        else
        {
            ++drag;
        }
    }
    while (m_NextTap < m_Taps.taps.size() && m_Taps.taps[m_NextTap].afterFrame <= m_FramesRun)
    {
        const ScheduledTap& touch = m_Taps.taps[m_NextTap];
        // Identities start at 1: 0 is no touch.
        const uint64_t identity = m_NextTap + 1;
        DeliverHeadlessTouch(kHostTouchBegan, touch.x, touch.y, width, height, identity, now);
        if (touch.moveFrames > 0)
            m_Drags.push_back(ActiveDrag{m_NextTap, 0});
        else
            DeliverHeadlessTouch(kHostTouchEnded, touch.x, touch.y, width, height, identity, now);
        ++m_NextTap;
    }
    // Without a frame timer, idle turns stand in for frames, so a run whose
    // frames never start still ends. Never in the turn of the first
    // activation: the start it asks for runs later in that turn, so even a
    // run of no frames starts before it stops.
    const bool pumpedBefore = m_Pumped;
    m_Pumped = true;
    if (!m_Terminated && pumpedBefore && (m_FramesRun >= m_FrameCount || m_IdleTurns > m_FrameCount))
    {
        m_Terminated = true;
        handler(HostLifecycleEvent::kWillTerminate);
    }
}

void HeadlessHost::WaitUntil(uint64_t time)
{
    if (time > GetManualClockNanoseconds())
        SetManualClockNanoseconds(time);
}
