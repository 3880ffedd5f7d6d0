// Normal customers in the built first level, walking its navigation mesh:
// the desk line settles each customer at the place of its arrival, and a
// customer finding every shelf point taken waits and takes the first one
// freed. The level runs no day (no stage is selected), so only the
// customers of each case are in the shop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/EngineObjects.h"
#include "Managed/Game/Customers/NPCControl.h"
#include "Managed/Game/LevelPlay/GameManager.h"
#include "Runtime/Bindings/BindingRegistration.h"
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

constexpr int32_t kSceneByName = -1;
constexpr float kAtPlace = 0.3f;

Ref<GameManager> TheLevelManager()
{
    const Ref<GameObject> holder = GameObject::Find(String::Create("GameManager"));
    return holder ? holder->GetComponent<GameManager>() : nullptr;
}

// A boy let in just inside the door, past walking in, in that state.
Ref<NPCControl> LetIn(const Ref<GameManager>& manager, StateBehaviour state)
{
    const Ref<GameObject> door = GameObject::FindGameObjectWithTag(String::Create("ShopDoor"));
    const Ref<GameObject> customer = MoxelEngine::Object::Instantiate(manager->npcBoy);
    customer->transform()->set_position(door->transform()->position());
    const Ref<NPCControl> control = customer->GetComponent<NPCControl>();
    control->npcState = state;
    control->behaviour = String::Create("WalkIn");
    return control;
}

void InLevel1(void (*body)(const Ref<GameManager>& manager))
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        ASSERT_TRUE(StartEngine(folder));
        UseManualClock();
        LoadSceneOperation* load = LoadSceneAsync("Level1", kSceneByName, false, true);
        ASSERT_NE(nullptr, load);
        load->Release();
        Frames(2);
        const Ref<GameManager> manager = TheLevelManager();
        ASSERT_TRUE(manager && manager->npcBoy);
        body(manager);
        StopEngine();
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
}  // namespace
