// The area table: its defaults, the range of GetAreaCost, stored lists
// shorter than the table and the old name of area 0.
#include <gtest/gtest.h>

#include "Runtime/Navigation/NavMeshAreas.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// A stored table of any length, written as the class writes its own.
struct StoredAreas
{
    // The name given is that of the class that reads the data, not the name of this struct.
    DECLARE_SERIALIZE(NavMeshAreas)
    std::vector<NavMeshAreaData> areas;
};

template <class TransferFunction> void StoredAreas::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    // An entry has no stored index: its position in the list is its area number.
    transfer.Transfer(areas, "areas", kMetaScriptVisible);
}

TEST(NavMeshAreas, ResetGivesTheThreeNamedAreasAndUnitCosts)
{
    LocalManager<NavMeshAreas> areas;
    areas->Reset();
    EXPECT_EQ("Walkable", areas->GetArea(0).name);
    EXPECT_EQ("Not Walkable", areas->GetArea(1).name);
    EXPECT_EQ("Jump", areas->GetArea(2).name);
    // Area 2 is the exception with a cost of 2; the others cost 1.
    for (int i = 0; i < NavMeshAreas::kAreaCount; ++i)
        EXPECT_FLOAT_EQ(i == 2 ? 2.0f : 1.0f, areas->GetAreaCost(i)) << i;
}

TEST(NavMeshAreas, AnIndexOutsideTheTableLogsAndCostsNothing)
{
    LocalManager<NavMeshAreas> areas;
    areas->Reset();
    // 32 is the first index past the table and -1 the first below it, so both ends of the range
    // are checked.
    for (const int index : {32, -1})
    {
        // A new capture for each index lets the test demand exactly one message per call.
        LogCapture log;
        EXPECT_EQ(0.0f, areas->GetAreaCost(index));
        EXPECT_EQ(std::vector<std::string>{"Index out of bounds"}, log.Messages()) << index;
    }
}

TEST(NavMeshAreas, AStoredListChangesOnlyTheAreasItHoldsAndDefaultReadsAsWalkable)
{
    StoredAreas stored;
    // Three entries cover areas 0 to 2 only. The old name in entry 0 must come back as "Walkable",
    // while its cost of 3 is kept.
    stored.areas = {{"Default", 3.0f}, {"Water", 5.0f}, {"Ledge", 7.0f}};
    for (const bool bigEndian : {false, true})
    {
        // A new table for each byte order keeps the second pass from succeeding on values the
        // first one read.
        LocalManager<NavMeshAreas> areas;
        areas->Reset();
        // This cost is set before the read and lies past the stored list, so reading must not
        // reset the table first.
        areas->SetAreaCost(5, 9.0f);
        ASSERT_TRUE(
            ReadSingleObjectFile(WriteSingleObjectFile(stored, NavMeshAreas::kClassID, bigEndian), *areas).read);
        EXPECT_EQ("Walkable", areas->GetArea(0).name);
        EXPECT_FLOAT_EQ(3.0f, areas->GetAreaCost(0));
        EXPECT_EQ("Ledge", areas->GetArea(2).name);
        EXPECT_FLOAT_EQ(7.0f, areas->GetAreaCost(2));
        EXPECT_FLOAT_EQ(9.0f, areas->GetAreaCost(5)) << "an area past the stored list keeps its cost";
        EXPECT_FLOAT_EQ(1.0f, areas->GetAreaCost(31));
    }
}

TEST(NavMeshAreas, AllThirtyTwoAreasAreWrittenAndReadBack)
{
    LocalManager<NavMeshAreas> written;
    written->Reset();
    // Area 31 is the last slot, so its cost survives only if the whole table is stored.
    written->SetAreaCost(31, 4.5f);
    LocalManager<NavMeshAreas> read;
    ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(*written, NavMeshAreas::kClassID), *read).read);
    EXPECT_EQ("Jump", read->GetArea(2).name);
    EXPECT_FLOAT_EQ(4.5f, read->GetAreaCost(31));
    EXPECT_FLOAT_EQ(2.0f, read->GetAreaCost(2));
}
}  // namespace
