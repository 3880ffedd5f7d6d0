// Recording into and finding in an animator's frame ring.
#include "Runtime/Animation/AvatarPlayback.h"

#include <algorithm>

#include "Runtime/Animation/Kinetra/AvatarMemory.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"

// Stores timed copies of an animator's memory in m_Frames and tracks them by first, last and
// cursor index, which are all -1 while empty. RecordFrame writes after the cursor and FindFrame
// moves it, so a seek decides where the next recording goes. The copies belong to the recorder and
// are freed when replaced or cleared. SetFrameLimit has to come before recording, as the default
// limit refuses it.
AvatarPlayback::~AvatarPlayback() { Clear(); }

void AvatarPlayback::SetFrameLimit(int32_t limit)
{
    // Frees the copies while their pointers are still there; assign would overwrite them.
    Clear();
    m_FrameLimit = std::max(limit, kNoRecordingBuffer);
    m_Frames.assign(m_FrameLimit > 0 ? static_cast<size_t>(m_FrameLimit) : 0, Frame{});
}

int32_t AvatarPlayback::Advance(int32_t index) const
{
    const int32_t next = index + 1;
    // In a ring of 4, slot 3 is followed by 0. An unset index of -1 becomes 0 in either kind of
    // buffer.
    return m_FrameLimit > 0 ? next % m_FrameLimit : next;
}

void AvatarPlayback::RecordFrame(const kinetra::AvatarMemory& memory, float deltaTime)
{
    if (m_FrameLimit == kNoRecordingBuffer)
    {
        LogWarning("Could not record Animator. Frame allocation has failed.");
        return;
    }
    // Counts from the cursor frame, not the last one, and must be read before the cursor moves:
    // after a seek to 2.0, a delta of 0.5 gives 2.5.
    const float time = IsEmpty() ? 0.0f : m_Frames[static_cast<size_t>(m_Cursor)].time + deltaTime;
    uint64_t size = 0;
    kinetra::AvatarMemory* copy = kinetra::CopyAvatarMemory(memory, m_Allocator, size);
    m_Cursor = Advance(m_Cursor);
    // In a full ring of 3 with first 0 and cursor 2, the cursor wraps to 0 and first moves to 1.
    // The first recording takes first from -1 to 0.
    if (m_Cursor == m_First || m_First < 0)
        m_First = Advance(m_First);
    m_Last = m_Cursor;
    if (m_FrameLimit == kUnlimitedFrames)
    {
        // After a seek the new frame follows the cursor frame: the later
        // ones go, so that the cursor and the last frame name the new one.
        for (size_t later = static_cast<size_t>(m_Cursor); later < m_Frames.size(); ++later)
            kinetra::DeallocateIfAny(m_Allocator, m_Frames[later].memory);
        // With five frames and a seek to index 1, the cursor is now 2: frames 2 to 4 go and the
        // new one lands at index 2.
        m_Frames.resize(static_cast<size_t>(m_Cursor));
        m_Frames.push_back({copy, time});
        return;
    }
    Frame& slot = m_Frames[static_cast<size_t>(m_Cursor)];
    kinetra::DeallocateIfAny(m_Allocator, slot.memory);
    slot = {copy, time};
}

const kinetra::AvatarMemory* AvatarPlayback::FindFrame(float time, float& frameTime)
{
    if (IsEmpty())
        return nullptr;
    int32_t found = m_Last;
    // Walks from oldest to newest and stops at the first later frame. For times 0, 0.5 and 1,
    // asking for 0.7 finds 0.5, and asking for 3 finds 1.
    for (int32_t index = m_First, previous = -1;; previous = index, index = Advance(index))
    {
        if (m_Frames[static_cast<size_t>(index)].time > time)
        {
            found = previous < 0 ? m_First : previous;
            break;
        }
        if (index == m_Last)
            break;
    }
    m_Cursor = found;
    frameTime = m_Frames[static_cast<size_t>(found)].time;
    return m_Frames[static_cast<size_t>(found)].memory;
}

float AvatarPlayback::GetCursorTime() const
{
    return m_Cursor < 0 ? -1.0f : m_Frames[static_cast<size_t>(m_Cursor)].time;
}

float AvatarPlayback::GetLastFrameTime() const
{
    return m_Cursor < 0 ? -1.0f : m_Frames[static_cast<size_t>(m_Last)].time;
}

float AvatarPlayback::GetFrameTime(int32_t slot) const
{
    // A ring slot not yet recorded into is accepted and answers 0.
    MOXEL_ASSERT(slot >= 0 && static_cast<size_t>(slot) < m_Frames.size());
    return m_Frames[static_cast<size_t>(slot)].time;
}

void AvatarPlayback::Clear()
{
    for (Frame& frame : m_Frames)
    {
        kinetra::DeallocateIfAny(m_Allocator, frame.memory);
        frame = Frame{};
    }
    // A ring keeps its emptied slots because RecordFrame indexes them directly; a growing list
    // must start again at size zero.
    if (m_FrameLimit <= 0)
        m_Frames.clear();
    m_First = m_Last = m_Cursor = -1;
}
