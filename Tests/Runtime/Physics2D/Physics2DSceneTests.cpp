// A scene stepped as the player steps it: a body falls onto a floor,
// comes to rest on it and falls asleep there.
#include "Physics2DSceneFixture.h"

namespace
{
TEST_F(Physics2DScene, ABoxFallsOntoTheFloorAndSleepsThere)
{
    Moxel::GameObject& floor = MakeAt("Floor", Vector3f(0.0f, -1.0f, 0.0f));
    AddTo<BoxCollider2D>(floor).SetSize(Vector2f(10.0f, 1.0f));
    Rigidbody2D& crate = BoxBody("Crate", Vector3f(0.0f, 3.0f, 0.0f));

    Step(5);
    EXPECT_LT(PositionOf(crate).y, 3.0f) << "gravity pulls it down";
    int steps = 5;
    while (!crate.IsSleeping() && steps < 500)
    {
        Step();
        ++steps;
    }
    EXPECT_TRUE(crate.IsSleeping()) << "after " << steps << " steps";
    // The floor's top is at -0.5; the crate's half height and the two skins lie between.
    EXPECT_NEAR(0.0f, PositionOf(crate).y, 0.03f);
    EXPECT_NEAR(0.0f, PositionOf(crate).x, kTolerance2D);
}
}  // namespace
