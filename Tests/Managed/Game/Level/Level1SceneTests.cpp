// The built "Level1" scene under the player loop: the level manager finds
// every station the scene holds, as it does in the later levels' rooms,
// each with its play corner, and a day runs from each room's first stage, the entrance's double door opens on a hit
// and closes two seconds after the last one, the sound switch sets the
// run's music, and a dialog text the tables lack reads as empty.
#include <gtest/gtest.h>

#include <string>

#include "Managed/Engine/Animation.h"
#include "Managed/Engine/AudioSource.h"
#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Game/DoorSensor.h"
#include "Managed/Game/LevelPlay/GameManager.h"
#include "Managed/Game/Player/PlayerControl.h"
#include "Managed/Game/Player/PlayerMoveController.h"
#include "Managed/Game/SoundManager.h"
#include "Tests/Managed/Game/Level/Level1Fixture.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
using MoxelEngine::GameObject;
using ostrac::Ref;
using ostrac::String;

using Level1Scene = StartupTest;

using level1::Find;
using level1::Frames;
using level1::FramesFor;
using level1::InLevel1;

constexpr int32_t kShelves = 4;
constexpr int32_t kQueuePlaces = 5;

TEST_F(Level1Scene, TheLevelManagerFindsEveryStation)
{
    InLevel1([] {
        const Ref<GameObject> object = Find("GameManager");
        ASSERT_TRUE(object);
        const Ref<bookstore::GameManager> manager = object->GetComponent<bookstore::GameManager>();
        ASSERT_TRUE(manager);
        EXPECT_EQ(kShelves, manager->shelfStandPoint->Count());
        ASSERT_EQ(kShelves, manager->iShelfStandPoint->Count());
        for (int32_t shelf = 0; shelf < kShelves; ++shelf)
        {
            bool listed = false;
            for (int32_t free = 0; free < kShelves; ++free)
                listed = listed || (*manager->iShelfStandPoint)[free].Get() == (*manager->shelfStandPoint)[shelf].Get();
            EXPECT_TRUE(listed) << "shelf " << shelf << "'s stand point starts free";
        }
        EXPECT_EQ(kQueuePlaces, manager->counterStandPoint->Count());
        EXPECT_EQ(kQueuePlaces, manager->infoStandPoint->Count());
        EXPECT_EQ(1, manager->deliveryPoint->Count());
        EXPECT_EQ(2, manager->runPlayingPoint->Count());
        EXPECT_EQ(2, manager->xmasPoints->Count());
        EXPECT_TRUE(manager->guiGameControl);
        EXPECT_TRUE(manager->acheivement);
        EXPECT_TRUE(manager->spawnNpcNormalPoint);
        const struct
        {
            Ref<GameObject> object;
            bool owned;
        } accessories[] = {{manager->cameraObj, manager->haveCamera},
                           {manager->scannerObj, manager->haveScanner},
                           {manager->computerObj, manager->haveComputer},
                           {manager->airConObj, manager->haveAirCon},
                           {manager->audioObj, manager->haveAudio}};
        for (const auto& accessory : accessories)
        {
            ASSERT_TRUE(accessory.object);
            EXPECT_EQ(accessory.owned, accessory.object->activeSelf())
                << ostrac::Utf8(accessory.object->name()) << " is shown once owned";
        }
    });
}

// The stations every later room holds, with that many shelves, two play
// places and two places for the seasonal visitor; then half a minute of the
// room's day.
template <int32_t kRoomShelves>
void ExpectTheRoomsStationsAndItsDay()
{
    bookstore::GameManager& day = *Find("GameManager")->GetComponent<bookstore::GameManager>();
    EXPECT_EQ(kRoomShelves, day.shelfStandPoint->Count());
    EXPECT_EQ(kRoomShelves, day.iShelfStandPoint->Count());
    EXPECT_EQ(kQueuePlaces, day.counterStandPoint->Count());
    EXPECT_EQ(kQueuePlaces, day.infoStandPoint->Count());
    EXPECT_EQ(1, day.deliveryPoint->Count());
    EXPECT_TRUE(day.guiGameControl);
    EXPECT_TRUE(day.spawnNpcNormalPoint);
    EXPECT_TRUE(day.spawnNpcDisturbPoint);
    EXPECT_TRUE(day.spawnNpcDeliverPoint);
    EXPECT_EQ(2, day.runPlayingPoint->Count());
    EXPECT_EQ(2, day.xmasPoints->Count());
    const float clock = day.gameTime;
    Frames(FramesFor(30.0));
    EXPECT_GT(day.gameTime, clock) << "no dialog holds the day";
    EXPECT_GT(day.countNPC, 0) << "customers come in";
}

TEST_F(Level1Scene, TheOldTownShopHasFiveShelvesAndRunsTheSixthStagesDay)
{
    level1::InLevel("Level2", 6, ExpectTheRoomsStationsAndItsDay<5>);
}

TEST_F(Level1Scene, TheUniversityShopRunsTheTenthStagesDay)
{
    level1::InLevel("Level3", 10, ExpectTheRoomsStationsAndItsDay<kShelves>);
}

// The mall's player character is the frame-polled one.
TEST_F(Level1Scene, TheMallShopsPlayerPollsItsServicesAndTheTwelfthStagesDayRuns)
{
    level1::InLevel("Level4", 12, [] {
        const Ref<GameObject> zidi = Find("Zidi");
        ASSERT_TRUE(zidi);
        EXPECT_TRUE(zidi->GetComponent<bookstore::PlayerMoveController>());
        EXPECT_FALSE(zidi->GetComponent<bookstore::PlayerControl>());
        ExpectTheRoomsStationsAndItsDay<5>();
    });
}

// Two hits 1.5 s apart hold the doors open until 2 s after the second.
TEST_F(Level1Scene, DoorHitsHoldTheDoubleDoorOpenUntilTwoSecondsAfterTheLast)
{
    InLevel1([] {
        const Ref<GameObject> sensorObject = Find("Sensor");
        ASSERT_TRUE(sensorObject);
        const Ref<bookstore::DoorSensor> sensor = sensorObject->GetComponent<bookstore::DoorSensor>();
        ASSERT_TRUE(sensor);
        ASSERT_EQ(2, sensor->door.Length());
        const Ref<MoxelEngine::Animation> first = sensor->door[0]->GetComponent<MoxelEngine::Animation>();
        const Ref<MoxelEngine::Animation> second = sensor->door[1]->GetComponent<MoxelEngine::Animation>();
        ASSERT_TRUE(first && second);
        sensor->GetHit();
        EXPECT_TRUE(sensor->doorOpen);
        EXPECT_TRUE(first->IsPlaying(String::Create("Door1Open")));
        EXPECT_TRUE(second->IsPlaying(String::Create("Door2Open")));
        Frames(FramesFor(1.5));
        sensor->GetHit();
        Frames(FramesFor(1.9));
        EXPECT_TRUE(sensor->doorOpen) << "3.4 s after the first hit, 1.9 s after the second";
        EXPECT_FALSE(first->IsPlaying(String::Create("Door1Close")));
        Frames(FramesFor(0.2));
        EXPECT_FALSE(sensor->doorOpen);
        EXPECT_TRUE(first->IsPlaying(String::Create("Door1Close")));
        EXPECT_TRUE(second->IsPlaying(String::Create("Door2Close")));
    });
}
// The boot scene's music object outlives the scenes before the level; the
// sound switch turns it down and up again, and without it the switch is
// reported once however often it is asked to.
TEST_F(Level1Scene, TheSoundSwitchSetsTheRunsMusic)
{
    InLevel1([] {
        const Ref<GameObject> music = Find("BGM");
        ASSERT_TRUE(music);
        const Ref<MoxelEngine::AudioSource> source = music->GetComponent<MoxelEngine::AudioSource>();
        ASSERT_TRUE(source);
        bookstore::SoundManager::soundOn = false;
        bookstore::SoundManager::SetSound();
        EXPECT_EQ(0.0f, source->volume());
        bookstore::SoundManager::soundOn = true;
        bookstore::SoundManager::SetSound();
        EXPECT_EQ(1.0f, source->volume());
        music->set_name(String::Create("Music Elsewhere"));
        LogCapture log;
        for (int ask = 0; ask < 3; ++ask)
            bookstore::SoundManager::SetSound();
        EXPECT_EQ(1u, log.Count("there is no object 'BGM'")) << log.Text();
    });
}

TEST_F(Level1Scene, ATextTheTablesLackIsEmptyAndReportedOnce)
{
    InLevel1([] {
        bookstore::TextManager::Init();
        LogCapture log;
        bookstore::TextManager::currentLang = String::Create("EN");
        for (int ask = 0; ask < 2; ++ask)
            EXPECT_EQ("", ostrac::Utf8(bookstore::TextManager::GetText(String::Create("theif_event9"))));
        EXPECT_EQ(1u, log.Count("no text has the key 'theif_event9'")) << log.Text();
        bookstore::TextManager::currentLang = String::Create("CN");
        EXPECT_EQ("", ostrac::Utf8(bookstore::TextManager::GetText(String::Create("ResetTutorial"))));
        bookstore::TextManager::currentLang = String::Create("EN");
    });
}
}  // namespace
