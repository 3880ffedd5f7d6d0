// A script's Physics.Raycast through the managed API and its internal call
// (the hit record filled, the collider converted to its script object)
// against Bullet's rayTest with a closest-hit callback on the same
// collision world and ray; the engine's own query (layer filter, pose
// renewal) is measured between the two. The scene: a floor and an 8 × 8
// grid of boxes; the ray falls onto one box from above.
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include "RatioReporter.h"
#include "ScriptingBenchmarkStartup.h"
#include "Managed/Engine/Physics.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Numerics/Ray.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsScene.h"
#include "Runtime/Player/ObjectOperations/GameObjectUtility.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"

namespace
{
constexpr int kCalls = 1000000;
constexpr int kGridSide = 8;
constexpr float kSpacing = 3.0f;

void PlaceBox(const char* name, const Vector3f& position, const Vector3f& size)
{
    Moxel::GameObject& gameObject = CreateGameObject(name, "Transform", "BoxCollider", nullptr);
    gameObject.QueryTransform()->SetPosition(position);
    gameObject.QueryComponent<BoxCollider>()->SetSize(size);
}

struct Environment
{
    Environment()
    {
        RegisterClassCallbacksOf<Collider>(&Collider::InitializeClass);
        RegisterClassCallbacksOf<BoxCollider>();
        InstallBindings();
        StartScriptingForBenchmark();
        manager = new LoadedMonoManager({"MoxelEngine.dll"});
        PlaceBox("Floor", Vector3f(0, -0.5f, 0), Vector3f(100, 1, 100));
        for (int x = 0; x < kGridSide; ++x)
        {
            for (int z = 0; z < kGridSide; ++z)
                PlaceBox("Crate", Vector3f(x * kSpacing, 0.5f, z * kSpacing), Vector3f(1, 1, 1));
        }
        // Settles every collider's pose once, as the first query would.
        RaycastHit hit;
        GetPhysicsScene().Raycast(kDown, 100.0f, ~0u, hit);
    }

    static constexpr Ray kDown = {Vector3f(kSpacing * 3, 10, kSpacing * 4), Vector3f(0, -1, 0)};
    LoadedMonoManager* manager;
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

void BM_ScriptRaycast(benchmark::State& state)
{
    Env();
    const MoxelEngine::Ray ray(MoxelEngine::Vector3(kSpacing * 3, 10, kSpacing * 4), MoxelEngine::Vector3(0, -1, 0));
    for (auto _ : state)
    {
        MoxelEngine::RaycastHit hit{};
        benchmark::DoNotOptimize(MoxelEngine::Physics::Raycast(ray, hit, 100.0f));
        benchmark::DoNotOptimize(hit.m_Collider.Get());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScriptRaycast)->Iterations(kCalls);

void BM_SceneRaycast(benchmark::State& state)
{
    Env();
    PhysicsScene& scene = GetPhysicsScene();
    for (auto _ : state)
    {
        RaycastHit hit;
        benchmark::DoNotOptimize(scene.Raycast(Environment::kDown, 100.0f, ~(1u << 2), hit));
        benchmark::DoNotOptimize(hit.collider);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SceneRaycast)->Iterations(kCalls);

void BM_BulletRayTest(benchmark::State& state)
{
    Env();
    btCollisionWorld& world = GetPhysicsScene().GetCollisionWorld();
    const btVector3 from(kSpacing * 3, 10, kSpacing * 4);
    const btVector3 to(kSpacing * 3, -90, kSpacing * 4);
    for (auto _ : state)
    {
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        world.rayTest(from, to, callback);
        benchmark::DoNotOptimize(callback.m_collisionObject);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BulletRayTest)->Iterations(kCalls);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv,
                                 {{"Physics.Raycast, script over Bullet rayTest", "BM_ScriptRaycast/iterations:1000000",
                                   "BM_BulletRayTest/iterations:1000000"},
                                  {"scene query over Bullet rayTest", "BM_SceneRaycast/iterations:1000000",
                                   "BM_BulletRayTest/iterations:1000000"}});
}
