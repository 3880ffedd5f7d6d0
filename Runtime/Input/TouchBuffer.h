// TouchBuffer: turns the platform's touch events into the engine's per-frame
// touch list. Events write the current table as they arrive; once per frame
// CloseFrame makes untouched fingers stationary, publishes the table for
// scripts and moves to the next frame. A finger keeps the index of its slot
// as its finger id. Views registered with the buffer are ignored or measured
// in the game view. Main thread only, except GetFrame.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "Platform/Host/HostTouch.h"
#include "Runtime/Input/Touch.h"
#include "Runtime/Memory/StlAllocator.h"

class TouchBuffer
{
public:
    static constexpr int32_t kSlotCount = 128;

    enum ViewMode : int32_t
    {
        kViewIgnored = 0,
        kViewMeasuredInGameView = 1,
    };

    TouchBuffer();
    TouchBuffer(const TouchBuffer&) = delete;
    TouchBuffer& operator=(const TouchBuffer&) = delete;

    // Input starts: frame 1, both tables empty.
    void Start();
    void Reset();

    // One platform event; the screen size (pixels) converts positions.
    void HandleTouchEvent(const HostTouchEvent& event, float screenWidth, float screenHeight);
    // Stationary, retire, publish, next frame.
    void CloseFrame();

    // Published touches that are neither ended nor canceled.
    int32_t GetActiveTouchCount() const;
    // Published touches updated in the last closed frame: what scripts see.
    int32_t GetTouchCount() const;
    // False, leaving `touch` alone, when no slot answers the index.
    bool GetTouch(int32_t index, Touch& touch) const;

    // The frame events now belong to. Any thread may read it.
    uint32_t GetFrame() const { return m_Frame.load(std::memory_order_acquire); }

    // Mode 0 ignores the view's touches, mode 1 measures them in the game
    // view; any other mode only takes the view out of both sets.
    void SetViewTouchProcessing(const void* view, int32_t mode);
    void DropViewTouchProcessing(const void* view);

private:
    struct TouchSlot
    {
        Touch touch;
        uint64_t identity = 0;  // 0: the slot is free
        uint32_t frame = 0;
        float timestamp = 0.0f;
        int32_t pendingPhase = 0;  // only Ended or Canceled; 0 none
    };
    struct TouchTable
    {
        TouchSlot slots[kSlotCount];
        int32_t count = 0;
    };
    using ViewSet = std::vector<const void*, stl_allocator<const void*, kMemInputId>>;

    void RetireFinishedSlots();
    // -1 when every slot holds a touch.
    int32_t FindOrTakeSlot(uint64_t identity);
    bool IsSlotOpen(const TouchSlot& slot) const;
    // Updated in the last closed frame.
    bool IsSeenByScripts(const TouchSlot& slot) const;
    void UpdateSlot(TouchSlot& slot, const HostTouch& touch, float screenWidth, float screenHeight) const;
    void CancelStaleTouches(const HostTouchEvent& event);
    static bool Contains(const ViewSet& views, const void* view);
    static void Remove(ViewSet& views, const void* view);

    TouchTable m_Current;
    TouchTable m_Published;
    std::atomic<uint32_t> m_Frame{1};
    ViewSet m_IgnoredViews;
    ViewSet m_GameViewMeasuredViews;
};

// The engine's one buffer.
TouchBuffer& GetTouchBuffer();

// The engine's entries on that buffer, which the scripting API's touch
// queries call.
int32_t GetTouchCount();
int32_t GetActiveTouchCount();
bool GetTouch(int32_t index, Touch& touch);
// Both tables empty; every slot free with its finger id.
void ResetTouches();
void SetViewTouchProcessing(const void* view, int32_t mode);
void DropViewTouchProcessing(const void* view);
// No mouse on this platform: the mouse scripts see is the touches'.
inline bool IsMousePresent() { return false; }
