// The frame update of every listed system: paused time, systems dropped at
// the frame start, the retiring of finished systems, and frames of many
// systems run on job workers and inline, also colliding with a real
// physics scene (the ThreadSanitizer run covers these).
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysXRaycast.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Threading/JobScheduling.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestScene.h"

namespace
{
// Runs particle frames through the global begin, end and complete calls and checks the listed
// systems between and after them. A begin call drops inactive systems, prepares the rest and hands
// them to jobs, and the later calls finish that work and retire systems that are done. The
// fixtures build on one another: one makes playing systems with a chosen emission rate, one adds a
// physics scene with a floor, and one sets the collision ray budgets directly without running a
// frame. Tests that compare workers with inline runs repeat the same seeded setup without and with
// a job queue.
class ParticleFrameUpdate : public ParticleScene
{
protected:
    // The rate is written both as the scalar and in its baked form, so the two agree before the
    // system plays. With the default rate of 0 the system emits nothing, and a test can place
    // particles itself or count on there being none.
    ParticleSystem* MakePlayingSystem(float rate = 0.0f)
    {
        Moxel::GameObject* object = MakeGameObject();
        ParticleSystem* system = AddSystem(*object);
        EmissionModule& emission = system->GetEmissionModule();
        emission.rate.scalar = rate;
        emission.rate.baked = emission.rate.Bake(rate);
        system->Play();
        return system;
    }
    ParticleSystemManager& Manager() { return *GetParticleSystemManagerPtr(); }
    // Leaves out CompleteParticleUpdate, so a test that needs that call, or a check between begin
    // and end, spells its frame out instead.
    void Frame(float dt)
    {
        BeginParticleUpdate(dt, 0.0);
        EndParticleUpdate();
    }
};

TEST_F(ParticleFrameUpdate, PausedTimeStartsNoJobAndRetiresNothing)
{
    ParticleSystem* finished = MakePlayingSystem();
    // With a rate of 0 it has no particles either, so it is ready to be retired and only the
    // paused time keeps it listed.
    finished->GetPlayback().stopEmitting = true;
    BeginParticleUpdate(0.0f, 0.0);
    EXPECT_FALSE(Manager().jobsPending);
    EXPECT_FALSE(finished->GetPlayback().inJob);
    EndParticleUpdate();
    EXPECT_TRUE(finished->IsPlaying());
    EXPECT_GE(finished->GetUpdateListIndex(), 0);
    // Completing when no job was started must leave the manager as it was.
    CompleteParticleUpdate();
    EXPECT_FALSE(Manager().jobsPending);
}

TEST_F(ParticleFrameUpdate, ADeactivatedObjectIsDroppedAndTheMovedSystemStillPrepared)
{
    ParticleSystem* first = MakePlayingSystem();
    ParticleSystem* second = MakePlayingSystem();
    ParticleSystem* last = MakePlayingSystem();
    // Its game object went inactive while the system stayed listed.
    first->GetGameObject().Deactivate(0);
    // Removing and adding again fixes the order as first, second, last in slots 0, 1 and 2. The
    // test depends on it: the system to drop must come before the one that is moved into its slot.
    Manager().Remove(*last);
    Manager().Remove(*second);
    Manager().Add(*first);
    Manager().Add(*second);
    Manager().Add(*last);
    ASSERT_EQ(0, first->GetUpdateListIndex());
    // The 3 is looked up below in row 0, column 3 of the prepared matrix, which shows that the
    // moved system got this frame's transform.
    last->GetGameObject().QueryTransform()->SetPosition(Vector3f(3, 0, 0));
    BeginParticleUpdate(0.02f, 0.0);
    // Dropping slot 0 moves the system of slot 2 into it, so the begin step has to visit slot 0 a
    // second time. Going straight on to slot 1 would leave the moved system unprepared for this
    // frame.
    EXPECT_EQ(-1, first->GetUpdateListIndex());
    EXPECT_EQ(0, last->GetUpdateListIndex()) << "the last system moved into the freed slot";
    EXPECT_TRUE(last->GetPlayback().inJob) << "and was prepared in the same frame";
    EXPECT_EQ(3.0f, last->GetPlayback().localToWorld.Get(0, 3));
    EXPECT_TRUE(second->GetPlayback().inJob);
    EndParticleUpdate();
    EXPECT_FALSE(last->GetPlayback().inJob);
}

TEST_F(ParticleFrameUpdate, AFinishedSystemLeavesTheListAfterItsLastParticle)
{
    ParticleSystem* system = MakePlayingSystem();
    system->GetConfig().looping = false;
    system->GetConfig().lengthInSec = 0.1f;
    system->GetInitialModule().startLifetime.scalar = 0.2f;
    system->GetEmissionModule().rate.scalar = 100.0f;
    system->GetEmissionModule().rate.baked = system->GetEmissionModule().rate.Bake(100.0f);
    // Six frames of 0.02 make 0.12 seconds, past the length of 0.1, so emission has stopped.
    // Particles live for 0.2 seconds, so even the oldest is still alive.
    for (int frame = 0; frame < 6; ++frame)
        Frame(0.02f);
    EXPECT_TRUE(system->GetPlayback().stopEmitting);
    EXPECT_GT(system->GetParticles().GetCount(), 0u);
    EXPECT_GE(system->GetUpdateListIndex(), 0) << "listed while particles live";
    // Now 21 frames or 0.42 seconds have run. The last particle was born by about 0.1 and dead by
    // about 0.3, so the list has had time to let the system go.
    for (int frame = 0; frame < 15; ++frame)
        Frame(0.02f);
    EXPECT_EQ(0u, system->GetParticles().GetCount());
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_EQ(-1, system->GetUpdateListIndex());
}

TEST_F(ParticleFrameUpdate, TheModuleIsTheEnginesParticleInterface)
{
    // Kept so that the last line can put it back. The module is a local object, and the global
    // pointer must not outlast it.
    IParticleSystem* interface = GetIParticleSystem();
    ParticlesModule module;
    SetIParticleSystem(&module);
    ParticleSystem* system = MakePlayingSystem(50.0f);
    BeginParticleUpdate(0.1f, 0.0);
    // Completes straight after begin, with no end call between: the interface call alone has to
    // finish the pending jobs. A rate of 50 over 0.1 seconds gives the 5 particles.
    GetIParticleSystem()->CompleteUpdate();
    EXPECT_FALSE(Manager().jobsPending);
    EXPECT_EQ(5u, system->GetParticles().GetCount());
    SetIParticleSystem(interface);
}

// A frame of many systems gives the same particles with workers as inline.
TEST_F(ParticleFrameUpdate, ManySystemsOnWorkersMatchTheInlineRun)
{
    constexpr int kSystems = 64;
    std::vector<size_t> counts[2];
    // Pass 0 runs before this test creates a job queue and is the inline reference; pass 1 repeats
    // it with workers.
    for (int withWorkers = 0; withWorkers < 2; ++withWorkers)
    {
        if (withWorkers)
            CreateJobQueue();
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < kSystems; ++i)
        {
            // Rates run from 100 to 163, so the systems differ in their work and results that land
            // in the wrong system can show up in the counts.
            systems.push_back(MakePlayingSystem(100.0f + static_cast<float>(i)));
            // The seed goes into the config first because ResetSeed reads it from there. Both
            // passes use seeds 1 to 64, without which their particles could not be compared.
            systems.back()->GetConfig().randomSeed = static_cast<uint32_t>(i + 1);
            systems.back()->GetInitialModule().ResetSeed(systems.back()->GetConfig());
        }
        for (int frame = 0; frame < 10; ++frame)
            Frame(0.033f);
        for (ParticleSystem* system : systems)
        {
            counts[withWorkers].push_back(system->GetParticles().GetCount());
            system->Deactivate(0);
        }
        if (withWorkers)
            DestroyJobQueue();
    }
    EXPECT_EQ(counts[0], counts[1]);
    // Two runs that emitted nothing would also be equal, so this rules out an empty match.
    EXPECT_GT(counts[0].front(), 0u);
}
}  // namespace

namespace
{
// A physics scene over the kit layer with one floor box, top at y = 0, and
// the kit's raycast service.
class WorldCollisionFrames : public ParticleFrameUpdate
{
protected:
    // Takes the current services before replacing them. The physics interface is set before the
    // manager is made, and the manager is in its context slot before it awakes; the floor's
    // collider comes last, when the scene it joins is there.
    WorldCollisionFrames() : m_Interface(GetIPhysics()), m_Raycast(GetIRaycast())
    {
        SetIPhysics(&m_Physics);
        m_Manager = ProduceObject<PhysicsManager>();
        SetManagerPtrInContext(PhysicsManager::kManagerContextSlot, m_Manager);
        m_Manager->AwakeFromLoad(0);
        InstallPhysXRaycast();
        // The centre at -0.1 plus half of the 0.2 height puts the top at y = 0.
        m_Floor = MakeGameObject(Vector3f(0, -0.1f, 0));
        m_Floor->QueryTransform()->SetLocalScale(Vector3f(40, 0.2f, 40));
        AddComponentToGameObject(*m_Floor, BoxCollider::kClassID, nullptr);
    }
    ~WorldCollisionFrames() override
    {
        // Its collider goes before the scene it is in.
        DestroyObjectWithChecks(m_Floor, false);
        ReleasePhysXRaycast();
        SetIRaycast(m_Raycast);
        // The slot is emptied before the manager is destroyed, so a lookup cannot find a dead
        // object.
        SetManagerPtrInContext(PhysicsManager::kManagerContextSlot, nullptr);
        DestroySingleObject(m_Manager);
        // Must happen in the destructor's body: m_Physics is a member and is destroyed right after
        // it, when the global pointer may no longer refer to it.
        SetIPhysics(m_Interface);
    }

    PhysicsModule m_Physics;
    IPhysics* m_Interface;
    IRaycast* m_Raycast;
    PhysicsManager* m_Manager = nullptr;
    Moxel::GameObject* m_Floor = nullptr;
};

// Sixteen systems falling onto the floor, exact and budgeted, query the
// scene from the collision group's workers at once; the particles they
// keep and those that bounced match the same frames run inline.
TEST_F(WorldCollisionFrames, SixteenSystemsOnWorkersMatchTheInlineRun)
{
    constexpr int kSystems = 16;
    std::vector<size_t> counts[2], bounced[2];
    for (int withWorkers = 0; withWorkers < 2; ++withWorkers)
    {
        if (withWorkers)
            CreateJobQueue();
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < kSystems; ++i)
        {
            ParticleSystem* system = MakePlayingSystem(200.0f);
            // The systems stand 0.5 apart from x = 0 to 7.5 and 0.5 above the floor, well inside
            // its width of 40.
            system->GetGameObject().QueryTransform()->SetPosition(Vector3f(0.5f * static_cast<float>(i), 0.5f, 0));
            system->GetConfig().randomSeed = static_cast<uint32_t>(i + 1);
            system->GetConfig().moveWithTransform = false;
            system->GetInitialModule().ResetSeed(system->GetConfig());
            // The shape's random numbers are seeded too, since this test compares how particles
            // move and not just how many there are.
            system->GetShapeModule().ResetSeed(system->GetConfig());
            system->GetInitialModule().gravityModifier = 1.0f;
            CollisionModule& collision = system->GetCollisionModule();
            collision.enabled = true;
            collision.type = CollisionModule::kWorldType;
            // Even systems are exact (0) and odd ones share the ray budget (1). System 0, which
            // the last check looks at, is therefore exact.
            collision.quality = i % 2;
            collision.bounce = 0.5f;
            systems.push_back(system);
        }
        for (int frame = 0; frame < 20; ++frame)
        {
            BeginParticleUpdate(0.033f, 0.0);
            // The collision group is over when the frame's particle update
            // returns, before the behaviours' LateUpdate: the physics scene,
            // stepped only in the fixed steps before, never steps under it.
            for (ParticleSystem* system : systems)
                ASSERT_NEAR(0.033f * static_cast<float>(frame + 1), system->GetPlayback().time, 1e-4f);
            // Written out instead of calling Frame, because the time check above has to sit
            // between begin and end.
            EndParticleUpdate();
            CompleteParticleUpdate();
        }
        for (ParticleSystem* system : systems)
        {
            const ParticleBuffer& particles = system->GetParticles();
            size_t up = 0;
            for (size_t k = 0; k < particles.GetCount(); ++k)
                up += particles.velocity[k].y > 0.0f ? 1 : 0;
            counts[withWorkers].push_back(particles.GetCount());
            bounced[withWorkers].push_back(up);
            system->Deactivate(0);
        }
        if (withWorkers)
            DestroyJobQueue();
    }
    // Compared system by system, so a surplus in one cannot hide a loss in another.
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_EQ(bounced[0], bounced[1]);
    EXPECT_GT(bounced[0].front(), 0u) << "particles of an exact system bounced off the floor";
}

class CollisionBudgets : public ParticleFrameUpdate
{
protected:
    // The system's rate is 0, so its particle count is exactly the number placed here. They may
    // all share one point, because the budget tests look at counts and not at positions.
    ParticleSystem* MakeWorldCollider(size_t particles, int32_t quality)
    {
        ParticleSystem* system = MakePlayingSystem();
        CollisionModule& collision = system->GetCollisionModule();
        collision.enabled = true;
        collision.type = CollisionModule::kWorldType;
        collision.quality = quality;
        PlaceParticles(*system, std::vector<Vector3f>(particles, Vector3f(0, 0, 0)));
        return system;
    }
};

TEST_F(CollisionBudgets, MediumQualitySplitsTheBudgetAndGivesTheRestToTheEarlier)
{
    ParticleSystem* large = MakeWorldCollider(100, 1);
    ParticleSystem* small = MakeWorldCollider(10, 1);
    ParticleSystem* exact = MakeWorldCollider(7, 0);
    ParticleSystem* planes = MakeWorldCollider(5, 1);
    planes->GetCollisionModule().type = CollisionModule::kPlanesType;
    // Only the two medium world colliders share the 64, which gives 32 each. The small one needs
    // 10 and leaves 22 for the large one. Since 54 + 10 is already 64, the exact system's 7 rays
    // come on top of the budget.
    UpdateCollisionBudgets(64);
    EXPECT_EQ(54, large->GetCollisionBudget().budget) << "32, then the 22 the small system left";
    EXPECT_EQ(10, small->GetCollisionBudget().budget);
    EXPECT_EQ(7, exact->GetCollisionBudget().budget) << "exact quality casts a ray per particle";
    EXPECT_EQ(0, planes->GetCollisionBudget().budget) << "plane collisions cast no rays";
    // A negative budget counts as none and must not reach a system as a negative number.
    UpdateCollisionBudgets(-5);
    EXPECT_EQ(0, large->GetCollisionBudget().budget);
}

TEST_F(CollisionBudgets, ALowQualitySystemCastsRaysOnEveryFifthFrame)
{
    ParticleSystem* system = MakeWorldCollider(20, 2);
    std::vector<int> framesWithRays;
    for (int frame = 0; frame < 15; ++frame)
    {
        // Nothing else runs in this loop, so the count of five advances with the budget updates
        // themselves. The first rays come on the fifth call, frame 4.
        UpdateCollisionBudgets(64);
        if (system->GetCollisionBudget().budget > 0)
            framesWithRays.push_back(frame);
    }
    EXPECT_EQ((std::vector<int>{4, 9, 14}), framesWithRays);
}
}  // namespace
