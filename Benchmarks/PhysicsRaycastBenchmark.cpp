// The physics queries against raw Bullet on the world the kit layer holds:
// a floor and 1,000 boxes, spheres and capsules in a grid (rows of 20, one
// kind per row). Each query has its peer (Bullet's closest-hit callback,
// its all-hits callback, 256 separate ray tests) and a floor row: Bullet's
// callback doing the same layer, trigger and inside-start tests and the
// same hit conversion. A script's Physics.Raycast through the managed API
// and its internal call is measured against the closest-hit peer too.
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <vector>

#include "BulletRayFloor.h"
#include "Managed/Engine/Physics.h"
#include "PhysicsBenchmarkStartup.h"
#include "Platform/PhysicsKit/SceneImpl.h"
#include "RatioReporter.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Numerics/Ray.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysXRaycast.h"
#include "Runtime/Physics/PhysicsQueries.h"
#include "ScriptingBenchmarkStartup.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"

namespace
{
// The single-ray rows run all 200,000 calls, the all-hits rows a quarter of them (50,000) and the
// batch rows a hundredth (2,000 batches of 256).
constexpr int kCalls = 200000;
constexpr int kRowLength = 20;
constexpr int kRows = 50;
constexpr float kSpacing = 3.0f;
// The segments form a 16 by 16 square at a spacing of 0.5, so they cover 7.5 by 7.5 units at the
// grid's first corner and meet both shapes and bare floor.
constexpr int kSegments = 256;
constexpr int kSegmentSide = 16;
constexpr float kSegmentSpacing = 0.5f;

const char* const kKinds[] = {"BoxCollider", "SphereCollider", "CapsuleCollider"};

// Builds the one world that every row queries and keeps what the rows need to reach it. The order
// in the constructor counts: the physics classes are registered before the object model starts,
// and the physics manager exists before the first collider is made. Nothing here steps the world,
// so the manager's queries and the raw ones see the same still shapes.
struct Environment
{
    Environment()
    {
        RegisterPhysicsClassCallbacks();
        InstallBindings();
        StartScriptingForBenchmark();
        manager = new LoadedMonoManager({"MoxelEngine.dll"});
        physics = &CreatePhysicsManagerForBenchmark();
        Moxel::GameObject& floor = CreateGameObject("Floor", "Transform", "BoxCollider", nullptr);
        floor.QueryTransform()->SetPosition(Vector3f(0, -0.5f, 0));
        // A slab 1 thick centred at y = -0.5 has its top at y = 0. It reaches 200 units each way,
        // well past the grid's 57 by 147.
        floor.QueryComponent<BoxCollider>()->SetSize(Vector3f(400, 1, 400));
        for (int row = 0; row < kRows; ++row)
        {
            for (int column = 0; column < kRowLength; ++column)
            {
                // The kind changes with the row, so row 0 holds only boxes, and both test rays are
                // aimed at that row.
                Moxel::GameObject& shape = CreateGameObject("Shape", "Transform", kKinds[row % 3], nullptr);
                shape.QueryTransform()->SetPosition(Vector3f(column * kSpacing, 0.5f, row * kSpacing));
            }
        }
        // The Bullet world behind the engine's own scene, not a copy, so the peers search the same
        // broadphase.
        world = &static_cast<physx::kit::SceneImpl*>(gPhysicsScene)->World();
        for (int i = 0; i < kSegments; ++i)
        {
            const float x = static_cast<float>(i % kSegmentSide) * kSegmentSpacing;
            const float z = static_cast<float>(i / kSegmentSide) * kSegmentSpacing;
            // Each segment runs straight down from y = 1.5 to y = -0.25, below the floor's top, so
            // one that misses the shapes still hits the floor.
            segments.push_back(BatchedSegment{0.0f, {x, 1.5f, z}, {x, -0.25f, z}});
        }
    }

    // Down onto the box of row 0, column 3; along row 0 through its 20 boxes.
    static constexpr Ray kDown = {Vector3f(kSpacing * 3, 10, 0), Vector3f(0, -1, 0)};
    // At y = 0.5 the ray stays above the floor. It runs from x = -5 to x = 95, and the last box is
    // centred at x = 57, so it crosses the whole row.
    static constexpr Ray kAlongRow = {Vector3f(-5, 0.5f, 0), Vector3f(1, 0, 0)};
    static constexpr float kDownLength = 100.0f;
    static constexpr float kRowLengthCast = 100.0f;
    LoadedMonoManager* manager;
    PhysicsManager* physics;
    btCollisionWorld* world;
    std::vector<BatchedSegment> segments;
};

// Built on the first call and shared afterwards, so the rows call it before their timed loop to
// keep the set-up off the clock.
Environment& Env()
{
    static Environment environment;
    return environment;
}

btVector3 From(const Ray& ray) { return btVector3(ray.origin.x, ray.origin.y, ray.origin.z); }
btVector3 To(const Ray& ray, float length)
{
    const Vector3f end = ray.GetPoint(length);
    return btVector3(end.x, end.y, end.z);
}

// Bullet's all-hits callback with the engine's tests added. needsCollision turns objects away
// before their shapes are tested, and addSingleResult drops hits at the ray's very start.
struct FilteredAll : btCollisionWorld::AllHitsRayResultCallback
{
    using AllHitsRayResultCallback::AllHitsRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return PassesEngineFilter(proxy, true); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        // A fraction of zero means the ray began inside the shape. The return value tells Bullet
        // how far along the ray to go on searching, so handing back the unchanged fraction skips
        // this hit and keeps the rest of the ray. Returning 0 would cut the ray off here.
        if (result.m_hitFraction <= 0.0f)
            return m_closestHitFraction;
        return AllHitsRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};

void BM_ManagerRaycast(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        RaycastHit hit;
        benchmark::DoNotOptimize(env.physics->Raycast(Environment::kDown, hit, kLayers, Environment::kDownLength));
        benchmark::DoNotOptimize(hit.collider);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ManagerRaycast)->Iterations(kCalls);

// The bare library peer: no engine filter and no conversion of the hit. The end points are worked
// out before the loop, so only the callback and the search are timed.
void BM_BulletClosest(benchmark::State& state)
{
    Environment& env = Env();
    const btVector3 from = From(Environment::kDown);
    const btVector3 to = To(Environment::kDown, Environment::kDownLength);
    for (auto _ : state)
    {
        // A callback remembers the closest fraction it has found, so each ray needs a new one; a
        // used one would already be shortened.
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        env.world->rayTest(from, to, callback);
        benchmark::DoNotOptimize(callback.m_collisionObject);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BulletClosest)->Iterations(kCalls);

// The same ray with the engine's filter and hit conversion added to Bullet's search, which shows
// how much of the manager's time that work accounts for.
void BM_BulletClosestFloor(benchmark::State& state)
{
    Environment& env = Env();
    const btVector3 from = From(Environment::kDown);
    const btVector3 to = To(Environment::kDown, Environment::kDownLength);
    for (auto _ : state)
    {
        FilteredClosest callback(from, to);
        env.world->rayTest(from, to, callback);
        // Zeroed, so a miss leaves a null collider to read below.
        RaycastHit hit{};
        // The hit object and point mean something only after a hit. Bullet gives the place as a
        // fraction of the ray, so the cast length goes along with it.
        if (callback.hasHit())
            hit = ConvertBulletHit(callback.m_collisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld,
                                   callback.m_closestHitFraction, Environment::kDownLength);
        benchmark::DoNotOptimize(hit.collider);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BulletClosestFloor)->Iterations(kCalls);

void BM_ManagerRaycastAll(benchmark::State& state)
{
    Environment& env = Env();
    size_t hits = 0;
    for (auto _ : state)
        hits = env.physics->RaycastAll(Environment::kAlongRow, kLayers, Environment::kRowLengthCast).size();
    // Checks the count from the last call. A different number would mean the ray met something
    // other than the 20 boxes of row 0, and the timing would not compare with its peers.
    if (hits != kRowLength)
        state.SkipWithError("the ray should pass through the row's 20 boxes");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ManagerRaycastAll)->Iterations(kCalls / 4);

void BM_BulletAllHits(benchmark::State& state)
{
    Environment& env = Env();
    const btVector3 from = From(Environment::kAlongRow);
    const btVector3 to = To(Environment::kAlongRow, Environment::kRowLengthCast);
    for (auto _ : state)
    {
        btCollisionWorld::AllHitsRayResultCallback callback(from, to);
        env.world->rayTest(from, to, callback);
        benchmark::DoNotOptimize(callback.m_collisionObjects.size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BulletAllHits)->Iterations(kCalls / 4);

void BM_BulletAllHitsFloor(benchmark::State& state)
{
    Environment& env = Env();
    const btVector3 from = From(Environment::kAlongRow);
    const btVector3 to = To(Environment::kAlongRow, Environment::kRowLengthCast);
    std::vector<RaycastHit> hits;
    // Reserved once, and clear keeps the storage, so the conversion loop does not pay for
    // allocations while the hits fit.
    hits.reserve(PhysicsManager::kRaycastTouchCount);
    for (auto _ : state)
    {
        FilteredAll callback(from, to);
        env.world->rayTest(from, to, callback);
        hits.clear();
        // Bullet fills parallel arrays, so index i picks the object, point, normal and fraction of
        // one hit.
        for (int i = 0; i < callback.m_collisionObjects.size(); ++i)
            hits.push_back(ConvertBulletHit(callback.m_collisionObjects[i], callback.m_hitPointWorld[i],
                                            callback.m_hitNormalWorld[i], callback.m_hitFractions[i],
                                            Environment::kRowLengthCast));
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BulletAllHitsFloor)->Iterations(kCalls / 4);

void BM_BatchIntersect(benchmark::State& state)
{
    Environment& env = Env();
    // One slot for each segment, which is enough because a segment gives at most its closest hit.
    std::vector<BatchedHit> results(kSegments);
    int written = 0;
    for (auto _ : state)
        written = GetIRaycast()->BatchIntersect(env.segments.data(), kSegments, results.data(), kLayers, false);
    // Every segment ends below the floor's top, so a lower count means the batch lost hits and the
    // row is reported as an error.
    if (written != kSegments)
        state.SkipWithError("every segment should reach the floor or a shape");
    // Counted in segments, so the rate compares with single rays: 2,000 batches are 512,000
    // segments.
    state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_BatchIntersect)->Iterations(kCalls / 100);

btVector3 SegmentPoint(const float point[3]) { return btVector3(point[0], point[1], point[2]); }

void BM_BulletSegments(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        for (const BatchedSegment& segment : env.segments)
        {
            btCollisionWorld::ClosestRayResultCallback callback(SegmentPoint(segment.start), SegmentPoint(segment.end));
            // The callback keeps the end points it was built with, so they are read back from it
            // and not converted twice.
            env.world->rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
            benchmark::DoNotOptimize(callback.m_collisionObject);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_BulletSegments)->Iterations(kCalls / 100);

// Does the batch's work with separate rays: filter, closest hit, conversion and a packed result
// for each segment that hits.
void BM_BulletSegmentsFloor(benchmark::State& state)
{
    Environment& env = Env();
    std::vector<BatchedHit> results(kSegments);
    for (auto _ : state)
    {
        int written = 0;
        for (int j = 0; j < kSegments; ++j)
        {
            const BatchedSegment& segment = env.segments[static_cast<size_t>(j)];
            FilteredClosest callback(SegmentPoint(segment.start), SegmentPoint(segment.end));
            // Set before rayTest, which calls into the callback as it runs.
            callback.hitTriggers = false;
            env.world->rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
            if (!callback.hasHit())
                continue;
            // The conversion needs the segment's real length, here 1.5 + 0.25 = 1.75.
            const float length = (callback.m_rayToWorld - callback.m_rayFromWorld).length();
            const RaycastHit hit = ConvertBulletHit(callback.m_collisionObject, callback.m_hitPointWorld,
                                                    callback.m_hitNormalWorld, callback.m_closestHitFraction, length);
            // Hits are packed without gaps, so a slot's position is not the segment's number; j is
            // stored with the hit to tell which segment it came from. The count rises at most once
            // for each segment, so it stays within the 256 slots.
            results[static_cast<size_t>(written++)] = MakeBatchedHit(j, hit.point, hit.normal, *hit.collider);
        }
        benchmark::DoNotOptimize(written);
    }
    state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_BulletSegmentsFloor)->Iterations(kCalls / 100);

// Casts the same ray as kDown, written in the scripting API's own types, so the difference from
// the native row is the cost of the managed call.
void BM_ScriptRaycast(benchmark::State& state)
{
    // Called for its set-up alone: the scripting runtime and the scene have to exist before the
    // ray is cast.
    Env();
    const MoxelEngine::Ray ray(MoxelEngine::Vector3(kSpacing * 3, 10, 0), MoxelEngine::Vector3(0, -1, 0));
    for (auto _ : state)
    {
        MoxelEngine::RaycastHit hit{};
        benchmark::DoNotOptimize(MoxelEngine::Physics::Raycast(ray, hit, Environment::kDownLength));
        benchmark::DoNotOptimize(hit.m_Collider.Get());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScriptRaycast)->Iterations(kCalls);
}  // namespace

int main(int argc, char** argv)
{
    // The names have to match the functions above. BM_BulletClosest is the peer of both the native
    // and the script raycast, and each manager query is also paired with its floor row.
    return RatioReporter::RunAll(
        argc, argv,
        {{"PhysicsManager::Raycast over Bullet closest-hit rayTest (goal 1.2)", "BM_ManagerRaycast",
          "BM_BulletClosest"},
         {"PhysicsManager::Raycast over its floor", "BM_ManagerRaycast", "BM_BulletClosestFloor"},
         {"RaycastAll through 20 boxes over Bullet all-hits rayTest (goal 1.3)", "BM_ManagerRaycastAll",
          "BM_BulletAllHits"},
         {"RaycastAll over its floor", "BM_ManagerRaycastAll", "BM_BulletAllHitsFloor"},
         {"BatchIntersect of 256 segments over 256 rayTests (goal 1.0)", "BM_BatchIntersect", "BM_BulletSegments"},
         {"BatchIntersect over its floor", "BM_BatchIntersect", "BM_BulletSegmentsFloor"},
         {"Physics.Raycast, script over Bullet closest-hit rayTest", "BM_ScriptRaycast", "BM_BulletClosest"}});
}
