// The device's frame statistics: screen memory, reset, save and restore,
// and the primitive counts they receive.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"

TEST(GfxDeviceStats, NewRecordReportsTheDefaultScreenBytes)
{
    GfxDeviceStats stats;
    EXPECT_EQ(49152, stats.screenBytes);
}

TEST(GfxDeviceStats, ScreenBytesCountBackAndDepthPerSample)
{
    struct Case
    {
        int antiAliasing;
        int expected;
    };
    // The front buffer counts once, the back and depth buffers once per sample, and 0 samples
    // count as 1. At four samples that is 4 + 4 * 8 = 36 bytes per pixel.
    const Case cases[] = {{0, 1024 * 768 * (4 + 1 * 8)}, {1, 1024 * 768 * (4 + 1 * 8)}, {4, 1024 * 768 * (4 + 4 * 8)}};
    for (const Case& c : cases)
    {
        GfxDeviceStats stats;
        stats.SetScreenParams(1024, 768, 4, 4, 4, c.antiAliasing);
        EXPECT_EQ(c.expected, stats.screenBytes) << c.antiAliasing;
    }
}

TEST(GfxDeviceStats, NegativeScreenParamsKeepThePreviousValues)
{
    GfxDeviceStats stats;
    stats.SetScreenParams(10, 10, 2, 3, 1, 2);
    // The size is still taken from this call while the four negative values are ignored: 3 + 2 *
    // (2 + 1) = 9 bytes for each of the 1024 * 768 pixels.
    stats.SetScreenParams(1024, 768, -1, -1, -1, -1);
    EXPECT_EQ(2, stats.backBytesPerPixel);
    EXPECT_EQ(3, stats.frontBytesPerPixel);
    EXPECT_EQ(1, stats.depthBytesPerPixel);
    EXPECT_EQ(2, stats.antiAliasing);
    EXPECT_EQ(1024 * 768 * (3 + 2 * (2 + 1)), stats.screenBytes);
}

TEST(GfxDeviceStats, ResetClearsCountersButKeepsScreenMemoryAndTime)
{
    GfxDeviceStats stats;
    stats.counters.drawCalls = 5;
    stats.counters.draws.primitives = 7;
    stats.counters.shadowCasters = 2;
    stats.counters.extraCounters[63] = 1;
    // This field and the frame time lie outside the counters, which is why a reset leaves them
    // alone.
    stats.renderTextureBytes = 4096;
    stats.accumulatedFrameTime = 0.25f;
    stats.Reset();
    EXPECT_EQ(0, stats.counters.drawCalls);
    EXPECT_EQ(0, stats.counters.draws.primitives);
    EXPECT_EQ(0, stats.counters.shadowCasters);
    EXPECT_EQ(0, stats.counters.extraCounters[63]);
    EXPECT_EQ(4096, stats.renderTextureBytes);
    EXPECT_EQ(0.25f, stats.accumulatedFrameTime);
    EXPECT_EQ(49152, stats.screenBytes);
}

TEST(GfxDeviceStats, EndFrameAccumulatesTheFrameTime)
{
    GfxDeviceStats stats;
    stats.BeginFrame();
    EXPECT_TRUE(stats.inFrame);
    stats.EndFrame();
    EXPECT_FALSE(stats.inFrame);
    // Zero is accepted, since the clock may not advance between two calls this close together.
    EXPECT_GE(stats.accumulatedFrameTime, 0.0f);
}

TEST(GfxDeviceStats, RestoreAfterSaveRestoresEveryCounterAndTheTime)
{
    GfxDeviceNull device;
    device.AddDrawCallStats(10, 30, 2);
    device.AddBatchingStats(4, 8, 3);
    device.AddSetPassCall();
    // A reference to the device's own record, so the later reset and restore show through it
    // without fetching it again.
    GfxDeviceStats& live = device.GetFrameStats();
    // Set after the Add calls, so these values replace anything those calls may have counted here.
    live.counters.drawCalls = 9;
    live.counters.cameraTicks = 77;
    live.accumulatedFrameTime = 1.5f;
    device.SaveFrameStats();
    device.ResetFrameStats();
    live.accumulatedFrameTime = 0.0f;
    // Changes the screen between save and restore, to tell a restored field from one that the
    // restore leaves alone.
    live.SetScreenParams(8, 8, 1, 1, 1, 0);
    device.RestoreFrameStats();

    EXPECT_EQ(9, live.counters.drawCalls);
    EXPECT_EQ(77, live.counters.cameraTicks);
    EXPECT_EQ(1.5f, live.accumulatedFrameTime);
    EXPECT_EQ(1, live.counters.setPassCalls);
    // The first Add call went to the dynamic batches as 10 primitives, 30 vertices and 2 objects,
    // and the second to the static batches as 4 primitives and 3 objects. Each counts as one call.
    EXPECT_EQ(30, live.counters.dynamicBatches.vertices);
    EXPECT_EQ(10, live.counters.dynamicBatches.primitives);
    EXPECT_EQ(1, live.counters.dynamicBatches.calls);
    EXPECT_EQ(2, live.counters.dynamicBatches.objects);
    EXPECT_EQ(1, live.counters.staticBatches.calls);
    EXPECT_EQ(3, live.counters.staticBatches.objects);
    EXPECT_EQ(4, live.counters.staticBatches.primitives);
    // The screen is the live record's own; a restore does not bring it back.
    EXPECT_EQ(8, live.screenWidth);
}

// The shared rule counts a quad as one primitive; only the writers that
// draw quads as triangles double it.
TEST(GfxDeviceStats, PrimitiveCountsFollowOneRulePerTopology)
{
    struct Case
    {
        // A plain int, so that a value outside the known topologies, such as 99, can be tested.
        int topology;
        int elements;
        int expected;
    };
    // Incomplete primitives are dropped: 7 / 3 gives 2 triangles and 10 / 4 gives 2 quads. Strips
    // subtract instead, 5 - 2 = 3 and 4 - 1 = 3, and must stop at zero: an empty line strip gives
    // 0 and not -1. An unknown topology counts as 0.
    const Case cases[] = {
        {kPrimitiveTriangles, 7, 2}, {kPrimitiveTriangleStrip, 5, 3}, {kPrimitiveTriangleStrip, 2, 0},
        {kPrimitiveQuads, 10, 2},    {kPrimitiveLines, 5, 2},         {kPrimitiveLineStrip, 4, 3},
        {kPrimitiveLineStrip, 0, 0}, {kPrimitivePoints, 6, 6},        {99, 12, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GetPrimitiveCount(c.topology, c.elements)) << c.topology << " " << c.elements;
}
