// A customer's configuration and its per-frame bookkeeping on the real
// engine: which record each kind name reads, what a record replaces and
// what unusable values become, and the service time-out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Managed/Game/Customers/NPCControl.h"
#include "Managed/Game/Data/DataManager.h"
#include "Tests/Runtime/Bindings/BindingTestFixture.h"

using bookstore::DataManager;
using bookstore::NPCControl;
using bookstore::NpcPerson;
using bookstore::NPCType;
using bookstore::StateBehaviour;
using ostrac::Ref;

namespace
{
class CustomerModel : public BindingTest
{
protected:
    CustomerModel()
    {
        ScriptFor(ostrac::ClassOf<NPCControl>());
        m_SavedConfig = DataManager::npcConfig;
        DataManager::npcConfig = ostrac::New<bookstore::NpcConfig>();
    }
    ~CustomerModel() override { DataManager::npcConfig = m_SavedConfig; }

    static Ref<NpcPerson> AddRecord(const char* name)
    {
        const Ref<NpcPerson> record = ostrac::New<NpcPerson>();
        record->Name = ostrac::String::Create(name);
        record->StartMood = 80;
        record->DecreaseMoodRate = 3;
        record->DecreaseMoodTime = 1.5f;
        record->ReadingTime = 4;
        record->MinMoney = 100;
        record->MaxMoney = 200;
        DataManager::npcConfig->personConfigList->Add(record.Get());
        return record;
    }

    // A customer of that name, configured as its Start would configure it.
    Ref<NPCControl> Configured(const char* name)
    {
        const Ref<NPCControl> customer = Create("Customer")->AddComponent<NPCControl>();
        customer->npcName = ostrac::String::Create(name);
        customer->LoadNpcConfig();
        return customer;
    }

    int Reported(const std::string& start) const
    {
        int count = 0;
        for (const std::string& report : Reports())
            count += report.rfind(start, 0) == 0 ? 1 : 0;
        return count;
    }

private:
    Ref<bookstore::NpcConfig> m_SavedConfig;
};

TEST_F(CustomerModel, TutorialAndSeasonalNamesReadTheirBaseKindsRecord)
{
    const struct
    {
        const char* name;
        const char* key;
    } kCases[] = {
        {"tutorial1", "Boy"},
        {"delivery_tutorial", "DeliverMan"},
        {"crying_tutorial", "Crying"},
        {"talking_tutorial", "Talking"},
        {"sitting_tutorial", "Sitting"},
        {"kid_tutorial", "Kid"},
        {"santamoney", "Santa"},
        {"santaheart", "Santa"},
        {"santa_tutorial", "Santa"},
        {"SantaHeart", "Santa"},
        {"Girl", "Girl"},
        {"boy", "boy"},
        {"", ""},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.key, NPCControl::ConfigKey(c.name)) << c.name;
}

TEST_F(CustomerModel, TheLastMatchingRecordFillsTheCustomerAndKeepsItsName)
{
    AddRecord("Boy");
    const Ref<NpcPerson> later = AddRecord("Boy");
    later->StartMood = 150;
    later->Type = static_cast<int32_t>(NPCType::Distrurb);
    later->UsingClearPower = 9;
    const Ref<NPCControl> customer = Configured("tutorial1");
    EXPECT_EQ("tutorial1", ostrac::Utf8(customer->npcName));
    // Above 100 is kept; the mood rules clamp it later.
    EXPECT_EQ(150.0f, customer->characterMood);
    EXPECT_EQ(NPCType::Distrurb, customer->npcType);
    EXPECT_EQ(3.0f, customer->moodRate);
    EXPECT_EQ(1.5f, customer->dampingDecreaseMood);
    EXPECT_EQ(4.0f, customer->readingTime);
    EXPECT_EQ(100, customer->clearMinMoney);
    EXPECT_EQ(200, customer->clearMaxMoney);
    EXPECT_EQ(3, customer->usingClearPower) << "the clear power is not copied";
}

TEST_F(CustomerModel, AKindWithoutARecordKeepsItsConstructionValues)
{
    AddRecord("Boy");
    const Ref<NPCControl> customer = Configured("Girl");
    EXPECT_EQ(100.0f, customer->characterMood);
    EXPECT_EQ(2.0f, customer->moodRate);
    EXPECT_EQ(3.0f, customer->readingTime);
    EXPECT_EQ(30, customer->askInfoPercentage);
    EXPECT_EQ(500, customer->clearMinMoney);
    EXPECT_EQ(700, customer->clearMaxMoney);
    EXPECT_EQ(-5, customer->clearHappyPoint7);
    EXPECT_EQ(NPCType::Normal, customer->npcType);
}

TEST_F(CustomerModel, UnusableTimesAndRatesBecomeZeroAndAreReportedOncePerKind)
{
    const Ref<NpcPerson> record = AddRecord("Kid");
    record->DecreaseMoodRate = std::numeric_limits<float>::quiet_NaN();
    record->ReadingTime = -1.0f;
    record->DisturbTimeRate = std::numeric_limits<float>::infinity();
    for (int visit = 0; visit < 2; ++visit)
    {
        const Ref<NPCControl> customer = Configured("kid_tutorial");
        EXPECT_EQ(0.0f, customer->moodRate);
        EXPECT_EQ(0.0f, customer->readingTime);
        EXPECT_EQ(0.0f, customer->disturbTimeRate);
    }
    for (const char* field : {"DecreaseMoodRate", "ReadingTime", "DisturbTimeRate"})
        EXPECT_EQ(1, Reported(std::string("Customer configuration 'Kid': ") + field)) << field;
}

TEST_F(CustomerModel, MoodFallsOnlyWhileTheCustomerIsInsideAndNotBeingServed)
{
    const Ref<NPCControl> customer = Configured("Boy");
    const struct
    {
        StateBehaviour state;
        bool serving;
        float mood;
    } kCases[] = {
        {StateBehaviour::WalkIn, false, 100},   {StateBehaviour::WalkOut, false, 100},
        {StateBehaviour::QuitShop, false, 100}, {StateBehaviour::AskInfo, true, 100},
        {StateBehaviour::AskInfo, false, 93},   {StateBehaviour::BuyBook, false, 93},
    };
    for (const auto& c : kCases)
    {
        customer->characterMood = 100;
        customer->npcState = c.state;
        customer->isClearing = c.serving;
        customer->DecreaseMood(7);
        EXPECT_EQ(c.mood, customer->characterMood) << static_cast<int>(c.state) << " serving " << c.serving;
    }
}

TEST_F(CustomerModel, ExactlyOneHeartLevelIsFlagged)
{
    const Ref<NPCControl> customer = Configured("Boy");
    for (int32_t level = 0; level < NPCControl::kHeartLevels; ++level)
    {
        customer->SetFlagHeart(level);
        for (int32_t i = 0; i < NPCControl::kHeartLevels; ++i)
            EXPECT_EQ(i == level, customer->hideHeart[i]) << "level " << level << " entry " << i;
    }
}

TEST_F(CustomerModel, ThePointerAnswersOnlyToTheCustomersOwnName)
{
    const Ref<NPCControl> customer = Configured("tutorial1");
    customer->pointer = Create("Arrow");
    customer->SetPointer(ostrac::String::Create("Boy"), false);
    EXPECT_TRUE(customer->pointer->activeSelf());
    customer->SetPointer(ostrac::String::Create("tutorial1"), false);
    EXPECT_FALSE(customer->pointer->activeSelf());
}

// The limit is twice the mood tick (no level manager, so no items: 2 × 1 s);
// the time is summed over the visit, so a later service ends one frame
// after it starts.
TEST_F(CustomerModel, ServiceTimeOutEndsServingOverTheVisitsSummedTime)
{
    const Ref<NPCControl> customer = Configured("Boy");
    customer->AdvanceService(5.0f);
    EXPECT_EQ(0.0f, customer->clearingTime) << "only service time counts";
    customer->isClearing = true;
    customer->clearingText = ostrac::String::Create("playTalk");
    for (int frame = 0; frame < 3; ++frame)
    {
        customer->AdvanceService(0.5f);
        EXPECT_TRUE(customer->isClearing) << "after " << customer->clearingTime << " s";
    }
    customer->AdvanceService(0.5f);
    EXPECT_FALSE(customer->isClearing);
    EXPECT_EQ("", ostrac::Utf8(customer->clearingText));
    customer->isClearing = true;
    customer->AdvanceService(0.5f);
    EXPECT_FALSE(customer->isClearing);
}
}  // namespace
