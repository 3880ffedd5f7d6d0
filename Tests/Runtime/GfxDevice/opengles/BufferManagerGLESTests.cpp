// The data-buffer pool: reuse by usage and size, the in-flight rule, and
// eviction of buffers that stay unused.
#include <gtest/gtest.h>

#include "Tests/Runtime/GfxDevice/opengles/BufferPoolTestFixture.h"
#include "Tests/Support/LogCapture.h"

// A free buffer is reused when its usage matches, it is at least as large as the request and it is
// smaller than twice the request. For 1000 bytes, 1999 fits, 2000 is too wasteful and 999 too
// small; index usage never takes a vertex buffer.
TEST_F(BufferPoolTest, AFreeBufferServesRequestsFromItsCapacityDownToJustOverHalf)
{
    struct Case
    {
        int capacity;
        int request;
        int requestUsage;
        bool reused;
    };
    const Case cases[] = {
        {1999, 1000, kDataBufferDynamicVertices, true},   {2000, 1000, kDataBufferDynamicVertices, false},
        {1000, 1000, kDataBufferDynamicVertices, true},   {999, 1000, kDataBufferDynamicVertices, false},
        {1999, 1000, kDataBufferDynamicIndices, false},
    };
    // Such a buffer is in flight until the counter reaches 4. Without these frames the Release
    // below would leave it pending, and the free count of 1 would not hold.
    EndFrames(4);  // a buffer never drawn counts as drawn in frame 0
    for (const Case& c : cases)
    {
        DataBufferGLES* free = m_Pool.Acquire(c.capacity, kDataBufferDynamicVertices);
        free->Release();
        ASSERT_EQ(1, m_Pool.GetFreeCount(kDataBufferDynamicVertices));
        DataBufferGLES* taken = m_Pool.Acquire(c.request, c.requestUsage);
        EXPECT_EQ(c.reused, taken == free) << c.capacity << " for " << c.request;
        taken->Release();
        // Empties the pool so a buffer left by one case cannot serve the next.
        m_Pool.ReleaseAll();
    }
}

TEST_F(BufferPoolTest, TheSmallestFittingCapacityIsTaken)
{
    EndFrames(4);
    DataBufferGLES* larger = m_Pool.Acquire(1500, kDataBufferStaticVertices);
    DataBufferGLES* smaller = m_Pool.Acquire(1200, kDataBufferStaticVertices);
    DataBufferGLES* tooSmall = m_Pool.Acquire(900, kDataBufferStaticVertices);
    // The 1500 buffer goes back before the 1200 one, so taking the first that fits in order of
    // release would pick the wrong one. All are released to the same usage; 900 is too small for
    // 1000, and once 1200 is taken, 1500 is next, still under 2000.
    larger->Release();
    tooSmall->Release();
    smaller->Release();
    EXPECT_EQ(smaller, m_Pool.Acquire(1000, kDataBufferStaticVertices));
    EXPECT_EQ(larger, m_Pool.Acquire(1000, kDataBufferStaticVertices));
    smaller->Release();
    larger->Release();
}

TEST_F(BufferPoolTest, ABufferDrawnInFrameFWaitsUntilTheCounterReachesFPlus4)
{
    const int drawFrame = 5;
    EndFrames(drawFrame);
    DataBufferGLES* buffer = m_Pool.Acquire(256, kDataBufferDynamicVertices);
    buffer->MarkUsed();
    // The counter is 6 at release, but the wait runs from the draw in frame 5. Two more frames
    // give 8, still in flight; one more gives 9 = 5 + 4, and the buffer becomes free.
    EndFrames(1);
    buffer->Release();
    EXPECT_EQ(1, m_Pool.GetPendingCount());
    EndFrames(2);  // F+3
    EXPECT_EQ(1, m_Pool.GetPendingCount());
    EXPECT_TRUE(buffer->IsInFlight());
    EndFrames(1);  // F+4
    EXPECT_EQ(0, m_Pool.GetPendingCount());
    EXPECT_EQ(1, m_Pool.GetFreeCount(kDataBufferDynamicVertices));
    EXPECT_EQ(buffer, m_Pool.Acquire(256, kDataBufferDynamicVertices));
    buffer->Release();
}

TEST_F(BufferPoolTest, UnusedFreeBuffersAreEvictedByAgeAndSize)
{
    struct Case
    {
        int size;
        uint32_t survivesFrame;
        uint32_t evictedAtFrame;
    };
    // 100 bytes: 60 + 0.0167 >= 59 first at 60; 300,000 bytes: 10 + 50 >= 59 at 10.
    const Case cases[] = {{100, 50, 60}, {300000, 9, 10}, {60000, 40, 50}};
    for (const Case& c : cases)
    {
        // A pool of its own for each case, so its frame counter starts from 0 and the ages match
        // the table.
        BufferManagerGLES pool;
        DataBufferGLES* buffer = pool.Acquire(c.size, kDataBufferStaticIndices);
        // Gives the buffer GL storage, so that its eviction shows up as one glDeleteBuffers call.
        buffer->Allocate(c.size, nullptr);
        buffer->Release();
        GLCallRecorder recorder(*GetCurrentGLDispatch());
        while (pool.GetFrame() < c.evictedAtFrame)
        {
            pool.EndOfFrame();
            if (pool.GetFrame() == c.survivesFrame)
            {
                EXPECT_EQ(1, pool.GetFreeCount(kDataBufferStaticIndices)) << c.size;
            }
        }
        EXPECT_EQ(0, pool.GetFreeCount(kDataBufferStaticIndices)) << c.size;
        EXPECT_EQ(1, recorder.CountOf("glDeleteBuffers")) << c.size;
    }
}

TEST_F(BufferPoolTest, UsagesOutsideTheKindsAreReportedAndTreatedAsDynamic)
{
    // Values above and below the valid range. Each still yields a usable buffer, with the dynamic
    // vertex usage in place of the one asked for.
    for (int usage : {9, -1, 1000})
    {
        LogCapture log;
        DataBufferGLES* buffer = m_Pool.Acquire(64, usage);
        EXPECT_EQ(1u, log.Count("ERROR: Invalid DataBufferGLES usage: " + std::to_string(usage))) << usage;
        EXPECT_EQ(kDataBufferDynamicVertices, buffer->GetUsage());
        EXPECT_EQ(static_cast<uint32_t>(GL_DYNAMIC_DRAW), buffer->GetGLUsage());
        buffer->Release();
    }
}

TEST_F(BufferPoolTest, ReleaseAllDeletesPendingAndFreeBuffers)
{
    DataBufferGLES* pending = m_Pool.Acquire(64, kDataBufferConstants);
    pending->Allocate(64, nullptr);
    pending->MarkUsed();
    pending->Release();
    // The first buffer was drawn in frame 0, so by frame 4 it is free. The second is drawn in
    // frame 4 and would wait until 8, so ReleaseAll meets one buffer in each state and must delete
    // both, in flight or not.
    EndFrames(4);
    DataBufferGLES* drawn = m_Pool.Acquire(32, kDataBufferCompute);
    drawn->Allocate(32, nullptr);
    drawn->MarkUsed();
    drawn->Release();
    ASSERT_EQ(1, m_Pool.GetPendingCount());
    ASSERT_EQ(1, m_Pool.GetFreeCount(kDataBufferConstants));
    GLCallRecorder recorder(*GetCurrentGLDispatch());
    m_Pool.ReleaseAll();
    EXPECT_EQ(2, recorder.CountOf("glDeleteBuffers"));
    EXPECT_EQ(0, m_Pool.GetPendingCount());
    EXPECT_EQ(0, m_Pool.GetFreeCount(kDataBufferConstants));
}
