// Path IDs chosen by the writer's caller: stored in ascending order whatever
// the order of adding, automatic IDs continuing past them, and IDs that
// cannot be stored refused with nothing added.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Adds counters under chosen path IDs, writes the file and opens it again to see which IDs were
// stored and in which order. The writer's add calls return the path ID used, or 0 when they
// refuse, and a refusal must leave the writer usable for the objects already added. Automatic IDs
// continue from the highest ID so far, so the order in which explicit and automatic objects are
// added matters.
Counter MakeCounter(int32_t value)
{
    Counter counter;
    counter.m_Value = value;
    return counter;
}

TEST(SerializedFileWriterPathIDs, ExplicitIDsAreStoredInAscendingOrderAndReadBackByID)
{
    for (int version : {9, 15})
    {
        SerializedFileWriter writer(version, false);
        const int64_t requested[] = {9, 2, 5};
        for (int64_t pathID : requested)
        {
            // The value is derived from the ID, 90 for ID 9, so that reading by ID shows whether
            // sorting kept each object with its own bytes.
            Counter counter = MakeCounter(static_cast<int32_t>(pathID * 10));
            EXPECT_EQ(pathID, writer.AddObjectWithPathID(pathID, counter, kCounterClassID));
        }
        Counter next = MakeCounter(100);
        // One past the highest ID, 9, and not past the last one added, 5. The value 100 follows
        // the same ID × 10 rule.
        EXPECT_EQ(10, writer.AddObject(next, kCounterClassID));

        DynamicArray<uint8_t> bytes;
        writer.Write(bytes);
        OpenedFile file(bytes);
        ASSERT_EQ(SerializedFile::kOpened, file.result) << version;
        std::vector<int64_t> stored;
        for (const SerializedObjectEntry& entry : file->GetObjects())
            stored.push_back(entry.pathID);
        EXPECT_EQ((std::vector<int64_t>{2, 5, 9, 10}), stored) << version;
        for (int64_t pathID : stored)
        {
            Counter read;
            SerializedObjectAdapter<Counter> adapter(read, kCounterClassID);
            ASSERT_TRUE(file->ReadObject(pathID, 0, false, adapter, nullptr, nullptr));
            EXPECT_EQ(pathID * 10, read.m_Value) << version;
        }
    }
}

TEST(SerializedFileWriterPathIDs, UnusableIDsAreRefusedAndAddNothing)
{
    struct Case
    {
        int version;
        int64_t pathID;
        const char* reason;
    };
    // ID 3 is taken by the object each case adds first. The last ID is 2147483648, one more than
    // the 32-bit path IDs of version 13 can hold; it is widened before adding 1 because the sum
    // would overflow in 32 bits.
    const Case cases[] = {
        {15, -1, "is not positive"},
        {15, 3, "is taken"},
        {13, int64_t(std::numeric_limits<int32_t>::max()) + 1, "does not fit"},
    };
    for (const Case& test : cases)
    {
        SerializedFileWriter writer(test.version, false);
        Counter counter = MakeCounter(1);
        ASSERT_EQ(3, writer.AddObjectWithPathID(3, counter, kCounterClassID));
        LogCapture log;
        EXPECT_EQ(0, writer.AddObjectWithPathID(test.pathID, counter, kCounterClassID)) << test.pathID;
        // The raw-bytes call takes the path ID as its last argument and must apply the same rules.
        EXPECT_EQ(0, writer.AddObjectBytes(reinterpret_cast<const uint8_t*>(&counter.m_Value), 4, kCounterClassID,
                                           kCounterClassID, -1, 0, test.pathID));
        // Both refused calls may log the reason, so its presence is tested and not a count of one.
        EXPECT_TRUE(log.Contains(test.reason)) << test.reason;

        DynamicArray<uint8_t> bytes;
        writer.Write(bytes);
        OpenedFile file(bytes);
        ASSERT_EQ(SerializedFile::kOpened, file.result);
        // Only the first object, ID 3, is in the file.
        EXPECT_EQ(1u, file->GetObjects().size()) << test.pathID;
    }
}

TEST(SerializedFileWriterPathIDs, NoAutomaticIDIsLeftAfterTheHighestOne)
{
    SerializedFileWriter writer(15, false);
    Counter counter = MakeCounter(1);
    // Adding 1 to this ID would overflow, so the writer has to refuse an automatic ID instead of
    // wrapping to a negative one.
    const int64_t highest = std::numeric_limits<int64_t>::max();
    ASSERT_EQ(highest, writer.AddObjectWithPathID(highest, counter, kCounterClassID));
    LogCapture log;
    EXPECT_EQ(0, writer.AddObject(counter, kCounterClassID));
    EXPECT_TRUE(log.Contains("No path ID is left after the highest one"));
    // Explicit IDs below it are still free, and do not bring automatic ones back.
    EXPECT_EQ(5, writer.AddObjectWithPathID(5, counter, kCounterClassID));
    // If the writer counted on from the last ID added, this would return 6.
    EXPECT_EQ(0, writer.AddObject(counter, kCounterClassID));

    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);
    OpenedFile file(bytes);
    ASSERT_EQ(SerializedFile::kOpened, file.result);
    EXPECT_EQ(2u, file->GetObjects().size());
}
}  // namespace
