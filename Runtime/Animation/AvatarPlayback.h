// AvatarPlayback: an animator's frame recorder, flat copies of its memory
// each with a time, kept in a list that grows or in a ring of fixed slots,
// from which the animator can be put back into a recorded state. A recorder
// without a buffer refuses to record; setting the limit sizes the ring.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Animation/Kinetra/Allocators.h"

namespace kinetra
{
struct AvatarMemory;
}  // namespace kinetra

class AvatarPlayback
{
public:
    // A limit of no recording buffer; 0 lets the list grow.
    static constexpr int32_t kNoRecordingBuffer = -1;
    static constexpr int32_t kUnlimitedFrames = 0;

    explicit AvatarPlayback(MemLabelIdentifier label) : m_Allocator(label) {}
    ~AvatarPlayback();
    AvatarPlayback(const AvatarPlayback&) = delete;
    AvatarPlayback& operator=(const AvatarPlayback&) = delete;

    // Drops every frame and makes the buffer `limit` asks for: none, a
    // growing list, or a ring of `limit` empty slots. Below -1 counts as -1.
    void SetFrameLimit(int32_t limit);
    int32_t GetFrameLimit() const { return m_FrameLimit; }

    // Records a copy of `memory` `deltaTime` after the cursor frame (at 0 as
    // the first frame); in a ring the oldest frame gives way. Without a
    // buffer it warns and keeps everything as it was. In a growing list a
    // frame recorded after a seek replaces the frames after the cursor.
    void RecordFrame(const kinetra::AvatarMemory& memory, float deltaTime);
    // The frame last recorded at or before `time` (the first when every
    // frame is later, the last when none is), made the cursor; null when
    // empty. A frame whose copy the allocator refused answers null too.
    const kinetra::AvatarMemory* FindFrame(float time, float& frameTime);
    // -1 while the cursor is unset.
    float GetCursorTime() const;
    float GetLastFrameTime() const;
    // Drops every frame; the buffer's kind and a ring's slots stay.
    void Clear();

    bool IsEmpty() const { return m_First < 0; }
    int32_t GetFirst() const { return m_First; }
    int32_t GetLast() const { return m_Last; }
    int32_t GetCursor() const { return m_Cursor; }
    size_t GetSlotCount() const { return m_Frames.size(); }
    // The time of the frame in `slot`, which must exist.
    float GetFrameTime(int32_t slot) const;

private:
    struct Frame
    {
        kinetra::AvatarMemory* memory = nullptr;
        float time = 0.0f;
    };

    int32_t Advance(int32_t index) const;

    std::vector<Frame> m_Frames;
    int32_t m_FrameLimit = kNoRecordingBuffer;
    int32_t m_First = -1;
    int32_t m_Last = -1;
    int32_t m_Cursor = -1;
    kinetra::memory::KinetraAllocator m_Allocator;
};
