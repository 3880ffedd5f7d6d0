// One frame of cloth: a 32 × 32 grid hung by its first row, falling onto two
// collision spheres, at a solver frequency of 120 (two iterations in a
// frame of 1/60 s). Our row times what the cloth pass does for a Cloth
// component: the skinned vertices handed over (motion constraints and
// collision spheres from them), the cloth scene's simulation and the
// write-back with the normals recomputed. The peer times a Bullet soft-body
// patch of the same resolution and edges, two position iterations, its
// first row fixed, over the same two spheres (goal 1.5); the floor row
// times our solver's step alone. Both sides collide particles only (our
// virtual particles are off, as Bullet's patch collides its nodes), and
// each run simulates the same fall from the same rest pose.
#include <benchmark/benchmark.h>

#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <vector>

#include "PhysicsBenchmarkStartup.h"
#include "RatioReporter.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
constexpr int kSide = 32;
constexpr int kParticles = kSide * kSide;
constexpr float kSpacing = 0.1f;
constexpr float kFrame = 1.0f / 60.0f;
constexpr unsigned kSolverFrequency = 120;
constexpr int kIterationsPerFrame = 2;
constexpr int kFrames = 120;
constexpr float kSphereRadius = 0.5f;
// Below the cloth, where its free part falls.
const btVector3 kSpheres[2] = {{0.8f, -1.2f, 1.6f}, {2.3f, -1.2f, 1.6f}};
// Position and normal, as the skinning writes them.
constexpr int kStride = 24;

// The grid in the xz plane, row by row; row 0 is hung.
btVector3 GridPoint(int row, int column)
{
    return btVector3(static_cast<float>(column) * kSpacing, 0.0f, static_cast<float>(row) * kSpacing);
}

Vector3f ToEngine(const btVector3& v) { return Vector3f(v.x(), v.y(), v.z()); }

// Two triangles a cell, split along alternate diagonals from cell to cell,
// as Bullet's patch splits and links them.
std::vector<uint16_t> GridTriangles()
{
    std::vector<uint16_t> indices;
    for (int row = 0; row + 1 < kSide; ++row)
        for (int column = 0; column + 1 < kSide; ++column)
        {
            const auto a = static_cast<uint16_t>(row * kSide + column);
            const auto b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(a + kSide);
            const auto d = static_cast<uint16_t>(c + 1);
            if (((row + column) & 1) != 0)
                indices.insert(indices.end(), {a, b, d, a, d, c});
            else
                indices.insert(indices.end(), {c, a, b, c, b, d});
        }
    return indices;
}

// The cloth through the engine: the mesh on a skinned renderer with its
// Cloth, the two spheres as sphere colliders, and the skinned buffer the
// renderer would hand over each frame.
struct EngineCloth
{
    EngineCloth()
    {
        std::vector<Vector3f> points;
        for (int row = 0; row < kSide; ++row)
            for (int column = 0; column < kSide; ++column)
                points.push_back(ToEngine(GridPoint(row, column)));
        mesh = ProduceObject<Mesh>();
        mesh->SetVertices(points.data(), kParticles);
        mesh->SetSubMeshCount(1, false);
        const std::vector<uint16_t> triangles = GridTriangles();
        mesh->SetIndices(triangles.data(), static_cast<uint32_t>(triangles.size()), 0, kMeshTopologyTriangles,
                         Mesh::kIndices16Bit);
        for (const btVector3& centre : kSpheres)
        {
            Moxel::GameObject& sphere = CreateGameObject("Sphere", "Transform", "SphereCollider", nullptr);
            sphere.QueryTransform()->SetPosition(ToEngine(centre));
            sphere.QueryComponent<SphereCollider>()->SetRadius(kSphereRadius);
            spheres.push_back(&sphere);
        }
        owner = &CreateGameObject("Cloth", "Transform", "SkinnedMeshRenderer", nullptr);
        owner->QueryComponent<SkinnedMeshRenderer>()->SetMesh(mesh->GetInstanceID());
        AddComponent(*owner, Cloth::kClassID, nullptr);
        cloth = owner->QueryComponent<Cloth>();
        ClothSphereColliderPair pair;
        for (Moxel::GameObject* sphere : spheres)
        {
            pair.first = pair.second = PPtr<SphereCollider>(sphere->QueryComponent<SphereCollider>()->GetInstanceID());
            cloth->GetSphereColliders().push_back(pair);
        }
        cloth->GetCoefficients().assign(kParticles, ClothConstrainCoefficients());
        for (int column = 0; column < kSide; ++column)
            cloth->GetCoefficients()[static_cast<size_t>(column)].maxDistance = 0.0f;
        cloth->SetSolverFrequency(kSolverFrequency);
        cloth->SetUseVirtualParticles(false);
        cloth->SetSleepThreshold(0.0f);
        cloth->Create();
        // Past the blend-in: the write-back is the simulation's.
        cloth->UpdateForFrame(1.0f, 1.0f);
        skinned.resize(static_cast<size_t>(kParticles) * kStride);
        const Vector3f up(0.0f, 1.0f, 0.0f);
        for (int i = 0; i < kParticles; ++i)
        {
            std::memcpy(&skinned[static_cast<size_t>(i) * kStride], &points[static_cast<size_t>(i)], 12);
            std::memcpy(&skinned[static_cast<size_t>(i) * kStride + 12], &up, 12);
        }
        frame = skinned;
    }
    ~EngineCloth()
    {
        DestroyObjectWithChecks(owner, false);
        for (Moxel::GameObject* sphere : spheres)
            DestroyObjectWithChecks(sphere, false);
        DestroyObjectWithChecks(mesh, false);
    }

    // The skinned pose as the deformation writes it, handed to the cloth.
    void HandOver()
    {
        std::memcpy(frame.data(), skinned.data(), skinned.size());
        cloth->SetUpSkinning(frame.data(), frame.data() + 12, nullptr, kStride);
    }

    Mesh* mesh = nullptr;
    Moxel::GameObject* owner = nullptr;
    Cloth* cloth = nullptr;
    std::vector<Moxel::GameObject*> spheres;
    std::vector<uint8_t> skinned;
    std::vector<uint8_t> frame;
};

// The same cloth as a Bullet soft body in a soft-rigid world of its own.
struct BulletCloth
{
    BulletCloth()
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration),
          sphereShape(kSphereRadius)
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        btSoftBodyWorldInfo& info = world.getWorldInfo();
        info.m_gravity = world.getGravity();
        info.m_dispatcher = &dispatcher;
        info.m_broadphase = &broadphase;
        info.m_sparsesdf.Initialize();
        for (const btVector3& centre : kSpheres)
        {
            auto sphere = std::make_unique<btRigidBody>(0.0f, nullptr, &sphereShape);
            sphere->setWorldTransform(btTransform(btQuaternion::getIdentity(), centre));
            world.addRigidBody(sphere.get());
            spheres.push_back(std::move(sphere));
        }
        // CreatePatch runs its rows along the first and third corners.
        body = btSoftBodyHelpers::CreatePatch(info, GridPoint(0, 0), GridPoint(0, kSide - 1), GridPoint(kSide - 1, 0),
                                              GridPoint(kSide - 1, kSide - 1), kSide, kSide, 0, true);
        body->m_cfg.piterations = kIterationsPerFrame;
        body->m_cfg.collisions = btSoftBody::fCollision::SDF_RS;
        body->setTotalMass(static_cast<float>(kParticles));
        for (int column = 0; column < kSide; ++column)
            body->setMass(column, 0.0f);
        world.addSoftBody(body);
    }
    ~BulletCloth()
    {
        world.removeSoftBody(body);
        delete body;
        for (auto& sphere : spheres)
            world.removeRigidBody(sphere.get());
    }

    btSoftBodyRigidBodyCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world;
    btSphereShape sphereShape;
    std::vector<std::unique_ptr<btRigidBody>> spheres;
    btSoftBody* body = nullptr;
};

void StartOnce()
{
    static const bool started = [] {
        StartRuntime();
        RegisterObjectModelClasses();
        RegisterPhysicsClassCallbacks();
        RegisterClassCallbacksOf<Mesh>();
        RegisterClassCallbacksOf<Renderer>(&Renderer::InitializeClass, &Renderer::PostInitializeClass,
                                           &Renderer::CleanupClass);
        RegisterClassCallbacksOf<SkinnedMeshRenderer>(&SkinnedMeshRenderer::InitializeClass, nullptr,
                                                      &SkinnedMeshRenderer::CleanupClass);
        CreateJobQueue();
        StartObjectModel();
        CreatePhysicsManagerForBenchmark();
        return true;
    }();
    benchmark::DoNotOptimize(started);
}

void SimulateClothScene()
{
    physx::PxScene* scene = GetPhysicsManagerPtr()->GetClothScene();
    scene->simulate(kFrame);
    scene->fetchResults(true);
}

// Fresh engine cloths, made and destroyed untimed, each run through kFrames
// frames; handOver and writeBack say what a frame does besides the step.
void RunEngineCloths(benchmark::State& state, bool handOverAndWriteBack)
{
    StartOnce();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto cloth = std::make_unique<EngineCloth>();
        if (!handOverAndWriteBack)
            cloth->HandOver();
        state.ResumeTiming();
        for (int frame = 0; frame < kFrames; ++frame)
        {
            if (handOverAndWriteBack)
                cloth->HandOver();
            SimulateClothScene();
            if (handOverAndWriteBack)
                cloth->cloth->WriteBack();
        }
        benchmark::DoNotOptimize(cloth->frame.data());
        state.PauseTiming();
        cloth.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_ClothComponentFrame(benchmark::State& state) { RunEngineCloths(state, true); }
BENCHMARK(BM_ClothComponentFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ClothSolverStepFloor(benchmark::State& state) { RunEngineCloths(state, false); }
BENCHMARK(BM_ClothSolverStepFloor)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BulletSoftBodyPatchFrame(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto cloth = std::make_unique<BulletCloth>();
        state.ResumeTiming();
        for (int frame = 0; frame < kFrames; ++frame)
            cloth->world.stepSimulation(kFrame, 0);
        benchmark::DoNotOptimize(cloth->body->m_nodes[kParticles - 1].m_x);
        state.PauseTiming();
        cloth.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_BulletSoftBodyPatchFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(
        argc, argv,
        {{"Cloth component frames over Bullet's soft-body patch (goal 1.5)", "BM_ClothComponentFrame",
          "BM_BulletSoftBodyPatchFrame"},
         {"Cloth component frames over their solver-step floor", "BM_ClothComponentFrame", "BM_ClothSolverStepFloor"}});
}
