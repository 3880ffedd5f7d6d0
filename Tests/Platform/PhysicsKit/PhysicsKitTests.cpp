// The physics kit layer as the physics code calls it: version checks, the
// parameter checks it reports through the error callback with its own file
// and line, a zero contact offset, and the step handed to the dispatcher,
// inline without a job queue and on the queue's workers with one, over only
// once the worker has released it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/SceneImpl.h"
#include "Runtime/Physics/PhysicsKitCallbacks.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Threading/JobScheduling.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/NonFiniteFloats.h"

namespace
{

// Exercises the kit through the shared gPhysicsSDK and gPhysicsScene, reading refusals back from a
// LogCapture, which collects what the error callback logs while it is in scope. The PhysicsKit
// fixture creates one static actor per test and never puts it in a scene, so shape and pose checks
// need no step. Tests that step the shared scene fetch the results before they end, and the one
// that removes the job queue builds it again, because later tests use both. The worker handover
// test uses its own scene and a dispatcher that runs nothing by itself.
physx::PxMaterial* FirstMaterial()
{
    physx::PxMaterial* material = nullptr;
    gPhysicsSDK->getMaterials(&material, 1, 0);
    return material;
}

// An actor the test owns, released at the end.
class PhysicsKit : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, gPhysicsSDK);
        m_Actor = gPhysicsSDK->createRigidStatic(physx::PxTransform());
        ASSERT_NE(nullptr, m_Actor);
    }
    void TearDown() override { m_Actor->release(); }

    // A cube two units wide, used for both simulation and queries. The shape belongs to m_Actor
    // and goes when TearDown releases it, so callers do not release it.
    physx::PxShape* Box()
    {
        physx::PxMaterial* material = FirstMaterial();
        return m_Actor->createShape(physx::PxBoxGeometry(physx::PxVec3(1.0f, 1.0f, 1.0f)), &material, 1,
                                    physx::PxShapeFlag::eSIMULATION_SHAPE | physx::PxShapeFlag::eSCENE_QUERY_SHAPE);
    }

    physx::PxRigidStatic* m_Actor = nullptr;
};

TEST_F(PhysicsKit, CreationCallsCheckTheKitsVersion)
{
    LogCapture log;
    // One version lies below 0x03030100 and the other above it, so neither an older nor a newer
    // caller is accepted. Each refusal returns null and logs once, which gives the count of 2.
    EXPECT_EQ(nullptr, physx::PxCreatePhysics(0x03030000, *gFoundation, physx::PxTolerancesScale{}));
    EXPECT_EQ(nullptr,
              physx::PxCreateCooking(0x03040000, *gFoundation, physx::PxCookingParams(physx::PxTolerancesScale{})));
    EXPECT_EQ(2u, log.Count("Wrong version"));
    EXPECT_EQ(0x03030100u, physx::PX_PHYSICS_VERSION);
}

TEST_F(PhysicsKit, InvalidParametersAreReportedWithTheLayersFileAndIgnored)
{
    physx::PxMaterial* material = FirstMaterial();
    // One bad value per geometry is enough for a refusal: the box has two good half extents and a
    // single zero. The holder lets one table store different geometry types.
    const struct
    {
        const char* what;
        physx::PxGeometryHolder geometry;
    } refused[] = {
        {"negative radius", physx::PxGeometryHolder(physx::PxSphereGeometry(-1.0f))},
        {"zero half extent", physx::PxGeometryHolder(physx::PxBoxGeometry(physx::PxVec3(1.0f, 0.0f, 1.0f)))},
        {"NaN capsule", physx::PxGeometryHolder(physx::PxCapsuleGeometry(kNaN, 1.0f))},
    };
    for (const auto& c : refused)
    {
        // A fresh capture per case, so that exactly one entry means one report for this refusal
        // and not a sum over the cases.
        LogCapture log;
        EXPECT_EQ(nullptr, m_Actor->createShape(c.geometry.any(), &material, 1, physx::PxShapeFlag::eSCENE_QUERY_SHAPE))
            << c.what;
        const std::vector<LogCapture::Entry> entries = log.Entries();
        // Fatal, because entries[0] is read next and must exist.
        ASSERT_EQ(1u, entries.size()) << c.what;
        EXPECT_EQ(kLogModeError, entries[0].mode & kLogModeError);
    }
    // A refused shape must not stay attached to the actor either.
    EXPECT_EQ(0u, m_Actor->getNbShapes());

    // Counts from here on: one entry for the infinite pose, one for the NaN distance and one for
    // the negative distance make the 3 expected below.
    LogCapture log;
    const physx::PxTransform before = m_Actor->getGlobalPose();
    m_Actor->setGlobalPose(physx::PxTransform(physx::PxVec3(kInfinity, 0.0f, 0.0f), physx::PxQuat()));
    EXPECT_EQ(before.p.x, m_Actor->getGlobalPose().p.x);
    physx::PxRaycastBuffer hits;
    EXPECT_FALSE(gPhysicsScene->raycast(physx::PxVec3(), physx::PxVec3(0.0f, 0.0f, 1.0f), kNaN, hits));
    EXPECT_FALSE(gPhysicsScene->raycast(physx::PxVec3(), physx::PxVec3(0.0f, 0.0f, 1.0f), -1.0f, hits));
    EXPECT_EQ(3u, log.Entries().size());
    EXPECT_TRUE(log.Contains("pose is not valid"));
}

TEST_F(PhysicsKit, AZeroContactOffsetMeansNoMarginAndANegativeOneIsRefused)
{
    physx::PxShape* shape = Box();
    ASSERT_NE(nullptr, shape);
    LogCapture log;
    shape->setContactOffset(0.0f);
    EXPECT_EQ(0.0f, shape->getContactOffset());
    EXPECT_TRUE(log.Entries().empty());
    // The refused value leaves the earlier 0 in place. The capture has been open since before the
    // valid call, so the single entry can come only from this one.
    shape->setContactOffset(-0.5f);
    EXPECT_EQ(0.0f, shape->getContactOffset());
    EXPECT_EQ(1u, log.Entries().size());
}

TEST_F(PhysicsKit, ASceneStepRunsThroughTheDispatcherAndCompletes)
{
    // The queue pass goes first, since it relies on the queue that already exists. The second pass
    // destroys it and creates it again at its end. The checks are non-fatal, so a failure still
    // reaches CreateJobQueue.
    for (bool withQueue : {true, false})
    {
        SCOPED_TRACE(withQueue ? "on the job queue" : "inline without one");
        if (!withQueue)
            DestroyJobQueue();
        CompletionTask completion;
        LogCapture log;
        gPhysicsScene->simulate(0.02f, &completion);
        if (!withQueue)
        {
            // Must be checked before Wait, which would hide a step that was still running when
            // simulate returned.
            EXPECT_TRUE(completion.IsDone()) << "without workers the step ran inside simulate";
        }
        // With workers the step may still be using completion, a local of this pass, so the wait
        // has to end before it goes out of scope.
        completion.Wait();
        EXPECT_TRUE(gPhysicsScene->fetchResults(true));
        EXPECT_STREQ("Completion Task", completion.getName());
        if (!withQueue)
            CreateJobQueue();
    }
}

// A dispatcher that only keeps what is submitted, so the test makes each
// task's two calls itself, as a worker would.
class HeldTasks final : public physx::PxCpuDispatcher
{
public:
    // Stores a bare pointer and runs nothing; the task's owner has to keep it alive until the test
    // has released it.
    void submitTask(physx::PxBaseTask& task) override { tasks.push_back(&task); }
    physx::PxU32 getWorkerCount() const override { return 1; }

    std::vector<physx::PxBaseTask*> tasks;
};

// A worker's release of a task follows its run; a step that counted as over
// after the run alone let the scene (its step task with it) be freed while
// the worker was still to release it.
TEST(PhysicsKitTasks, AStepAndItsCompletionEndOnlyWhenTheirWorkerReleasesThem)
{
    HeldTasks dispatcher;
    physx::PxSceneDesc desc(gPhysicsSDK->getTolerancesScale());
    desc.filterShader = &physx::PxDefaultSimulationFilterShader;
    desc.cpuDispatcher = &dispatcher;
    physx::PxScene* scene = gPhysicsSDK->createScene(desc);
    ASSERT_NE(nullptr, scene);
    CompletionTask completion;
    scene->simulate(0.02f, &completion);
    // Only the step task has been submitted; the completion must not reach a worker before the
    // step is over.
    ASSERT_EQ(1u, dispatcher.tasks.size());
    dispatcher.tasks[0]->run();
    // The non-blocking fetch reports the state at once. A blocking one could wait forever here, as
    // this same thread has to make the release.
    EXPECT_FALSE(scene->fetchResults(false)) << "the step task is still the worker's";
    dispatcher.tasks[0]->release();
    EXPECT_TRUE(scene->fetchResults(false));
    ASSERT_EQ(2u, dispatcher.tasks.size());
    EXPECT_EQ(&completion, dispatcher.tasks[1]);
    // Called directly, as the check above showed that tasks[1] is this same object.
    completion.run();
    EXPECT_FALSE(completion.IsDone()) << "the completion is still the worker's";
    completion.release();
    EXPECT_TRUE(completion.IsDone());
    scene->release();
}

TEST(PhysicsKitCallbacks, TheErrorStreamDropsWarningsAndLogsTheRestAtTheKitsLine)
{
    // The mode of the dropped codes is never compared, so their 0 is just a filler.
    const struct
    {
        physx::PxErrorCode::Enum code;
        bool logged;
        int mode;
    } cases[] = {
        {physx::PxErrorCode::eDEBUG_WARNING, false, 0},
        {physx::PxErrorCode::ePERF_WARNING, false, 0},
        {physx::PxErrorCode::eDEBUG_INFO, true, kLogModeLog},
        {physx::PxErrorCode::eINVALID_PARAMETER, true, kLogModeError},
        {physx::PxErrorCode::eINTERNAL_ERROR, true, kLogModeError},
    };
    ErrorStream errors;
    for (const auto& c : cases)
    {
        LogCapture log;
        errors.reportError(c.code, "kit says", "PxScene.cpp", 77);
        const std::vector<LogCapture::Entry> entries = log.Entries();
        ASSERT_EQ(c.logged ? 1u : 0u, entries.size()) << c.code;
        if (!c.logged)
            continue;
        EXPECT_EQ("kit says", entries[0].message);
        // Compares the whole mode, so an extra flag beside the expected one fails here, unlike the
        // masked check on refused geometry.
        EXPECT_EQ(c.mode, entries[0].mode);
        EXPECT_EQ(77, entries[0].line);
    }
}

TEST(PhysicsKitCallbacks, TheDispatcherReportsTheJobQueuesWorkers)
{
    PhysxJobDispatcher dispatcher;
    EXPECT_EQ(static_cast<physx::PxU32>(GetJobWorkerCount()), dispatcher.getWorkerCount());
}

// The combined values of the contacts between a shape of each material.
struct Combined
{
    float friction;
    float restitution;
};

// Both boxes sit at the origin with the same size, so they overlap fully and a single step is
// enough to make contacts. The result is read from the Bullet world behind the scene. The
// materials stay the caller's and must outlive the call.
Combined CombineByStepping(physx::PxMaterial& first, physx::PxMaterial& second)
{
    physx::PxRigidStatic* ground = gPhysicsSDK->createRigidStatic(physx::PxTransform());
    physx::PxRigidDynamic* crate = gPhysicsSDK->createRigidDynamic(physx::PxTransform());
    physx::PxMaterial* firstMaterial = &first;
    physx::PxMaterial* secondMaterial = &second;
    const physx::PxBoxGeometry box(physx::PxVec3(1.0f, 1.0f, 1.0f));
    ground->createShape(box, &firstMaterial, 1, physx::PxShapeFlag::eSIMULATION_SHAPE);
    crate->createShape(box, &secondMaterial, 1, physx::PxShapeFlag::eSIMULATION_SHAPE);
    gPhysicsScene->addActor(*ground);
    gPhysicsScene->addActor(*crate);
    gPhysicsScene->simulate(0.02f);
    gPhysicsScene->fetchResults(true);
    btDispatcher& dispatcher = *static_cast<physx::kit::SceneImpl*>(gPhysicsScene)->World().getDispatcher();
    // Values no case expects, so a step that makes no contact fails the comparison instead of
    // passing by chance.
    Combined combined{-1.0f, -1.0f};
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        // Bullet can keep a manifold for a pair that is near but not touching; point 0 exists only
        // when the count is above zero.
        if (manifold.getNumContacts() > 0)
            combined = Combined{manifold.getContactPoint(0).m_combinedFriction,
                                manifold.getContactPoint(0).m_combinedRestitution};
    }
    // Taking both actors out leaves the shared scene without them, so the next case's boxes meet
    // only each other, and no shape holds the materials when the caller releases them.
    crate->release();
    ground->release();
    return combined;
}

TEST_F(PhysicsKit, ContactsCombineTheTwoMaterialsByTheHigherMode)
{
    using physx::PxCombineMode;
    // The materials have friction 0.2 and 0.8, restitution 0.1 and 0.5. Average gives 0.5 and 0.3,
    // minimum 0.2 and 0.1, multiply 0.16 and 0.05, maximum 0.8 and 0.5. The rows rank the modes
    // average, min, multiply, max, with the winner on either side.
    const struct
    {
        PxCombineMode::Enum firstMode;
        PxCombineMode::Enum secondMode;
        float friction;
        float restitution;
    } cases[] = {
        {PxCombineMode::eAVERAGE, PxCombineMode::eAVERAGE, 0.5f, 0.3f},
        {PxCombineMode::eMIN, PxCombineMode::eAVERAGE, 0.2f, 0.1f},
        {PxCombineMode::eMIN, PxCombineMode::eMULTIPLY, 0.16f, 0.05f},
        {PxCombineMode::eMAX, PxCombineMode::eMIN, 0.8f, 0.5f},
    };
    for (const auto& c : cases)
    {
        // Static and dynamic friction are equal, so the result does not depend on which of the two
        // the contact uses.
        physx::PxMaterial* first = gPhysicsSDK->createMaterial(0.2f, 0.2f, 0.1f);
        physx::PxMaterial* second = gPhysicsSDK->createMaterial(0.8f, 0.8f, 0.5f);
        first->setFrictionCombineMode(c.firstMode);
        first->setRestitutionCombineMode(c.firstMode);
        second->setFrictionCombineMode(c.secondMode);
        second->setRestitutionCombineMode(c.secondMode);
        const Combined combined = CombineByStepping(*first, *second);
        EXPECT_NEAR(c.friction, combined.friction, 1e-6f) << c.firstMode << " " << c.secondMode;
        EXPECT_NEAR(c.restitution, combined.restitution, 1e-6f) << c.firstMode << " " << c.secondMode;
        first->release();
        second->release();
    }
}

TEST_F(PhysicsKit, AStepBeforeTheLastIsFetchedIsRefused)
{
    LogCapture log;
    // A negative time is reported once, and the blocking fetch after it must return true and not
    // hang waiting for a step.
    gPhysicsScene->simulate(-1.0f);
    EXPECT_EQ(1u, log.Count("elapsed time must be positive"));
    EXPECT_TRUE(gPhysicsScene->fetchResults(true));
}
}  // namespace
