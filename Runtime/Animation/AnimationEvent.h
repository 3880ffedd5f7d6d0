// AnimationEvent (engine side): a script call placed at a time on a clip's
// time line, naming the method and holding its possible arguments, and the
// range rules that pick the events a time step of a playing clip crosses.
// What the animator tells an event's method about the state and the clip
// that fired it sits beside it. The stored form is in AnimationEventTransfer.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/Transfer.h"

class Object;

struct AnimationEvent
{
    DECLARE_SERIALIZE(AnimationEvent)

    float time = 0.0f;
    std::string functionName;
    // The string argument.
    std::string data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    // The integer argument, also given to enumeration parameters.
    int32_t intParameter = 0;
    // A SendMessageOptions value, handed to the script and never acted on.
    int32_t messageOptions = 0;
};

// Calls fire(event) for every event of `events` (in rising time order) that
// the step from `from` to `to` crosses, in the order the step meets them.
// Forward, from < to: events in (from, to], [from, to] with includeStart.
// Forward, from ≥ to, wrapped past the end: those after from, then those
// before to. Reverse, to < from: events in [to, from), [to, from] with
// includeStart, met from the last down. Reverse, to ≥ from, wrapped past the
// start: those before from, then those after to, each met from the last
// down. Equal times fire nothing.
template <class Fire>
void FireEventsInStep(std::span<const AnimationEvent> events, bool includeStart, bool reverse, float from, float to,
                      Fire&& fire)
{
    if (from == to)
        return;
    const int count = static_cast<int>(events.size());
    if (!reverse && from < to)
    {
        for (int i = 0; i < count; ++i)
        {
            const float time = events[i].time;
            if ((from < time || (includeStart && from == time)) && time <= to)
                fire(events[i]);
            if (time > to)
                break;
        }
    }
    else if (!reverse)
    {
        for (int i = 0; i < count; ++i)
            if (events[i].time > from)
                fire(events[i]);
        for (int i = 0; i < count; ++i)
            if (events[i].time < to)
                fire(events[i]);
    }
    else if (to < from)
    {
        for (int i = count - 1; i >= 0; --i)
        {
            const float time = events[i].time;
            if (to <= time && (time < from || (includeStart && time == from)))
                fire(events[i]);
            if (time <= to)
                break;
        }
    }
    else
    {
        for (int i = count - 1; i >= 0; --i)
            if (events[i].time < from)
                fire(events[i]);
        for (int i = count - 1; i >= 0; --i)
            if (events[i].time > to)
                fire(events[i]);
    }
}

// The state information is laid out as scripts see it.
struct AnimatorStateInfo
{
    int32_t m_Name = 0;
    int32_t m_Path = 0;
    int32_t m_FullPath = 0;
    float m_NormalizedTime = 0.0f;
    float m_Length = 0.0f;
    int32_t m_Tag = 0;
    int32_t m_Loop = 0;
};

static_assert(sizeof(AnimatorStateInfo) == 28);

struct AnimatorClipInfo
{
    PPtr<Object> clip;
    float weight = 0.0f;
};
