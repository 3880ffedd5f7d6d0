// The frame recorder: refusing without a buffer, a growing list, a ring
// whose oldest frames give way, finding frames before, between and after
// the recorded times, and the copies it keeps of the memory.
#include "Runtime/Animation/AvatarPlayback.h"

#include <gtest/gtest.h>

#include "Runtime/Animation/Kinetra/AvatarMemory.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Tests/Support/LogCapture.h"

namespace avatar_playback_tests
{
using kinetra::AvatarMemory;

// A memory whose avatar x position tells the recorded frame apart.
struct RecordedMemory
{
    // One memory serves all frames and is overwritten by each Record, so earlier frames can be
    // told apart only if the playback keeps copies.
    AvatarMemory memory;

    void Record(AvatarPlayback& playback, float frame, float deltaTime)
    {
        memory.m_AvatarX.t.x = frame;
        playback.RecordFrame(memory, deltaTime);
    }
};

// Returns -1 when nothing is found; the tests number their frames from 1, so the two cannot be
// confused.
float FoundFrame(AvatarPlayback& playback, float time, float& frameTime)
{
    const AvatarMemory* found = playback.FindFrame(time, frameTime);
    return found != nullptr ? found->m_AvatarX.t.x : -1.0f;
}

TEST(AvatarPlayback, WithoutABufferItWarnsAndRecordsNothing)
{
    // No frame limit is set, so the playback has no slots to record into.
    AvatarPlayback playback(kMemAnimationId);
    RecordedMemory memory;
    LogCapture log;
    memory.Record(playback, 1, 0.1f);
    EXPECT_TRUE(log.Contains("Could not record Animator. Frame allocation has failed."));
    EXPECT_TRUE(playback.IsEmpty());
    EXPECT_EQ(-1.0f, playback.GetCursorTime());
    // An arbitrary start value: a failed search must leave it as it was.
    float frameTime = 7.0f;
    EXPECT_EQ(nullptr, playback.FindFrame(0.0f, frameTime));
    EXPECT_EQ(7.0f, frameTime);
}

TEST(AvatarPlayback, ARingOfThreeRecordingFiveFramesKeepsTheLastThree)
{
    AvatarPlayback playback(kMemAnimationId);
    playback.SetFrameLimit(3);
    EXPECT_EQ(3u, playback.GetSlotCount());
    RecordedMemory memory;
    for (int frame = 1; frame <= 5; ++frame)
        memory.Record(playback, float(frame), 0.5f);
    // Frames 1 to 3 fill slots 0 to 2, then 4 replaces slot 0 and 5 slot 1. The oldest left is
    // frame 3 in slot 2, the newest is in slot 1.
    EXPECT_EQ(2, playback.GetFirst());
    EXPECT_EQ(1, playback.GetLast());
    EXPECT_EQ(1, playback.GetCursor());
    EXPECT_EQ(3u, playback.GetSlotCount());
    // The first frame counts as time 0 whatever its delta, so five frames of 0.5 end at 2.0.
    EXPECT_EQ(2.0f, playback.GetLastFrameTime());
    EXPECT_EQ(1.0f, playback.GetFrameTime(2));

    struct Case
    {
        float time;
        float frame;
        float frameTime;
    };
    // Frames 3, 4 and 5 at 1.0, 1.5 and 2.0.
    for (const Case c : {Case{0.0f, 3, 1.0f}, Case{1.0f, 3, 1.0f}, Case{1.7f, 4, 1.5f}, Case{9.0f, 5, 2.0f}})
    {
        SCOPED_TRACE(c.time);
        float frameTime = -1.0f;
        // A time before the first frame gives the first, one past the end the last, and one in
        // between the frame before it: 1.7 gives the frame at 1.5.
        EXPECT_EQ(c.frame, FoundFrame(playback, c.time, frameTime));
        EXPECT_EQ(c.frameTime, frameTime);
        // Finding a frame also moves the cursor to it.
        EXPECT_EQ(c.frameTime, playback.GetCursorTime());
    }
}

TEST(AvatarPlayback, AnUnlimitedListGrowsAndTimesFollowTheCursor)
{
    AvatarPlayback playback(kMemAnimationId);
    playback.SetFrameLimit(AvatarPlayback::kUnlimitedFrames);
    RecordedMemory memory;
    memory.Record(playback, 1, 0.25f);
    memory.Record(playback, 2, 0.25f);
    memory.Record(playback, 3, 0.25f);
    EXPECT_EQ(3u, playback.GetSlotCount());
    EXPECT_EQ(0.5f, playback.GetLastFrameTime());
    // Recording after a seek continues from the cursor frame.
    float frameTime = 0.0f;
    // 0.1 lies between 0.0 and 0.25, so the cursor goes back to frame 1 in slot 0.
    EXPECT_EQ(1.0f, FoundFrame(playback, 0.1f, frameTime));
    // Goes into slot 1 at 0.0 + 1.0. The old frames 2 and 3 are cut off, which leaves two slots.
    memory.Record(playback, 4, 1.0f);
    EXPECT_EQ(1.0f, playback.GetCursorTime());
    EXPECT_EQ(1, playback.GetLast());
    EXPECT_EQ(2u, playback.GetSlotCount());
    EXPECT_EQ(4.0f, FoundFrame(playback, 5.0f, frameTime));

    playback.Clear();
    EXPECT_TRUE(playback.IsEmpty());
    EXPECT_EQ(0u, playback.GetSlotCount());
    memory.Record(playback, 5, 1.0f);
    // After a clear the time starts at zero again, and the delta of 1.0 is not counted.
    EXPECT_EQ(0.0f, playback.GetCursorTime());
}

TEST(AvatarPlayback, ClearingARingKeepsItsSlots)
{
    AvatarPlayback playback(kMemAnimationId);
    playback.SetFrameLimit(2);
    RecordedMemory memory;
    memory.Record(playback, 1, 0.5f);
    memory.Record(playback, 2, 0.5f);
    // The third frame wraps round a ring of two, so the oldest is no longer in slot 0 when the
    // clear comes.
    memory.Record(playback, 3, 0.5f);
    playback.Clear();
    EXPECT_EQ(2u, playback.GetSlotCount());
    EXPECT_EQ(-1.0f, playback.GetLastFrameTime());
    memory.Record(playback, 4, 0.5f);
    float frameTime = 0.0f;
    EXPECT_EQ(4.0f, FoundFrame(playback, 1.0f, frameTime));
    // Recording after the clear starts at slot 0 again, not where the ring had got to.
    EXPECT_EQ(0, playback.GetFirst());
}
}  // namespace avatar_playback_tests
