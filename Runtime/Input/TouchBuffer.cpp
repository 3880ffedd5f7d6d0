/*
 * Merges platform touch events into one table of slots and hands scripts a copy of it once per
 * frame. HandleTouchEvent retires old slots, updates a slot for each accepted touch and cancels
 * touches the platform no longer lists; CloseFrame completes the frame, copies the table and
 * advances the counter. Each slot is stamped with the frame of its last update, and comparing that
 * stamp with the counter decides whether deltas restart, whether a slot can be freed and whether
 * scripts see it. The queries read the published copy, so later events do not change their answers
 * until the next CloseFrame.
 */
#include "Runtime/Input/TouchBuffer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/LogMessage.h"

namespace
{
// A location in points of a view of the given bounds, as engine pixels with
// the origin bottom-left. A view without size gives the origin.
Vector2f ToScreen(float x, float y, float viewWidth, float viewHeight, float screenWidth, float screenHeight)
{
    if (!(viewWidth > 0.0f) || !(viewHeight > 0.0f))
        return Vector2f(0.0f, 0.0f);
    // The y axis is flipped: in a 100 by 200 view on a 200 by 400 screen, (25, 50) becomes (50,
    // 300).
    return Vector2f(screenWidth * x / viewWidth, screenHeight * (1.0f - y / viewHeight));
}

bool IsFinite(const HostTouchLocation& l)
{
    return std::isfinite(l.x) && std::isfinite(l.y) && std::isfinite(l.previousX) && std::isfinite(l.previousY);
}
}  // namespace

TouchBuffer::TouchBuffer() { Reset(); }

void TouchBuffer::Start()
{
    m_Frame.store(1, std::memory_order_release);
    Reset();
}

void TouchBuffer::Reset()
{
    m_Current.count = 0;
    m_Published.count = 0;
    // All slots are rewritten, not just those in use, because finger ids are assigned here and
    // updates never write them. The frame counter is left alone.
    for (int32_t i = 0; i < kSlotCount; ++i)
    {
        TouchSlot& slot = m_Current.slots[i];
        slot = TouchSlot();
        slot.touch.m_FingerId = i;
        slot.touch.m_Phase = kTouchCanceled;
        m_Published.slots[i] = slot;
    }
}

void TouchBuffer::RetireFinishedSlots()
{
    const uint32_t frame = GetFrame();
    for (int32_t i = 0; i < m_Current.count; ++i)
    {
        TouchSlot& slot = m_Current.slots[i];
        // A touch that finished in the current frame stays until that frame is published, so
        // scripts can still see its end.
        if (slot.frame < frame && (slot.identity == 0 || IsTouchFinished(slot.touch.m_Phase)))
            slot.identity = 0;
    }
    // Only free slots at the tail are dropped; a gap in the middle stays, since moving a slot
    // would change its finger id.
    while (m_Current.count > 0 && m_Current.slots[m_Current.count - 1].identity == 0)
        --m_Current.count;
}

bool TouchBuffer::IsSlotOpen(const TouchSlot& slot) const
{
    // A finish waiting to be shown closes the slot, so a new touch reusing the identity meanwhile
    // takes another slot.
    if (IsTouchFinished(slot.pendingPhase))
        return false;
    return slot.frame < GetFrame() || !IsTouchFinished(slot.touch.m_Phase);
}

int32_t TouchBuffer::FindOrTakeSlot(uint64_t identity)
{
    for (int32_t i = 0; i < m_Current.count; ++i)
        if (m_Current.slots[i].identity == identity && IsSlotOpen(m_Current.slots[i]))
            return i;
    for (int32_t i = 0; i < kSlotCount; ++i)
    {
        if (m_Current.slots[i].identity != 0)
            continue;
        m_Current.slots[i].identity = identity;
        m_Current.count = std::max(m_Current.count, i + 1);
        return i;
    }
    return -1;
}

void TouchBuffer::UpdateSlot(TouchSlot& slot, const HostTouch& touch, float screenWidth, float screenHeight) const
{
    const uint32_t frame = GetFrame();
    Touch& state = slot.touch;
    // A begin restarts the touch even on a slot already in use; setting the timestamp here keeps
    // the time since the slot's last use out of the delta below.
    if (touch.phase == kTouchBegan)
    {
        slot.timestamp = static_cast<float>(touch.timestamp);
        state.m_PositionDelta = Vector2f(0.0f, 0.0f);
        state.m_TimeDelta = 0.0f;
        state.m_TapCount = 0;
        state.m_Phase = kTouchBegan;
        slot.pendingPhase = 0;
    }
    else if (slot.frame < frame)
    {
        // First event of this frame: the earlier frame's deltas are dropped and the event's phase
        // is taken as it is.
        state.m_PositionDelta = Vector2f(0.0f, 0.0f);
        state.m_TimeDelta = 0.0f;
        state.m_TapCount = 0;
        state.m_Phase = touch.phase;
        slot.pendingPhase = 0;
    }
    else if (touch.phase == kTouchMoved)
    {
        // Began outranks Moved within a frame, so only a stationary touch changes.
        if (state.m_Phase == kTouchStationary)
            state.m_Phase = kTouchMoved;
    }
    else if (IsTouchFinished(touch.phase))
    {
        // A touch that began in this frame is seen beginning first.
        if (state.m_Phase == kTouchBegan)
            slot.pendingPhase = touch.phase;
        else
            state.m_Phase = touch.phase;
    }

    const bool inGameView = Contains(m_GameViewMeasuredViews, touch.view);
    const HostTouchLocation& l = inGameView ? touch.inGameView : touch.inView;
    state.m_RawPosition = Vector2f(l.x, l.y);
    state.m_Position = ToScreen(l.x, l.y, l.viewWidth, l.viewHeight, screenWidth, screenHeight);
    // Several events in one frame add up: steps of 3 and 4 pixels publish a delta of 7.
    state.m_PositionDelta +=
        state.m_Position - ToScreen(l.previousX, l.previousY, l.viewWidth, l.viewHeight, screenWidth, screenHeight);

    state.m_TapCount = touch.tapCount;
    const float timestamp = std::max(0.0f, static_cast<float>(touch.timestamp));
    // Time adds up too, and a timestamp that runs backwards adds nothing: from 2.00, events at
    // 2.25 and 2.50 give 0.50.
    state.m_TimeDelta = std::max(0.0f, state.m_TimeDelta + std::max(0.0f, timestamp - slot.timestamp));
    slot.frame = frame;
    slot.timestamp = timestamp;
}

void TouchBuffer::HandleTouchEvent(const HostTouchEvent& event, float screenWidth, float screenHeight)
{
    RetireFinishedSlots();
    for (size_t t = 0; t < event.touchCount; ++t)
    {
        const HostTouch& touch = event.touches[t];
        if (Contains(m_IgnoredViews, touch.view))
            continue;
        // Identity 0 marks a free slot, so it cannot name a touch; a non-finite location would
        // spoil the delta accumulated for the frame.
        if (touch.identity == 0 || touch.phase < kTouchBegan || touch.phase > kTouchCanceled ||
            !IsFinite(touch.inView) || !IsFinite(touch.inGameView) || !std::isfinite(touch.timestamp))
        {
            LogError("A touch without identity, with an unknown phase or a position that is no number was skipped.");
            continue;
        }
        const int32_t index = FindOrTakeSlot(touch.identity);
        if (index < 0)
        {
            LogError("Out of free touches!");
            continue;
        }
        UpdateSlot(m_Current.slots[index], touch, screenWidth, screenHeight);
    }
    // Runs after the updates, so a touch that ended in this event is already finished and is not
    // taken for stale.
    CancelStaleTouches(event);
}

void TouchBuffer::CancelStaleTouches(const HostTouchEvent& event)
{
    const uint64_t* allBegin = event.allTouches;
    // A null list becomes an empty range, which cancels every touch still running.
    const uint64_t* allEnd = event.allTouches + (event.allTouches != nullptr ? event.allTouchCount : 0);
    for (int32_t i = 0; i < m_Current.count; ++i)
    {
        TouchSlot& slot = m_Current.slots[i];
        if (slot.identity == 0 || IsTouchFinished(slot.touch.m_Phase) || IsTouchFinished(slot.pendingPhase))
            continue;
        if (std::find(allBegin, allEnd, slot.identity) != allEnd)
            continue;
        // Stamped with this frame so scripts see the cancel, not a finger
        // that silently disappears.
        slot.touch.m_Phase = kTouchCanceled;
        slot.touch.m_PositionDelta = Vector2f(0.0f, 0.0f);
        slot.frame = GetFrame();
        LogError("Stale touch detected!");
    }
}

void TouchBuffer::CloseFrame()
{
    const uint32_t frame = GetFrame();
    for (int32_t i = 0; i < m_Current.count; ++i)
    {
        TouchSlot& slot = m_Current.slots[i];
        // Touches updated in this frame keep their phase and delta. Finished ones from earlier
        // frames keep their old stamp, so scripts do not see them twice.
        if (slot.identity == 0 || slot.frame >= frame || IsTouchFinished(slot.touch.m_Phase))
            continue;
        if (IsTouchFinished(slot.pendingPhase))
        {
            // For a touch that began and ended in frame 5, closing 5 publishes Began and closing 6
            // publishes Ended with stamp 6; the first event from frame 7 on frees the slot.
            slot.touch.m_Phase = slot.pendingPhase;
            slot.pendingPhase = 0;
        }
        else
        {
            slot.touch.m_Phase = kTouchStationary;
        }
        slot.touch.m_PositionDelta = Vector2f(0.0f, 0.0f);
        slot.frame = frame;
    }
    m_Published.count = m_Current.count;
    std::copy(m_Current.slots, m_Current.slots + m_Current.count, m_Published.slots);
    // Advancing the counter last is what makes touches stamped with the closed frame satisfy
    // IsSeenByScripts.
    m_Frame.store(frame + 1, std::memory_order_release);
}

int32_t TouchBuffer::GetActiveTouchCount() const
{
    int32_t active = 0;
    for (int32_t i = 0; i < m_Published.count; ++i)
    {
        const TouchSlot& slot = m_Published.slots[i];
        if (slot.identity != 0 && !IsTouchFinished(slot.touch.m_Phase))
            ++active;
    }
    return active;
}

bool TouchBuffer::IsSeenByScripts(const TouchSlot& slot) const
{
    // The identity test is needed too: after Start, free slots have frame 0 and the counter is 1,
    // so the stamps alone would match.
    return slot.identity != 0 && slot.frame + 1 == GetFrame();
}

int32_t TouchBuffer::GetTouchCount() const
{
    return static_cast<int32_t>(std::count_if(m_Published.slots, m_Published.slots + m_Published.count,
                                              [this](const TouchSlot& slot) { return IsSeenByScripts(slot); }));
}

bool TouchBuffer::GetTouch(int32_t index, Touch& touch) const
{
    if (index < 0)
        return false;
    for (int32_t i = 0; i < m_Published.count; ++i)
    {
        const TouchSlot& slot = m_Published.slots[i];
        if (!IsSeenByScripts(slot))
            continue;
        // The index counts visible touches, not slots: with slots 0 and 2 visible, index 1 gives
        // the touch with finger id 2.
        if (index-- == 0)
        {
            touch = slot.touch;
            return true;
        }
    }
    return false;
}

bool TouchBuffer::Contains(const ViewSet& views, const void* view)
{
    return view != nullptr && std::find(views.begin(), views.end(), view) != views.end();
}

void TouchBuffer::Remove(ViewSet& views, const void* view) { std::erase(views, view); }

void TouchBuffer::SetViewTouchProcessing(const void* view, int32_t mode)
{
    // Dropping first keeps a view in at most one set and without duplicates.
    DropViewTouchProcessing(view);
    if (view == nullptr)
        return;
    if (mode == kViewIgnored)
        m_IgnoredViews.push_back(view);
    else if (mode == kViewMeasuredInGameView)
        m_GameViewMeasuredViews.push_back(view);
}

void TouchBuffer::DropViewTouchProcessing(const void* view)
{
    Remove(m_IgnoredViews, view);
    Remove(m_GameViewMeasuredViews, view);
}

TouchBuffer& GetTouchBuffer()
{
    static TouchBuffer s_Buffer;
    return s_Buffer;
}

int32_t GetTouchCount() { return GetTouchBuffer().GetTouchCount(); }
int32_t GetActiveTouchCount() { return GetTouchBuffer().GetActiveTouchCount(); }
bool GetTouch(int32_t index, Touch& touch) { return GetTouchBuffer().GetTouch(index, touch); }
void ResetTouches() { GetTouchBuffer().Reset(); }
void SetViewTouchProcessing(const void* view, int32_t mode) { GetTouchBuffer().SetViewTouchProcessing(view, mode); }
void DropViewTouchProcessing(const void* view) { GetTouchBuffer().DropViewTouchProcessing(view); }
