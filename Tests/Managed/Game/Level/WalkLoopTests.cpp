// The figure that walks a loop by itself, in the built "Level1": the loop's
// corners reached at a third of a unit per second, the turn about the
// vertical axis towards the next one, and the entrance doors held open
// while it passes them.
#include <gtest/gtest.h>

#include <vector>

#include "Managed/Engine/EngineObjects.h"
#include "Managed/Game/DoorSensor.h"
#include "Managed/Game/Level/WalkLoop.h"
#include "Tests/Managed/Game/Level/Level1Fixture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
using bookstore::WalkLoop;
using level1::Find;
using level1::Frames;
using level1::FramesFor;
using level1::InLevel1;
using MoxelEngine::GameObject;
using MoxelEngine::Vector3;
using ostrac::Ref;
using ostrac::String;

using WalkLoopInLevel1 = StartupTest;

constexpr float kNear = 0.05f;

// A walker standing on the first of the points, its loop through them all.
Ref<WalkLoop> MakeWalker(const std::vector<Vector3>& points)
{
    const Ref<GameObject> walker = GameObject::Create(String::Create("Walker"));
    walker->transform()->set_position(points.front());
    const Ref<WalkLoop> loop = walker->AddComponent<WalkLoop>();
    loop->waypoint = ostrac::Array<Ref<MoxelEngine::Transform>>::Create(static_cast<int32_t>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
    {
        const Ref<GameObject> point = GameObject::Create(String::Create("Waypoint"));
        point->transform()->set_position(points[i]);
        loop->waypoint[static_cast<int32_t>(i)] = point->transform();
    }
    return loop;
}

Vector3 PositionOf(const Ref<WalkLoop>& loop) { return loop->transform()->position(); }

TEST_F(WalkLoopInLevel1, TheLoopReachesItsSecondPointAfterThreeSecondsTurnsToTheThirdAndHeadsBackAfterIt)
{
    InLevel1([] {
        const Ref<WalkLoop> loop = MakeWalker({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 0, 1)});
        Frames(FramesFor(2.8));
        EXPECT_EQ(1, loop->pos) << "still on the way to the second point";
        EXPECT_NEAR(90.0f, loop->transform()->eulerAngles().y, 1.0f) << "facing +x";
        Frames(FramesFor(0.4));
        EXPECT_EQ(2, loop->pos) << "the second point was reached after about 3 s";
        EXPECT_NEAR(1.0f, PositionOf(loop).x, kNear);
        Frames(2);
        EXPECT_NEAR(0.0f, loop->transform()->eulerAngles().y, 1.0f) << "turned to face the third";
        EXPECT_NEAR(0.0f, loop->transform()->eulerAngles().x, 0.01f) << "only about the vertical axis";
        Frames(FramesFor(3.2));
        EXPECT_EQ(0, loop->pos) << "after the third it heads back to the first";
        EXPECT_NEAR(225.0f, loop->transform()->eulerAngles().y, 1.0f);
    });
}

TEST_F(WalkLoopInLevel1, PassingTheEntranceHoldsItsDoorsOpenUntilTwoSecondsAfterTheFigureLeft)
{
    InLevel1([] {
        const Ref<bookstore::DoorSensor> doors = Find("Sensor")->GetComponent<bookstore::DoorSensor>();
        ASSERT_TRUE(doors);
        const Vector3 entrance = Find("Entrance")->transform()->position();
        // Along the entrance at its height: within 0.32 units of it from
        // 1.58 units after the start (4.75 s) to 2.22 units (6.65 s).
        const Ref<WalkLoop> loop = MakeWalker({entrance + Vector3(-1.9f, 0, 0), entrance + Vector3(1.1f, 0, 0)});
        loop->door = Find("Entrance")->transform();
        Frames(FramesFor(4.5));
        EXPECT_FALSE(doors->doorOpen) << "still 0.4 units away";
        Frames(FramesFor(0.5));
        EXPECT_TRUE(doors->doorOpen) << "within 0.32 units";
        Frames(FramesFor(3.4));
        EXPECT_TRUE(doors->doorOpen) << "1.75 s after the figure left the range";
        Frames(FramesFor(0.5));
        EXPECT_FALSE(doors->doorOpen) << "closed 2 s after it left";
    });
}
}  // namespace
