// Delivery men in the built first level, walking its navigation mesh to the
// delivery point and away by the delivery exit: unpacked by the player
// character through its tap, or leaving when their mood runs out. The level
// runs no day, so only the delivery men of each case are in the shop.
#include <gtest/gtest.h>

#include "Managed/Engine/Camera.h"
#include "Managed/Engine/Collider.h"
#include "Managed/Engine/EngineObjects.h"
#include "Managed/Game/Customers/NPCControl.h"
#include "Managed/Game/LevelPlay/GameManager.h"
#include "Managed/Game/Player/PlayerControl.h"
#include "Tests/Managed/Game/Level/Level1Fixture.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace deliveryvisit
{
namespace
{
using bookstore::GameManager;
using bookstore::NPCControl;
using bookstore::StateBehaviour;
using MoxelEngine::GameObject;
using MoxelEngine::Vector3;
using ostrac::Ref;
using ostrac::String;

using DeliveryVisit = StartupTest;

using level1::Find;
using level1::Frames;
using level1::FramesFor;
using level1::InLevel1;

// Long enough for a walk from the street to the delivery point.
constexpr int kWalkFrames = 600;
constexpr float kAtPlace = 0.3f;

GameManager& Manager() { return *Find("GameManager")->GetComponent<GameManager>(); }

// A delivery man let in at the delivery spawn point; his record makes him one.
Ref<NPCControl> LetInDeliveryMan()
{
    const Ref<GameObject> man = MoxelEngine::Object::Instantiate(Manager().npcBoy);
    man->transform()->set_position(Find("SpawnDelivery")->transform()->position());
    const Ref<NPCControl> control = man->GetComponent<NPCControl>();
    control->npcName = String::Create("DeliverMan");
    return control;
}

bool RunUntil(const Ref<NPCControl>& man, StateBehaviour state, int frames)
{
    for (int frame = 0; frame < frames && man->npcState != state; ++frame)
        Frames(1);
    return man->npcState == state;
}

bool DeliveryTargetEnabled() { return Find("DeliveryPoint")->GetComponent<MoxelEngine::Collider>()->enabled(); }

bool Queued(const Ref<NPCControl>& man)
{
    const GameManager::ObjectList& line = Manager().queueDeliver;
    for (int32_t i = 0; i < line->Count(); ++i)
        if ((*line)[i] == man->gameObject())
            return true;
    return false;
}

// The player's tap on the delivery point, through the character's own walk.
void TapDeliveryPoint()
{
    const Ref<bookstore::PlayerControl> zidi = Find("Zidi")->GetComponent<bookstore::PlayerControl>();
    const Vector3 point = Find("DeliveryPoint")->transform()->position();
    const Vector3 screen = MoxelEngine::Camera::main()->WorldToScreenPoint(Vector3(point.x, 1.0f, point.z));
    zidi->StartCoroutine(zidi->PlayerMove(MoxelEngine::Vector2(screen.x, screen.y)));
}

// Waiting at the point he is the tap target; while the player unpacks his
// mood holds with its timer running on; the unpacked box pays its points
// and he walks out by the delivery exit and is gone.
TEST_F(DeliveryVisit, ADeliveryManWaitsIsUnpackedByThePlayerWithHisMoodHeldAndLeavesByTheExit)
{
    InLevel1([] {
        const Ref<NPCControl> man = LetInDeliveryMan();
        // Walking in, then on his way to the point.
        Frames(2);
        ASSERT_EQ(bookstore::NPCType::Delivery, man->npcType);
        EXPECT_FALSE(DeliveryTargetEnabled()) << "no tap target while he walks there";
        ASSERT_TRUE(RunUntil(man, StateBehaviour::DeliveryWaiting, kWalkFrames));
        EXPECT_LT(Vector3::Distance(man->transform()->position(), Find("DeliveryPoint")->transform()->position()),
                  kAtPlace);
        EXPECT_TRUE(Queued(man));
        EXPECT_TRUE(DeliveryTargetEnabled());

        const int happyBefore = Manager().totalHappy;
        const int inShopBefore = Manager().countNPCInScene;
        LogCapture log;
        TapDeliveryPoint();
        int frames = 0;
        while (!man->isClearing && frames++ < kWalkFrames)
            Frames(1);
        ASSERT_TRUE(man->isClearing) << "the player started unpacking";
        const float mood = man->characterMood;
        const float timerBefore = man->decreaseMoodTime;
        Frames(FramesFor(man->dampingDecreaseMood + 0.5));
        ASSERT_TRUE(man->isClearing);
        EXPECT_EQ(mood, man->characterMood) << "the mood holds while he is served";
        EXPECT_GT(man->decreaseMoodTime, timerBefore + man->dampingDecreaseMood) << "its timer runs on";
        EXPECT_EQ("delivery", ostrac::Utf8(man->clearingText));

        ASSERT_TRUE(RunUntil(man, StateBehaviour::WalkOut, kWalkFrames));
        EXPECT_EQ(1u, log.Count("Clear delivery"));
        EXPECT_EQ(happyBefore + man->clearDeliveryPoint + man->clearDistrurbPoint, Manager().totalHappy);
        EXPECT_FALSE(man->clearDelivery) << "the flag is consumed";
        EXPECT_FALSE(Queued(man));
        EXPECT_FALSE(DeliveryTargetEnabled());

        for (frames = 0; Find("DeliverMan") && frames < kWalkFrames; ++frames)
            Frames(1);
        EXPECT_FALSE(Find("DeliverMan")) << "gone at the delivery exit";
        EXPECT_EQ(inShopBefore - 1, Manager().countNPCInScene);
        EXPECT_EQ(happyBefore + man->clearDeliveryPoint + man->clearDistrurbPoint, Manager().totalHappy) << "paid once";
    });
}

// The seasonal happiness bonus refills his mood once but never stops it
// falling; when it runs out he leaves with the last band and the level is
// no longer perfect, and leaving he turns off the point's tap target that
// the other man waiting there shares.
TEST_F(DeliveryVisit, AnUnservedDeliveryMansMoodFallsThroughTheSeasonalBonusAndHeLeavesUnpaid)
{
    InLevel1([] {
        const Ref<NPCControl> first = LetInDeliveryMan();
        Frames(FramesFor(1.0));
        const Ref<NPCControl> second = LetInDeliveryMan();
        ASSERT_TRUE(RunUntil(first, StateBehaviour::DeliveryWaiting, kWalkFrames));
        ASSERT_TRUE(RunUntil(second, StateBehaviour::DeliveryWaiting, kWalkFrames));
        EXPECT_EQ(2, Manager().queueDeliver->Count());

        Manager().xmasHappyBonus = true;
        Frames(1);
        const float refilled = first->characterMood;
        Frames(FramesFor(2 * first->dampingDecreaseMood + 0.5));
        EXPECT_LT(first->characterMood, refilled) << "the seasonal bonus does not hold a delivery man's mood";

        const int happyBefore = Manager().totalHappy;
        first->characterMood = 0.0f;
        ASSERT_TRUE(RunUntil(first, StateBehaviour::WalkOut, 2));
        EXPECT_EQ(happyBefore + first->clearHappyPoint7, Manager().totalHappy);
        EXPECT_FALSE(Manager().isPerfectly);
        EXPECT_FALSE(Queued(first));
        EXPECT_TRUE(Queued(second));
        EXPECT_EQ(StateBehaviour::DeliveryWaiting, second->npcState);
        EXPECT_FALSE(DeliveryTargetEnabled()) << "the shared target is off though the second still waits";
    });
}
}  // namespace
}  // namespace deliveryvisit
