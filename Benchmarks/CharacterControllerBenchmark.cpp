// 100 characters walking through a room of boxes with a ramp, each moving
// once per fixed step: the character controllers' Move (the kit's sweep
// and slide) and the physics manager's PhysicsFixedUpdate, against Bullet's
// kinematic character controller stepping the same capsules through the
// same room (goal 1.5), with a floor row of exactly as many of Bullet's
// raw convex sweep tests as our moves made. Each run takes the same 200
// steps of 0.02 s.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "PhysicsBenchmarkStartup.h"
#include "RatioReporter.h"
#include "Runtime/Numerics/EulerAngles.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
// Runs one walking scenario through the engine and through Bullet, with shared functions and
// constants placing the characters, boxes and ramp in both. Every row builds its room afresh in
// each iteration with the clock paused, so only the stepping or sweeping is timed. The engine's
// row also stores how many sweeps it made per step in a global, which the raw sweep row reads to
// size its own work. The engine's row therefore has to run first.
constexpr int kSide = 10;
constexpr int kCharacters = kSide * kSide;
constexpr float kSpacing = 2.0f;
constexpr float kFixedDelta = 0.02f;
constexpr int kSteps = 200;
constexpr float kWalkSpeed = 1.5f;
constexpr float kFall = 0.1f;
constexpr float kRadius = 0.3f;
// Length between the capsule's end caps, so the full height is 1.4 + 2 * 0.3 = 2.0.
constexpr float kCylinder = 1.4f;
// Given to Bullet's controllers only; the engine's characters get no step offset here.
constexpr float kStepOffset = 0.3f;
constexpr int kBoxes = 40;
// The room's ramp rises 20 degrees across the characters' way.
constexpr float kRampTurn = 0.34906587f;

// Character 37 starts at x = 7 * 2 - 12 = 2 and z = 3 * 2 - 10 = -4. At y = 1.1 a capsule 2.0 high
// hangs 0.1 above the floor.
Vector3f CharacterStart(int i)
{
    return Vector3f(static_cast<float>(i % kSide) * kSpacing - 12.0f, 1.1f,
                    static_cast<float>(i / kSide) * kSpacing - 10.0f);
}
// Box 13 stands at x = 5 * 3 - 9 = 6 and z = 1 * 4 - 9 = -5. Boxes have odd z and characters even
// z, so a capsule of radius 0.3 starts at least 1 - 0.5 - 0.3 = 0.2 clear of every box. Changing
// either grid can break that.
Vector3f BoxCentre(int i)
{
    return Vector3f(static_cast<float>(i % 8) * 3.0f - 9.0f, 0.5f, static_cast<float>(i / 8) * 4.0f - 9.0f);
}
// Each step asks for 0.03 along x and 0.1 down, or 6 units of walking over the 200 steps if
// nothing blocks the way.
const Vector3f kStep(kWalkSpeed* kFixedDelta, -kFall, 0.0f);
// Tilted by 20 degrees, the ramp's low end lies below the floor's surface, so characters meet a
// slope rather than an edge.
const Vector3f kRampCentre(8.0f, 0.2f, 0.0f);
const Vector3f kRampSize(6.0f, 0.2f, 30.0f);

// The sweeps our moves made per step, for the floor row.
double g_SweepsPerStep = 0.0;

// The lambda runs the startup sequence once, on the first call; later calls return the same
// manager.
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

Moxel::GameObject& Block(const Vector3f& centre, const Vector3f& size, const Quaternionf& rotation)
{
    Moxel::GameObject& block = CreateGameObject("Block", "Transform", "BoxCollider", nullptr);
    block.QueryTransform()->SetPositionAndRotation(centre, rotation);
    block.QueryComponent<BoxCollider>()->SetSize(size);
    return block;
}

// Rebuilding the room puts every character back at its start, so each iteration walks the same
// path.
void BM_CharacterControllersMove(benchmark::State& state)
{
    PhysicsManager& manager = Manager();
    const Quaternionf level(0.0f, 0.0f, 0.0f, 1.0f);
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<Moxel::GameObject*> room;
        // Centred at -0.5 and 1 thick, the floor has its top at y = 0.
        room.push_back(&Block(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(60.0f, 1.0f, 60.0f), level));
        for (int i = 0; i < kBoxes; ++i)
            room.push_back(&Block(BoxCentre(i), Vector3f(1.0f, 1.0f, 1.0f), level));
        room.push_back(&Block(kRampCentre, kRampSize, EulerToQuaternion(Vector3f(0.0f, 0.0f, kRampTurn))));
        std::vector<CharacterController*> characters;
        for (int i = 0; i < kCharacters; ++i)
        {
            Moxel::GameObject& walker = CreateGameObject("Walker", "Transform", nullptr);
            walker.QueryTransform()->SetPosition(CharacterStart(i));
            auto* controller =
                static_cast<CharacterController*>(AddComponent(walker, CharacterController::kClassID, nullptr));
            controller->Reset();
            controller->Create(nullptr);
            characters.push_back(controller);
            // Walkers join the room's list so that the one cleanup loop destroys them along with
            // the blocks.
            room.push_back(&walker);
        }
        // The count keeps running between iterations, so only the difference matters. Unsigned
        // subtraction keeps it right even if the counter wraps once.
        const physx::PxU32 sweepsBefore = physx::PxGetControllerSweepCount();
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step)
        {
            for (CharacterController* character : characters)
                character->Move(kStep);
            manager.PhysicsFixedUpdate(kFixedDelta);
        }
        state.PauseTiming();
        // Overwritten by each iteration, so the last one's figure is what the counter and the
        // floor row see.
        g_SweepsPerStep = static_cast<double>(physx::PxGetControllerSweepCount() - sweepsBefore) / kSteps;
        for (Moxel::GameObject* object : room)
            DestroyGameObjectHierarchy(*object);
        state.ResumeTiming();
    }
    state.counters["sweeps/step"] = g_SweepsPerStep;
}
BENCHMARK(BM_CharacterControllersMove)->Unit(benchmark::kMillisecond)->Iterations(4);

// The same room in Bullet alone, with its kinematic character controllers
// or bare capsules for the raw sweeps.
struct BulletRoom
{
    // Bullet's boxes take half extents, so (30, 0.5, 30) equals the engine's 60 x 1 x 60 floor.
    // Passing false leaves only the static floor, boxes and ramp.
    explicit BulletRoom(bool controllers)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration),
          floorShape(btVector3(30.0f, 0.5f, 30.0f)), boxShape(btVector3(0.5f, 0.5f, 0.5f)),
          rampShape(btVector3(kRampSize.x * 0.5f, kRampSize.y * 0.5f, kRampSize.z * 0.5f)), capsule(kRadius, kCylinder)
    {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        // Without this callback the ghosts' pair caches stay empty, and the controllers, which
        // look for obstacles there, would find none.
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        AddStatic(floorShape, btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.5f, 0.0f)));
        for (int i = 0; i < kBoxes; ++i)
        {
            const Vector3f c = BoxCentre(i);
            AddStatic(boxShape, btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
        }
        AddStatic(rampShape, btTransform(btQuaternion(btVector3(0.0f, 0.0f, 1.0f), kRampTurn),
                                         btVector3(kRampCentre.x, kRampCentre.y, kRampCentre.z)));
        if (!controllers)
            return;
        for (int i = 0; i < kCharacters; ++i)
        {
            const Vector3f p = CharacterStart(i);
            auto ghost = std::make_unique<btPairCachingGhostObject>();
            ghost->setCollisionShape(&capsule);
            ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
            auto character = std::make_unique<btKinematicCharacterController>(ghost.get(), &capsule, kStepOffset);
            // The controller's constructor turns its ghost -90 degrees about X.
            ghost->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            // The mask leaves out the character group, so Bullet's characters pass through one
            // another.
            world.addCollisionObject(ghost.get(), btBroadphaseProxy::CharacterFilter,
                                     btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter);
            world.addAction(character.get());
            ghosts.push_back(std::move(ghost));
            characters.push_back(std::move(character));
        }
    }
    // The world holds plain pointers, so everything is taken out of it before the vectors free the
    // objects.
    ~BulletRoom()
    {
        for (auto& character : characters)
            world.removeAction(character.get());
        for (auto& ghost : ghosts)
            world.removeCollisionObject(ghost.get());
        for (auto& body : statics)
            world.removeRigidBody(body.get());
    }
    void AddStatic(btCollisionShape& shape, const btTransform& pose)
    {
        // Zero mass makes the body static. The pose is set before the body is added, so the
        // broadphase gets the right bounds.
        auto body = std::make_unique<btRigidBody>(0.0f, nullptr, &shape);
        body->setWorldTransform(pose);
        world.addRigidBody(body.get());
        statics.push_back(std::move(body));
    }

    // Declaration order matters: the world is constructed from the four members above it, and
    // destruction in reverse frees characters before their ghosts, and bodies before the shapes
    // they point to.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btGhostPairCallback ghostPairs;
    btBoxShape floorShape;
    btBoxShape boxShape;
    btBoxShape rampShape;
    btCapsuleShape capsule;
    std::vector<std::unique_ptr<btRigidBody>> statics;
    std::vector<std::unique_ptr<btPairCachingGhostObject>> ghosts;
    std::vector<std::unique_ptr<btKinematicCharacterController>> characters;
};

void BM_BulletKinematicCharacters(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto room = std::make_unique<BulletRoom>(true);
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step)
        {
            // Only the horizontal part is passed, because Bullet's controller falls by its own
            // gravity.
            for (auto& character : room->characters)
                character->setWalkDirection(btVector3(kStep.x, 0.0f, kStep.z));
            // Zero substeps makes Bullet take a single step of exactly 0.02 s instead of dividing
            // time into its default 1/60 s steps.
            room->world.stepSimulation(kFixedDelta, 0);
        }
        state.PauseTiming();
        room.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BulletKinematicCharacters)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_BulletRawSweepsFloor(benchmark::State& state)
{
    // Also reached when a filter on the command line leaves out the engine's row.
    if (g_SweepsPerStep <= 0.0)
    {
        state.SkipWithError("the controllers' run counts the sweeps; run it first");
        return;
    }
    // Undoes the division by the step count; adding 0.5 absorbs floating-point error before
    // truncation.
    const int sweeps = static_cast<int>(g_SweepsPerStep * kSteps + 0.5);
    // Widening the radius by the skin also lengthens the capsule by twice the skin, as the
    // cylinder part stays the same.
    btCapsuleShape inflated(kRadius + CharacterController::kDefaultSkinWidth, kCylinder);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto room = std::make_unique<BulletRoom>(false);
        state.ResumeTiming();
        for (int s = 0; s < sweeps; ++s)
        {
            // Sweeps cycle through the 100 start positions, so sweep 237 uses character 37.
            // Nothing advances: each covers one step's motion from the start.
            const Vector3f p = CharacterStart(s % kCharacters);
            const btVector3 from(p.x, p.y, p.z);
            const btVector3 to = from + btVector3(kStep.x, kStep.y, kStep.z);
            // Made anew for each sweep, because a callback keeps the closest fraction it has
            // found.
            btCollisionWorld::ClosestConvexResultCallback callback(from, to);
            room->world.convexSweepTest(&inflated, btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), callback, 0.0f);
            benchmark::DoNotOptimize(callback.m_closestHitFraction);
        }
        state.PauseTiming();
        room.reset();
        state.ResumeTiming();
    }
    state.counters["sweeps"] = sweeps;
}
BENCHMARK(BM_BulletRawSweepsFloor)->Unit(benchmark::kMillisecond)->Iterations(4);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv,
                                 {{"100 character controllers' moves and steps over Bullet's kinematic characters "
                                   "(goal 1.5)",
                                   "BM_CharacterControllersMove", "BM_BulletKinematicCharacters"},
                                  {"The controllers' moves over their floor (as many raw convex sweeps)",
                                   "BM_CharacterControllersMove", "BM_BulletRawSweepsFloor"}});
}
