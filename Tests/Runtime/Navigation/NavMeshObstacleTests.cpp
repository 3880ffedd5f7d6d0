// The obstacle component: defaults and clamps, old stored forms, the fit
// to a renderer, movement and rest with its version counter, the carve
// shape, the manager's registries and its off-mesh connection services.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NavigationTestSupport.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/GameObjectScene.h"

namespace
{

// Runs obstacles on real game objects against a live navigation manager, and checks the values
// they store and what they report for carving. Most tests get an obstacle from Place, change it or
// its transform, call one step such as UpdateMoveState, FillCarveShape or SmartReset, and read the
// result. The version counter ties movement to carving: it goes up when the obstacle's placement
// has changed enough to matter. The manager must exist before a component is added, because adding
// an active one registers it there. The connection test uses a fixture of its own, with a loaded
// mesh.
void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// The obstacle's fields as an older version stored them.
struct StoredObstacle
{
    static const char* GetTypeString() { return "NavMeshObstacle"; }
    // The order of these calls is the order of the fields in the written file. The flags leave
    // fields out, so the reader can be tested on data that lacks them.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(gameObject, "m_GameObject");
        transfer.Transfer(enabled, "m_Enabled");
        transfer.Align();
        // The game object and the enabled flag come before the version, which covers the
        // obstacle's own fields.
        transfer.SetVersion(version);
        transfer.Transfer(shape, "m_Shape");
        // Version 1 describes a radius and a full height, version 2 a full size; the current class
        // keeps half sizes.
        if (version == 1 && withRadiusAndHeight)
        {
            transfer.Transfer(radius, "m_Radius");
            transfer.Transfer(height, "m_Height");
        }
        if (version == 2 && withSize)
            transfer.Transfer(size, "m_Size");
        transfer.Transfer(center, "m_Center");
        transfer.Transfer(carveOnlyStationary, "m_CarveOnlyStationary");
        transfer.Align();
    }
    // This stays null, so reading the data also clears the obstacle's link to its game object.
    PPtr<Object> gameObject;
    bool enabled = true;
    int16_t version = 1;
    int32_t shape = 1;
    bool withRadiusAndHeight = true;
    bool withSize = true;
    float radius = 0.5f;
    float height = 2.0f;
    Vector3f size{2.0f, 4.0f, 1.0f};
    // A height of 7 matches no half height used here, so it shows whether the reader kept the
    // stored center or worked out a new one.
    Vector3f center{0.25f, 7.0f, -0.5f};
    // Stored as true on purpose: reading an old version is expected to give false.
    bool carveOnlyStationary = true;
};

class NavMeshObstacleTest : public GameObjectScene
{
protected:
    void SetUp() override { NavigationManager::Create(); }
    void TearDown() override
    {
        // The scene goes first, because its components hold places in the manager's registries and
        // need the manager to leave them.
        GameObjectScene::TearDown();
        NavigationManager::Destroy();
    }

    template <class T> T& AddTo(Moxel::GameObject& gameObject)
    {
        // The cast is unchecked and relies on T::kClassID producing a T.
        auto* component = static_cast<T*>(AddComponent(gameObject, T::kClassID, nullptr));
        EXPECT_NE(nullptr, component);
        return *component;
    }
    NavMeshObstacle& Place(const char* name, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f))
    {
        Moxel::GameObject& gameObject = Make(name);
        // The position is set before the component is added, so the obstacle never sees the object
        // at another place.
        gameObject.QueryTransform()->SetPosition(position);
        return AddTo<NavMeshObstacle>(gameObject);
    }
    static Transform& TransformOf(NavMeshObstacle& obstacle) { return *obstacle.GetGameObject().QueryTransform(); }

    NavigationManager& Manager() { return *GetNavigationManager(); }
    LogCapture m_Log;
};
}  // namespace

TEST_F(NavMeshObstacleTest, ANewObstacleIsAStationaryCarvingBox)
{
    // This obstacle has no game object and is not part of the scene, so the test destroys it
    // itself.
    NavMeshObstacle& obstacle = *ProduceObject<NavMeshObstacle>();
    EXPECT_EQ(NavMeshObstacle::kShapeBox, obstacle.GetShape());
    // Extents are half sizes: the default box is 1 wide, 2 high and 1 deep.
    ExpectNear(Vector3f(0.5f, 1.0f, 0.5f), obstacle.GetExtents());
    ExpectNear(Vector3f(0.0f, 0.0f, 0.0f), obstacle.GetCenter());
    // Carving itself starts switched off, although the choice to carve only at rest is already on.
    EXPECT_FALSE(obstacle.GetCarving());
    EXPECT_TRUE(obstacle.GetCarveOnlyStationary());
    EXPECT_FLOAT_EQ(0.1f, obstacle.GetMoveThreshold());
    EXPECT_FLOAT_EQ(0.5f, obstacle.GetTimeToStationary());
    EXPECT_FALSE(obstacle.IsMoving());
    // The counter stays 0 until the first UpdateMoveState.
    EXPECT_EQ(0, obstacle.GetVersion());
    EXPECT_EQ(32u, obstacle.GetSupportedMessages());
    DestroySingleObject(&obstacle);
}

TEST_F(NavMeshObstacleTest, ConsistencyClampsShapeExtentsAndTimes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        int32_t shape;
        Vector3f extents;
        float threshold;
        float rest;
        int32_t shapeAfter;
        Vector3f extentsAfter;
        float thresholdAfter;
        float restAfter;
    };
    // An unknown shape becomes 0 and not the nearest valid one: 2 gives 0, not 1. A NaN goes to
    // the lower limit, 0.00001 for an extent and 0 for the threshold and the rest time, whereas
    // the agent puts its default back.
    const Case cases[] = {
        {2, Vector3f(0.0f, -1.0f, nan), -0.5f, nan, 0, Vector3f(0.00001f, 0.00001f, 0.00001f), 0.0f, 0.0f},
        {1, Vector3f(2.0f, 3.0f, 4.0f), 0.3f, 1.5f, 1, Vector3f(2.0f, 3.0f, 4.0f), 0.3f, 1.5f},
        {-7, Vector3f(1.0f, 1.0f, 1.0f), nan, -2.0f, 0, Vector3f(1.0f, 1.0f, 1.0f), 0.0f, 0.0f},
    };
    // One obstacle serves all rows, which works because each row sets every value it checks.
    NavMeshObstacle& obstacle = Place("Crate");
    for (const Case& c : cases)
    {
        obstacle.SetShape(c.shape);
        obstacle.SetExtents(c.extents);
        obstacle.SetMoveThreshold(c.threshold);
        obstacle.SetTimeToStationary(c.rest);
        obstacle.CheckConsistency();
        EXPECT_EQ(c.shapeAfter, obstacle.GetShape()) << c.shape;
        EXPECT_EQ(c.extentsAfter, obstacle.GetExtents()) << c.shape;
        EXPECT_EQ(c.thresholdAfter, obstacle.GetMoveThreshold()) << c.shape;
        EXPECT_EQ(c.restAfter, obstacle.GetTimeToStationary()) << c.shape;
    }
}

TEST_F(NavMeshObstacleTest, OldStoredFormsBecomeExtentsAndCenter)
{
    struct Case
    {
        const char* what;
        StoredObstacle stored;
        int32_t shape;
        Vector3f extents;
        Vector3f center;
    };
    StoredObstacle version1;
    StoredObstacle version1Bare;
    version1Bare.withRadiusAndHeight = false;
    StoredObstacle version2Box;
    version2Box.version = 2;
    StoredObstacle version2Capsule = version2Box;
    version2Capsule.shape = 0;
    StoredObstacle version2Bare = version2Box;
    version2Bare.withSize = false;
    // Version 1 always becomes a capsule, shape 0, even though 1 is stored. Its radius 0.5 and
    // height 2 give extents (0.5, 1, 0.5), and the center's height becomes half the height, 1
    // instead of 7. A version 2 box halves its size (2, 4, 1) to (1, 2, 0.5) and keeps its center.
    // A version 2 capsule halves only the height, giving (2, 2, 1), and its center moves to height
    // 2. Missing fields leave the default extents.
    const Case cases[] = {
        {"version 1", version1, 0, Vector3f(0.5f, 1.0f, 0.5f), Vector3f(0.25f, 1.0f, -0.5f)},
        {"version 1 without radius and height", version1Bare, 0, Vector3f(0.5f, 1.0f, 0.5f),
         Vector3f(0.25f, 1.0f, -0.5f)},
        {"version 2 box", version2Box, 1, Vector3f(1.0f, 2.0f, 0.5f), Vector3f(0.25f, 7.0f, -0.5f)},
        {"version 2 capsule", version2Capsule, 0, Vector3f(2.0f, 2.0f, 1.0f), Vector3f(0.25f, 2.0f, -0.5f)},
        {"version 2 box without size", version2Bare, 1, Vector3f(0.5f, 1.0f, 0.5f), Vector3f(0.25f, 7.0f, -0.5f)},
    };
    for (const Case& c : cases)
    {
        NavMeshObstacle& obstacle = Place("Old");
        // Kept because the read replaces the obstacle's game object with the null one in the data.
        Moxel::GameObject* gameObject = obstacle.GetGameObjectPtr();
        StoredObstacle stored = c.stored;
        ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(stored, NavMeshObstacle::kClassID), obstacle).read)
            << c.what;
        // The link is put back so that the obstacle belongs to its object again when the scene is
        // torn down.
        obstacle.SetGameObjectInternal(gameObject);
        EXPECT_EQ(c.shape, obstacle.GetShape()) << c.what;
        SCOPED_TRACE(c.what);
        ExpectNear(c.extents, obstacle.GetExtents());
        ExpectNear(c.center, obstacle.GetCenter());
        EXPECT_FALSE(obstacle.GetCarveOnlyStationary()) << c.what;
    }
}

TEST_F(NavMeshObstacleTest, TheCurrentStoredFormReadsBack)
{
    NavMeshObstacle& obstacle = Place("Crate");
    obstacle.SetShape(0);
    obstacle.SetExtents(Vector3f(0.75f, 1.5f, 0.75f));
    // This and the next flag are set opposite to their defaults, so neither can read back
    // correctly by chance.
    obstacle.SetCarving(true);
    obstacle.SetCarveOnlyStationary(false);
    obstacle.SetTimeToStationary(2.0f);
    ReadBackInBothByteOrders(obstacle, NavMeshObstacle::kClassID, [](NavMeshObstacle& read) {
        EXPECT_EQ(0, read.GetShape());
        EXPECT_EQ(Vector3f(0.75f, 1.5f, 0.75f), read.GetExtents());
        EXPECT_TRUE(read.GetCarving());
        EXPECT_FALSE(read.GetCarveOnlyStationary());
        EXPECT_FLOAT_EQ(2.0f, read.GetTimeToStationary());
    });
}

TEST_F(NavMeshObstacleTest, FittingWithoutRendererAndWithAnUnknownShape)
{
    NavMeshObstacle& obstacle = Place("Crate");
    obstacle.SetExtents(Vector3f(3.0f, 3.0f, 3.0f));
    obstacle.SmartReset();
    // Without a renderer the fallback depends on the shape: a box becomes a unit cube, a capsule
    // is twice as high as it is wide.
    EXPECT_EQ(Vector3f(0.5f, 0.5f, 0.5f), obstacle.GetExtents());
    obstacle.SetShape(0);
    obstacle.SmartReset();
    EXPECT_EQ(Vector3f(0.5f, 1.0f, 0.5f), obstacle.GetExtents());

    // The setter stores 2 as given, since only CheckConsistency corrects the shape, so the fit
    // meets a shape it does not know.
    obstacle.SetShape(2);
    obstacle.SetExtents(Vector3f(3.0f, 3.0f, 3.0f));
    obstacle.SmartReset();
    EXPECT_EQ(1u, m_Log.Count("Unknown NavMeshObstacle shape"));
    // The fit changes nothing after its message, so the earlier extents remain.
    EXPECT_EQ(Vector3f(3.0f, 3.0f, 3.0f), obstacle.GetExtents());
}

TEST_F(NavMeshObstacleTest, AMovingObstacleRestsOnlyAfterItsTimeToStationary)
{
    NavMeshObstacle& obstacle = Place("Cart");
    // The first update records where the obstacle is and raises the version from 0 to 1; it does
    // not count as a move.
    obstacle.UpdateMoveState(kFrame);
    EXPECT_EQ(1, obstacle.GetVersion());
    EXPECT_FALSE(obstacle.IsMoving());

    // Below the threshold: nothing.
    TransformOf(obstacle).SetPosition(Vector3f(0.05f, 0.0f, 0.0f));
    // The distance 0.05 is under the threshold of 0.1, and the recorded position stays at 0.
    obstacle.UpdateMoveState(kFrame);
    EXPECT_FALSE(obstacle.IsMoving());
    EXPECT_EQ(1, obstacle.GetVersion());
    // The small moves add up against the snapshot.
    TransformOf(obstacle).SetPosition(Vector3f(0.15f, 0.0f, 0.0f));
    // Measured from the record at 0, the distance is 0.15 and passes the threshold. Starting to
    // move raises the version once.
    obstacle.UpdateMoveState(kFrame);
    EXPECT_TRUE(obstacle.IsMoving());
    EXPECT_EQ(2, obstacle.GetVersion());

    // Moving more than a tenth of the threshold each frame keeps it moving.
    for (int frame = 1; frame <= 20; ++frame)
    {
        // Steps of 0.02 are above a tenth of the threshold, 0.01. The 20 frames last 2 s, well
        // over the 0.5 s rest time, so each step must restart the wait.
        TransformOf(obstacle).SetPosition(Vector3f(0.15f + 0.02f * frame, 0.0f, 0.0f));
        obstacle.UpdateMoveState(kFrame);
        EXPECT_TRUE(obstacle.IsMoving()) << frame;
    }
    // Staying in motion adds no versions; only the start and the end of a move do.
    EXPECT_EQ(2, obstacle.GetVersion());

    // At rest: 0.5 s is not yet more than the time to stationary.
    for (int frame = 0; frame < 5; ++frame)
        obstacle.UpdateMoveState(kFrame);
    EXPECT_TRUE(obstacle.IsMoving());
    EXPECT_EQ(2, obstacle.GetVersion());
    // The sixth still frame brings the wait to 0.6 s, which is more than 0.5. Coming to rest
    // raises the version again, so the new place counts as a change.
    obstacle.UpdateMoveState(kFrame);
    EXPECT_FALSE(obstacle.IsMoving());
    EXPECT_EQ(3, obstacle.GetVersion());
}

TEST_F(NavMeshObstacleTest, WithoutStationaryCarvingEachMoveBeyondTheThresholdIsANewVersion)
{
    NavMeshObstacle& obstacle = Place("Cart");
    // With this off there is no moving state to wait out: a change past the threshold counts at
    // once.
    obstacle.SetCarveOnlyStationary(false);
    obstacle.UpdateMoveState(kFrame);
    EXPECT_EQ(1, obstacle.GetVersion());
    struct Step
    {
        float x;
        int version;
    };
    // Each distance is taken from the last position that gave a version. From 0, 0.2 counts; 0.25
    // is only 0.05 further and does not; 0.5 is 0.3 from 0.2 and counts; staying there does not;
    // 1.0 counts again.
    for (const Step step : {Step{0.2f, 2}, Step{0.25f, 2}, Step{0.5f, 3}, Step{0.5f, 3}, Step{1.0f, 4}})
    {
        TransformOf(obstacle).SetPosition(Vector3f(step.x, 0.0f, 0.0f));
        obstacle.UpdateMoveState(kFrame);
        EXPECT_EQ(step.version, obstacle.GetVersion()) << step.x;
        EXPECT_FALSE(obstacle.IsMoving()) << step.x;
    }
    // Turning moves the corners by the angle times the extents' length.
    TransformOf(obstacle).SetRotation(Quaternionf(0.0f, std::sin(0.05f), 0.0f, std::cos(0.05f)));
    // The quaternion holds half the angle, so this is a turn of 0.1 radians. The extents (0.5, 1,
    // 0.5) have a length of about 1.22, which gives 0.122, just over the threshold of 0.1.
    obstacle.UpdateMoveState(kFrame);
    EXPECT_EQ(5, obstacle.GetVersion());
    TransformOf(obstacle).SetLocalScale(Vector3f(1.05f, 1.0f, 1.0f));
    // Scale is watched as well, but a change of 0.05 is too small to count.
    obstacle.UpdateMoveState(kFrame);
    EXPECT_EQ(5, obstacle.GetVersion());
    TransformOf(obstacle).SetLocalScale(Vector3f(1.2f, 1.0f, 1.0f));
    obstacle.UpdateMoveState(kFrame);
    EXPECT_EQ(6, obstacle.GetVersion());
}

TEST_F(NavMeshObstacleTest, TheCarveShapeIsTheScaledTurnedShapeWithItsBounds)
{
    NavMeshObstacle& box = Place("Crate", Vector3f(1.0f, 2.0f, 3.0f));
    box.SetExtents(Vector3f(1.0f, 0.5f, 0.25f));
    TransformOf(box).SetLocalScale(Vector3f(2.0f, -1.0f, 4.0f));
    // A quarter turn about y: local x points along world -z.
    TransformOf(box).SetRotation(Quaternionf(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)));
    CarveShape shape;
    // The extents are multiplied by the size of the scale without its sign: 1 x 2, 0.5 x 1 and
    // 0.25 x 4 give (2, 0.5, 1).
    box.FillCarveShape(shape);
    EXPECT_EQ(1, shape.shape);
    ExpectNear(Vector3f(2.0f, 0.5f, 1.0f), shape.extents);
    ExpectNear(Vector3f(1.0f, 2.0f, 3.0f), shape.center);
    ExpectNear(Vector3f(0.0f, 0.0f, -1.0f), shape.axisX);
    ExpectNear(Vector3f(0.0f, 1.0f, 0.0f), shape.axisY);
    ExpectNear(Vector3f(1.0f, 0.0f, 0.0f), shape.axisZ);
    // The turn swaps the horizontal extents in the world bounds. The local x extent 2 lies along
    // world z, giving 3 - 2 = 1 to 3 + 2 = 5, and the local z extent 1 lies along world x, giving
    // 0 to 2.
    ExpectNear(Vector3f(0.0f, 1.5f, 1.0f), shape.bounds.min);
    ExpectNear(Vector3f(2.0f, 2.5f, 5.0f), shape.bounds.max);

    // A capsule takes the larger horizontal scale for its radius; its
    // center offset is scaled and turned with the object.
    NavMeshObstacle& capsule = Place("Pillar", Vector3f(0.0f, 0.0f, 0.0f));
    capsule.SetShape(0);
    capsule.SetExtents(Vector3f(0.5f, 2.0f, 0.5f));
    TransformOf(capsule).SetLocalScale(Vector3f(1.0f, 2.0f, 3.0f));
    TransformOf(capsule).SetRotation(Quaternionf(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)));
    capsule.GetGameObject().QueryTransform();
    // The struct still holds the box's values, so the call has to overwrite each field checked
    // below.
    capsule.FillCarveShape(shape);
    // The radius is 0.5 x 3 = 1.5, from the larger of the scales 1 and 3, and is used for both x
    // and z. The half height is 2 x 2 = 4.
    ExpectNear(Vector3f(1.5f, 4.0f, 1.5f), shape.extents);
    ExpectNear(Vector3f(-1.5f, -4.0f, -1.5f), shape.bounds.min);
    ExpectNear(Vector3f(1.5f, 4.0f, 1.5f), shape.bounds.max);
}

TEST_F(NavMeshObstacleTest, RegistriesSwapTheLastIntoTheFreedSlot)
{
    NavMeshObstacle& first = Place("First");
    NavMeshObstacle& second = Place("Second");
    NavMeshObstacle& third = Place("Third");
    ASSERT_EQ(3u, Manager().GetObstacles().size());
    // A handle is the obstacle's index in the manager's list, given in order of registration.
    EXPECT_EQ(0, first.GetRegistryHandle());
    EXPECT_EQ(2, third.GetRegistryHandle());

    // Disabling frees slot 0. The last entry moves into it, so the third obstacle's handle must
    // change from 2 to 0, while the second keeps 1.
    first.SetEnabled(false);
    EXPECT_EQ(-1, first.GetRegistryHandle());
    ASSERT_EQ(2u, Manager().GetObstacles().size());
    EXPECT_EQ(&third, Manager().GetObstacles()[0].obstacle);
    EXPECT_EQ(0, third.GetRegistryHandle());
    EXPECT_EQ(1, second.GetRegistryHandle());
    // The entry's own handles are also -1 while it has no carving or crowd record.
    EXPECT_EQ(-1, Manager().GetObstacles()[0].carvingHandle);
    EXPECT_EQ(-1, Manager().GetObstacles()[0].crowdHandle);

    // The manager's frame step reaches every registered obstacle.
    Manager().UpdateObstacles(kFrame);
    // The disabled obstacle is no longer in the list, so the step passes it by and its version
    // stays 0.
    EXPECT_EQ(0, first.GetVersion());
    EXPECT_EQ(1, second.GetVersion());
    EXPECT_EQ(1, third.GetVersion());
}

TEST_F(NavMeshObstacleTest, AnAgentAndAnObstacleTogetherWarnOncePerRegistration)
{
    const char* warning = "NavMeshAgent and NavMeshObstacle components are active at the same time";
    NavMeshObstacle& obstacle = Place("Both");
    EXPECT_EQ(0u, m_Log.Count(warning));
    NavMeshAgent& agent = AddTo<NavMeshAgent>(obstacle.GetGameObject());
    // Agents and obstacles have separate lists, so both components can hold handle 0.
    EXPECT_EQ(0, agent.GetRegistryHandle());
    EXPECT_EQ(1u, m_Log.Count(warning));
    obstacle.SetEnabled(false);
    // Registering again repeats the check, and this time the obstacle is the one that finds the
    // agent already active.
    obstacle.SetEnabled(true);
    EXPECT_EQ(2u, m_Log.Count(warning));
    // Both stay registered.
    EXPECT_EQ(1u, Manager().GetAgents().size());
    EXPECT_EQ(1u, Manager().GetObstacles().size());
    agent.SetEnabled(false);
    EXPECT_EQ(-1, agent.GetRegistryHandle());
    EXPECT_TRUE(Manager().GetAgents().empty());
}

using NavigationConnectionTest = NavigationManagerTest;

TEST_F(NavigationConnectionTest, ConnectionServicesNeedAMeshAndAnAreaOfTheTable)
{
    const Vector3f start(0.5f, 0.0f, 0.5f);
    const Vector3f end(3.5f, 0.0f, 3.5f);
    // No mesh is loaded yet, so there is nothing to add to and the result is the null reference 0.
    EXPECT_EQ(0u, Manager().AddOffMeshConnection(start, end, 7, 1, 0));
    Vector3f a, b;
    float radius = 0.0f;
    EXPECT_FALSE(Manager().GetOffMeshConnectionEndpoints(1, a, b, radius));

    ASSERT_NE(0u, Manager().LoadData(Asset()));
    // 32 is the first area past the table. 256 + 3 would become the valid area 3 if cut to eight
    // bits, so the range must be checked on the full value.
    for (const uint32_t area : {32u, 40u, 256u + 3u})
        EXPECT_EQ(0u, Manager().AddOffMeshConnection(start, end, 7, 1, area)) << area;
    const MoxelNav::NavPolyRef ref = Manager().AddOffMeshConnection(start, end, 7, 1, 3);
    ASSERT_NE(0u, ref);
    ASSERT_TRUE(Manager().GetOffMeshConnectionEndpoints(ref, a, b, radius));
    EXPECT_EQ(start, a);
    EXPECT_EQ(end, b);
    // The caller gives no radius; the connection takes the walkable radius of the live parameters.
    EXPECT_FLOAT_EQ(Manager().GetLiveParams().walkableRadius, radius);
    const MoxelNav::dtNavMesh& mesh = *Manager().GetInternalNavMesh();
    int32_t userId = 0;
    EXPECT_FALSE(MoxelNav::NavStatusFailed(mesh.offMeshUserId(ref, &userId)));
    EXPECT_EQ(7, userId);
    // The flags hold one bit for the area, so area 3 gives 8.
    EXPECT_EQ(1u << 3, mesh.polyFlags(ref));

    // Switching to the state it has changes nothing.
    const uint32_t counter = mesh.changeCounter();
    Manager().SetOffMeshConnectionActive(ref, true);
    EXPECT_EQ(counter, mesh.changeCounter());
    Manager().SetOffMeshConnectionActive(ref, false);
    // An inactive connection stays in the mesh with its flags at 0, so no area mask can match it.
    EXPECT_EQ(0u, mesh.polyFlags(ref));
    const uint32_t inactiveCounter = mesh.changeCounter();
    Manager().SetOffMeshConnectionActive(ref, false);
    EXPECT_EQ(inactiveCounter, mesh.changeCounter());
    Manager().SetOffMeshConnectionActive(ref, true);
    // Switching on rebuilds the bit from the area, which must therefore outlive the inactive
    // state.
    EXPECT_EQ(1u << 3, mesh.polyFlags(ref));

    Manager().SetOffMeshConnectionCostModifier(ref, 4.0f);
    EXPECT_FLOAT_EQ(4.0f, mesh.offMeshConnectionFromRef(ref)->costOverride);
    Manager().RemoveOffMeshConnection(ref);
    // After removal the old reference no longer resolves, so the lookup reports failure.
    EXPECT_FALSE(Manager().GetOffMeshConnectionEndpoints(ref, a, b, radius));
}

TEST_F(NavMeshObstacleTest, ABodysVelocityMessageReachesTheObstacle)
{
    NavMeshObstacle& obstacle = Place("Cart");
    Vector3f velocity(1.0f, 0.0f, -2.0f);
    MessageData data;
    data.type = kMessageVelocityParameter;
    // The message carries the vector's address as an integer, so the vector must stay alive while
    // the message is handled.
    data.value = reinterpret_cast<uintptr_t>(&velocity);
    obstacle.GetGameObject().SendMessageAny(kOnDidVelocityChange, data);
    EXPECT_EQ(velocity, obstacle.GetVelocity());
}
