// Normal customers in the built first level, walking its navigation mesh:
// the desk line settles each customer at the place of its arrival, and a
// customer finding every shelf point taken waits and takes the first one
// freed; one sent out on its way to a line leaves by the street; its mood
// heart shows in the shop only, warns before a level drops
// and changes with the level, and its emoticon balloon complains at a full
// till and is gone with it. The level runs no day (no stage is selected), so
// only the customers of each case are in the shop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/EngineObjects.h"
#include "Managed/Game/Customers/NPCControl.h"
#include "Managed/Game/LevelPlay/GameManager.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Tests/Managed/Game/Level/Level1Fixture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
using bookstore::GameManager;
using bookstore::NPCControl;
using bookstore::StateBehaviour;
using MoxelEngine::GameObject;
using ostrac::Ref;
using ostrac::String;

using NormalVisit = StartupTest;

using level1::Frames;
using level1::FramesFor;

bool NotYetDestroyed(const MoxelEngine::Object* object) { return MoxelEngine::Object::IsNativeObjectAlive(object); }

constexpr int32_t kSceneByName = -1;
constexpr float kAtPlace = 0.3f;

Ref<GameManager> TheLevelManager()
{
    const Ref<GameObject> holder = GameObject::Find(String::Create("GameManager"));
    return holder ? holder->GetComponent<GameManager>() : nullptr;
}

Ref<NPCControl> BoyAt(const Ref<GameManager>& manager, const char* doorTag, StateBehaviour state)
{
    const Ref<GameObject> door = GameObject::FindGameObjectWithTag(String::Create(doorTag));
    const Ref<GameObject> customer = MoxelEngine::Object::Instantiate(manager->npcBoy);
    customer->transform()->set_position(door->transform()->position());
    const Ref<NPCControl> control = customer->GetComponent<NPCControl>();
    control->npcState = state;
    return control;
}

// A boy let in just inside the door, past walking in, in that state.
Ref<NPCControl> LetIn(const Ref<GameManager>& manager, StateBehaviour state)
{
    const Ref<NPCControl> control = BoyAt(manager, "ShopDoor", state);
    control->behaviour = String::Create("WalkIn");
    return control;
}

// Runs frames until the condition holds or the time is up; true when it held.
template <typename Condition>
bool RunFramesUntil(double seconds, Condition holds)
{
    for (int frame = 0; frame < FramesFor(seconds); ++frame)
    {
        if (holds())
            return true;
        Frames(1);
    }
    return holds();
}

void InLevel1(void (*body)(const Ref<GameManager>& manager))
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(level1::StartAsAFreshPlayer(folder));
        UseManualClock();
        LoadSceneOperation* load = LoadSceneAsync("Level1", kSceneByName, false, true);
        ASSERT_NE(nullptr, load);
        load->Release();
        Frames(2);
        const Ref<GameManager> manager = TheLevelManager();
        ASSERT_TRUE(manager && manager->npcBoy);
        body(manager);
        level1::StopTheFreshPlayer();
    });
}

// Each customer starts settling before it joins the line and reads its
// place only after its first wait, so the third to arrive takes place 2.
TEST_F(NormalVisit, CustomersSettleInTheDeskLineInTheOrderTheyArrive)
{
    InLevel1([](const Ref<GameManager>& manager) {
        std::vector<Ref<NPCControl>> line;
        for (int customer = 0; customer < 3; ++customer)
        {
            line.push_back(LetIn(manager, StateBehaviour::AskInfo));
            Frames(FramesFor(1.5));
        }
        Frames(FramesFor(10));
        ASSERT_EQ(3, manager->queueAsking->Count());
        for (int32_t place = 0; place < 3; ++place)
        {
            const Ref<NPCControl>& customer = line[place];
            EXPECT_EQ(place, customer->GetIndexInAskingQueue());
            EXPECT_EQ(StateBehaviour::AskInfo, customer->npcState);
            EXPECT_TRUE(customer->clearable);
            const MoxelEngine::Vector3 at = (*manager->infoStandPoint)[place]->transform()->position();
            EXPECT_LT(MoxelEngine::Vector3::Distance(customer->transform()->position(), at), kAtPlace)
                << "customer " << place;
        }
    });
}

TEST_F(NormalVisit, WithEveryShelfPointTakenACustomerWaitsAndTakesTheFirstFreed)
{
    InLevel1([](const Ref<GameManager>& manager) {
        std::vector<Ref<GameObject>> points;
        for (int32_t i = 0; i < manager->iShelfStandPoint->Count(); ++i)
            points.push_back((*manager->iShelfStandPoint)[i]);
        ASSERT_FALSE(points.empty());
        manager->iShelfStandPoint->Clear();
        const Ref<NPCControl> reader = LetIn(manager, StateBehaviour::BookShelf);
        Frames(FramesFor(3.5));
        EXPECT_EQ(StateBehaviour::BookShelf, reader->npcState);
        EXPECT_FALSE(reader->onShelf);
        EXPECT_FALSE(reader->readingPoint);
        EXPECT_EQ(0.0f, reader->decreaseMoodTime) << "waiting for a shelf is not waiting for service";
        manager->iShelfStandPoint->Add(points[0]);
        for (int frame = 0; frame < FramesFor(12) && !reader->onShelf; ++frame)
            Frames(1);
        ASSERT_TRUE(reader->onShelf);
        EXPECT_EQ(points[0].Get(), reader->readingPoint.Get());
        EXPECT_EQ(0, manager->iShelfStandPoint->Count()) << "the point is taken while it reads";
        EXPECT_EQ(reader->gameObject().Get(), reader->shelfStandPoint->GetNPC().Get());
    });
}

// From outside the door to the street's end: hidden until it is in, shown
// inside, hidden on the way out, and the detached balloon and emoticon are
// destroyed with the customer rather than left on the street.
TEST_F(NormalVisit, ACustomersHeartShowsOnlyInsideAndItsBalloonGoesWithIt)
{
    InLevel1([](const Ref<GameManager>& manager) {
        const Ref<NPCControl> boy = BoyAt(manager, "ShopDoorOut", StateBehaviour::WalkIn);
        Frames(1);
        ASSERT_TRUE(boy->heart && boy->emo);
        EXPECT_TRUE(boy->heart->hideHeart) << "still outside";
        EXPECT_TRUE(boy->emo->hideEmo);
        EXPECT_FALSE(boy->emo->emoTrans->parent()) << "the emoticon is detached at start";
        EXPECT_FALSE(boy->emo->balloonTrans->parent());
        ASSERT_TRUE(RunFramesUntil(20, [&] { return !boy->heart->hideHeart; })) << "shown at the door";
        EXPECT_TRUE(boy->gameObject()->tag()->Equals("NPC"));
        // Sent out from where it stands outside the door: the case is the
        // heart and the balloon, not the walk.
        const Ref<GameObject> doorOut = GameObject::FindGameObjectWithTag(String::Create("ShopDoorOut"));
        boy->transform()->set_position(doorOut->transform()->position());
        boy->npcState = StateBehaviour::WalkOut;
        ASSERT_TRUE(RunFramesUntil(5, [&] { return boy->npcState == StateBehaviour::QuitShop; }));
        EXPECT_TRUE(boy->heart->hideHeart) << "hidden outside again";
        const Ref<GameObject> emoticon = boy->emo->emoTrans->gameObject();
        const Ref<GameObject> balloon = boy->emo->balloonTrans->gameObject();
        // Ten seconds of frames: a fresh player's first run on a busy machine
        // was seen to need more than two; the case is where the customer ends.
        ASSERT_TRUE(RunFramesUntil(300, [&] { return !NotYetDestroyed(boy.Get()); }))
            << "destroyed at the street's end";
        EXPECT_FALSE(NotYetDestroyed(emoticon.Get()));
        EXPECT_FALSE(NotYetDestroyed(balloon.Get()));
    });
}

// Sent out while it walks to the desk's or the till's place (its mood ran
// out between two walks): it joins neither line and nothing walks it back,
// so it reaches the street's end and is destroyed there. The walk to the
// place and the walk out once both ran, and the customer stood still
// between their targets for good.
TEST_F(NormalVisit, ACustomerSentOutOnItsWayToALineLeavesByTheStreet)
{
    InLevel1([](const Ref<GameManager>& manager) {
        struct Case
        {
            StateBehaviour state;
            GameManager::ObjectList line;
        };
        const Case cases[] = {{StateBehaviour::AskInfo, manager->queueAsking},
                              {StateBehaviour::BuyBook, manager->queueBuying}};
        struct Leaver
        {
            Ref<NPCControl> customer;
            GameManager::ObjectList line;
            MoxelEngine::Vector3 lastSeen;
            bool joined;
        };
        std::vector<Leaver> leavers;
        for (const Case& c : cases)
            leavers.push_back({LetIn(manager, c.state), c.line, {}, false});
        Frames(FramesFor(0.5));
        for (Leaver& leaver : leavers)
        {
            ASSERT_TRUE(leaver.customer->GetComponent<bookstore::CharacterBehaviour>()->charStatus->nowWalk)
                << "on its way to the place of state " << static_cast<int>(leaver.customer->npcState);
            leaver.customer->npcState = StateBehaviour::WalkOut;
        }
        const MoxelEngine::Vector3 shopEnd = GameObject::Find(String::Create("ShopEnd"))->transform()->position();
        const bool allGone = RunFramesUntil(30, [&] {
            bool gone = true;
            for (Leaver& leaver : leavers)
            {
                if (!NotYetDestroyed(leaver.customer.Get()))
                    continue;
                gone = false;
                leaver.lastSeen = leaver.customer->transform()->position();
                leaver.joined |= GameManager::FindInQueue(leaver.line, leaver.customer->gameObject()) >= 0;
            }
            return gone;
        });
        ASSERT_TRUE(allGone) << "both reached the street's end";
        for (const Leaver& leaver : leavers)
        {
            EXPECT_FALSE(leaver.joined) << "a customer walking out stays out of the line";
            EXPECT_LT(MoxelEngine::Vector3::Distance(leaver.lastSeen, shopEnd), kAtPlace);
        }
    });
}

// Just above a level's floor the heart pulses; entering the lower level
// ends the pulse and shows that level's emoticon for three seconds.
TEST_F(NormalVisit, AWaitingCustomersHeartWarnsThenShowsTheLowerLevel)
{
    InLevel1([](const Ref<GameManager>& manager) {
        const Ref<NPCControl> boy = LetIn(manager, StateBehaviour::AskInfo);
        ASSERT_TRUE(RunFramesUntil(10, [&] { return boy->clearable; }));
        struct Case
        {
            float mood;
            bool pulses;
        };
        const Case cases[] = {{85, false}, {81.5f, true}, {61, true}, {62.5f, false}};
        for (const Case& c : cases)
        {
            boy->heart->StopWarnHeart();
            boy->SetFlagHeart(NPCControl::HeartLevel(c.mood));
            boy->characterMood = c.mood;
            boy->decreaseMoodTime = 0;
            Frames(1);
            EXPECT_EQ(c.pulses, boy->heart->pingpong) << "mood " << c.mood;
        }
        boy->heart->WarnHeart();
        boy->characterMood = 59;
        Frames(1);
        EXPECT_TRUE(boy->hideHeart[3]);
        EXPECT_FALSE(boy->heart->pingpong) << "the new level ends the pulse";
        EXPECT_FALSE(boy->emo->hideEmo) << "the level's emoticon shows";
        Frames(FramesFor(3.2));
        EXPECT_TRUE(boy->emo->hideEmo) << "for three seconds";
    });
}

// Five in the till line: the sixth gives up with the complaint, which no
// later mood emoticon replaces.
TEST_F(NormalVisit, ACustomerAtAFullTillComplainsAndTheComplaintStays)
{
    InLevel1([](const Ref<GameManager>& manager) {
        for (int waiting = 0; waiting < 5; ++waiting)
            manager->queueBuying->Add(GameObject::Create(String::Create("Waiting")));
        const Ref<NPCControl> buyer = LetIn(manager, StateBehaviour::BuyBook);
        ASSERT_TRUE(RunFramesUntil(2, [&] { return buyer->npcState != StateBehaviour::BuyBook; }));
        EXPECT_EQ(0.0f, buyer->characterMood);
        // The next pass enters the empty heart's level, whose emoticon the
        // complaint keeps out.
        Frames(1);
        EXPECT_TRUE(buyer->emo->dontChangeEmo);
        EXPECT_FALSE(buyer->emo->hideEmo);
        EXPECT_TRUE(buyer->hideHeart[0]);
        Frames(FramesFor(3.2));
        EXPECT_TRUE(buyer->emo->hideEmo);
        buyer->StartCoroutine(buyer->emo->ShowEmoticon(4));
        EXPECT_TRUE(buyer->emo->hideEmo) << "no mood emoticon after the complaint";
    });
}
}  // namespace
