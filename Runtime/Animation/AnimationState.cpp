// The time, wrap, fade and event cursor of one animation state, and the
// wrap modes' time mapping.
#include "Runtime/Animation/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEventInvocation.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Objects/DelayedCallClock.h"

namespace
{
// Fade lengths at or below this take kImmediateFadeRate as a factor instead of being divided by,
// so a length of zero never reaches the division in FadeTo.
constexpr double kImmediateFadeLength = 0.001;
constexpr float kImmediateFadeRate = 100000.0f;
constexpr float kSameFadeTarget = 1e-4f;
// Rates this close to zero, as when the weight already sits on the target, are replaced by
// kImmediateFadeRate so that the fade can still finish.
constexpr float kSlowestFadeRate = 1e-4f;

int Sign(float value) { return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0); }

bool StopsAtTheEnd(int32_t mode) { return mode == kWrapModeDefault || mode == kWrapModeOnce; }
}  // namespace

// Shared empty table that stands in when a state owns no curves. It must never be deleted;
// kOwnsCurves tells it apart from an allocated table.
AnimationState::CurveTable AnimationState::s_NoCurves;

AnimationState::AnimationState() : m_Curves(&s_NoCurves), m_ClipNode(this) {}

AnimationState::~AnimationState()
{
    m_Clip = nullptr;
    ReleaseCurves();
    // The scripting object can outlive this state, so its pointer back is cleared here rather than
    // left dangling.
    if (void** slot = ScriptingObjectGetNativePointerSlot(m_ScriptingObject.Get()))
        *slot = nullptr;
}

void AnimationState::Init(const std::string& name, AnimationClip* clip, int32_t wrapMode, bool isClone,
                          double currentTime)
{
    // The ownership bit survives the reset because m_Curves still points at the allocated table.
    // Without the bit ReleaseCurves would skip the delete and leak it.
    m_Flags &= kOwnsCurves;
    if (isClone)
        m_Flags |= kIsClone;
    // The clip's range has to be in place before SetWrapMode below, which maps the time and picks
    // the stop time from it. The speed is set before that call for the same reason.
    LinkToClip(clip);
    m_Name = name;
    m_Weight = 0.0f;
    m_FadeOutLength = 0.0f;
    m_WrappedTime = 0.0f;
    m_EventIndex = -1;
    m_Time = 0.0;
    m_LastGlobalTime = currentTime;
    m_Layer = 0;
    m_Speed = 1.0f;
    m_Cursor = Cursor::kSearch;
    SetWrapMode(wrapMode);
    m_WrappedTime = WrapTime(0.0f);
    m_DirtyMask = kRebindDirty | kResortDirty;
}

void AnimationState::LinkToClip(AnimationClip* clip)
{
    // Leaving the previous clip's list first keeps the node in one user list at a time. With a
    // null clip the state stays unlinked and keeps its old range.
    m_ClipNode.RemoveFromList();
    m_Clip = clip;
    m_Flags &= ~kClipHasEvents;
    if (clip == nullptr)
        return;
    const AnimationClip::Range range = clip->GetRange();
    m_RangeStart = range.first;
    m_RangeEnd = range.second;
    clip->GetLegacyStateUsers().push_back(m_ClipNode);
    if (clip->HasEvents())
        m_Flags |= kClipHasEvents;
}

void AnimationState::SetTime(float time)
{
    // m_Time is the running, unwrapped time; m_WrappedTime is its place inside the clip range. The
    // cursor goes back to searching because its index belonged to the old position, and FireEvents
    // also reads that change as a sign that a handler touched the state.
    m_Time = time;
    m_WrappedTime = WrapTime(time);
    m_Cursor = Cursor::kSearch;
}

float AnimationState::WrapTime(float time) const
{
    return WrapAnimationTime(time, m_RangeStart, m_RangeEnd, m_WrapMode);
}

int32_t AnimationState::CycleNumber(double time) const
{
    const double length = static_cast<double>(m_RangeEnd) - m_RangeStart;
    if (!(length > 0.0))
        return 0;
    float cycle = static_cast<float>((time - m_RangeStart) / length);
    // The cast below truncates toward zero, which would put -0.5 in cycle 0 together with 0.5. The
    // shift sends it to -1 instead.
    if (cycle < 0.0f)
        cycle -= 0.99999994f;
    // Only the parity matters; a cycle beyond the integers reads as an even one.
    if (!(std::fabs(cycle) < 2.0e9f))
        return 0;
    return static_cast<int32_t>(cycle);
}

void AnimationState::SetSpeed(float speed)
{
    if (m_Cursor == Cursor::kHeld && speed != 0.0f)
    {
        m_Cursor = Cursor::kValid;
        int32_t step = speed > 0.0f ? 1 : -1;
        if (m_WrapMode == kWrapModePingPong && (CycleNumber(m_Time) & 1) != 0)
            step = -step;
        m_EventIndex += step;
    }
    else if (m_Cursor != Cursor::kHeld && Sign(speed) != Sign(m_Speed))
    {
        // The cursor names the next event in the old direction, so a change of sign, including to
        // or from zero, forces a new search. The comparison needs the old m_Speed and must stay
        // ahead of the store.
        m_Cursor = Cursor::kSearch;
    }
    m_Speed = speed;
    RecomputeStopTime();
}

void AnimationState::SetWrapMode(int32_t mode)
{
    m_WrapMode = mode;
    m_WrappedTime = WrapTime(static_cast<float>(m_Time));
    RecomputeStopTime();
}

// Depends on the speed's sign, the wrap mode and the range, so a change to one of them has to be
// followed by this call. Modes that don't stop at the end get an infinity in the direction of
// play.
void AnimationState::RecomputeStopTime()
{
    const bool forward = m_Speed >= 0.0f;
    if (StopsAtTheEnd(m_WrapMode))
        m_StopTime = forward ? m_RangeEnd : m_RangeStart;
    else
        m_StopTime = forward ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

void AnimationState::SetLayer(int32_t layer)
{
    if (layer != m_Layer)
        m_DirtyMask |= kResortDirty;
    m_Layer = layer;
}

void AnimationState::SetEnabled(bool enabled)
{
    // Restarting the clock on the change from off to on keeps the disabled period out of the next
    // delta. A state that is already enabled keeps its clock, or the time since its last update
    // would be lost.
    if (enabled && !IsEnabled())
        m_LastGlobalTime = ReadDelayedCallClocks().activeTime;
    SetEnabledFlag(enabled);
}

void AnimationState::SetEnabledFlag(bool enabled)
{
    if (enabled)
        m_Flags |= kEnabled;
    else
        m_Flags &= ~kEnabled;
}

void AnimationState::Stop()
{
    // Has to be tested before the next statement clears kEnabled.
    if (IsEnabled() && IsQueuedClone())
        m_Flags |= kCleanupPending;
    // The weight is left as it is; only the fade flags go.
    m_Flags &= ~(kEnabled | kFading | kStopWhenFaded);
    m_Time = 0.0;
    m_WrappedTime = WrapTime(0.0f);
    m_Cursor = Cursor::kSearch;
}

void AnimationState::FadeTo(bool stopWhenFaded, float targetWeight, float length)
{
    // Weight change per second: from 0.25 to 1 over 0.5 seconds gives 1.5. The sign gives the
    // direction, which UpdateFading uses to detect the end.
    float rate = static_cast<double>(length) > kImmediateFadeLength ? (targetWeight - m_Weight) / length
                                                                    : (targetWeight - m_Weight) * kImmediateFadeRate;
    // A second fade to about the same target never slows the running one down.
    const bool keepRate = IsFading() && std::fabs(m_FadeTarget - targetWeight) < kSameFadeTarget &&
                          std::fabs(m_FadeSpeed) > std::fabs(rate);
    if (!keepRate)
        m_FadeSpeed = rate;
    if (std::fabs(m_FadeSpeed) <= kSlowestFadeRate)
        m_FadeSpeed = kImmediateFadeRate;
    m_FadeTarget = targetWeight;
    // A new fade replaces an automatic fade-out and drops the earlier fade's request to stop.
    m_Flags &= ~(kAutoFadeOutStarted | kStopWhenFaded);
    m_Flags |= kFading | (stopWhenFaded ? kStopWhenFaded : 0);
}

void AnimationState::SetWeightImmediate(bool stopWhenFaded, float weight)
{
    m_Weight = weight;
    m_Flags &= ~(kFading | kAutoFadeOutStarted | kStopWhenFaded);
    if (stopWhenFaded)
        m_Flags |= kStopWhenFaded;
}

// Advances the weight and returns true only when the end of the fade also stopped the state. A
// fade that ends without kStopWhenFaded returns false.
bool AnimationState::UpdateFading(bool immediate, float deltaTime)
{
    m_Weight += m_FadeSpeed * deltaTime;
    // The comparisons are strict, so a weight that lands exactly on the target finishes on a later
    // step, once it has passed it.
    const bool complete = immediate || (m_FadeSpeed > 0.0f && m_Weight > m_FadeTarget) ||
                          (m_FadeSpeed <= 0.0f && m_Weight < m_FadeTarget);
    if (!complete)
        return false;
    m_Weight = m_FadeTarget;
    m_Flags &= ~(kFading | kAutoFadeOutStarted);
    if ((m_Flags & kStopWhenFaded) == 0)
        return false;
    // Saved first because Stop rewinds m_WrappedTime.
    m_StoppedWrappedTime = m_WrappedTime;
    Stop();
    return true;
}

bool AnimationState::UpdateFadeOut(float deltaTime)
{
    bool stopped = false;
    if ((m_Flags & kAutoFadeOutStarted) == 0 && StopsAtTheEnd(m_WrapMode))
    {
        // How far the time has gone into the closing fade window. With a stop time of 5, a fade
        // length of 0.5 and forward play, time 4.7 gives 0.2; a negative result means the window
        // is still ahead. Backward play mirrors this around the range start.
        const double into = m_Speed >= 0.0f ? m_Time - (static_cast<double>(m_StopTime) - m_FadeOutLength)
                                            : (static_cast<double>(m_StopTime) + m_FadeOutLength) - m_Time;
        const float x = static_cast<float>(into);
        if (x > 0.0f)
        {
            FadeTo(true, 0.0f, m_FadeOutLength);
            // Set after FadeTo, which clears this flag. It keeps later updates from starting the
            // fade-out again.
            m_Flags |= kAutoFadeOutStarted;
            // With no fade length the fade completes at once, so the state stops in the same
            // update that carries it past its stop time.
            stopped = UpdateFading(m_FadeOutLength == 0.0f, x);
        }
    }
    if (IsFading())
        return UpdateFading(false, deltaTime);
    return stopped;
}

// Floor rather than truncation brings times before the range back into it: for a range of 1 to 3,
// time 0.5 has offset -0.5, floor gives -1, and the result is 2.5. Callers make sure the length is
// above zero.
float AnimationState::LoopWrapped(double time) const
{
    const double length = static_cast<double>(m_RangeEnd) - m_RangeStart;
    const double offset = time - m_RangeStart;
    return static_cast<float>(m_RangeStart + (offset - length * std::floor(offset / length)));
}

// Moves the time by speed and elapsed time, fires the events crossed, then advances the fades.
// Returns true when a fade stopped the state.
bool AnimationState::UpdateAnimation(Moxel::Component& owner, double now)
{
    const float delta = static_cast<float>(now - m_LastGlobalTime);
    m_LastGlobalTime = now;
    const float step = m_Speed * delta;
    // With no movement there are no events to cross, but fades still run, so a state at zero speed
    // can fade out.
    if (step == 0.0f)
        return UpdateFadeOut(delta);

    // Kept both as the starting point for the event search and to find out afterwards whether a
    // handler moved the state.
    const float startWrapped = m_WrappedTime;
    const double startTime = m_Time;
    // Stored before events are dispatched, so that a handler's SetTime or Stop overrides it. The
    // local copy below stays fixed for the segment arithmetic.
    m_Time += step;
    const double time = m_Time;
    const float b = m_RangeStart;
    const float e = m_RangeEnd;
    const double length = static_cast<double>(e) - b;
    const bool forward = m_Speed >= 0.0f;
    const bool events = (m_Flags & kClipHasEvents) != 0 && m_Clip != nullptr;
    float wrapped = startWrapped + step;
    switch (m_WrapMode)
    {
    case kWrapModeDefault:
        if (events)
            FireEvents(owner, {forward, wrapped, b, b, false}, startWrapped);
        break;
    case kWrapModeOnce:
    case kWrapModeClampForever:
        wrapped = std::clamp(static_cast<float>(time), b, e);
        if (events)
            FireEvents(owner, {forward, static_cast<float>(time), b, b, false}, startWrapped);
        break;
    case kWrapModeLoop: {
        // A range of no length shows its start and crosses no events.
        if (!(length > 0.0))
        {
            wrapped = b;
            break;
        }
        const float unwrapped = startWrapped + step;
        if (unwrapped >= e)
        {
            wrapped = LoopWrapped(time);
            // State time at which the cycle just left began. With a range of 0 to 2 and time 2.2,
            // wrapped is 0.2 and reached is 0; the second segment then starts from 2. A step over
            // several cycles still plays two segments, so whole cycles in between fire no events.
            const double reached = time - (static_cast<double>(wrapped) - b) - length;
            if (events)
                FireTwoSegments(owner, {forward, e, b, reached, false}, 0,
                                {forward, wrapped, b, reached + length, false}, startWrapped);
        }
        else if (unwrapped < b)
        {
            wrapped = LoopWrapped(time);
            // Backward counterpart: with a range of 0 to 2 and time -0.3, wrapped is 1.7 and
            // reached is 0, and the second segment maps the clip start to state time -2.
            const double reached = time + (static_cast<double>(e) - wrapped);
            if (events)
                FireTwoSegments(owner, {forward, b, b, reached, false}, EventCount() - 1,
                                {forward, wrapped, b, reached - length, false}, startWrapped);
        }
        else
        {
            wrapped = unwrapped;
            if (events)
                FireEvents(owner, {forward, wrapped, b, time - (static_cast<double>(wrapped) - b), false},
                           startWrapped);
        }
        break;
    }
    case kWrapModePingPong: {
        if (!(length > 0.0))
        {
            wrapped = b;
            break;
        }
        wrapped = WrapTime(static_cast<float>(time));
        const int32_t before = CycleNumber(startTime);
        const int32_t after = CycleNumber(time);
        // Direction in which the clip itself moves at the end of the step; an odd cycle runs
        // against the state's time.
        const bool direction = (after & 1) != 0 ? !forward : forward;
        if (!events)
            break;
        if (before == after)
        {
            FireEvents(owner, {direction, wrapped, b, time - (static_cast<double>(wrapped) - b), false}, startWrapped);
        }
        else if (direction)
        {
            // Turned at the range start; an event on the start fires once.
            const double turned =
                forward ? time - (static_cast<double>(wrapped) - b) : time + (static_cast<double>(wrapped) - b);
            const int32_t next = EventCount() > 0 && EventTime(0) == b ? 1 : 0;
            FireTwoSegments(owner, {false, b, b, turned, forward}, next, {true, wrapped, b, turned, !forward},
                            startWrapped);
        }
        else
        {
            // Turned at the range end; an event on the end fires once.
            const double turned =
                forward ? time - (static_cast<double>(e) - wrapped) : time + (static_cast<double>(e) - wrapped);
            const int32_t count = EventCount();
            const int32_t next = count > 0 && EventTime(count - 1) == e ? count - 2 : count - 1;
            FireTwoSegments(owner, {true, e, e, turned, !forward}, next, {false, wrapped, e, turned, forward},
                            startWrapped);
        }
        break;
    }
    default:
        LogError("Unknown wrapMode");
        break;
    }
    // A different value means that event dispatch already placed the state elsewhere, and that
    // position wins over the one computed here.
    if (m_WrappedTime == startWrapped)
        m_WrappedTime = wrapped;
    return UpdateFadeOut(delta);
}

int32_t AnimationState::EventCount() const
{
    return m_Clip != nullptr ? static_cast<int32_t>(m_Clip->GetEvents().size()) : 0;
}

// Needs a clip and an index below EventCount; there is no check here.
float AnimationState::EventTime(int32_t index) const { return m_Clip->GetEvents()[static_cast<size_t>(index)].time; }

void AnimationState::FireTwoSegments(Moxel::Component& owner, const Segment& first, int32_t secondIndex,
                                     const Segment& second, float startWrappedTime)
{
    // An interrupted first segment means a handler changed the state, so the rest of the planned
    // path no longer applies.
    if (FireEvents(owner, first, startWrappedTime) != Fired::kCompleted)
        return;
    // Placed by hand because the first segment leaves the cursor past its last event or exhausted.
    // An index of -1, from an empty list, simply fires nothing.
    m_EventIndex = secondIndex;
    m_Cursor = Cursor::kValid;
    FireEvents(owner, second, startWrappedTime);
}

// Fires the events from the cursor up to the segment's target, which relies on the list being in
// time order. Returns kInterrupted when a handler reset the cursor.
AnimationState::Fired AnimationState::FireEvents(Moxel::Component& owner, const Segment& segment,
                                                 float startWrappedTime)
{
    if (m_Cursor == Cursor::kSearch)
    {
        const int32_t count = EventCount();
        int32_t found = -1;
        // Both scans include an event exactly at the start. With events at 0.2, 1.0 and 1.5 and a
        // start of 0.5, forward play finds index 1 and backward play index 0.
        if (segment.forward)
        {
            for (int32_t i = 0; i < count && found < 0; ++i)
                if (EventTime(i) >= startWrappedTime)
                    found = i;
        }
        else
        {
            for (int32_t i = count - 1; i >= 0 && found < 0; --i)
                if (EventTime(i) <= startWrappedTime)
                    found = i;
        }
        if (found < 0)
        {
            // Nothing lies ahead in this direction, so later steps return early until the cursor
            // is set again, for example by SetTime or by a loop's second segment.
            m_Cursor = Cursor::kExhausted;
            return Fired::kCompleted;
        }
        m_EventIndex = found;
        m_Cursor = Cursor::kValid;
    }
    if (m_Cursor != Cursor::kValid)
        return Fired::kCompleted;
    const int speedSign = Sign(m_Speed);
    const int32_t direction = segment.forward ? 1 : -1;
    // Handlers may play, stop or queue states of the owner and the clip's
    // list is re-read each time: nothing is held across a dispatch.
    while (m_Clip != nullptr && m_EventIndex >= 0 && m_EventIndex < EventCount())
    {
        // Copied, since the handler may change the list that holds it.
        const AnimationEvent event = m_Clip->GetEvents()[static_cast<size_t>(m_EventIndex)];
        // An event exactly on the target fires now, and the cursor then moves past it, so the next
        // step does not repeat it.
        if (segment.forward ? event.time > segment.target : event.time < segment.target)
            return Fired::kCompleted;
        InvokeAnimationEvent(event, owner, this);
        // The cursor was valid before the call, so a search state here was set during dispatch.
        if (m_Cursor == Cursor::kSearch)
        {
            // The handler chose a new position or direction, which must not be overwritten.
            if (Sign(m_Speed) != speedSign || m_WrappedTime != startWrappedTime)
                return Fired::kInterrupted;
            // Converts the event's clip time to state time through the segment's reference pair.
            // With clip time 0 matching state time 4, an event at 0.5 gives 4.5, or 3.5 when clip
            // and state time run in opposite directions.
            const double fromReference = static_cast<double>(event.time) - segment.clipTime;
            m_Time = segment.reversed ? segment.stateTime - fromReference : segment.stateTime + fromReference;
            m_WrappedTime = event.time;
            if (m_Speed != 0.0f)
            {
                m_EventIndex += direction;
                m_Cursor = Cursor::kValid;
            }
            else
            {
                m_Cursor = Cursor::kHeld;
            }
            return Fired::kInterrupted;
        }
        m_EventIndex += direction;
    }
    return Fired::kCompleted;
}

void AnimationState::ClipChanged(bool clipPresent)
{
    if (clipPresent && m_Clip != nullptr)
    {
        const AnimationClip::Range range = m_Clip->GetRange();
        m_RangeStart = range.first;
        m_RangeEnd = range.second;
        // Comes after the new range is stored, since the stop time is taken from it.
        RecomputeStopTime();
        if (m_Clip->HasEvents())
            m_Flags |= kClipHasEvents;
        else
            m_Flags &= ~kClipHasEvents;
    }
    else
    {
        m_Clip = nullptr;
        m_Flags &= ~kClipHasEvents;
    }
    m_DirtyMask |= kRebindDirty;
}

// Replaces the current table with an owned one of count null entries. The returned reference is
// valid until the next call here or to ReleaseCurves.
AnimationState::CurveTable& AnimationState::ResetOwnedCurves(size_t count)
{
    ReleaseCurves();
    m_Curves = LabelNewObject<CurveTable>(kMemAnimationId, count, nullptr);
    m_Flags |= kOwnsCurves;
    return *m_Curves;
}

void AnimationState::ReleaseCurves()
{
    if ((m_Flags & kOwnsCurves) != 0)
        LabelDeleteObject(m_Curves, kMemAnimationId);
    // Falling back to the shared table keeps m_Curves from ever being null or pointing at freed
    // memory.
    m_Curves = &s_NoCurves;
    m_Flags &= ~kOwnsCurves;
}

ScriptingObjectRef AnimationState::GetOrMakeScriptingObject()
{
    if (ScriptingObjectPtr cached = GetScriptingObject())
        return ScriptingObjectRef(cached);
    const ScriptingManager* manager = GetScriptingManager();
    if (manager == nullptr)
        return nullptr;
    ScriptingObjectRef made = ScriptingInstantiateObject(manager->GetCommonClasses().animationState);
    void** slot = ScriptingObjectGetNativePointerSlot(made.Get());
    // The new object is not cached in this case, so a later call tries again.
    if (slot == nullptr)
        return nullptr;
    *slot = this;
    // Caching it lets later calls return the same object and lets the destructor find the slot to
    // clear.
    m_ScriptingObject = made;
    return made;
}

float WrapAnimationTime(float time, float start, float end, int32_t wrapMode)
{
    // The range is half open, so the end itself goes on to the mode: looping maps it to the start,
    // while clamping and ping-pong keep it at the end.
    if (time >= start && time < end)
        return time;
    const double length = static_cast<double>(end) - start;
    const double offset = static_cast<double>(time) - start;
    switch (wrapMode)
    {
        case kWrapModeOnce:
        case kWrapModeClampForever:
            // std::clamp requires that start is not above end.
            return std::clamp(time, start, end);
        case kWrapModeLoop:
            if (!(length > 0.0))
                return start;
            return static_cast<float>(start + (offset - length * std::floor(offset / length)));
        case kWrapModePingPong: {
            if (!(length > 0.0))
                return start;
            // Position within a there-and-back trip of twice the length. For a range of 0 to 2,
            // time 2.5 gives cycle 2.5 and result 1.5, and time -0.5 gives cycle 3.5 and result
            // 0.5.
            const double cycle = offset - 2.0 * length * std::floor(offset / (2.0 * length));
            return static_cast<float>(start + (length - std::fabs(cycle - length)));
        }
        default:
            return time;
    }
}
