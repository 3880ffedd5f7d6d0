// The vehicle share of the fixed step: 100 four-wheeled vehicles (a 10 × 10
// grid) rolling down a 10° ramp. Our row times the physics manager's
// vehicle update (tags, the batch of suspension rays and the vehicle model
// with the wheel colliders' tire function); the peer times Bullet's
// raycast vehicle with four wheels each on the same world built directly
// (goal 1.5); the floor row is exactly as many Bullet ray tests as our
// suspension rays. The scene's own step runs untimed between iterations,
// so each run drives the same 300 steps of 0.02 s down the ramp.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "PhysicsBenchmarkStartup.h"
#include "RatioReporter.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
constexpr int kColumns = 10;
constexpr int kVehicles = 100;
constexpr int kWheels = 4;
constexpr float kSpacingX = 4.0f;
constexpr float kSpacingZ = 6.0f;
constexpr float kRampAngle = 10.0f * 3.14159265f / 180.0f;
// The slab is 600 m long and centred on the origin. Without drag, 6 s at 9.81 * sin 10° cover
// about 31 m, so even the front row, which starts at -226, stays far from the lower end at +300.
constexpr float kRampHalfLength = 300.0f;
constexpr float kRampHalfWidth = 40.0f;
constexpr float kMass = 1000.0f;
// Half extents, as Bullet's box shape wants them; the engine's collider takes the full size and
// gets twice this.
const btVector3 kChassisHalf(0.8f, 0.25f, 1.5f);
// Relative to the chassis centre, at the height of its underside. The two front wheels must come
// first, because the Bullet world marks wheels 0 and 1 as front.
const btVector3 kWheelPoints[kWheels] = {
    {0.7f, -0.25f, 1.2f}, {-0.7f, -0.25f, 1.2f}, {0.7f, -0.25f, -1.2f}, {-0.7f, -0.25f, -1.2f}};
constexpr float kWheelRadius = 0.35f;
// Read only by the Bullet world and the ray floor; the engine's wheels are given a radius and
// nothing else.
constexpr float kTravel = 0.3f;
constexpr float kFixedDelta = 0.02f;
constexpr int kSteps = 300;

// The ramp descends along +z; vehicles face down it, 1 m above it.
btQuaternion RampRotation() { return btQuaternion(btVector3(1, 0, 0), kRampAngle); }

// Places vehicle i in the ramp's own frame and then rotates it with the ramp. Vehicle 37 is in
// column 7, row 3: x = (7 - 5) * 4 = 8 and along = -300 + 20 + 3 * 6 = -262. The height is half
// the ramp's thickness, 0.5, plus the 1 m gap.
btTransform VehiclePose(int i)
{
    const float x = (static_cast<float>(i % kColumns) - kColumns / 2) * kSpacingX;
    const float along = -kRampHalfLength + 20.0f + static_cast<float>(i / kColumns) * kSpacingZ;
    const btTransform ramp(RampRotation());
    return btTransform(RampRotation(), ramp * btVector3(x, 0.5f + 1.0f, along));
}

Vector3f ToEngine(const btVector3& v) { return Vector3f(v.x(), v.y(), v.z()); }
Quaternionf ToEngine(const btQuaternion& q) { return Quaternionf(q.x(), q.y(), q.z(), q.w()); }

// The world through the engine: ramp, bodies and wheel colliders.
struct EngineWorld
{
    EngineWorld()
    {
        // The component names are a list closed by nullptr. The ramp has no Rigidbody, so it is a
        // collider that does not move.
        Moxel::GameObject& ramp = CreateGameObject("Ramp", "Transform", "BoxCollider", nullptr);
        ramp.QueryTransform()->SetRotation(ToEngine(RampRotation()));
        // Full lengths here, half lengths in Bullet: a thickness of 1.0 matches the 0.5 of
        // rampShape.
        ramp.QueryComponent<BoxCollider>()->SetSize(Vector3f(2 * kRampHalfWidth, 1.0f, 2 * kRampHalfLength));
        objects.push_back(&ramp);
        for (int i = 0; i < kVehicles; ++i)
        {
            Moxel::GameObject& body = CreateGameObject("Vehicle", "Transform", "BoxCollider", "Rigidbody", nullptr);
            const btTransform pose = VehiclePose(i);
            body.QueryTransform()->SetPositionAndRotation(ToEngine(pose.getOrigin()), ToEngine(pose.getRotation()));
            body.QueryComponent<BoxCollider>()->SetSize(ToEngine(kChassisHalf * 2.0f));
            body.QueryComponent<Rigidbody>()->SetMass(kMass);
            for (const btVector3& point : kWheelPoints)
            {
                Moxel::GameObject& wheel = CreateGameObject("Wheel", "Transform", nullptr);
                SetParent(*wheel.QueryTransform(), body.QueryTransform(), false);
                // Set after the parenting, so the point counts from the body and the wheel takes
                // on the body's pose.
                wheel.QueryTransform()->SetLocalPosition(ToEngine(point));
                AddComponent(wheel, WheelCollider::kClassID, nullptr);
                wheel.QueryComponent<WheelCollider>()->SetRadius(kWheelRadius);
            }
            // Just the ramp and the bodies are listed for the destructor; the wheels hang under
            // their body's transform.
            objects.push_back(&body);
        }
    }
    ~EngineWorld()
    {
        for (Moxel::GameObject* object : objects)
            DestroyObjectWithChecks(object, false);
    }
    std::vector<Moxel::GameObject*> objects;
};

// The same world in Bullet alone, its vehicles stepped by hand.
struct BulletWorld
{
    BulletWorld()
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration),
          rampShape(btVector3(kRampHalfWidth, 0.5f, kRampHalfLength)), chassisShape(kChassisHalf), raycaster(&world)
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        // A mass of zero makes the body static in Bullet.
        ramp = std::make_unique<btRigidBody>(0.0f, nullptr, &rampShape);
        ramp->setWorldTransform(btTransform(RampRotation()));
        world.addRigidBody(ramp.get());
        btVector3 inertia;
        // Without this inertia the chassis could not be turned by wheel forces. For the box here
        // it comes to about 771 around the x axis.
        chassisShape.calculateLocalInertia(kMass, inertia);
        for (int i = 0; i < kVehicles; ++i)
        {
            auto body = std::make_unique<btRigidBody>(kMass, nullptr, &chassisShape, inertia);
            body->setWorldTransform(VehiclePose(i));
            // Keeps the body from falling asleep, so every vehicle has work in each of the 300
            // steps.
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());
            // The vehicle is not added to the world as an action, so stepSimulation does not
            // update it. That lets the rows time updateVehicle apart from the rest of the step.
            auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), &raycaster);
            // Right, up and forward are the x, y and z axes, in line with the wheel points and the
            // ramp's direction.
            vehicle->setCoordinateSystem(0, 1, 2);
            // The directions are in chassis space: suspension straight down, axle along -x.
            for (int w = 0; w < kWheels; ++w)
                vehicle->addWheel(kWheelPoints[w], btVector3(0, -1, 0), btVector3(-1, 0, 0), kTravel, kWheelRadius,
                                  tuning, w < 2);
            bodies.push_back(std::move(body));
            vehicles.push_back(std::move(vehicle));
        }
    }
    // Bodies must leave the world here: the members bodies and ramp are destroyed before world,
    // which would otherwise still hold pointers to them.
    ~BulletWorld()
    {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
        world.removeRigidBody(ramp.get());
    }

    // The order of these members matters. The world keeps pointers to the four objects above it,
    // the bodies to the shapes and the vehicles to their body and the raycaster; destruction in
    // reverse order takes each user away before what it uses.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btBoxShape rampShape;
    btBoxShape chassisShape;
    btDefaultVehicleRaycaster raycaster;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<btRigidBody> ramp;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
};

// Starts the runtime once, on the first call, and returns the same manager after that. Only the
// engine row calls it, ahead of its timed loop, so a run of the Bullet rows alone does not start
// the engine.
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

void BM_WheelColliderVehicles(benchmark::State& state)
{
    PhysicsManager& manager = Manager();
    for (auto _ : state)
    {
        state.PauseTiming();
        // A new world for each iteration puts the vehicles back at the top, so all iterations time
        // the same drive.
        auto world = std::make_unique<EngineWorld>();
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step)
        {
            // Runs before the scene step, so that the step moves the bodies with what the wheels
            // have just applied. The results are fetched before the next update reads the poses.
            manager.UpdateVehicles(kFixedDelta);
            state.PauseTiming();
            gPhysicsScene->simulate(kFixedDelta);
            gPhysicsScene->fetchResults(true);
            state.ResumeTiming();
        }
        state.PauseTiming();
        // Takes the objects down before the next iteration builds its own, as both would share the
        // manager's one scene.
        world.reset();
        state.ResumeTiming();
    }
    // One item is one vehicle for one step: 300 * 100 = 30,000 per iteration. The Bullet rows
    // count the same way.
    state.SetItemsProcessed(state.iterations() * kSteps * kVehicles);
}
// A fixed count gives each row the same five drives instead of one chosen by the library from the
// time measured.
BENCHMARK(BM_WheelColliderVehicles)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BulletRaycastVehicles(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto world = std::make_unique<BulletWorld>();
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step)
        {
            // Casts the four wheel rays and applies suspension and tire impulses to the chassis;
            // the untimed step below then moves it.
            for (auto& vehicle : world->vehicles)
                vehicle->updateVehicle(kFixedDelta);
            state.PauseTiming();
            // With zero substeps Bullet takes one step of exactly the given length. Its default
            // would cut the 0.02 s into steps of 1/60 s and carry the rest over.
            world->world.stepSimulation(kFixedDelta, 0);
            state.ResumeTiming();
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSteps * kVehicles);
}
BENCHMARK(BM_BulletRaycastVehicles)->Unit(benchmark::kMillisecond)->Iterations(5);

// As many closest-hit ray tests as our suspension rays, from each wheel's
// top of travel down its travel and radius.
void BM_BulletSuspensionRayFloor(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto world = std::make_unique<BulletWorld>();
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step)
        {
            for (auto& body : world->bodies)
            {
                const btTransform& pose = body->getWorldTransform();
                // Uses the rotation alone, since this is a direction; the wheel point below needs
                // the full transform.
                const btVector3 down = pose.getBasis() * btVector3(0, -1, 0);
                for (const btVector3& point : kWheelPoints)
                {
                    const btVector3 from = pose * point;
                    // Each ray is 0.3 + 0.35 = 0.65 m long. Four per vehicle make 100 * 4 * 300 =
                    // 120,000 rays per iteration.
                    const btVector3 to = from + down * (kTravel + kWheelRadius);
                    btCollisionWorld::ClosestRayResultCallback hit(from, to);
                    world->world.rayTest(from, to, hit);
                    // Keeps the result in use, so the compiler cannot drop the ray test.
                    benchmark::DoNotOptimize(hit.m_closestHitFraction);
                }
            }
            state.PauseTiming();
            // Untimed here, but still needed: without the suspension the chassis would drop onto
            // the ramp, and the rays would start from other poses than in the vehicle row.
            for (auto& vehicle : world->vehicles)
                vehicle->updateVehicle(kFixedDelta);
            world->world.stepSimulation(kFixedDelta, 0);
            state.ResumeTiming();
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSteps * kVehicles);
}
BENCHMARK(BM_BulletSuspensionRayFloor)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace

int main(int argc, char** argv)
{
    // The engine row is the numerator of both ratios, so a lower figure means a cheaper vehicle
    // update.
    return RatioReporter::RunAll(argc, argv,
                                 {{"Wheel-collider vehicles over Bullet's raycast vehicles (goal 1.5)",
                                   "BM_WheelColliderVehicles", "BM_BulletRaycastVehicles"},
                                  {"Wheel-collider vehicles over their suspension-ray floor",
                                   "BM_WheelColliderVehicles", "BM_BulletSuspensionRayFloor"}});
}
