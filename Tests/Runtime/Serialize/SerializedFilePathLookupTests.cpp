// Finding objects by path ID in each kind of object table: numbered without
// gaps (the writer's own numbering), with a few gaps, and sparse. Every
// stored ID finds its own entry, every other ID finds none.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Each case is written to memory with one Counter per path ID, opened, and probed with the stored
// IDs, their neighbours and the extremes. The counter's value is derived from its ID, so reading a
// hit also proves that the entry leads to the right object's bytes.
struct LookupCase
{
    const char* name;
    std::vector<int64_t> pathIDs;
};

// IDs are distinct and ascending in each case. The last case spreads three objects from 1 to the
// int64_t maximum, so a lookup cannot afford one slot per ID in the span.
const LookupCase kLookupCases[] = {
    {"numbered from one", {1, 2, 3, 4, 5, 6}},
    {"numbered from a later ID", {40, 41, 42}},
    {"a single object", {7}},
    {"a few gaps", {1, 2, 4, 5, 7, 9, 10}},
    {"a gap at the start", {1, 3, 4, 5}},
    {"sparse", {3, 1000, 77777, 1ll << 40}},
    {"the widest span", {1, 1ll << 62, std::numeric_limits<int64_t>::max()}},
};

DynamicArray<uint8_t> WriteCounters(const std::vector<int64_t>& pathIDs)
{
    SerializedFileWriter writer(15, false);
    for (int64_t pathID : pathIDs)
    {
        Counter counter;
        // The remainder fits an int32_t whatever the ID: 1ll << 40 is 1099511627776 and gives
        // 27776. The lookup test repeats this formula, so change both together.
        counter.m_Value = static_cast<int32_t>(pathID % 100000);
        // EXPECT and not ASSERT, since a fatal assertion needs a function returning void.
        EXPECT_EQ(pathID, writer.AddObjectWithPathID(pathID, counter, kCounterClassID));
    }
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);
    return bytes;
}

// IDs next to and between the stored ones, and the extremes.
std::set<int64_t> ProbesAround(const std::vector<int64_t>& pathIDs)
{
    // The set drops duplicates. For {40, 41, 42} it ends up with 38 to 44 plus the five fixed
    // values: 12 probes, of which 3 are stored.
    std::set<int64_t> probes = {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), -1, 0, 1};
    for (int64_t pathID : pathIDs)
    {
        for (int64_t delta : {-2, -1, 0, 1, 2})
        {
            // Tests the bound before adding, because signed overflow is undefined. For the int64_t
            // maximum, deltas 1 and 2 are skipped while -2, -1 and 0 are probed.
            const bool fits = delta < 0 ? pathID >= std::numeric_limits<int64_t>::min() - delta
                                        : pathID <= std::numeric_limits<int64_t>::max() - delta;
            if (fits)
                probes.insert(pathID + delta);
        }
    }
    return probes;
}
}

TEST(SerializedFilePathLookup, EveryStoredIDFindsItsEntryAndNoOtherIDFindsOne)
{
    for (const LookupCase& lookup : kLookupCases)
    {
        const DynamicArray<uint8_t> bytes = WriteCounters(lookup.pathIDs);
        OpenedFile file(bytes);
        ASSERT_EQ(SerializedFile::kOpened, file.result) << lookup.name;
        const std::set<int64_t> stored(lookup.pathIDs.begin(), lookup.pathIDs.end());
        for (int64_t probe : ProbesAround(lookup.pathIDs))
        {
            const SerializedObjectEntry* entry = file->FindObject(probe);
            if (stored.count(probe) != 0)
            {
                // Fatal, because the next line dereferences the entry.
                ASSERT_NE(nullptr, entry) << lookup.name << ": " << probe;
                EXPECT_EQ(probe, entry->pathID) << lookup.name;
                Counter counter;
                SerializedObjectAdapter<Counter> adapter(counter, kCounterClassID);
                ASSERT_TRUE(file->ReadObject(probe, 0, true, adapter, nullptr, nullptr)) << lookup.name;
                EXPECT_EQ(static_cast<int32_t>(probe % 100000), counter.m_Value) << lookup.name << ": " << probe;
            }
            else
            {
                // All three queries must agree on a miss: null, false and a class ID of -1.
                EXPECT_EQ(nullptr, entry) << lookup.name << ": " << probe;
                EXPECT_FALSE(file->HasObject(probe)) << lookup.name << ": " << probe;
                EXPECT_EQ(-1, file->GetClassID(probe)) << lookup.name;
            }
        }
    }
}

TEST(SerializedFilePathLookup, ARejectedFileFindsNothing)
{
    DynamicArray<uint8_t> bytes = WriteCounters({1, 2, 3});
    // Cut inside the metadata: the file is refused and answers no lookups.
    bytes.resize_uninitialized(kSerializedFileHeaderSize + 4);
    LogCapture log;
    OpenedFile file(bytes);
    EXPECT_EQ(SerializedFile::kOpenFailed, file.result);
    // IDs 1 to 3 were written before the cut and must still be unknown; 0 was not stored at all.
    for (int64_t pathID : {0, 1, 2, 3})
        EXPECT_FALSE(file->HasObject(pathID)) << pathID;
}
