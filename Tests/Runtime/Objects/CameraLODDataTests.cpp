// The per-camera LOD record: its arrays with the placeholder entry, updates
// at most once per millisecond, expiry, and group removal.
#include <gtest/gtest.h>

#include "Platform/Host/MonotonicClock.h"
#include "Runtime/Objects/CameraLODData.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Checks CameraLODData, which keeps LOD states and fade values in parallel arrays, with a
// placeholder at index 0 and the groups from index 1 on. Begin calls BeginUpdate, which hands out
// the arrays and tells whether a recompute is due. The timing tests use the real clock and first
// wait until it is far enough along for a fresh record to be due.
constexpr double kMillisecond = 0.001;
constexpr int kAttempts = 100;

// The clock starts at its first reading; past a millisecond a fresh record is due.
void WaitUntilClockPasses(double seconds)
{
    // The deadline ends the loop if the startup time never gets there, so the assertion below
    // fails instead of the test hanging.
    const MonotonicTicks deadline = GetMonotonicTicks() + 1000000000ull;
    while (GetTimeSinceStartup() <= seconds && GetMonotonicTicks() < deadline)
    {
    }
    ASSERT_GT(GetTimeSinceStartup(), seconds);
}

// The group test uses this just to fetch the arrays and ignores the due flag, so it relies on them
// being filled either way.
CameraLODData::Arrays Begin(CameraLODData& record, bool& due)
{
    CameraLODData::Arrays arrays{};
    due = record.BeginUpdate(arrays);
    return arrays;
}

TEST(CameraLODData, ConstructionClearsThePlaceholderEntry)
{
    CameraLODData record(nullptr, 5, kMemRendererId);
    bool due = false;
    const CameraLODData::Arrays arrays = Begin(record, due);
    ASSERT_EQ(5u, arrays.size);
    EXPECT_EQ(0, arrays.lodStates[0]);
    EXPECT_EQ(0.0f, arrays.fadeValues[0]);

    // A size of 0 still gets the placeholder.
    CameraLODData empty(nullptr, 0, kMemRendererId);
    EXPECT_EQ(1u, empty.GetSize());
}

TEST(CameraLODData, TwoUpdatesWithinAMillisecondRecomputeOnce)
{
    WaitUntilClockPasses(2 * kMillisecond);
    // Retried until both calls fall inside one millisecond, which a
    // descheduled thread may miss.
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        // Each attempt needs a fresh record, since one updated a moment ago would not be due on
        // its first call.
        CameraLODData record(nullptr, 2, kMemRendererId);
        const double start = GetTimeSinceStartup();
        // Both flags start as the opposite of what is expected, so neither check can pass on its
        // initial value.
        bool first = false, second = true;
        Begin(record, first);
        Begin(record, second);
        // The span is taken around both calls, so if it is under a millisecond, the gap between
        // them is too.
        if (GetTimeSinceStartup() - start >= kMillisecond)
            continue;
        EXPECT_TRUE(first);
        EXPECT_FALSE(second);
        return;
    }
    FAIL() << "two calls never fell within one millisecond";
}

TEST(CameraLODData, UpdateIsDueAgainAfterAMillisecond)
{
    WaitUntilClockPasses(2 * kMillisecond);
    CameraLODData record(nullptr, 2, kMemRendererId);
    bool due = false;
    Begin(record, due);
    ASSERT_TRUE(due);
    WaitUntilClockPasses(GetTimeSinceStartup() + 2 * kMillisecond);
    Begin(record, due);
    EXPECT_TRUE(due);
}

TEST(CameraLODData, ExpiryWithZeroIsTrueOnceTimeHasPassed)
{
    WaitUntilClockPasses(2 * kMillisecond);
    CameraLODData record(nullptr, 2, kMemRendererId);
    // No update has run yet, and the record already counts as older than 0 seconds but not as old
    // as 1e9.
    EXPECT_TRUE(record.IsExpired(0.0f));
    EXPECT_FALSE(record.IsExpired(1e9f));
    bool due = false;
    Begin(record, due);
    // Lets the clock move past the update just made, so that the record's age is above zero.
    WaitUntilClockPasses(GetTimeSinceStartup() + kMillisecond);
    EXPECT_TRUE(record.IsExpired(0.0f));
    EXPECT_FALSE(record.IsExpired(60.0f));
}

TEST(CameraLODData, GroupsAreAddedRemovedAndReset)
{
    CameraLODData record(nullptr, 1, kMemRendererId);
    record.Reserve(8);
    for (int i = 0; i < 3; ++i)
        record.AddGroup();
    bool due = false;
    CameraLODData::Arrays arrays = Begin(record, due);
    ASSERT_EQ(4u, arrays.size);
    for (size_t i = 1; i < 4; ++i)
    {
        EXPECT_EQ(0, arrays.lodStates[i]);
        EXPECT_EQ(0.0f, arrays.fadeValues[i]);
        // Distinct values per index, 10, 20, 30 and 0.5, 1.0, 1.5, show below which entry moved
        // where.
        arrays.lodStates[i] = static_cast<uint8_t>(10 * i);
        arrays.fadeValues[i] = 0.5f * static_cast<float>(i);
    }

    // The last group takes the removed one's index.
    record.RemoveGroup(1);
    // Fetched again after each removal, because the earlier copy still holds the old size of 4.
    arrays = Begin(record, due);
    ASSERT_EQ(3u, arrays.size);
    // Index 3 held 30 and 1.5, and both now sit at index 1; index 2 keeps its 20.
    EXPECT_EQ(30, arrays.lodStates[1]);
    EXPECT_EQ(1.5f, arrays.fadeValues[1]);
    EXPECT_EQ(20, arrays.lodStates[2]);

    // Removing the last index only shortens.
    record.RemoveGroup(2);
    arrays = Begin(record, due);
    ASSERT_EQ(2u, arrays.size);
    EXPECT_EQ(30, arrays.lodStates[1]);

    record.Reset();
    EXPECT_EQ(1u, record.GetSize());
}

TEST(CameraLODData, RemovingThePlaceholderOrPastTheEndIsRefused)
{
    CameraLODData record(nullptr, 3, kMemRendererId);
    LogCapture capture;
    // The placeholder, the first index past the end, and one far beyond it.
    for (size_t index : {size_t(0), size_t(3), size_t(100)})
        record.RemoveGroup(index);
    EXPECT_EQ(3u, record.GetSize());
    ASSERT_EQ(3u, capture.Entries().size());
    // Entry 1 belongs to index 3: with a size of 3, the removable indices are 1 and 2.
    EXPECT_EQ("LOD group index 3 is out of range (1 to 2).", capture.Entries()[1].message);
}
}  // namespace
