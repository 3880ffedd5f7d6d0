// The manager context: the slot table, validation, rebinding after a scene
// load, and the two roads that fill it from the main data file.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Tests/Support/LogCapture.h"
#include "ObjectTestClasses.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/GlobalManagerLoading.h"

namespace
{
// Fills the manager slots from a fake main data file or from objects made in memory, then checks
// which manager each slot holds. FakeMainData lists local IDs with their classes and leads each
// local ID back to a live object's instance ID. The fixture initializes the context before each
// test. Make notes the ID of what it produces, and TearDown destroys those objects first, then
// whatever the slots still hold.
constexpr int kMonoManagerClassID = 116;

// A main data file whose objects are managers already in memory.
class FakeMainData final : public ManagerIndexSource
{
public:
    // Local IDs run 1, 2, 3 in the order of adding, as the size is read before the entry is
    // pushed. Just the IDs and the class are kept, so the manager must outlive its use through
    // this file.
    void Add(Object& manager)
    {
        const int64_t localID = static_cast<int64_t>(m_Objects.size()) + 1;
        m_Objects.push_back({localID, manager.GetCachedClassID()});
        m_InstanceIDs[localID] = manager.GetInstanceID();
    }
    // A plain counter shows whether the calls balance: every Lock matched by an Unlock brings it
    // back to 0.
    void Lock() override { ++locks; }
    void Unlock() override { --locks; }
    StoredObjectList ListObjects(const char*) override { return m_Objects; }
    int32_t GetInstanceID(const char*, int64_t localFileID) override { return m_InstanceIDs[localFileID]; }
    int locks = 0;

private:
    StoredObjectList m_Objects;
    std::map<int64_t, int32_t> m_InstanceIDs;
};

class ManagerContextTest : public testing::Test
{
protected:
    void SetUp() override { InitializeManagerContext(); }

    void TearDown() override
    {
        // Objects are looked up by ID because a test may have destroyed some of them already.
        for (int32_t id : m_Made)
        {
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        }
        // Loading and rebinding create managers that m_Made doesn't know; they are reached through
        // their slots.
        for (int slot = 0; slot < ManagerContext::kSlotCount; ++slot)
        {
            if (Object* manager = GetManagerFromContext(slot))
                DestroySingleObject(manager);
        }
    }

    Object& Make(int classID)
    {
        Object* manager = Object::Produce(classID, 0, kMemBaseObjectId, kCreateAndRegister);
        m_Made.push_back(manager->GetInstanceID());
        return *manager;
    }

    std::vector<int32_t> m_Made;
};
}  // namespace

TEST_F(ManagerContextTest, SlotsAreBoundToTheirClassesByName)
{
    // The position in this array is the slot number: slot 7 is class 5, slot 8 class 98 and slot
    // 11 class 47, which the later tests rely on.
    const int expected[ManagerContext::kSlotCount] = {129, 13,  78,  11,  94,  116, 30,  5,   98,  55,  141, 47,
                                                      147, 149, 155, 126, 19,  300, 301, 29,  104, 127, 157, 196};
    for (int slot = 0; slot < ManagerContext::kSlotCount; ++slot)
    {
        EXPECT_EQ(GetManagerContext().classIDs[slot], expected[slot]) << slot;
        EXPECT_EQ(Object::StringToClassID(GetManagerSlotClassName(slot)), expected[slot]);
    }
}

TEST_F(ManagerContextTest, PreloadStopsAtTheFirstMissingSettingsManager)
{
    FakeMainData file;
    for (int classID : {129, 13, 141, 30, 300, 301})  // no QualitySettings (47)
        file.Add(Make(classID));
    EXPECT_EQ(PreloadGlobalManagers(file, "mainData"), "Could..... not preload global game manager #11   i=4");
    // The early return must have released the lock as well.
    EXPECT_EQ(file.locks, 0);

    // Adding the missing manager to the same file is enough; the second run needs no fresh
    // context.
    file.Add(Make(47));
    EXPECT_EQ(PreloadGlobalManagers(file, "mainData"), "");
    EXPECT_EQ(GetManagerFromContext(11)->GetCachedClassID(), 47);
}

TEST_F(ManagerContextTest, LoadingCreatesMissingManagersAndValidationReportsDuplicates)
{
    FakeMainData file;
    // One stored manager is enough, since the load is expected to create the others outside the
    // level slots.
    file.Add(Make(129));
    EXPECT_EQ(PlayerLoadGlobalManagers(file, "mainData"), "");
    Object* tagManager = GetManagerFromContext(2);
    ASSERT_NE(tagManager, nullptr);
    EXPECT_STREQ(tagManager->GetName(), "TagManager");
    EXPECT_EQ(GetManagerFromContext(20), nullptr);  // a level slot is not created

    // Once slot 7 is empty, m_Made is the only way for TearDown to reach this manager.
    m_Made.push_back(GetManagerFromContext(7)->GetInstanceID());  // validation lets it go
    Make(5);  // a second TimeManager
    const std::string report = ValidateGlobalManagers();
    EXPECT_EQ(report, " Too many instances of TimeManager");
    EXPECT_EQ(GetManagerFromContext(7), nullptr);
}

TEST_F(ManagerContextTest, RebindingChoosesTheLowestInstanceIDAmongDuplicates)
{
    Object& first = Make(98);
    Object& second = Make(98);
    // Made from code, the script manager would wake, report the classes of
    // assemblies it has not opened and install its log hook over the capture.
    Make(kMonoManagerClassID);
    // Run-time IDs count downwards, so the lowest can belong to the object made second; taking the
    // minimum avoids relying on the order.
    const int32_t lowest = std::min(first.GetInstanceID(), second.GetInstanceID());
    InstanceIDList waiting;
    // Only one duplicate is in the waiting list, yet the choice has to be made among both.
    waiting.push_back(first.GetInstanceID());
    LogCapture log;
    RebindManagerContext(waiting);
    EXPECT_TRUE(waiting.empty());
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Multiple managers are loaded of type: DelayedCallManager"});
    EXPECT_EQ(GetManagerFromContext(8)->GetInstanceID(), lowest);
    // Three objects were made by hand, so the other slots must have been filled by the rebinding.
    for (int slot = 0; slot < ManagerContext::kSlotCount; ++slot)
        EXPECT_NE(GetManagerFromContext(slot), nullptr) << slot;

    InstanceIDList levelManagers;
    CollectLevelGameManagerIDs(levelManagers);
    EXPECT_EQ(levelManagers.size(), 5u);
    DestroyLevelGameManagers();
    EXPECT_EQ(GetManagerFromContext(20), nullptr);
}
