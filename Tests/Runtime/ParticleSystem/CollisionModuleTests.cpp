// The collision module on small buffers: the response to a floor plane
// (bounce, dampening, lifetime loss, the kill speed), which contacts record
// events, world rays through a raycast stand-in (the whole motion, or a
// budget of probes that rotates through the particles and fills the plane
// cache), local-space hits reported in world space, and planes from
// transforms, and the physics scene readied before the collision jobs query it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Tests/Runtime/ParticleSystem/ParticleModuleFixture.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestScene.h"

namespace
{
// At the usual speed of 5 a particle covers 0.1 per step, so one that ends at y = -0.05 began at
// 0.05 and met the floor halfway.
constexpr float kCollisionStep = 0.02f;
// The two IDs differ so that the event checks can tell which one ended up in which field.
constexpr int32_t kFloorColliderID = 4242;
constexpr int32_t kFloorBodyID = 4343;

// The world's floor, y = floorHeight, as one collider; records every batch.
class FloorRaycast final : public IRaycast
{
public:
    // Hits are packed at the front of results, so a result's position says nothing about its ray:
    // segmentIndex does. The return value is the number of hits, not of rays.
    int BatchIntersect(const BatchedSegment* segments, int segmentCount, BatchedHit* results, uint32_t layerMask,
                       bool staticOnly) override
    {
        // Copied, since the tests look at the segments after the call, when the caller's array may
        // be gone.
        batches.push_back(Batch{std::vector<BatchedSegment>(segments, segments + segmentCount), layerMask, staticOnly});
        int written = 0;
        for (int k = 0; k < segmentCount; ++k)
        {
            const float y0 = segments[k].start[1] - floorHeight, y1 = segments[k].end[1] - floorHeight;
            // Only a downward crossing counts: a start on the floor is a hit, an end exactly on it
            // is not. Being negated, the test also drops NaN heights, and it ensures y0 - y1 > 0
            // for the division below.
            if (!(y0 >= 0.0f && y1 < 0.0f))
                continue;
            // The share of the segment above the floor: from 0.05 to -0.05 it is 0.05 / 0.1 = 0.5.
            const float f = y0 / (y0 - y1);
            BatchedHit& hit = results[written++];
            hit.segmentIndex = k;
            for (int axis = 0; axis < 3; ++axis)
                hit.point[axis] = segments[k].start[axis] + (segments[k].end[axis] - segments[k].start[axis]) * f;
            hit.normal[0] = hit.normal[2] = 0.0f;
            hit.normal[1] = 1.0f;
            hit.colliderInstanceID = colliderID;
            hit.bodyInstanceID = kFloorBodyID;
        }
        return written;
    }
    void FlushQueryUpdates() override { ++flushes; }
    // The single-ray queries always report no hit, so world contacts in these tests can come only
    // from batches.
    bool Raycast(const Ray&, uint32_t, RaycastHit&, float) override { return false; }
    void RaycastAll(const Ray&, uint32_t, std::vector<RaycastHit>&, float) override {}
    Moxel::GameObject* GetHitGameObject(const RaycastHit&) override { return nullptr; }

    struct Batch
    {
        std::vector<BatchedSegment> segments;
        uint32_t layerMask;
        bool staticOnly;
    };
    std::vector<Batch> batches;
    int flushes = 0;
    float floorHeight = 0.0f;
    int32_t colliderID = kFloorColliderID;
};

class CollisionModuleTest : public testing::Test
{
protected:
    CollisionModuleTest()
    {
        // Simulates in world space, so that positions can be compared with the floor directly; the
        // local-space test turns this on again.
        m_Config.moveWithTransform = false;
        m_Module.enabled = true;
        SetIRaycast(&m_Raycast);
    }
    // The interface is set globally and points at a member of this fixture, so it has to be
    // cleared before that member is destroyed.
    ~CollisionModuleTest() override { SetIRaycast(nullptr); }

    void UseFloorPlane()
    {
        m_Playback.collisionPlanes[0] = Plane{Vector3f(0, 1, 0), 0.0f};
        m_Playback.collisionPlaneCount = 1;
    }

    // n particles that have just fallen through y = 0 at (0, -5, 0).
    void FallThroughFloor(size_t n)
    {
        FillParticles(m_Particles, n);
        for (size_t i = 0; i < n; ++i)
        {
            m_Particles.velocity[i] = Vector3f(0, -5, 0);
            // Spaced one unit apart in x, so that a particle can be recognised by where it is.
            m_Particles.position[i] = Vector3f(static_cast<float>(i), -0.05f, 0.0f);
        }
    }

    // The module does not move the particles: it takes their positions as the end of the motion
    // and works back to the start from velocity and step. A test must therefore place them again
    // before each step that should hit.
    void Step() { m_Module.Update(m_Config, m_Playback, m_Particles, 0, kCollisionStep); }

    CollisionModule m_Module;
    ParticleSystemConfig m_Config;
    ParticleSystemPlayback m_Playback;
    ParticleBuffer m_Particles;
    FloorRaycast m_Raycast;
};

// The speed away from the plane is 5 * bounce * (1 - dampen), so full bounce at half dampening and
// half bounce without any both leave at 2.5. Bounce does not touch the slide along the plane.
TEST_F(CollisionModuleTest, AFloorPlaneReflectsTheNormalSpeedByBounceAndAllOfItByDampening)
{
    const struct
    {
        float bounce, dampen, leavingY;
    } cases[] = {
        {1.0f, 0.0f, 5.0f},
        {0.0f, 0.0f, 0.0f},
        {1.0f, 0.5f, 2.5f},
        {0.5f, 0.0f, 2.5f},
    };
    for (const auto& c : cases)
    {
        m_Module.bounce = c.bounce;
        m_Module.dampen = c.dampen;
        UseFloorPlane();
        FallThroughFloor(1);
        // The sideways speed of 2 makes the two effects separable; a straight fall would have no
        // slide to measure.
        m_Particles.velocity[0] = Vector3f(2, -5, 0);
        Step();
        ASSERT_EQ(1u, m_Particles.GetCount());
        EXPECT_NEAR(c.leavingY, m_Particles.velocity[0].y, 1e-5f) << c.bounce << " " << c.dampen;
        EXPECT_NEAR(2.0f * (1.0f - c.dampen), m_Particles.velocity[0].x, 1e-5f) << "the slide keeps 1 - dampen";
        // The radius counts as well: the particle's centre must end at least that far from the
        // plane, even when it does not bounce.
        EXPECT_GE(m_Particles.position[0].y, m_Module.particleRadius - 1e-5f) << "the particle ends above the plane";
    }
}

TEST_F(CollisionModuleTest, LifetimeLossKillsAtTheSecondHitAndSlowParticlesDie)
{
    m_Module.energyLossOnCollision = 0.5f;
    UseFloorPlane();
    FallThroughFloor(1);
    // The loss is a share of the start lifetime, not of what remains: 0.5 * 2 = 1 per hit. So 1.9
    // drops to 0.9, and the next hit takes it below zero; half of the remainder would have left
    // 0.95.
    m_Particles.startLifetime[0] = 2.0f;
    m_Particles.lifetime[0] = 1.9f;
    Step();
    ASSERT_EQ(1u, m_Particles.GetCount());
    EXPECT_FLOAT_EQ(0.9f, m_Particles.lifetime[0]);
    // The first hit sent it upwards, so it is put back below the floor and falling for the second.
    m_Particles.position[0] = Vector3f(0, -0.05f, 0);
    m_Particles.velocity[0] = Vector3f(0, -5, 0);
    Step();
    EXPECT_EQ(0u, m_Particles.GetCount()) << "the second hit leaves no lifetime";

    m_Module.energyLossOnCollision = 0.0f;
    m_Module.minKillSpeed = 6.0f;
    FallThroughFloor(3);
    // This one ends at y = 3 and hits nothing. It flies at 5, also below the limit of 6, and
    // survives: the kill speed applies only to particles that hit.
    m_Particles.position[1] = Vector3f(1, 3, 0);
    Step();
    ASSERT_EQ(1u, m_Particles.GetCount()) << "both hitting particles leave at 5, below the kill speed";
    EXPECT_FLOAT_EQ(3.0f, m_Particles.position[0].y);
}

TEST_F(CollisionModuleTest, AParticleMovedIntoAKilledOnesSlotKeepsItsOwnWorldContact)
{
    // Every hit kills: each killed particle's slot takes the last one, whose
    // own ray hit too, except the one left high above the floor.
    m_Module.type = CollisionModule::kWorldType;
    // Above the speed of 5 at which they leave, so a contact is always fatal.
    m_Module.minKillSpeed = 6.0f;
    FallThroughFloor(5);
    m_Particles.position[2] = Vector3f(2, 3, 0);
    Step();
    // Removing a particle changes which one a slot holds while contacts are still being applied.
    // If a moved particle lost its contact, more than one would be left; if it passed one on to
    // the survivor, none would.
    ASSERT_EQ(1u, m_Particles.GetCount());
    EXPECT_EQ(3.0f, m_Particles.position[0].y);
}

// The default type uses planes. With none set it must not fall back on world rays, hence the check
// that no batch was cast.
TEST_F(CollisionModuleTest, PlanesTypeWithoutPlanesLeavesParticlesAlone)
{
    FallThroughFloor(4);
    Step();
    ASSERT_EQ(4u, m_Particles.GetCount());
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(-5.0f, m_Particles.velocity[i].y);
    EXPECT_TRUE(m_Raycast.batches.empty());
}

TEST_F(CollisionModuleTest, OnlyWorldContactsWithAColliderRecordEvents)
{
    m_Module.collisionMessages = true;
    UseFloorPlane();
    FallThroughFloor(2);
    Step();
    // Asking for messages sets up the event storage even though a plane contact then adds nothing
    // to it.
    EXPECT_TRUE(m_Particles.UsesCollisionEvents());
    EXPECT_TRUE(m_Particles.collisionEvents.GetCurrent().empty()) << "plane contacts name no collider";

    m_Module.type = CollisionModule::kWorldType;
    // An ID of 0 stands for no collider: the response still happens, but there is nothing to
    // report.
    m_Raycast.colliderID = 0;
    FallThroughFloor(2);
    Step();
    EXPECT_FLOAT_EQ(5.0f, m_Particles.velocity[0].y) << "a collider without an ID still bounces";
    EXPECT_TRUE(m_Particles.collisionEvents.GetCurrent().empty());

    m_Raycast.colliderID = kFloorColliderID;
    FallThroughFloor(2);
    Step();
    const ParticleCollisionEventList& events = m_Particles.collisionEvents.GetCurrent();
    ASSERT_EQ(2u, events.size());
    for (const ParticleCollisionEvent& event : events)
    {
        EXPECT_EQ(kFloorColliderID, event.colliderInstanceID);
        EXPECT_EQ(static_cast<uint32_t>(kFloorBodyID), event.colliderUserValue);
        EXPECT_NEAR(0.0f, event.intersection.y, 1e-4f);
        // The event keeps the velocity of the impact, -5, not the 5 that the particle leaves with.
        EXPECT_EQ(-5.0f, event.velocity.y);
        EXPECT_EQ(1.0f, event.normal.y);
    }
}

TEST_F(CollisionModuleTest, ExactWorldRaysFollowEachParticlesWholeStep)
{
    m_Module.type = CollisionModule::kWorldType;
    // An arbitrary mask, expected to arrive at the ray cast unchanged.
    m_Module.collidesWith.m_Bits = 0x30u;
    FallThroughFloor(3);
    m_Particles.position[2] = Vector3f(2, 4, 0);
    Step();
    // One batch carries the rays of all three particles, including the one far above the floor:
    // the motion is not tested before the cast.
    ASSERT_EQ(1u, m_Raycast.batches.size());
    const FloorRaycast::Batch& batch = m_Raycast.batches[0];
    EXPECT_EQ(3u, batch.segments.size());
    EXPECT_EQ(0x30u, batch.layerMask);
    EXPECT_FALSE(batch.staticOnly);
    EXPECT_FLOAT_EQ(0.05f, batch.segments[0].start[1]) << "the ray starts where the step began";
    EXPECT_FLOAT_EQ(-0.05f, batch.segments[0].end[1]);
    EXPECT_FLOAT_EQ(5.0f, m_Particles.velocity[0].y);
    EXPECT_FLOAT_EQ(-5.0f, m_Particles.velocity[2].y) << "a particle above the floor flies on";
}

TEST_F(CollisionModuleTest, BudgetedRaysRotateThroughTheParticlesAndTheCacheAnswersTheRest)
{
    m_Module.type = CollisionModule::kWorldType;
    // Switches from whole-motion rays to budgeted probes against static colliders, whose results
    // go into the plane cache.
    m_Module.quality = 1;
    m_Module.voxelSize = 0.5f;
    constexpr size_t kParticles = 1000;
    FillParticles(m_Particles, kParticles);
    // All fall in one cell just above the floor (a probe of 4 voxels finds
    // it), told apart by x.
    auto XOf = [](size_t i) { return 0.1f + static_cast<float>(i) * 1e-4f; };
    // Places all particles again, since every step takes the current positions as the end of a
    // motion. They start at y = 0.25 and end at 0.15, so none reaches the floor while the cache is
    // being filled.
    auto drop = [this, &XOf] {
        for (size_t i = 0; i < kParticles; ++i)
        {
            m_Particles.position[i] = Vector3f(XOf(i), 0.15f, 0.1f);
            m_Particles.velocity[i] = Vector3f(0, -5, 0);
        }
    };
    size_t expectedStart = 0;
    for (int frame = 0; frame < 3; ++frame)
    {
        drop();
        // The budget is used up as rays are cast: the first step takes all 100, and the second,
        // finding none, must not send even an empty batch.
        m_Playback.collisionBudget = 100;
        Step();
        Step();
        ASSERT_EQ(static_cast<size_t>(frame + 1), m_Raycast.batches.size()) << "the second step has no rays left";
        const FloorRaycast::Batch& first = m_Raycast.batches[frame];
        EXPECT_EQ(100u, first.segments.size()) << "frame " << frame;
        EXPECT_TRUE(first.staticOnly);
        // The first ray of each frame belongs to particle 0, 100 and 200 in turn, recognised by
        // its x.
        EXPECT_FLOAT_EQ(XOf(expectedStart), first.segments[0].start[0]) << "rays start where the last stopped";
        // A probe is 4 * 0.5 = 2 units long, far beyond the 0.1 travelled, so it finds the floor
        // before the particles get there.
        EXPECT_NEAR(2.0f, first.segments[0].start[1] - first.segments[0].end[1], 1e-4f) << "4 voxels long";
        EXPECT_EQ(static_cast<int64_t>(expectedStart + 100), m_Playback.collisionRayCursor);
        expectedStart += 100;
    }
    // The x values run from 0.1 to just under 0.2, inside one voxel, so 300 rays share a single
    // entry.
    EXPECT_EQ(1u, m_Module.GetPlaneCache().GetCount()) << "one cell, one direction";

    // Outside the fresh range the cache answers: every particle reached the floor.
    m_Playback.collisionBudget = 0;
    m_Playback.collisionRayCursor = 0;
    for (size_t i = 0; i < kParticles; ++i)
    {
        // The motion now runs from y = 0.08 to -0.02 and crosses the cached plane. Its start is
        // still in the cell where the probes began, which the lookup depends on.
        m_Particles.position[i] = Vector3f(XOf(i), -0.02f, 0.1f);
        m_Particles.velocity[i] = Vector3f(0, -5, 0);
    }
    Step();
    for (size_t i = 0; i < kParticles; ++i)
        ASSERT_FLOAT_EQ(5.0f, m_Particles.velocity[i].y) << i;
}

TEST_F(CollisionModuleTest, ALocalSpaceSystemCastsAndReportsInWorldSpace)
{
    m_Config.moveWithTransform = true;
    m_Module.type = CollisionModule::kWorldType;
    m_Module.collisionMessages = true;
    m_Playback.localToWorld.SetTranslate(Vector3f(10, 2, 0));
    // The inverse is written by hand, as the test sets the playback directly; the two matrices
    // must undo each other.
    m_Playback.worldToLocal.SetTranslate(Vector3f(-10, -2, 0));
    FillParticles(m_Particles, 1);
    // In the world this is (11, -0.05, 0), just through the floor.
    m_Particles.position[0] = Vector3f(1, -2.05f, 0);
    m_Particles.velocity[0] = Vector3f(0, -5, 0);
    Step();
    ASSERT_EQ(1u, m_Raycast.batches.size());
    EXPECT_FLOAT_EQ(11.0f, m_Raycast.batches[0].segments[0].start[0]);
    EXPECT_NEAR(0.05f, m_Raycast.batches[0].segments[0].start[1], 1e-5f);
    ASSERT_EQ(1u, m_Particles.collisionEvents.GetCurrent().size());
    const ParticleCollisionEvent& event = m_Particles.collisionEvents.GetCurrent()[0];
    EXPECT_NEAR(11.0f, event.intersection.x, 1e-5f);
    EXPECT_NEAR(0.0f, event.intersection.y, 1e-4f);
    // The floor lies at y = -2 in the system's space and the particle ends 0.05 above it. Only the
    // ray and the event are in world space.
    EXPECT_NEAR(-2.0f + 0.05f, m_Particles.position[0].y, 1e-4f) << "the particle stays in its own space";
}

TEST_F(CollisionModuleTest, EventsAreSortedByCollider)
{
    m_Module.type = CollisionModule::kWorldType;
    m_Module.collisionMessages = true;
    // Three steps add to the same list, and colliders arriving as 9, 3, 7 must come out in
    // ascending order.
    for (int32_t collider : {9, 3, 7})
    {
        m_Raycast.colliderID = collider;
        FallThroughFloor(1);
        Step();
    }
    const ParticleCollisionEventList& events = m_Particles.collisionEvents.GetCurrent();
    ASSERT_EQ(3u, events.size());
    EXPECT_EQ(3, events[0].colliderInstanceID);
    EXPECT_EQ(7, events[1].colliderInstanceID);
    EXPECT_EQ(9, events[2].colliderInstanceID);
}

TEST(VoxelPlaneCache, KeysByCellAndDirectionClass)
{
    VoxelPlaneCache cache;
    const VoxelPlaneEntry floor{Plane{Vector3f(0, 1, 0), 0.0f}, 5, 6};
    // The cell is longer along the direction of travel: with voxels of 0.5 it spans 0.5 in x and z
    // but 4 * 0.5 = 2 in y. So a start at y = 1.9 finds this entry, while y = 2.1 and x = 0.6 fall
    // into neighbouring cells.
    cache.Insert(Vector3f(0.1f, 0.1f, 0.1f), Vector3f(0, -1, 0), 0.5f, floor);
    const struct
    {
        // Directions are grouped by main axis and sign: (0.1, -3, 0) counts as straight down,
        // while up is another class. A zero direction or a NaN start has no key and finds nothing.
        Vector3f start, direction;
        bool found;
    } cases[] = {
        {Vector3f(0.4f, 1.9f, 0.4f), Vector3f(0.1f, -3, 0), true},
        {Vector3f(0.6f, 0.1f, 0.1f), Vector3f(0, -1, 0), false},
        {Vector3f(0.1f, 2.1f, 0.1f), Vector3f(0, -1, 0), false},
        {Vector3f(0.1f, 0.1f, 0.1f), Vector3f(0, 1, 0), false},
        {Vector3f(0.1f, 0.1f, 0.1f), Vector3f(0, 0, 0), false},
        {Vector3f(std::numeric_limits<float>::quiet_NaN(), 0.1f, 0.1f), Vector3f(0, -1, 0), false},
    };
    for (const auto& c : cases)
    {
        const VoxelPlaneEntry* entry = cache.Find(c.start, c.direction, 0.5f);
        EXPECT_EQ(c.found, entry != nullptr) << c.start.x << " " << c.start.y << " " << c.direction.y;
        if (entry != nullptr)
        {
            EXPECT_EQ(5, entry->colliderInstanceID);
        }
    }
    // Such coordinates exceed the range of a cell index. They are clamped to its ends, so 1e30 and
    // 3e30 share a cell.
    cache.Insert(Vector3f(1e30f, -1e30f, 0), Vector3f(1, 0, 0), 0.5f, floor);
    EXPECT_NE(nullptr, cache.Find(Vector3f(3e30f, -3e30f, 0), Vector3f(1, 0, 0), 0.5f)) << "far cells saturate";
    cache.Clear();
    EXPECT_EQ(0u, cache.GetCount());
}

// Adds nothing to the scene; the class gives these tests a suite name of their own.
class CollisionPlaneScene : public ParticleScene
{
};

TEST_F(CollisionPlaneScene, TheSceneIsReadiedForQueriesBeforeTheCollisionJobsStart)
{
    FloorRaycast raycast;
    SetIRaycast(&raycast);
    ParticleSystem* system = AddSystem(*MakeGameObject());
    system->Play(false);
    BeginParticleUpdate(0.02f, 0.0);
    CompleteParticleUpdate();
    // Readying the physics scene is skipped while no system needs it.
    EXPECT_EQ(0, raycast.flushes) << "no system collides";
    system->GetCollisionModule().enabled = true;
    system->GetCollisionModule().type = CollisionModule::kWorldType;
    BeginParticleUpdate(0.02f, 0.0);
    CompleteParticleUpdate();
    // One update with a colliding system flushes exactly once.
    EXPECT_EQ(1, raycast.flushes);
    SetIRaycast(nullptr);
}

TEST_F(CollisionPlaneScene, PlanesComeFromTransformsInTheSimulationSpace)
{
    Moxel::GameObject* floor = MakeGameObject(Vector3f(0, -1, 0));
    Moxel::GameObject* emitter = MakeGameObject(Vector3f(0, 3, 0));
    ParticleSystem* system = AddSystem(*emitter);
    CollisionModule& collision = system->GetCollisionModule();
    collision.enabled = true;
    const PPtr<Transform> floorTransform(floor->QueryComponent<Transform>()->GetInstanceID());
    collision.planes[0] = floorTransform;
    // Slot 1 is left empty between the two: the prepared planes are packed together, so the count
    // is 2 and not 3.
    collision.planes[2] = floorTransform;
    for (bool local : {false, true})
    {
        system->GetConfig().moveWithTransform = local;
        system->PrepareUpdate(0.0f, 0.0);
        const ParticleSystemPlayback& playback = system->GetPlayback();
        ASSERT_EQ(2, playback.collisionPlaneCount) << "null references are skipped";
        EXPECT_FLOAT_EQ(1.0f, playback.collisionPlanes[0].normal.y);
        // A plane holds the points where normal.p + distance = 0. In the world the floor is at y =
        // -1, giving 1; seen from the emitter at y = 3 it is at -4, giving 4.
        EXPECT_FLOAT_EQ(local ? 4.0f : 1.0f, playback.collisionPlanes[0].distance);
    }
}
}  // namespace
