// A customer's configuration and its per-frame bookkeeping on the real
// engine: which record each kind name reads, what a record replaces and
// what unusable values become, and the service time-out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Managed/Game/Customers/CustomerRecord.h"
#include "Managed/Game/Customers/NPCControl.h"
#include "Managed/Game/Data/DataManager.h"
#include "Runtime/Objects/TagManager.h"
#include "Tests/Runtime/Bindings/BindingTestFixture.h"

using bookstore::DataManager;
using bookstore::NPCControl;
using bookstore::NpcPerson;
using bookstore::NPCType;
using bookstore::StateBehaviour;
using ostrac::Ref;

namespace
{
// Tests NPCControl and GameManager by setting public fields, calling one bookkeeping step and
// reading the fields back, with time passed in as an argument instead of running frames.
// CustomerModel replaces the shared DataManager::npcConfig with an empty one, AddRecord fills it,
// and Configured makes a customer that reads its record from it. Records must therefore be added
// before Configured is called. CustomerMood adds a manager that holds the day's totals, skills and
// queues, and CustomerQueues is the same fixture under another suite name.
class CustomerModel : public BindingTest
{
protected:
    CustomerModel()
    {
        ScriptFor(ostrac::ClassOf<NPCControl>());
        m_SavedConfig = DataManager::npcConfig;
        DataManager::npcConfig = ostrac::New<bookstore::NpcConfig>();
    }
    // The destructor also runs when an ASSERT ends a test early, so the shared configuration is
    // put back whatever the result.
    ~CustomerModel() override { DataManager::npcConfig = m_SavedConfig; }

    // The values differ from those a customer is constructed with, for example rate 3 against 2
    // and reading time 4 against 3, so a field that was not copied shows up. The returned record
    // is the one in the list, so a test can still change it before calling Configured.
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
        // The name must be set first, because it selects the record that is read.
        customer->LoadNpcConfig();
        return customer;
    }

    // Counts the reports that begin with the given text. With position 0, rfind can match only at
    // the very start, so the text appearing later in a report does not count.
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
        // Names without a base kind come back unchanged, including the empty one. Seasonal names
        // match in either case, but "boy" is not turned into "Boy".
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
        EXPECT_EQ(c.key, bookstore::CustomerRecordKey(c.name)) << c.name;
}

TEST_F(CustomerModel, TheLastMatchingRecordFillsTheCustomerAndKeepsItsName)
{
    AddRecord("Boy");
    // Only the second of the two equal names is changed, so a mood of 150 proves that the last
    // match wins; the first record would give 80.
    const Ref<NpcPerson> later = AddRecord("Boy");
    later->StartMood = 150;
    later->Type = static_cast<int32_t>(NPCType::Distrurb);
    // A value other than the constructed 3, so that the check at the end can tell a copied value
    // from an untouched one.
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
    // The list holds a record for another kind, so this also shows that an unmatched name does not
    // fall back to whatever record exists.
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
    // Each field gets a different unusable value: not a number, negative and infinite. All three
    // must end up as 0.
    record->DecreaseMoodRate = std::numeric_limits<float>::quiet_NaN();
    record->ReadingTime = -1.0f;
    record->DisturbTimeRate = std::numeric_limits<float>::infinity();
    // The second visit must give the same zeros without reporting again. The reports carry the
    // record key 'Kid', not the customer's own name kid_tutorial.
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
        // The mood falls only in the last two rows, from 100 to 100 - 7 = 93. AskInfo appears both
        // with and without serving, which isolates the effect of isClearing.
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
        // The same customer serves every row, so the mood is reset; otherwise the second falling
        // row would start from 93.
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
        // The customer is reused, so each call must also clear the entry set by the call before. A
        // true entry in hideHeart marks the current level.
        customer->SetFlagHeart(level);
        for (int32_t i = 0; i < NPCControl::kHeartLevels; ++i)
            EXPECT_EQ(i == level, customer->hideHeart[i]) << "level " << level << " entry " << i;
    }
}

TEST_F(CustomerModel, ThePointerAnswersOnlyToTheCustomersOwnName)
{
    const Ref<NPCControl> customer = Configured("tutorial1");
    customer->pointer = Create("Arrow");
    // "Boy" is the record key of tutorial1 but not its name, so the arrow must stay as it was.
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
    // Three steps of 0.5 s make 1.5 s, still under the limit of 2 s. The fourth reaches exactly
    // 2.0 and ends the service, so the limit is inclusive.
    for (int frame = 0; frame < 3; ++frame)
    {
        customer->AdvanceService(0.5f);
        EXPECT_TRUE(customer->isClearing) << "after " << customer->clearingTime << " s";
    }
    customer->AdvanceService(0.5f);
    EXPECT_FALSE(customer->isClearing);
    EXPECT_EQ("", ostrac::Utf8(customer->clearingText));
    // The summed time is not cleared when a service ends: this one starts at 2.0 s, reaches 2.5 s
    // on its first step and stops at once.
    customer->isClearing = true;
    customer->AdvanceService(0.5f);
    EXPECT_FALSE(customer->isClearing);
}
}  // namespace

namespace
{
// A customer in the shop with the day's level manager; the manager sits on
// an inactive object, so it does not collect stations this test has none of.
class CustomerMood : public CustomerModel
{
protected:
    CustomerMood()
    {
        ScriptFor(ostrac::ClassOf<bookstore::GameManager>());
        const Ref<MoxelEngine::GameObject> holder = Create("GameManager");
        holder->SetActive(false);
        manager = holder->AddComponent<bookstore::GameManager>();
        customer = Configured("Boy");
        customer->gameManager = manager;
        // Equal bounds fix the payment at 500, so the totals can be compared exactly.
        customer->clearMinMoney = 500;
        customer->clearMaxMoney = 500;
        // Starts at the top level, which fits the constructed mood of 100. ChangeHeart treats the
        // flagged level as the current one, so a test that needs a level change sets another flag
        // or mood first.
        customer->SetFlagHeart(5);
    }

    Ref<bookstore::GameManager> manager;
    Ref<NPCControl> customer;
};

TEST_F(CustomerMood, HeartLevelsAndPointBandsHaveTheirOwnBoundaries)
{
    const struct
    {
        // The two scales treat their boundaries differently. A mood of exactly 80 has already
        // dropped to heart 4 but still pays band 1, and 60 gives heart 3 but band 2. Only the
        // bands split at 10, where 10 is band 5 and 9.5 is band 6 while both show heart 1. Moods
        // below 0 count as 0, and moods above 100 as the top.
        float mood;
        int32_t heart;
        int32_t band;
    } kCases[] = {
        {150, 5, 1}, {80.5f, 5, 1}, {80, 4, 1},   {60, 3, 2}, {40, 2, 3}, {20, 1, 4},
        {10, 1, 5},  {9.5f, 1, 6},  {0.5f, 1, 6}, {0, 0, 7},  {-3, 0, 7},
    };
    for (const auto& c : kCases)
    {
        EXPECT_EQ(c.heart, NPCControl::HeartLevel(c.mood)) << c.mood;
        EXPECT_EQ(c.band, NPCControl::PointBand(c.mood)) << c.mood;
    }
}

TEST_F(CustomerMood, AVisitPaysItsBandAndItsMoneyOnce)
{
    customer->characterMood = 80;
    customer->AddPointAndMoney();
    // The second call must add nothing; haveAddedPoint records that the visit has been paid.
    customer->AddPointAndMoney();
    EXPECT_EQ(customer->clearHappyPoint1, manager->totalHappy);
    EXPECT_EQ(500, manager->totalMoney);
    EXPECT_TRUE(manager->isPerfectly);
}

TEST_F(CustomerMood, MoneyBonusesMultiplyOnceTogether)
{
    const struct
    {
        // The skill and the seasonal bonus each turn 500 into 2000, but together they still
        // multiply by four only once. A stat bonus of 1 doubles the result separately: 500 × 4 × 2
        // = 4000.
        bool moneySkill;
        bool seasonal;
        int32_t statBonus;
        int32_t paid;
    } kCases[] = {
        {false, false, 0, 500}, {true, false, 0, 2000},  {false, true, 0, 2000},
        {true, true, 0, 2000},  {false, false, 1, 1000}, {true, true, 1, 4000},
    };
    for (const auto& c : kCases)
    {
        manager->totalMoney = 0;
        manager->activeSkill[0] = c.moneySkill;
        manager->xmasMoneyBonus = c.seasonal;
        manager->bonusMoneyEffect = c.statBonus;
        // Without clearing this flag, every row after the first would pay nothing.
        customer->haveAddedPoint = false;
        customer->AddPointAndMoney();
        EXPECT_EQ(c.paid, manager->totalMoney) << c.moneySkill << c.seasonal << c.statBonus;
    }
}

TEST_F(CustomerMood, AnEmptyMoodPaysTheSeventhValueNoMoneyAndSpoilsThePerfectDay)
{
    customer->characterMood = 0;
    customer->AddPointAndMoney();
    // This is the constructed value of clearHappyPoint7, the payment for band 7.
    EXPECT_EQ(-5, manager->totalHappy);
    EXPECT_EQ(0, manager->totalMoney);
    EXPECT_FALSE(manager->isPerfectly);
}

TEST_F(CustomerMood, OnlyEnteringTheTopHeartClampsTheMood)
{
    customer->characterMood = 150;
    customer->ChangeHeart();
    EXPECT_EQ(150.0f, customer->characterMood) << "already at the top level";
    // Flagging level 4 makes a mood of 150 count as a change up to level 5, and that change is
    // what cuts it to 100. In the call before, level 5 was already flagged and 150 stayed.
    customer->SetFlagHeart(4);
    customer->ChangeHeart();
    EXPECT_EQ(100.0f, customer->characterMood);
    EXPECT_TRUE(customer->hideHeart[5]);
    customer->characterMood = 0;
    customer->ChangeHeart();
    EXPECT_TRUE(customer->hideHeart[0]);
    EXPECT_FALSE(customer->hideHeart[5]);
}

TEST_F(CustomerMood, TheHeartSkillRefillsACustomerOnceAndNeverASeasonalVisitor)
{
    // Entry 1 is the heart skill; entry 0, used in the bonus test, is the money skill.
    manager->activeSkill[1] = true;
    customer->characterMood = 30;
    customer->ChangeHeart();
    EXPECT_EQ(100.0f, customer->characterMood);
    customer->characterMood = 30;
    customer->ChangeHeart();
    EXPECT_EQ(30.0f, customer->characterMood) << "the refill comes once";
    // The visitor is a new customer that has had no refill, so its 30 stays because of the name
    // and not because a refill was used up.
    const Ref<NPCControl> visitor = Configured("santaheart");
    visitor->gameManager = manager;
    visitor->characterMood = 30;
    visitor->ChangeHeart();
    EXPECT_EQ(30.0f, visitor->characterMood);
}

// One tick of 1 s at half a second a step: the timer passes the tick on
// the third step and the mood falls on the fourth.
TEST_F(CustomerMood, TheMoodFallsOncePerTickWhileNotServedAndTheHeartSkillStopsTheTimer)
{
    customer->npcState = StateBehaviour::AskInfo;
    // The timer goes 0.5, 1.0, 1.5. Reaching exactly 1.0 is not enough, and the step that passes
    // the tick does not lower the mood yet.
    for (int step = 0; step < 3; ++step)
        customer->AdvanceMoodTimer(0.5f);
    EXPECT_EQ(100.0f, customer->characterMood);
    // This step would have lowered the mood. Serving only postpones the fall: the first step after
    // serving takes it.
    customer->isClearing = true;
    customer->AdvanceMoodTimer(0.5f);
    EXPECT_EQ(100.0f, customer->characterMood) << "serving holds the mood";
    customer->isClearing = false;
    customer->AdvanceMoodTimer(0.5f);
    // The constructed rate of 2 is taken once, 100 - 2 = 98, even though the timer had run well
    // past one tick. The timer then restarts from 0.
    EXPECT_EQ(98.0f, customer->characterMood);
    EXPECT_EQ(0.0f, customer->decreaseMoodTime);
    manager->activeSkill[1] = true;
    customer->AdvanceMoodTimer(0.5f);
    // Without the skill this step would have left 0.5 on the timer.
    EXPECT_EQ(0.0f, customer->decreaseMoodTime);
}

TEST_F(CustomerMood, ADisturbanceHitsNormalCustomersInsideWhoAreNotBeingServed)
{
    constexpr int kCustomerTag = kEnemyTag + 1;
    // The tag name has to be registered before set_tag can assign it to the customers below.
    m_Tags->RegisterTag(kCustomerTag, "NPC");
    const struct
    {
        // Only the first row meets every condition and loses the disturbing rate, 100 - 3 = 97.
        // The others are spared by being served, by still walking in, or by being a courier.
        const char* name;
        NPCType kind;
        StateBehaviour state;
        bool served;
        float mood;
    } kCases[] = {
        {"Waiting", NPCType::Normal, StateBehaviour::AskInfo, false, 97},
        {"Served", NPCType::Normal, StateBehaviour::AskInfo, true, 100},
        {"Entering", NPCType::Normal, StateBehaviour::WalkIn, false, 100},
        {"Courier", NPCType::Delivery, StateBehaviour::DeliveryWaiting, false, 100},
    };
    // Keeps the customers in row order, so that the moods can be compared by index once the
    // disturbance is over.
    std::vector<Ref<NPCControl>> hit;
    for (const auto& c : kCases)
    {
        const Ref<NPCControl> other = Configured(c.name);
        other->npcType = c.kind;
        other->npcState = c.state;
        other->isClearing = c.served;
        other->gameObject()->set_tag(ostrac::String::Create("NPC"));
        hit.push_back(other);
    }
    customer->disturbingRate = 3;
    customer->StartDisturbing();
    for (size_t i = 0; i < hit.size(); ++i)
        EXPECT_EQ(kCases[i].mood, hit[i]->characterMood) << kCases[i].name;
}
}  // namespace

namespace
{
using CustomerQueues = CustomerMood;

TEST_F(CustomerQueues, APlaceIsLookedUpInTheLineAndIsTheFrontOneOutsideIt)
{
    const Ref<NPCControl> second = Configured("Girl");
    second->gameManager = manager;
    // Somebody ahead puts the second customer at index 1. A front place would prove nothing, since
    // a customer outside the line also gets 0 and callers cannot tell the two apart.
    manager->queueAsking->Add(Create("Ahead"));
    manager->queueAsking->Add(second->gameObject());
    manager->queueBuying->Add(customer->gameObject());
    EXPECT_EQ(1, second->GetIndexInAskingQueue());
    EXPECT_EQ(0, second->GetIndexInBuyingQueue()) << "not in the till line";
    EXPECT_EQ(0, customer->GetIndexInBuyingQueue());
    EXPECT_EQ(0, customer->GetIndexInAskingQueue()) << "not in the desk line";
}

TEST_F(CustomerQueues, LeavingRemovesOneEntryPerCall)
{
    const Ref<MoxelEngine::GameObject> twice = customer->gameObject();
    const Ref<MoxelEngine::GameObject> other = Create("Other");
    using Leave = void (bookstore::GameManager::*)(const Ref<MoxelEngine::GameObject>&);
    const struct
    {
        const char* line;
        // The table holds a reference to the manager's own list, not a copy of its entries, so the
        // effect of each leave call is visible through it.
        bookstore::GameManager::ObjectList queue;
        Leave leave;
    } kLines[] = {
        {"desk", manager->queueAsking, &bookstore::GameManager::LeaveByAsking},
        {"till", manager->queueBuying, &bookstore::GameManager::LeaveByBuying},
        {"delivery", manager->queueDeliver, &bookstore::GameManager::LeaveByDelivery},
    };
    for (const auto& c : kLines)
    {
        // The line becomes twice, other, twice. The first call removes the front entry and leaves
        // other, twice; the second leaves only other; the third finds nothing to remove.
        c.queue->Add(twice);
        c.queue->Add(other);
        c.queue->Add(twice);
        ((*manager).*c.leave)(twice);
        // An ASSERT, because the next line reads entry 0 and the list must not be empty by then.
        ASSERT_EQ(2, c.queue->Count()) << c.line;
        EXPECT_EQ(other.Get(), (*c.queue)[0].Get()) << c.line;
        ((*manager).*c.leave)(twice);
        ((*manager).*c.leave)(twice);
        ASSERT_EQ(1, c.queue->Count()) << c.line << ": a customer no longer in the line changes nothing";
        EXPECT_EQ(other.Get(), (*c.queue)[0].Get()) << c.line;
    }
}
}  // namespace
