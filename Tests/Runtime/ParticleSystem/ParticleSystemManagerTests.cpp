// The frame update of every listed system: paused time, systems dropped at
// the frame start, the retiring of finished systems, and one frame of many
// systems run on job workers and inline.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Threading/JobScheduling.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestScene.h"

namespace
{
class ParticleFrameUpdate : public ParticleScene
{
protected:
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
    void Frame(float dt)
    {
        BeginParticleUpdate(dt, 0.0);
        EndParticleUpdate();
    }
};

TEST_F(ParticleFrameUpdate, PausedTimeStartsNoJobAndRetiresNothing)
{
    ParticleSystem* finished = MakePlayingSystem();
    finished->GetPlayback().stopEmitting = true;
    BeginParticleUpdate(0.0f, 0.0);
    EXPECT_FALSE(Manager().jobsPending);
    EXPECT_FALSE(finished->GetPlayback().inJob);
    EndParticleUpdate();
    EXPECT_TRUE(finished->IsPlaying());
    EXPECT_GE(finished->GetUpdateListIndex(), 0);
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
    Manager().Remove(*last);
    Manager().Remove(*second);
    Manager().Add(*first);
    Manager().Add(*second);
    Manager().Add(*last);
    ASSERT_EQ(0, first->GetUpdateListIndex());
    last->GetGameObject().QueryTransform()->SetPosition(Vector3f(3, 0, 0));
    BeginParticleUpdate(0.02f, 0.0);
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
    for (int frame = 0; frame < 6; ++frame)
        Frame(0.02f);
    EXPECT_TRUE(system->GetPlayback().stopEmitting);
    EXPECT_GT(system->GetParticles().GetCount(), 0u);
    EXPECT_GE(system->GetUpdateListIndex(), 0) << "listed while particles live";
    for (int frame = 0; frame < 15; ++frame)
        Frame(0.02f);
    EXPECT_EQ(0u, system->GetParticles().GetCount());
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_EQ(-1, system->GetUpdateListIndex());
}

TEST_F(ParticleFrameUpdate, TheModuleIsTheEnginesParticleInterface)
{
    IParticleSystem* interface = GetIParticleSystem();
    ParticlesModule module;
    SetIParticleSystem(&module);
    ParticleSystem* system = MakePlayingSystem(50.0f);
    BeginParticleUpdate(0.1f, 0.0);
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
    for (int withWorkers = 0; withWorkers < 2; ++withWorkers)
    {
        if (withWorkers)
            CreateJobQueue();
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < kSystems; ++i)
        {
            systems.push_back(MakePlayingSystem(100.0f + static_cast<float>(i)));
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
    EXPECT_GT(counts[0].front(), 0u);
}
}  // namespace

namespace
{
class CollisionBudgets : public ParticleFrameUpdate
{
protected:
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
    UpdateCollisionBudgets(64);
    EXPECT_EQ(54, large->GetCollisionBudget().budget) << "32, then the 22 the small system left";
    EXPECT_EQ(10, small->GetCollisionBudget().budget);
    EXPECT_EQ(7, exact->GetCollisionBudget().budget) << "exact quality casts a ray per particle";
    EXPECT_EQ(0, planes->GetCollisionBudget().budget) << "plane collisions cast no rays";
    UpdateCollisionBudgets(-5);
    EXPECT_EQ(0, large->GetCollisionBudget().budget);
}

TEST_F(CollisionBudgets, ALowQualitySystemCastsRaysOnEveryFifthFrame)
{
    ParticleSystem* system = MakeWorldCollider(20, 2);
    std::vector<int> framesWithRays;
    for (int frame = 0; frame < 15; ++frame)
    {
        UpdateCollisionBudgets(64);
        if (system->GetCollisionBudget().budget > 0)
            framesWithRays.push_back(frame);
    }
    EXPECT_EQ((std::vector<int>{4, 9, 14}), framesWithRays);
}
}  // namespace
