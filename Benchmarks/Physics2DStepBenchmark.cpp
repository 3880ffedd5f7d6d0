// 1,000 circles and boxes dropped into a tray of edge colliders and stepped
// 300 times: the 2D manager's FixedUpdate (step, island sleep pass, sensor
// pass, write-back of 1,000 transforms) against the same world built with
// Box2D alone, stepped with the library's own sleeping and its 1,000 poses
// copied into an array (goal 1.25); a floor row of the raw step with the
// library's sleeping off and the island pass in its place. Then the
// manager's DynamicUpdate interpolating the 1,000 bodies against a plain
// loop that lerps and slerps the same poses into as many plain transforms
// (goal 1.2).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "RatioReporter.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/IslandSleep2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Support/Physics2DObjectModel.h"

namespace
{
// 25 columns make 40 rows of the 1,000 bodies. The odd column count also matters for the mix of
// shapes: even indices are circles, so body 0 is a circle and body 25, right above it, is a box,
// which gives a checkerboard.
constexpr int kColumns = 25;
constexpr int kBodies = 1000;
constexpr float kSpacing = 0.7f;
constexpr float kRadius = 0.25f;
constexpr float kHalfBox = 0.25f;
constexpr int kSteps = 300;
constexpr float kFixedDelta = 0.02f;
constexpr int kFrames = 100;
constexpr float kTrayHalfWidth = 10.0f;
constexpr float kTrayHeight = 40.0f;
// The last value is 2 degrees in radians, about 0.035.
constexpr SleepTuning2D kSleep{0.5f, 0.01f, 2.0f * 0.017453292f};

Vector2f BodyStart(int i)
{
    return Vector2f((static_cast<float>(i % kColumns) - kColumns * 0.5f) * kSpacing,
                    1.0f + static_cast<float>(i / kColumns) * kSpacing);
}

// The tray's strip, listed so its inner side meets the bodies.
const b2Vec2 kTray[] = {b2Vec2(kTrayHalfWidth, kTrayHeight), b2Vec2(kTrayHalfWidth, 0.0f),
                        b2Vec2(-kTrayHalfWidth, 0.0f), b2Vec2(-kTrayHalfWidth, kTrayHeight)};

// The scene in the engine: the tray and the bodies, each a game object.
struct EngineScene
{
    explicit EngineScene(uint8_t interpolation)
    {
        // The component names are a variadic list, and the closing nullptr marks its end.
        Moxel::GameObject& tray = CreateGameObject("Tray", "Transform", "EdgeCollider2D", nullptr);
        std::vector<Vector2f> points;
        for (const b2Vec2& p : kTray)
            points.emplace_back(p.x, p.y);
        // The points go in the order of kTray, the same order the raw chain uses, so both trays
        // face inwards.
        tray.QueryComponent<EdgeCollider2D>()->SetPoints(points.data(), static_cast<int>(points.size()));
        objects.push_back(&tray);
        for (int i = 0; i < kBodies; ++i)
        {
            const bool circle = i % 2 == 0;
            Moxel::GameObject& body = CreateGameObject("Body", "Transform", nullptr);
            const Vector2f start = BodyStart(i);
            body.QueryTransform()->SetPosition(Vector3f(start.x, start.y, 0.0f));
            auto* rigidbody = static_cast<Rigidbody2D*>(AddComponent(body, Rigidbody2D::kClassID, nullptr));
            rigidbody->SetInterpolation(interpolation);
            if (circle)
                static_cast<CircleCollider2D*>(AddComponent(body, CircleCollider2D::kClassID, nullptr))
                    ->SetRadius(kRadius);
            else
                static_cast<BoxCollider2D*>(AddComponent(body, BoxCollider2D::kClassID, nullptr))
                    ->SetSize(Vector2f(2.0f * kHalfBox, 2.0f * kHalfBox));
            objects.push_back(&body);
        }
    }
    // The game objects belong to this scene although the vector holds plain pointers. Leaving them
    // would put their bodies into the next scene's steps, since the manager is shared.
    ~EngineScene()
    {
        for (Moxel::GameObject* object : objects)
            DestroyGameObjectHierarchy(*object);
    }
    std::vector<Moxel::GameObject*> objects;
};

// The same scene built with the library alone.
struct RawScene
{
    explicit RawScene(bool librarySleeps) : world(b2Vec2(0.0f, -9.81f))
    {
        // Off when the island pass is to put bodies to sleep, so that two sleeping schemes do not
        // work on one world.
        world.SetAllowSleeping(librarySleeps);
        b2BodyDef trayDefinition;
        b2ChainShape chain;
        // The two extra points are the neighbours the chain needs beyond its ends. Each carries
        // its end segment straight on: 2 * (10, 40) - (10, 0) gives (10, 80), and the other side
        // gives (-10, 80).
        chain.CreateChain(kTray, 4, 2.0f * kTray[0] - kTray[1], 2.0f * kTray[3] - kTray[2]);
        world.CreateBody(&trayDefinition)->CreateFixture(&chain, 0.0f);
        b2CircleShape circle;
        circle.m_radius = kRadius;
        b2PolygonShape box;
        box.SetAsBox(kHalfBox, kHalfBox);
        for (int i = 0; i < kBodies; ++i)
        {
            b2BodyDef definition;
            definition.type = b2_dynamicBody;
            const Vector2f start = BodyStart(i);
            definition.position.Set(start.x, start.y);
            b2Body* body = world.CreateBody(&definition);
            b2FixtureDef fixture;
            // The two shape pointers have no common type, so one is cast to the base and the other
            // then converts to it.
            fixture.shape = i % 2 == 0 ? static_cast<const b2Shape*>(&circle) : &box;
            fixture.density = 1.0f;
            fixture.friction = 0.4f;
            body->CreateFixture(&fixture);
            bodies.push_back(body);
        }
        // Sized once here, so CopyPoses can write by index without allocating on the clock. There
        // has to be one pose for each body.
        poses.resize(kBodies);
    }
    void CopyPoses()
    {
        for (size_t i = 0; i < bodies.size(); ++i)
            poses[i] = bodies[i]->GetTransform();
    }
    b2World world;
    std::vector<b2Body*> bodies;
    std::vector<b2Transform> poses;
};

// One iteration times 300 FixedUpdate calls on a fresh scene, so each covers the fall, the pile-up
// and the settling from the same start.
void BM_ManagerFixedUpdate(benchmark::State& state)
{
    StartObjectModelWith2DPhysics();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto scene = std::make_unique<EngineScene>(Rigidbody2D::kInterpolateNone);
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step)
            GetPhysics2DManager()->FixedUpdate(kFixedDelta);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ManagerFixedUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);

// Times the raw world in either sleeping mode. The order inside a step is solve, then the island
// pass if the library's sleeping is off, then the pose copy, so the copied poses are those at the
// end of the step.
void StepRawScenes(benchmark::State& state, bool librarySleeps)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto scene = std::make_unique<RawScene>(librarySleeps);
        // Made anew for each world, so nothing the pass may remember carries over from bodies
        // already destroyed.
        IslandSleep2D islands;
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step)
        {
            scene->world.Step(kFixedDelta, 8, 3);
            if (!librarySleeps)
                islands.Run(scene->world, kFixedDelta, kSleep);
            scene->CopyPoses();
        }
        // The poses are not read anywhere else, so this keeps the copy from being optimised away.
        benchmark::DoNotOptimize(scene->poses.data());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}

void BM_RawStepWithLibrarySleep(benchmark::State& state) { StepRawScenes(state, true); }
BENCHMARK(BM_RawStepWithLibrarySleep)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawStepWithIslandPassFloor(benchmark::State& state) { StepRawScenes(state, false); }
BENCHMARK(BM_RawStepWithIslandPassFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

// A scene of interpolated bodies stepped until shortly before they rest, so
// every body is awake and has both poses.
struct SteppedScene
{
    SteppedScene() : scene(Rigidbody2D::kInterpolate)
    {
        for (int step = 0; step < 40; ++step)
            GetPhysics2DManager()->FixedUpdate(kFixedDelta);
    }
    EngineScene scene;
};

// No step runs inside the loop, so each frame blends between the same two poses and only the
// interpolation is timed. No iteration count is fixed, so the library may call this function
// several times; each call builds and destroys its own scene.
void BM_ManagerDynamicUpdate(benchmark::State& state)
{
    StartObjectModelWith2DPhysics();
    SteppedScene stepped;
    for (auto _ : state)
    {
        // The time past the last step runs through tenths of a step: frame 3 gives 0.006 s, which
        // is 0.3 of the 0.02 s step. A hundred frames make ten such sweeps.
        for (int frame = 0; frame < kFrames; ++frame)
            GetPhysics2DManager()->DynamicUpdate(kFixedDelta * static_cast<float>(frame % 10) / 10.0f, kFixedDelta);
    }
    // Reports how many bodies were interpolated, so a run over a shortened list shows in the
    // results.
    state.counters["listed"] = static_cast<double>(GetPhysics2DManager()->GetInterpolationList().size());
}
BENCHMARK(BM_ManagerDynamicUpdate)->Unit(benchmark::kMillisecond);

void BM_PlainLerpSlerpLoop(benchmark::State& state)
{
    StartObjectModelWith2DPhysics();
    SteppedScene stepped;
    // The same poses, written into game objects that hold only their
    // transforms, so each write costs what the manager's own writes cost.
    struct Pose
    {
        // Held by value, so the timed loop reads one packed array and does not go through the
        // rigidbodies.
        Rigidbody2DInterpolation record;
        Transform* transform;
    };
    std::vector<Pose> poses;
    std::vector<Moxel::GameObject*> plain;
    // Walking the manager's own list gives this loop the same bodies, in the same order, as
    // DynamicUpdate has.
    for (Rigidbody2D* body : GetPhysics2DManager()->GetInterpolationList())
    {
        plain.push_back(&CreateGameObject("Plain", "Transform", nullptr));
        poses.push_back({body->GetInterpolationRecord(), plain.back()->QueryTransform()});
    }
    for (auto _ : state)
    {
        for (int frame = 0; frame < kFrames; ++frame)
        {
            // The same ten fractions the manager's row passes as times: 0 gives the previous pose,
            // and 0.9 lies nearly at the latest.
            const float alpha = static_cast<float>(frame % 10) / 10.0f;
            for (const Pose& pose : poses)
                pose.transform->SetPositionAndRotation(
                    pose.record.latestPosition * alpha + pose.record.previousPosition * (1.0f - alpha),
                    QuaternionSlerp(pose.record.previousRotation, pose.record.latestRotation, alpha));
        }
    }
    // These objects are in no scene, so they are destroyed by hand. The transform pointers in
    // poses dangle from here on.
    for (Moxel::GameObject* object : plain)
        DestroyGameObjectHierarchy(*object);
}
BENCHMARK(BM_PlainLerpSlerpLoop)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv)
{
    // Each entry is a title and two benchmark names, which have to match the functions above. The
    // manager's step is set against two peers.
    return RatioReporter::RunAll(argc, argv,
                                 {{"FixedUpdate of 1,000 bodies over the library's step and pose copy (goal 1.25)",
                                   "BM_ManagerFixedUpdate", "BM_RawStepWithLibrarySleep"},
                                  {"FixedUpdate over the raw step with the island pass alone (floor)",
                                   "BM_ManagerFixedUpdate", "BM_RawStepWithIslandPassFloor"},
                                  {"DynamicUpdate of 1,000 bodies over a plain lerp and slerp loop (goal 1.2)",
                                   "BM_ManagerDynamicUpdate", "BM_PlainLerpSlerpLoop"}});
}
