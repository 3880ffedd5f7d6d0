// Bodies resting on static shapes, and queries over moving shapes: a body
// that falls asleep on a floor and is woken again still stands on it; ray,
// overlap and trigger queries find moving shapes where they are after any
// number of steps without a query, and none where they were; shapes that
// leave after such steps are gone from the queries. The step runs on the
// thread that waits for it.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/Physics/PhysicsKitCallbacks.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Tests/Support/PhysicsTestScene.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
using physx::PxPairFlag;
using physx::PxVec3;

// Runs bodies against a floor whose top is at y = 0 and asks the scene where they are. The
// fixture's Add helpers enter actors in m_Actors, which TearDown releases; Release is for a test
// that wants one gone sooner. Steps makes no queries, so a test decides how far bodies move before
// HitBelow, HitAlongX or Overlaps looks for them. The last tests turn to threads: a dispatcher
// scope that runs tasks on the caller, and a waited step whose thread the filter shader records.
constexpr float kStep = 0.02f;
// Also the height of a resting box's centre, as the floor's top is at zero.
constexpr float kHalfExtent = 0.5f;

// A default id means the shader has not been asked since the last reset.
std::thread::id gShaderThread;

physx::PxFilterFlags TriggerReportingShader(physx::PxFilterObjectAttributes attributes0, physx::PxFilterData,
                                            physx::PxFilterObjectAttributes attributes1, physx::PxFilterData,
                                            physx::PxPairFlags& pairFlags, const void*, physx::PxU32)
{
    gShaderThread = std::this_thread::get_id();
    // Either side may be the trigger, so the attributes are joined before the test. The assignment
    // replaces the incoming flags, while other pairs keep theirs unchanged.
    if (((attributes0 | attributes1) & physx::PxFilterObjectFlag::eTRIGGER) != 0)
        pairFlags = PxPairFlag::eNOTIFY_TOUCH_FOUND | PxPairFlag::eNOTIFY_TOUCH_LOST;
    return physx::PxFilterFlag::eDEFAULT;
}

struct TriggerEvents final : physx::PxSimulationEventCallback
{
    // Kept in order of arrival, so a test can check that found comes before lost and that neither
    // is repeated.
    std::vector<physx::PxPairFlags> events;
    void onTrigger(physx::PxTriggerPair* pairs, physx::PxU32 count) override
    {
        for (physx::PxU32 i = 0; i < count; ++i)
            events.push_back(pairs[i].status);
    }
    void onContact(const physx::PxContactPairHeader&, const physx::PxContactPair*, physx::PxU32) override {}
};

class SceneRestAndQuery : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Scene = CreateTestScene(-9.81f, &TriggerReportingShader, &m_Triggers);
        ASSERT_NE(nullptr, m_Scene);
        gPhysicsSDK->getMaterials(&m_Material, 1, 0);
        // The query flag lets a downward ray return the floor where no box is in the way. m_Floor
        // is just a second pointer; the floor is released through m_Actors.
        m_Floor = AddStatic(PxVec3(0.0f, -0.5f, 0.0f), PxVec3(50.0f, 0.5f, 50.0f),
                            physx::PxShapeFlag::eSIMULATION_SHAPE | physx::PxShapeFlag::eSCENE_QUERY_SHAPE);
    }

    void TearDown() override
    {
        for (physx::PxRigidActor* actor : m_Actors)
            actor->release();
        if (m_Scene != nullptr)
            m_Scene->release();
    }

    physx::PxRigidStatic* AddStatic(const PxVec3& position, const PxVec3& halfExtents, physx::PxShapeFlags flags)
    {
        physx::PxRigidStatic* actor = gPhysicsSDK->createRigidStatic(physx::PxTransform(position, physx::PxQuat()));
        actor->createShape(physx::PxBoxGeometry(halfExtents), &m_Material, 1, flags);
        m_Scene->addActor(*actor);
        m_Actors.push_back(actor);
        return actor;
    }

    // The returned box stays in m_Actors' care. To free it early use Release, never a direct
    // release.
    physx::PxRigidDynamic* AddBox(const PxVec3& position)
    {
        physx::PxRigidDynamic* box = gPhysicsSDK->createRigidDynamic(physx::PxTransform(position, physx::PxQuat()));
        box->createShape(physx::PxBoxGeometry(PxVec3(kHalfExtent, kHalfExtent, kHalfExtent)), &m_Material, 1,
                         physx::PxShapeFlag::eSIMULATION_SHAPE | physx::PxShapeFlag::eSCENE_QUERY_SHAPE);
        m_Scene->addActor(*box);
        m_Actors.push_back(box);
        return box;
    }

    void Release(physx::PxRigidActor* actor)
    {
        // Taken off the list first, or TearDown would release the same actor a second time.
        std::erase(m_Actors, actor);
        actor->release();
    }

    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_Scene->simulate(kStep);
            // Closes the step before the next begins, and blocks so that poses are final when
            // Steps returns.
            m_Scene->fetchResults(true);
        }
    }

    // The actor the ray straight down from high above (x, z) meets first,
    // and how far down.
    const physx::PxRigidActor* HitBelow(float x, float z, float& distance) const
    {
        // The ray starts at y = 100 and is 200 long, so it passes the floor. On a miss the result
        // is null and distance keeps the caller's value.
        physx::PxRaycastBuffer hit;
        if (!m_Scene->raycast(PxVec3(x, kRayHeight, z), PxVec3(0.0f, -1.0f, 0.0f), 2.0f * kRayHeight, hit) ||
            !hit.hasBlock)
            return nullptr;
        distance = hit.block.distance;
        return hit.block.actor;
    }

    // The actor a ray along X at height y and depth z meets first.
    const physx::PxRigidActor* HitAlongX(float y, float z) const
    {
        // Runs from x = -100 to 100. At a height above zero it clears the floor, so null means no
        // body stands anywhere along that line.
        physx::PxRaycastBuffer hit;
        if (!m_Scene->raycast(PxVec3(-kRayHeight, y, z), PxVec3(1.0f, 0.0f, 0.0f), 2.0f * kRayHeight, hit) ||
            !hit.hasBlock)
            return nullptr;
        return hit.block.actor;
    }

    bool Overlaps(const PxVec3& centre, const physx::PxRigidActor& actor) const
    {
        // Room for eight touches, well above the few bodies in these tests. The probe is half as
        // wide as a box, so centred on one it lies wholly inside it.
        physx::PxOverlapHit touches[8];
        physx::PxOverlapBuffer found(touches, 8);
        m_Scene->overlap(physx::PxBoxGeometry(PxVec3(0.25f, 0.25f, 0.25f)), physx::PxTransform(centre, physx::PxQuat()),
                         found);
        for (physx::PxU32 i = 0; i < found.getNbTouches(); ++i)
            if (found.getTouch(i).actor == &actor)
                return true;
        return false;
    }

    static constexpr float kRayHeight = 100.0f;

    TriggerEvents m_Triggers;
    physx::PxScene* m_Scene = nullptr;
    physx::PxMaterial* m_Material = nullptr;
    physx::PxRigidStatic* m_Floor = nullptr;
    std::vector<physx::PxRigidActor*> m_Actors;
};

TEST_F(SceneRestAndQuery, ABodyWokenOnTheFloorItSleptOnStillStandsOnIt)
{
    // Three ways to wake a body: directly, by a velocity into the floor and by a push along it.
    // The last two must wake it as a side effect.
    const struct
    {
        const char* how;
        std::function<void(physx::PxRigidDynamic&)> wake;
    } cases[] = {
        {"woken",
         [](physx::PxRigidDynamic& box) {
             box.wakeUp();
         }},
        {"pushed down",
         [](physx::PxRigidDynamic& box) {
             box.setLinearVelocity(PxVec3(0.0f, -3.0f, 0.0f));
         }},
        {"pushed along",
         [](physx::PxRigidDynamic& box) {
             box.addForce(PxVec3(2.0f, 0.0f, 0.0f), physx::PxForceMode::eVELOCITY_CHANGE);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        physx::PxRigidDynamic* box = AddBox(PxVec3(0.0f, 1.0f, 0.0f));
        int steps = 0;
        // The limit is 10 simulated seconds, so a box that never sleeps fails the assertion below
        // instead of looping forever.
        while (!box->isSleeping() && steps < 500)
        {
            Steps(1);
            ++steps;
        }
        ASSERT_TRUE(box->isSleeping()) << "the dropped box comes to rest and sleeps";
        EXPECT_NEAR(kHalfExtent, box->getGlobalPose().p.y, 0.02f);
        c.wake(*box);
        EXPECT_FALSE(box->isSleeping());
        // Two seconds of simulation: a box that had lost its floor contact would fall nearly 20
        // units, far beyond the 0.02 tolerance.
        Steps(100);
        EXPECT_NEAR(kHalfExtent, box->getGlobalPose().p.y, 0.02f) << "the floor still holds the woken box";
        // Clears the spot, so the next case's box lands on the floor and not on this one.
        Release(box);
    }
}

TEST_F(SceneRestAndQuery, QueriesFindAMovingShapeWhereItIsAfterStepsWithoutQueries)
{
    physx::PxRigidDynamic* box = AddBox(PxVec3(3.0f, 20.0f, 0.0f));
    // Some steps of the fall, none of them queried, a teleport, and the rest.
    for (int steps : {30, 10, 0, 200})
    {
        SCOPED_TRACE(steps);
        const PxVec3 before = box->getGlobalPose().p;
        // Zero in the list stands for the teleport, which moves the box without a step.
        if (steps == 0)
            box->setGlobalPose(physx::PxTransform(PxVec3(-4.0f, 6.0f, 2.0f), physx::PxQuat()));
        else
            Steps(steps);
        const PxVec3 now = box->getGlobalPose().p;
        // Guards the checks below: if the box still covered its old place, finding it there would
        // prove nothing. The shortest move is the 10 steps, a fall of about 1.4 against the limit
        // of 1.
        ASSERT_GT(std::fabs(now.y - before.y) + std::fabs(now.x - before.x), 2.0f * kHalfExtent)
            << "the box has left its old place";
        float distance = 0.0f;
        EXPECT_EQ(box, HitBelow(now.x, now.z, distance));
        // The ray meets the top face: after the teleport to y = 6 the distance is 100 - 6.5 =
        // 93.5.
        EXPECT_NEAR(kRayHeight - (now.y + kHalfExtent), distance, 1e-3f);
        EXPECT_EQ(nullptr, HitAlongX(before.y, before.z)) << "nothing is left where the box was";
        EXPECT_EQ(box, HitAlongX(now.y, now.z));
        EXPECT_TRUE(Overlaps(now, *box));
        EXPECT_FALSE(Overlaps(before, *box));
    }
}

// A flush brings the queries' view of a moved shape up to date ahead of
// them: they find it where it is now and nothing where it was.
TEST_F(SceneRestAndQuery, AFlushedSceneAnswersQueriesWhereShapesAreNow)
{
    physx::PxRigidDynamic* box = AddBox(PxVec3(3.0f, 20.0f, 0.0f));
    Steps(10);
    const PxVec3 before = box->getGlobalPose().p;
    box->setGlobalPose(physx::PxTransform(PxVec3(-4.0f, 6.0f, 2.0f), physx::PxQuat()));
    m_Scene->flushQueryUpdates();
    // The second flush has nothing left to update and must not disturb the answers.
    m_Scene->flushQueryUpdates();
    EXPECT_TRUE(Overlaps(PxVec3(-4.0f, 6.0f, 2.0f), *box));
    EXPECT_FALSE(Overlaps(before, *box));
    EXPECT_EQ(box, HitAlongX(6.0f, 2.0f));
}

TEST_F(SceneRestAndQuery, ATriggerReportsABodyFallingThroughItWithoutQueriesBetween)
{
    // Fills y from 4.5 to 5.5 and does not hold the box up. Dropped from 12, the box has fallen
    // clear of it after roughly 1.3 seconds, well within the 3 seconds stepped.
    AddStatic(PxVec3(0.0f, 5.0f, 0.0f), PxVec3(2.0f, 0.5f, 2.0f), physx::PxShapeFlag::eTRIGGER_SHAPE);
    AddBox(PxVec3(0.0f, 12.0f, 0.0f));
    Steps(150);
    // Exactly one event of each kind: no repeat while the box is inside and nothing from its
    // landing on the floor.
    const std::vector<physx::PxPairFlags> expected = {PxPairFlag::eNOTIFY_TOUCH_FOUND, PxPairFlag::eNOTIFY_TOUCH_LOST};
    EXPECT_EQ(expected, m_Triggers.events);
}

TEST_F(SceneRestAndQuery, ShapesLeavingAfterUnqueriedStepsAreGoneFromQueries)
{
    std::vector<physx::PxRigidDynamic*> boxes;
    for (int i = 0; i < 6; ++i)
    {
        // Starts 3 apart and all get the same speed, so after sliding about 2 units no box is
        // above the recorded place of another.
        boxes.push_back(AddBox(PxVec3(static_cast<float>(i) * 3.0f, 4.0f, 0.0f)));
        // Each slides well clear of where it started.
        boxes.back()->setLinearVelocity(PxVec3(10.0f, 0.0f, 0.0f));
    }
    Steps(10);
    // Recorded before the releases, since a released box can no longer be asked for its pose.
    std::vector<PxVec3> places;
    for (physx::PxRigidDynamic* box : boxes)
        places.push_back(box->getGlobalPose().p);
    for (size_t i = 0; i < boxes.size(); i += 2)
        Release(boxes[i]);
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        SCOPED_TRACE(i);
        float distance = 0.0f;
        // Boxes 0, 2 and 4 are gone, so the ray goes through to the floor; the others are still
        // met first. The stale pointers at even indices are not used.
        const physx::PxRigidActor* expected = i % 2 == 0 ? static_cast<physx::PxRigidActor*>(m_Floor) : boxes[i];
        EXPECT_EQ(expected, HitBelow(places[i].x, places[i].z, distance));
    }
}

// A task that records where and how often it ran.
class RecordingTask final : public physx::PxLightCpuTask
{
public:
    void run() override
    {
        // Stored before the count goes up, so whoever sees the new count can read the thread that
        // ran the task.
        thread = std::this_thread::get_id();
        runs.fetch_add(1);
    }
    // Just counts: the task lives on the test's stack, so there is nothing to free.
    void release() override { releases.fetch_add(1); }
    const char* getName() const override { return "Recording Task"; }

    std::thread::id thread;
    std::atomic<int> runs{0};
    std::atomic<int> releases{0};
};

TEST(PhysicsKitCallbacks, TasksSubmittedWhileTheCallerRunsThemRunAtOnceOnItsThread)
{
    PhysxJobDispatcher dispatcher;
    RecordingTask task;
    {
        PhysxJobDispatcher::CallerRunsTasks outer;
        {
            PhysxJobDispatcher::CallerRunsTasks inner;
            dispatcher.submitTask(task);
            // Both calls are finished before submitTask returns, so no wait is needed.
            EXPECT_EQ(1, task.runs.load());
            EXPECT_EQ(1, task.releases.load());
        }
        dispatcher.submitTask(task);
        EXPECT_EQ(2, task.runs.load()) << "the outer scope still holds after the inner one ends";
        EXPECT_EQ(std::this_thread::get_id(), task.thread);
    }
    // Both scopes have ended, so the task goes the normal way and may run on a worker.
    dispatcher.submitTask(task);
    // Waits for the third release and not the third run, because release is the worker's last use
    // of a task that dies with this function. Running pending jobs meanwhile lets this thread do
    // the work itself.
    while (task.releases.load() < 3)
        RunPendingJobOrYield();
    EXPECT_EQ(3, task.runs.load());
}

TEST_F(SceneRestAndQuery, AWaitedStepRunsOnTheWaitingThread)
{
    AddBox(PxVec3(0.0f, 3.0f, 0.0f));
    // Forgets the thread noted in earlier tests, which could otherwise satisfy the final check
    // without any call here.
    gShaderThread = std::thread::id();
    // One completion serves all the steps, as each wait ends before the next step starts.
    CompletionTask completion;
    // The box meets the floor, and the shader is asked, within the fall.
    for (int i = 0; i < 60 && gShaderThread == std::thread::id(); ++i)
    {
        completion.SimulateAndWait(*m_Scene, kStep);
        EXPECT_TRUE(completion.IsDone());
        // Does not block, so it shows the step was already over, and it also closes the step for
        // the next round.
        EXPECT_TRUE(m_Scene->fetchResults(false)) << "the step is over when the wait returns";
    }
    // Fails too if the shader was never asked, since a default id equals no running thread. The
    // fall takes about 36 of the 60 steps allowed.
    EXPECT_EQ(std::this_thread::get_id(), gShaderThread);
}
}  // namespace
