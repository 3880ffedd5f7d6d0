// The level manager's set-up and day on a started engine, through the
// scripting layer: the stations built by script as a level scene holds
// them, the game's tables loaded by the data manager and replaced where a
// case needs its own stage, customers or accessories.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Game/Customers/NPCControl.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/LevelPlay/GameManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/Managed/Game/Level/Level1Fixture.h"
#include "Tests/Runtime/Bindings/PlayerLoop/BuiltDataFrame.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
using bookstore::DataManager;
using bookstore::GameManager;
using MoxelEngine::GameObject;
using ostrac::Ref;
using ostrac::String;
using ostrac::Utf8;

using LevelManager = StartupTest;

// Both stations that InLevel builds get this many queue places, and
// AwakeCollectsTheStationsInOrder expects exactly this count from each.
constexpr int kStandPlaces = 5;

Ref<String> Text(const char* text) { return String::Create(text); }

Ref<GameObject> MakeObject(const char* name, const char* tag = nullptr, const Ref<GameObject>& parent = nullptr)
{
    // The object starts as a root. It gets a tag and a parent only when the caller passes them, so
    // GameObject::Find by name is enough for the untagged ones.
    Ref<GameObject> object = GameObject::Create(Text(name));
    if (tag != nullptr)
        object->set_tag(Text(tag));
    if (parent)
        object->transform()->SetParent(parent->transform().Get(), false);
    return object;
}

// A station with its queue places below "CounterChecker".
void MakeStation(const char* name, const char* tag)
{
    // Only the station itself carries the tag. The queue places hang two levels below it, station,
    // then "CounterChecker", then place, which is why a test reaches the station from a place
    // through parent()->parent().
    const Ref<GameObject> station = MakeObject(name, tag);
    const Ref<GameObject> checker = MakeObject("CounterChecker", nullptr, station);
    // The names count from 1 while the lists they end up in count from 0, so "NPCStandPoint1" is
    // expected at index 0 and "NPCStandPoint5" at index 4.
    for (int place = 1; place <= kStandPlaces; ++place)
        MakeObject(("NPCStandPoint" + std::to_string(place)).c_str(), nullptr, checker);
}

std::vector<std::string> Names(const GameManager::NameList& list)
{
    // Copying into std::string lets EXPECT_EQ compare the list by value and in order, and print
    // both sides when they differ.
    std::vector<std::string> names;
    for (int32_t i = 0; i < list->Count(); ++i)
        names.push_back(Utf8((*list)[i]));
    return names;
}

Ref<bookstore::StageConfig> Stage(int32_t level, float gameTime, int32_t cap, const char* tutorial = "none")
{
    // Only the values a case commonly varies are parameters. Customer switches and the stage
    // target stay as the new StageConfig has them, and a case sets those it needs before the stage
    // is loaded.
    Ref<bookstore::StageConfig> stage = ostrac::New<bookstore::StageConfig>();
    stage->Level = level;
    stage->GameTime = gameTime;
    stage->MaximumNPC = cap;
    stage->Tutorial = Text(tutorial);
    // Every stage built here draws its customer interval from 1 to 2, the bounds that the
    // opening's test checks randomCreateTime against. A case about bad bounds overwrites them.
    stage->createTime->Minimum = 1;
    stage->createTime->Maximum = 2;
    return stage;
}

void UseStages(const std::vector<Ref<bookstore::StageConfig>>& stages)
{
    // This empties the table held by the static DataManager, so the tables must be loaded first,
    // as InLevel does. The order of `stages` matters, because LoadStageConfig takes the last entry
    // whose level matches.
    DataManager::npcStageConfig->stageLevel->Clear();
    for (const Ref<bookstore::StageConfig>& stage : stages)
        DataManager::npcStageConfig->stageLevel->Add(stage.Get());
}

// The engine started with the game's tables loaded, the level's stations in
// place, and a GameManager on a new, still inactive "GameManager" (so that
// neither Awake nor Start has run): `body` sets it up.
void InLevel(void (*body)(GameManager& manager))
{
    // `body` is a plain function pointer, so the lambdas passed in cannot capture anything:
    // whatever a case needs has to be made inside it or read from constants.
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(level1::StartAsAFreshPlayer(folder));
        UseManualClock();
        PlayFrames(1);
        {
            MakeObject("DatabaseListener")->AddComponent<DataManager>();
            DataManager::LoadData();
            MakeStation("Counter", "Counter");
            MakeStation("Information Desk", "AskInfo");
            MakeObject("DeliveryPoint", "DeliveryPoint");
            const Ref<GameObject> hud = MakeObject("UI_Game_Root");
            hud->AddComponent<bookstore::GuiGameControl>()->curtainMoveSpeed = 0.0f;
            MakeObject("AchievementListener")->AddComponent<bookstore::AchievementManager>();
            const Ref<GameObject> object = MakeObject("GameManager");
            object->SetActive(false);
            const Ref<GameManager> manager = object->AddComponent<GameManager>();
            body(*manager);
        }
        level1::StopTheFreshPlayer();
    });
}

TEST_F(LevelManager, AwakeCollectsTheStationsInOrder)
{
    InLevel([](GameManager& manager) {
        // Activating the object runs Awake within this call. No frame has to be played before the
        // station lists are read.
        manager.gameObject()->SetActive(true);
        ASSERT_EQ(kStandPlaces, manager.counterStandPoint->Count());
        ASSERT_EQ(kStandPlaces, manager.infoStandPoint->Count());
        for (int32_t place = 0; place < kStandPlaces; ++place)
        {
            EXPECT_EQ("NPCStandPoint" + std::to_string(place + 1), Utf8((*manager.counterStandPoint)[place]->name()));
            EXPECT_EQ("Counter", Utf8((*manager.counterStandPoint)[place]->transform()->parent()->parent()->name()));
            EXPECT_EQ("Information Desk",
                      Utf8((*manager.infoStandPoint)[place]->transform()->parent()->parent()->name()));
        }
        // InLevel makes a single object tagged "DeliveryPoint", and the place to buy at is the
        // counter station itself, not one of its queue places.
        EXPECT_EQ(1, manager.deliveryPoint->Count());
        EXPECT_EQ("Counter", Utf8(manager.buyPoint->name()));
    });
}

TEST_F(LevelManager, TheStageIsTheLastEntryOfTheSelectedLevel)
{
    InLevel([](GameManager& manager) {
        // The selected level has to be stored before LoadStageConfig, which reads it from the
        // preferences to find the stage.
        MoxelEngine::PlayerPrefs::SetInt(Text("SelectedLevel"), 3);
        // The two entries for level 3 differ in every value checked below: taking the first would
        // give 100 seconds and a cap of 4 instead of 180 and 6.
        const Ref<bookstore::StageConfig> first = Stage(3, 100, 4);
        const Ref<bookstore::StageConfig> later = Stage(3, 180, 6, "BOY1");
        // A switch of 1 adds the kind and a switch of 2 does not: Boy and UniGirl are listed
        // below, Girl is left out.
        later->npcNormal->Boy = 1;
        later->npcNormal->UniGirl = 1;
        later->npcNormal->Girl = 2;
        // The disturbing switches do not share the names of the kinds they add: Talking at 1 adds
        // "Young", and Santa at 2 adds "SantaHeart".
        later->npcDisturb->Talking = 1;
        later->npcDisturb->Santa = 2;
        UseStages({Stage(2, 50, 1), first, later});
        manager.LoadStageConfig();
        EXPECT_EQ(180.0f, manager.wholeGameTime);
        EXPECT_EQ(6, manager.maximumNPC);
        EXPECT_TRUE(manager.haveTutorial) << "'BOY1' in any letter case is the tutorial boy";
        // The name is kept in lower case, so "BOY1" in the stage is read back as "boy1".
        EXPECT_EQ("boy1", Utf8(manager.npcTutorial));
        EXPECT_EQ((std::vector<std::string>{"Boy", "UniGirl"}), Names(manager.listNPCNormal));
        EXPECT_EQ((std::vector<std::string>{"Young", "SantaHeart"}), Names(manager.listNPCDisturb));
    });
}

// The game's first two stages as the content gives them: days of three
// minutes with normal customers only, the first opening with the tutorial boy.
TEST_F(LevelManager, TheFirstTwoStagesOfTheContentAreNormalDaysOfThreeMinutes)
{
    InLevel([](GameManager& manager) {
        for (const int32_t level : {1, 2})
        {
            MoxelEngine::PlayerPrefs::SetInt(Text("SelectedLevel"), level);
            // Both lists are emptied between levels, so that kinds from level 1 cannot satisfy the
            // check that level 2 has normal customers of its own.
            manager.listNPCNormal->Clear();
            manager.listNPCDisturb->Clear();
            manager.LoadStageConfig();
            EXPECT_EQ(180.0f, manager.wholeGameTime) << level;
            EXPECT_GT(manager.maximumNPC, 0) << level;
            EXPECT_EQ(level == 1, manager.haveTutorial) << level;
            EXPECT_FALSE(Names(manager.listNPCNormal).empty()) << level;
            EXPECT_TRUE(Names(manager.listNPCDisturb).empty()) << level;
        }
    });
}

TEST_F(LevelManager, ASantaSwitchOfThreeAddsNoVisitor)
{
    InLevel([](GameManager& manager) {
        MoxelEngine::PlayerPrefs::SetInt(Text("SelectedLevel"), 1);
        const Ref<bookstore::StageConfig> stage = Stage(1, 100, 4);
        // Santa picks a variant by number, as the 2 that adds "SantaHeart" shows. A 3 matches none
        // and has to leave the pool empty.
        stage->npcDisturb->Santa = 3;
        UseStages({stage});
        manager.LoadStageConfig();
        EXPECT_TRUE(Names(manager.listNPCDisturb).empty());
    });
}

// Values from files that cannot be used are logged and taken as 0; bounds
// given the wrong way round are swapped.
TEST_F(LevelManager, UnusableStageValuesAreLoggedAndMadeSafe)
{
    InLevel([](GameManager& manager) {
        MoxelEngine::PlayerPrefs::SetInt(Text("SelectedLevel"), 4);
        // Each bad value has its own outcome: the infinite time and the cap of -3 become 0, and so
        // does the NaN maximum. That leaves bounds of 9 and 0, which are then swapped to 0 and 9,
        // so the replacement must come before the swap.
        const Ref<bookstore::StageConfig> stage = Stage(4, std::numeric_limits<float>::infinity(), -3);
        stage->createTime->Minimum = 9;
        stage->createTime->Maximum = std::numeric_limits<float>::quiet_NaN();
        UseStages({stage});
        LogCapture log;
        manager.LoadStageConfig();
        EXPECT_EQ(0.0f, manager.wholeGameTime);
        EXPECT_EQ(0, manager.maximumNPC);
        EXPECT_EQ(0.0f, manager.minTime);
        EXPECT_EQ(9.0f, manager.maxTime);
        for (const char* field : {"GameTime is not a finite number", "MaximumNPC -3 is negative",
                                  "createTime.Maximum is not a finite number"})
            EXPECT_EQ(1u, log.Count(std::string("Stage 4: ") + field)) << log.Text();
    });
}

// Without a stage entry the day would end at once with every star: no day runs.
TEST_F(LevelManager, ALevelWithoutAStageEntryLogsOnceAndRunsNoDay)
{
    InLevel([](GameManager& manager) {
        MoxelEngine::PlayerPrefs::SetInt(Text("SelectedLevel"), 99);
        LogCapture log;
        manager.gameObject()->SetActive(true);
        // Thirty frames give the day ample chance to go wrong: an end would show in isTimeUp and a
        // "Levelstart = " line, a customer in countNPC. They also show that the message is not
        // repeated each frame.
        PlayFrames(30);
        EXPECT_EQ(1u, log.Count("No stage entry for level 99")) << log.Text();
        EXPECT_EQ(0u, log.Count("Levelstart = "));
        EXPECT_FALSE(manager.isTimeUp);
        EXPECT_EQ(0, manager.countNPC);
    });
}

TEST_F(LevelManager, AccessoriesApplyOnceAndQueueTheirDialogOnTheFirstDay)
{
    InLevel([](GameManager& manager) {
        // This is a reference to the shop profile's own list, so clearing and filling it changes
        // what the manager sees as owned.
        auto& accessories = *DataManager::shopProfile->storeAccessories;
        accessories.Clear();
        for (const char* id : {"Camera", "aircondition", "musicbox", "wallpaper"})
        {
            const Ref<bookstore::StoreAccessories> accessory = ostrac::New<bookstore::StoreAccessories>();
            accessory->id = Text(id);
            accessory->HasItem = 1;
            accessories.Add(accessory.Get());
        }
        manager.CheckHaveNewStoreAccessory();
        EXPECT_EQ((std::vector<std::string>{"Camera", "aircondition", "musicbox", "wallpaper"}),
                  Names(manager.listNewStoreAcc));
        EXPECT_TRUE(manager.haveCamera);
        EXPECT_EQ(5, manager.IncreaseBuyChance);
        // The expected sum is taken from GetStat rather than written as a number, and shows that
        // only these two of the four items add to happiness.
        EXPECT_EQ(GameManager::GetStat(Text("aircondition")) + GameManager::GetStat(Text("musicbox")),
                  manager.countItemHappy);
        // Emptying the queue stands for the dialogs having been shown. All four items are still
        // owned, so the second check must remember that they were already handled.
        manager.listNewStoreAcc->Clear();
        manager.CheckHaveNewStoreAccessory();
        EXPECT_TRUE(Names(manager.listNewStoreAcc).empty()) << "the next day queues no dialog again";
        EXPECT_EQ(0, GameManager::GetStat(Text("no such item")));
    });
}

TEST_F(LevelManager, TheOpeningLetsTheFirstCustomerInAndRollsTheDay)
{
    InLevel([](GameManager& manager) {
        const struct
        {
            int32_t level;
            bool camera;
            const char* dailyDialog;
        } cases[] = {{1, false, ""}, {2, true, "day2-"}};
        // With a tenth of the draws letting the thief come, one in this many
        // openings without it would happen about once in a billion runs.
        constexpr int kOpenings = 200;
        manager.gameObject()->SetActive(true);
        for (const auto& c : cases)
        {
            MoxelEngine::PlayerPrefs::SetInt(Text("SelectedLevel"), c.level);
            manager.haveCamera = c.camera;
            manager.dailyDialog = Text("");
            const Ref<bookstore::StageConfig> stage = Stage(c.level, 100, 4);
            stage->npcNormal->Girl = 1;
            UseStages({stage});
            // The list is emptied so that the second case does not start with the first one's
            // customers, and countNPC is zeroed below so that it counts this case's openings
            // alone.
            manager.listNPCNormal->Clear();
            manager.LoadStageConfig();
            manager.countNPC = 0;
            bool thief = false;
            for (int opening = 0; opening < kOpenings; ++opening)
            {
                // No frame is played between openings, so everything checked here has to happen
                // before the coroutine first waits.
                manager.StartCoroutine(manager.StartScene());
                thief = thief || manager.haveTheifEvent;
                // The flag is cleared after each opening while `thief` remembers that it was ever
                // set. With the camera, one thief in 200 openings fails the case; without it, at
                // least one has to come.
                manager.haveTheifEvent = false;
            }
            EXPECT_EQ(!c.camera, thief) << c.level;
            EXPECT_EQ(c.dailyDialog, Utf8(manager.dailyDialog)) << c.level;
            EXPECT_EQ(kOpenings, manager.countNPC) << "each opening lets one customer in";
            // These are the bounds of 1 and 2 that Stage() puts in createTime.
            EXPECT_GE(manager.randomCreateTime, 1.0f);
            EXPECT_LE(manager.randomCreateTime, 2.0f);
        }
    });
}

TEST_F(LevelManager, DrawsComeFromThePoolsThatHoldKinds)
{
    InLevel([](GameManager& manager) {
        EXPECT_EQ("", Utf8(manager.RandomNPC())) << "both pools empty";
        manager.listNPCDisturb->Add(Text("Kid"));
        EXPECT_EQ("Kid", Utf8(manager.RandomNPC())) << "the disturbing pool alone";
        // Drawing "Kid" removes it from the pool, so the next disturbing draw finds nothing and
        // returns an empty name.
        EXPECT_EQ(0, manager.listNPCDisturb->Count()) << "a disturbing kind comes once a day";
        EXPECT_EQ("", Utf8(manager.RandomDisturbNPC()));
        manager.listNPCNormal->Add(Text("Boy"));
        manager.listNPCDisturb->Add(Text("Kid"));
        // Counts 0 to 4 are the first five customers, and "Boy" is expected although "Kid" is also
        // available. The rule gives way when the normal pool is empty, as the earlier draw of
        // "Kid" shows.
        for (int32_t draw = 0; draw < 5; ++draw)
        {
            manager.countNPC = draw;
            EXPECT_EQ("Boy", Utf8(manager.RandomNPC())) << "the first five customers are normal";
        }
    });
}

// The score's product is taken in 64 bits and clamped; the divisions
// truncate in their order.
TEST_F(LevelManager, TheScoreAtTimeUpKeepsItsDivisionsAndFitsAnInt)
{
    InLevel([](GameManager& manager) {
        MoxelEngine::PlayerPrefs::SetInt(Text("SelectedLevel"), 1);
        UseStages({Stage(1, 5, 0)});
        manager.gameObject()->SetActive(true);
        // The loop reads wholeGameTime to put the clock at the day's end, so the stage has to be
        // loaded before it.
        manager.LoadStageConfig();
        const struct
        {
            int32_t happy;
            int32_t money;
            int32_t score;
        } cases[] = {{250, 1234, 6150}, {9, 19, 1}, {INT_MAX, INT_MAX, INT_MAX}};
        // The rows tell the order of the divisions apart. Dividing the full products by 50 would
        // give 6170 and 3. Cutting the money to whole tens first, 123 and 1, then multiplying and
        // dividing by 5 gives 6150 and 1. The last row's result is far beyond an int and has to
        // stop at INT_MAX.
        for (const auto& c : cases)
        {
            manager.gameTime = manager.wholeGameTime;
            // Clearing isTimeUp and the customers in the scene lets the same manager end its day
            // again for each row; a customer still inside would hold the result back.
            manager.isTimeUp = false;
            manager.countNPCInScene = 0;
            manager.totalHappy = c.happy;
            manager.totalMoney = c.money;
            LogCapture log;
            manager.Update();
            EXPECT_TRUE(manager.isTimeUp);
            EXPECT_EQ(c.score, manager.totalScore) << c.happy << " x " << c.money;
            EXPECT_EQ(1u, log.Count("Levelstart = "));
        }
    });
}

TEST_F(LevelManager, AtTimeUpTheSignClosesAndTheResultWaitsForTheLastCustomer)
{
    InLevel([](GameManager& manager) {
        MoxelEngine::PlayerPrefs::SetInt(Text("SelectedLevel"), 1);
        UseStages({Stage(1, 5, 0)});
        manager.gameObject()->SetActive(true);
        manager.LoadStageConfig();
        manager.gameTime = manager.wholeGameTime;
        // Two customers are still inside when the clock runs out, so the first Update may only
        // close the sign. Once the count is 0, the next Update ends the day.
        manager.countNPCInScene = 2;
        manager.Update();
        EXPECT_TRUE(manager.showCloseSign);
        EXPECT_FALSE(manager.isTimeUp);
        manager.countNPCInScene = 0;
        manager.Update();
        EXPECT_TRUE(manager.isTimeUp);
    });
}

TEST_F(LevelManager, TheThiefTakesItsShareOnceAtSixtySeconds)
{
    InLevel([](GameManager& manager) {
        MoxelEngine::PlayerPrefs::SetInt(Text("SelectedLevel"), 1);
        const Ref<bookstore::StageConfig> stage = Stage(1, 100, 0);
        stage->stageTarget->Money = 1000;
        UseStages({stage});
        manager.gameObject()->SetActive(true);
        manager.LoadStageConfig();
        // The HUD is assigned by hand because no frame is played before Update, and the thief's
        // dialog is read back from it below.
        manager.guiGameControl = GameObject::Find(Text("UI_Game_Root"))->GetComponent<bookstore::GuiGameControl>();
        manager.haveTheifEvent = true;
        manager.totalMoney = 500;
        // The clock starts just short of 60, so that the first Update crosses the mark and the
        // second one begins beyond it.
        manager.gameTime = 59.99f;
        LogCapture log;
        // A frame's clock step takes the day past 60 s; the next takes nothing.
        manager.Update();
        manager.Update();
        // The 500 falls by 200 once. A second theft in the second Update would leave less than
        // 300.
        EXPECT_EQ(300, manager.totalMoney);
        EXPECT_FALSE(manager.haveTheifEvent);
        EXPECT_EQ("theif_event", Utf8(manager.guiGameControl->dialogID));
        EXPECT_EQ(1u, log.Count("Dialog theif_event"));
        // The clock is already past 60 seconds here, so this shows that the time alone takes
        // nothing while the thief's flag is off.
        manager.totalMoney = 100;
        manager.haveTheifEvent = false;
        manager.Update();
        EXPECT_EQ(100, manager.totalMoney);
    });
}

// A stage's tutorial name turns the young phone talker into its tutorial
// variant, which enters named for it at the disturbing entrance.
TEST_F(LevelManager, TheTutorialNameTurnsAKindIntoItsVariant)
{
    InLevel([](GameManager& manager) {
        manager.gameObject()->SetActive(true);
        const Ref<GameObject> prefab = MakeObject("Young Prefab");
        // The clone's name is read from its NPCControl, so the prefab needs one before the
        // customer is created.
        prefab->AddComponent<bookstore::NPCControl>();
        manager.npcYoung = prefab;
        const Ref<GameObject> entrance = MakeObject("Disturbing Entrance");
        entrance->transform()->set_position(MoxelEngine::Vector3(4, 0, 2));
        manager.spawnNpcDisturbPoint = entrance->transform();
        manager.npcTutorial = Text("talking1");
        // The kind "young" together with the tutorial name "talking1" gives a customer named
        // "talking_tutorial", still made from the npcYoung prefab.
        manager.StartCoroutine(manager.CreateNPC(Text("young")));
        EXPECT_EQ(1, manager.countNPCInScene);
        EXPECT_EQ(1, manager.countNPC);
        // The flag stays set until the coroutine resumes, so it is true right after the call and
        // false once a frame has been played.
        EXPECT_TRUE(manager.isCreateNPC);
        const Ref<GameObject> customer = GameObject::Find(Text("Young Prefab(Clone)"));
        ASSERT_TRUE(customer);
        EXPECT_EQ("talking_tutorial", Utf8(customer->GetComponent<bookstore::NPCControl>()->npcName));
        EXPECT_EQ(MoxelEngine::Vector3(4, 0, 2), customer->transform()->position());
        PlayFrames(1);
        EXPECT_FALSE(manager.isCreateNPC);
        manager.StartCoroutine(manager.CreateNPC(Text("")));
        EXPECT_EQ(1, manager.countNPCInScene) << "an empty name creates nobody";
        // The empty draw still counts towards the day's customers, 1 to 2, but not towards those
        // in the scene, so the day's end does not wait for somebody who never came.
        EXPECT_EQ(2, manager.countNPC);
    });
}
}  // namespace
