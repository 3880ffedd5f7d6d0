// The fixed step of 1,000 boxes dropped onto a floor (a 40 × 25 grid, half
// a metre up): the physics manager's PhysicsFixedUpdate (simulate, fetch,
// write-back into the transforms, contact and trigger reports) against
// Bullet's stepSimulation of the same world built directly (goal 1.25),
// with a floor row of Bullet's step plus every awake body's pose read into
// a flat array and one walk over the contact manifolds. Each run takes the
// same 250 steps of 0.02 s from the drop, so both settle alike.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "PhysicsBenchmarkStartup.h"
#include "RatioReporter.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
// Manager and BulletWorld set up one scene twice from the same constants and BoxPosition, so the
// timings compare engines and not layouts. The manager is created once and shared, so its
// benchmark builds and destroys the objects around each run with the timer paused. The two Bullet
// benchmarks hand the BulletWorld type to StepFreshBulletWorlds and differ in the callable they
// pass. main then divides the times, looked up by benchmark name.
constexpr int kColumns = 40;
constexpr int kRows = 25;
constexpr float kSpacing = 1.5f;
constexpr float kDropHeight = 1.0f;
constexpr float kFixedDelta = 0.02f;
constexpr int kSteps = 250;
constexpr float kGravity = -9.81f;

// The index runs along x first and wraps into z after kColumns: box 41 is column 1, row 1, at
// (1.5, 1, 1.5). The last box, 999, stands at (58.5, 1, 36), inside the floor's 100 m reach from
// the origin.
Vector3f BoxPosition(int i)
{
    return Vector3f(static_cast<float>(i % kColumns) * kSpacing, kDropHeight,
                    static_cast<float>(i / kColumns) * kSpacing);
}

// The lambda runs on the first call alone, so the runtime, classes and job queue start once per
// process and later calls return the same manager.
PhysicsManager& Manager()
{
    static PhysicsManager* manager = [] {
        StartRuntime();
        RegisterObjectModelClasses();
        RegisterPhysicsClassCallbacks();
        CreateJobQueue();
        StartObjectModel();
        return &CreatePhysicsManagerForBenchmark();
    }();
    return *manager;
}

// The same world in Bullet alone.
struct BulletWorld
{
    BulletWorld()
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration),
          floorShape(btVector3(100.0f, 0.5f, 100.0f)), boxShape(btVector3(0.5f, 0.5f, 0.5f))
    {
        world.setGravity(btVector3(0.0f, kGravity, 0.0f));
        floorShape.setMargin(0.0f);
        boxShape.setMargin(0.0f);
        floor = std::make_unique<btRigidBody>(0.0f, nullptr, &floorShape);
        floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.5f, 0.0f)));
        world.addRigidBody(floor.get());
        btVector3 inertia;
        // Bullet takes the inertia as an argument instead of deriving it from the mass; this 1 kg
        // unit cube gets 1/6 on each axis.
        boxShape.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < kColumns * kRows; ++i)
        {
            const Vector3f p = BoxPosition(i);
            auto body = std::make_unique<btRigidBody>(1.0f, nullptr, &boxShape, inertia);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            world.addRigidBody(body.get());
            boxes.push_back(std::move(body));
        }
    }
    // Bodies leave the world while they still exist: boxes and floor are destroyed before world,
    // whose own destructor would otherwise visit freed bodies.
    ~BulletWorld()
    {
        for (auto& body : boxes)
            world.removeRigidBody(body.get());
        world.removeRigidBody(floor.get());
    }

    // Declaration order matters: world is built from pointers to the four members above it, and
    // the bodies point at the shapes. Reverse destruction drops bodies, shapes, world and then its
    // parts.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btBoxShape floorShape;
    btBoxShape boxShape;
    std::unique_ptr<btRigidBody> floor;
    std::vector<std::unique_ptr<btRigidBody>> boxes;
};

void BM_ManagerFixedStep(benchmark::State& state)
{
    PhysicsManager& manager = Manager();
    for (auto _ : state)
    {
        state.PauseTiming();
        Moxel::GameObject& floor = CreateGameObject("Floor", "Transform", "BoxCollider", nullptr);
        floor.QueryTransform()->SetPosition(Vector3f(0.0f, -0.5f, 0.0f));
        // SetSize takes full sizes where btBoxShape takes half extents, so 200 × 1 × 200 here
        // equals 100, 0.5, 100 in BulletWorld, with the top at y = 0.
        floor.QueryComponent<BoxCollider>()->SetSize(Vector3f(200.0f, 1.0f, 200.0f));
        std::vector<Moxel::GameObject*> boxes;
        for (int i = 0; i < kColumns * kRows; ++i)
        {
            Moxel::GameObject& box = CreateGameObject("Box", "Transform", "BoxCollider", "Rigidbody", nullptr);
            box.QueryTransform()->SetPosition(BoxPosition(i));
            boxes.push_back(&box);
        }
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step)
            manager.PhysicsFixedUpdate(kFixedDelta);
        state.PauseTiming();
        // The manager outlives the iteration, so boxes left behind would still be there for the
        // next drop.
        for (Moxel::GameObject* box : boxes)
            DestroyGameObjectHierarchy(*box);
        DestroyGameObjectHierarchy(floor);
        state.ResumeTiming();
    }
    // The reported time covers one iteration of 250 steps: 500 ms would mean 2 ms a step.
    state.counters["steps"] = kSteps;
}
BENCHMARK(BM_ManagerFixedStep)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_BulletStepSimulation(benchmark::State& state)
{
    StepFreshBulletWorlds<BulletWorld>(state, kSteps, kFixedDelta, [](BulletWorld&) {});
}
BENCHMARK(BM_BulletStepSimulation)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_BulletStepReadAndWalkFloor(benchmark::State& state)
{
    // Room for three position and four quaternion floats per box, 7,000 in all. Sleeping boxes are
    // skipped and the others packed together, so written cannot pass the end.
    std::vector<float> poses(static_cast<size_t>(kColumns * kRows) * 7);
    StepFreshBulletWorlds<BulletWorld>(state, kSteps, kFixedDelta, [&poses](BulletWorld& world) {
        size_t written = 0;
        for (const auto& body : world.boxes)
        {
            if (!body->isActive())
                continue;
            const btTransform& pose = body->getWorldTransform();
            const btQuaternion rotation = pose.getRotation();
            const btVector3& origin = pose.getOrigin();
            for (float value :
                 {origin.x(), origin.y(), origin.z(), rotation.x(), rotation.y(), rotation.z(), rotation.w()})
                poses[written++] = value;
        }
        int contacts = 0;
        btDispatcher& dispatcher = *world.world.getDispatcher();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
            contacts += dispatcher.getManifoldByIndexInternal(m)->getNumContacts();
        benchmark::DoNotOptimize(contacts);
        benchmark::DoNotOptimize(poses.data());
    });
}
BENCHMARK(BM_BulletStepReadAndWalkFloor)->Unit(benchmark::kMillisecond)->Iterations(4);
}  // namespace

int main(int argc, char** argv)
{
    // These are bare function names, without the iterations suffix the table shows; RatioReporter
    // files each run under both. Times are divided in the table's unit, so paired benchmarks must
    // share one.
    return RatioReporter::RunAll(argc, argv,
                                 {{"PhysicsFixedUpdate of 1,000 boxes over Bullet's stepSimulation (goal 1.25)",
                                   "BM_ManagerFixedStep", "BM_BulletStepSimulation"},
                                  {"PhysicsFixedUpdate over its floor (step, pose reads, manifold walk)",
                                   "BM_ManagerFixedStep", "BM_BulletStepReadAndWalkFloor"}});
}
