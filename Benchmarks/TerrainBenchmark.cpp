// The terrain's physics and height queries on one 513 × 513 field, each
// against raw Bullet or a plain loop in the same process: 10,000 downward
// rays through PhysicsManager::Raycast against rayTest on a
// btHeightfieldTerrainShape built directly from the same samples with the
// same split (floor: Bullet's cast with the kit's filter tests and hit
// conversion); RecreatePhysics against building that shape with its
// transposed copy; 100,000 height samples through the terrain manager
// against a plain loop over the 16-bit samples doing the same interpolation
// (floor: the heightmap's interpolation alone); and reading the terrain
// data against memcpy of its bytes.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include <cstring>
#include <memory>
#include <vector>

#include "BulletRayFloor.h"
#include "PhysicsBenchmarkStartup.h"
#include "Platform/PhysicsKit/SceneImpl.h"
#include "RatioReporter.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Numerics/Ray.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/TerrainPhysics/TerrainCollider.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
constexpr int kLevels = 5;
// With 16 quads along a patch, five levels give 16 * 32 + 1 = 513 samples along a side. Samples
// sit on the corners of quads, hence the extra one.
constexpr int kSide = Heightmap::kPatchQuads * (1 << kLevels) + 1;
constexpr int kRaySide = 100;
constexpr int kRays = kRaySide * kRaySide;
constexpr int kSamples = 100000;
// Rays start at y = 200 and run 400 units down to y = -200, below the lowest ground, since a
// sample of 0 lies at height 0.
constexpr float kRayStart = 200.0f;
constexpr float kRayLength = 400.0f;
const Vector3f kScale(0.5f, 30.0f, 0.5f);
const Vector3f kOrigin(0.0f, 0.0f, 0.0f);

// Hashes the coordinates so that both terrains and every run get the same rough ground. The result
// stays in 0 to 29999, which fits an int16_t and the height range given to Bullet in
// MakeBulletField. Sample (0, 0) starts from 17, steps to 1042201148, drops 8 bits to 4071098 and
// ends as 21098.
int16_t RoughSample(int x, int y)
{
    uint32_t state = static_cast<uint32_t>(x * 7919 + y * 104729 + 17);
    state = state * 1664525u + 1013904223u;
    return static_cast<int16_t>((state >> 8) % 30000);
}

// Expects a newly produced terrain, because the samples are appended to m_Heights rather than
// assigned. Sample (x, y) lands at x * kSide + y, so y runs fastest, and TransposedSamples and
// PlainInterpolatedHeight depend on that layout.
void FillTerrain(TerrainData& data)
{
    Heightmap& heightmap = data.GetHeightmap();
    heightmap.m_Width = heightmap.m_Height = kSide;
    heightmap.m_Levels = kLevels;
    heightmap.m_Scale = kScale;
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y)
            heightmap.m_Heights.push_back(RoughSample(x, y));
    const auto patches = static_cast<size_t>(Heightmap::PatchCountForLevels(kLevels));
    // The patch arrays get constant values, since these benchmarks measure physics, sampling and
    // reading rather than the choice of detail. Each patch takes one error and two entries in the
    // min and max array.
    heightmap.m_PrecomputedError.resize_initialized(patches, 0.0f);
    heightmap.m_MinMaxPatchHeights.resize_initialized(2 * patches, 0.5f);
}

// The heightmap's samples as Bullet reads them: x (the kit's rows) fastest.
std::vector<int16_t> TransposedSamples(const Heightmap& heightmap)
{
    // Swaps the strides: sample (1, 0) moves from index 513 to index 1, and sample (0, 1) from
    // index 1 to index 513. Width and height are both kSide, so the size stays the same.
    std::vector<int16_t> transposed(heightmap.m_Heights.size());
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y)
            transposed[static_cast<size_t>(y) * kSide + x] = heightmap.m_Heights[static_cast<size_t>(x) * kSide + y];
    return transposed;
}

// Bullet keeps the pointer to the samples and does not copy them, so the vector passed in must
// outlive the returned shape and must not be resized meanwhile.
std::unique_ptr<btHeightfieldTerrainShape> MakeBulletField(const std::vector<int16_t>& transposed)
{
    // The shape works in raw sample units: height scale 1, heights from 0 to 30000, axis 1 (y) up.
    // That range fixes the shape's bounds, so it has to cover whatever RoughSample returns. The
    // final flag flips the diagonal of each quad to get the kit's split.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(kSide, kSide, transposed.data(), 1.0f, 0.0f, 30000.0f, 1,
                                                             PHY_SHORT, true);
    // Turns raw units into world units: half a unit between samples in x and z, and kScale.y /
    // kMaxSample for each step of height, the same factor PlainInterpolatedHeight applies.
    shape->setLocalScaling(btVector3(kScale.x, kScale.y / Heightmap::kMaxSample, kScale.z));
    return shape;
}

// The state shared by all rows: the terrain in the engine's scene, a second terrain for
// rebuilding, a separate Bullet world with the same ground, and the rays, sample points and stored
// bytes prepared in advance.
struct Environment
{
    Environment()
    {
        StartRuntime();
        RegisterObjectModelClasses();
        RegisterPhysicsClassCallbacks();
        RegisterClassCallbacksOf<TerrainData>();
        RegisterClassCallbacksOf<TerrainCollider>(&TerrainCollider::InitializeClass);
        CreateJobQueue();
        StartObjectModel();
        // Both interfaces receive pointers to members of this object, which therefore has to stay
        // alive while they are in use. BM_SampleHeight gets its manager back through
        // GetITerrainManager.
        SetIPhysics(&physicsModule);
        SetITerrainManager(&terrains);
        physics = &CreatePhysicsManagerForBenchmark();
        data = ProduceObject<TerrainData>();
        // The samples must be in place before AwakeFromLoad and before the collider is given the
        // data, because the ground the rays hit comes from them.
        FillTerrain(*data);
        data->AwakeFromLoad(0);
        Moxel::GameObject& terrain = CreateGameObject("Terrain", "Transform", nullptr);
        auto* collider = static_cast<TerrainCollider*>(AddComponent(terrain, TerrainCollider::kClassID, nullptr));
        collider->SetTerrainData(PPtr<TerrainData>(data->GetInstanceID()));
        // A second asset without colliders, for rebuilding the height field alone.
        rebuilt = ProduceObject<TerrainData>();
        FillTerrain(*rebuilt);
        // The Bullet world beneath the engine's own scene, which holds the terrain collider. The
        // floor row casts into it directly, so it meets the same shape as PhysicsManager::Raycast.
        // The cast relies on the scene being the kit's SceneImpl.
        kitWorld = &static_cast<physx::kit::SceneImpl*>(gPhysicsScene)->World();

        transposed = TransposedSamples(data->GetHeightmap());
        bulletField = MakeBulletField(transposed);
        bulletWorld = std::make_unique<btCollisionWorld>(&dispatcher, &broadphase, &configuration);
        bulletObject.setCollisionShape(bulletField.get());
        // Bullet centres a field on its box; the kit's starts at sample (0, 0) and height 0.
        const float half = 0.5f * static_cast<float>(kSide - 1);
        // Half is 256 quads, so the field moves by 256 * 0.5 = 128 in x and z. The 15000 is the
        // middle of the 0 to 30000 range given in MakeBulletField, and the two have to change
        // together.
        bulletObject.setWorldTransform(
            btTransform(btQuaternion::getIdentity(),
                        btVector3(half * kScale.x, 15000.0f * kScale.y / Heightmap::kMaxSample, half * kScale.z)));
        // Added only once its shape and transform are set: Bullet computes the object's broadphase
        // bounds on insertion, and a later move would leave rayTest searching the old place.
        bulletWorld->addCollisionObject(&bulletObject);

        const Vector3f size = data->GetHeightmap().GetSize();
        // A 100 by 100 grid of rays. The fractions 0.37 and 0.61 place each ray inside its grid
        // cell, from 0.37% to 99.37% of the width in x, so none starts on the terrain's border,
        // where a hit would be doubtful.
        for (int i = 0; i < kRaySide; ++i)
            for (int j = 0; j < kRaySide; ++j)
                rayPoints.push_back(Vector3f((static_cast<float>(i) + 0.37f) * size.x / kRaySide, kRayStart,
                                             (static_cast<float>(j) + 0.61f) * size.z / kRaySide));
        // A fixed seed repeats the same points in each run. Every step yields 24 bits, which a
        // float holds exactly, divided by 2^24 to give a value from 0 up to but not including 1;
        // the first is about 0.236. Each point takes two steps, one for x and one for z.
        uint32_t state = 1;
        for (int i = 0; i < kSamples; ++i)
        {
            state = state * 1664525u + 1013904223u;
            const float u = static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
            state = state * 1664525u + 1013904223u;
            const float v = static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
            samplePoints.push_back(Vector3f(u * size.x, 0.0f, v * size.z));
        }

        // Writes the terrain once into stored, the bytes that BM_ReadTerrainData parses and
        // BM_MemcpyTerrainBytes copies. The cached writer has to complete before their size is
        // relied on.
        MemoryCacheWriter writer(stored);
        BinaryWriteTransfer transfer(0);
        transfer.GetCachedWriter().InitWrite(writer);
        data->VirtualTransferWrite(transfer);
        transfer.GetCachedWriter().CompleteWriting();
    }

    PhysicsModule physicsModule;
    TerrainManager terrains;
    PhysicsManager* physics;
    TerrainData* data;
    TerrainData* rebuilt;
    btCollisionWorld* kitWorld;
    // Declared ahead of bulletField, which points into it, so that the samples are destroyed after
    // the shape.
    std::vector<int16_t> transposed;
    std::unique_ptr<btHeightfieldTerrainShape> bulletField;
    // The dispatcher below takes this object's address when it is constructed, so the
    // configuration comes first.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    std::unique_ptr<btCollisionWorld> bulletWorld;
    btCollisionObject bulletObject;
    std::vector<Vector3f> rayPoints;
    std::vector<Vector3f> samplePoints;
    DynamicArray<uint8_t> stored;
};

// Built on the first call. The benchmarks call this before their timing loop, so the setup is not
// part of the measured time.
Environment& Env()
{
    static Environment environment;
    return environment;
}

btVector3 ToBullet(const Vector3f& v) { return btVector3(v.x, v.y, v.z); }

// Casts the 10,000 rays down with cast(env, origin), which answers whether
// the ray met the ground; every ray must.
template <class Cast>
void CastAllRays(benchmark::State& state, Cast cast)
{
    Environment& env = Env();
    int hits = 0;
    for (auto _ : state)
    {
        // Counts afresh in each pass, so the check after the loop compares the last pass alone
        // with the 10,000 rays.
        hits = 0;
        for (const Vector3f& origin : env.rayPoints)
            hits += cast(env, origin) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    // A miss turns the row into an error, because a ray that meets nothing does less work and
    // would distort the ratio.
    if (hits != kRays)
        state.SkipWithError("every ray should meet the ground");
    state.SetItemsProcessed(state.iterations() * kRays);
}

void BM_ManagerRaycastOnTerrain(benchmark::State& state)
{
    CastAllRays(state, [](Environment& env, const Vector3f& origin) {
        RaycastHit hit;
        // The manager takes an origin, a unit direction and a length, while the Bullet rows take
        // two end points. Both describe the same segment from y = 200 to y = -200.
        return env.physics->Raycast(Ray{origin, Vector3f(0.0f, -1.0f, 0.0f)}, hit, kLayers, kRayLength);
    });
}
BENCHMARK(BM_ManagerRaycastOnTerrain)->Unit(benchmark::kMillisecond);

void BM_BulletRayTestOnField(benchmark::State& state)
{
    CastAllRays(state, [](Environment& env, const Vector3f& origin) {
        const btVector3 from = ToBullet(origin);
        const btVector3 to = from - btVector3(0.0f, kRayLength, 0.0f);
        // Keeps the nearest hit without the kit's filters or hit conversion, in a world that holds
        // only the field.
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        env.bulletWorld->rayTest(from, to, callback);
        return callback.hasHit();
    });
}
BENCHMARK(BM_BulletRayTestOnField)->Unit(benchmark::kMillisecond);

void BM_BulletRayTestFloor(benchmark::State& state)
{
    CastAllRays(state, [](Environment& env, const Vector3f& origin) {
        const btVector3 from = ToBullet(origin);
        const btVector3 to = from - btVector3(0.0f, kRayLength, 0.0f);
        FilteredClosest callback(from, to);
        env.kitWorld->rayTest(from, to, callback);
        // Has to come before the conversion, since on a miss the callback has no collision object
        // to convert.
        if (!callback.hasHit())
            return false;
        // The hit fraction is a share of the whole segment, so the length passed must be the
        // distance between from and to: a fraction of 0.45 means 180 units.
        const RaycastHit hit = ConvertBulletHit(callback.m_collisionObject, callback.m_hitPointWorld,
                                                callback.m_hitNormalWorld, callback.m_closestHitFraction, kRayLength);
        // Uses the converted hit, so that the compiler cannot drop the conversion this row is
        // meant to include.
        benchmark::DoNotOptimize(hit.collider);
        return true;
    });
}
BENCHMARK(BM_BulletRayTestFloor)->Unit(benchmark::kMillisecond);

void BM_RecreatePhysics(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        // Rebuilds from the same unchanged samples each time, so the passes do equal work.
        env.rebuilt->GetHeightmap().RecreatePhysics();
        benchmark::DoNotOptimize(env.rebuilt->GetHeightmap().GetPhysicsHeightField());
    }
}
BENCHMARK(BM_RecreatePhysics)->Unit(benchmark::kMillisecond);

void BM_BulletFieldWithTransposedCopy(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        // The copy and the shape are both freed at the end of each pass, within the measured time.
        // The shape is declared second and so goes first, while its samples still exist.
        const std::vector<int16_t> transposed = TransposedSamples(env.rebuilt->GetHeightmap());
        std::unique_ptr<btHeightfieldTerrainShape> shape = MakeBulletField(transposed);
        benchmark::DoNotOptimize(shape.get());
    }
}
BENCHMARK(BM_BulletFieldWithTransposedCopy)->Unit(benchmark::kMillisecond);

void BM_SampleHeight(benchmark::State& state)
{
    Environment& env = Env();
    // Fetched once outside the loop, so a sample costs the call through the interface but not the
    // lookup.
    ITerrainManager* terrains = GetITerrainManager();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const Vector3f& point : env.samplePoints)
        {
            float height = 0.0f;
            // The terrain stands at the origin, so the points' x and z are also its local
            // coordinates.
            terrains->GetTerrainHeight(env.data, kOrigin, point, height);
            sum += height;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_SampleHeight)->Unit(benchmark::kMicrosecond);

// The same split and formulas over the raw samples, clamped alike.
float PlainInterpolatedHeight(const int16_t* samples, float u, float v)
{
    // Clamps the upper edge only: at u = 1, fx is 512 and x + 1 falls back to 512. Negative
    // coordinates are not clamped, so u and v must be at least 0, which also makes the truncation
    // below a floor.
    const auto at = [samples](int x, int y) {
        x = x < kSide - 1 ? x : kSide - 1;
        y = y < kSide - 1 ? y : kSide - 1;
        return static_cast<float>(samples[x * kSide + y]) * (kScale.y / Heightmap::kMaxSample);
    };
    const float fx = u * (kSide - 1);
    const float fy = v * (kSide - 1);
    const int x = static_cast<int>(fx);
    const int y = static_cast<int>(fy);
    const float tx = fx - static_cast<float>(x);
    const float ty = fy - static_cast<float>(y);
    const float h00 = at(x, y);
    const float h11 = at(x + 1, y + 1);
    // The quad is split along the diagonal from (x, y) to (x + 1, y + 1). For fx = 10.75 and fy =
    // 4.25, tx = 0.75 exceeds ty = 0.25, and the result is 0.25 * h00 + 0.5 * h10 + 0.25 * h11. On
    // the diagonal both formulas agree.
    if (tx > ty)
    {
        const float h10 = at(x + 1, y);
        return h00 + tx * (h10 - h00) + ty * (h11 - h10);
    }
    const float h01 = at(x, y + 1);
    return h00 + tx * (h11 - h01) + ty * (h01 - h00);
}

void BM_PlainInterpolationLoop(benchmark::State& state)
{
    Environment& env = Env();
    const int16_t* samples = env.data->GetHeightmap().m_Heights.data();
    const Vector3f size = env.data->GetHeightmap().GetSize();
    for (auto _ : state)
    {
        float sum = 0.0f;
        // Dividing by the size turns a point into the 0 to 1 fractions the function expects; the
        // floor row does the same division.
        for (const Vector3f& point : env.samplePoints)
            sum += PlainInterpolatedHeight(samples, point.x / size.x, point.z / size.z);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_PlainInterpolationLoop)->Unit(benchmark::kMicrosecond);

void BM_HeightmapInterpolationFloor(benchmark::State& state)
{
    Environment& env = Env();
    const Heightmap& heightmap = env.data->GetHeightmap();
    const Vector3f size = heightmap.GetSize();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const Vector3f& point : env.samplePoints)
            sum += heightmap.GetInterpolatedHeight(point.x / size.x, point.z / size.z);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_HeightmapInterpolationFloor)->Unit(benchmark::kMicrosecond);

void BM_ReadTerrainData(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        // Producing and destroying the object are kept out of the time. Each pass reads into a new
        // object, so filling its arrays from empty is measured.
        state.PauseTiming();
        TerrainData* read = ProduceObject<TerrainData>();
        state.ResumeTiming();
        MemoryCacheReader reader(env.stored);
        BinaryReadTransfer transfer(0, kMemSerializationId);
        transfer.GetCachedReader().InitRead(reader, 0, env.stored.size());
        read->VirtualTransferRead(transfer);
        transfer.GetCachedReader().End();
        benchmark::DoNotOptimize(read->GetHeightmap().m_Heights.data());
        state.PauseTiming();
        DestroySingleObject(read);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * env.stored.size()));
}
BENCHMARK(BM_ReadTerrainData)->Unit(benchmark::kMicrosecond);

void BM_MemcpyTerrainBytes(benchmark::State& state)
{
    Environment& env = Env();
    // Allocated and zeroed before the loop, so the row measures the copy alone.
    std::vector<uint8_t> copy(env.stored.size());
    for (auto _ : state)
    {
        std::memcpy(copy.data(), env.stored.data(), env.stored.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * env.stored.size()));
}
BENCHMARK(BM_MemcpyTerrainBytes)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    // Each entry holds a title and two benchmark names, the first measured over the second. The
    // names are plain strings and must follow any renaming of the functions.
    return RatioReporter::RunAll(
        argc, argv,
        {{"PhysicsManager::Raycast of 10,000 rays on a 513 x 513 terrain over Bullet rayTest (goal 1.2)",
          "BM_ManagerRaycastOnTerrain", "BM_BulletRayTestOnField"},
         {"PhysicsManager::Raycast on the terrain over its floor", "BM_ManagerRaycastOnTerrain",
          "BM_BulletRayTestFloor"},
         {"RecreatePhysics over a Bullet field with its transposed copy (goal 1.5)", "BM_RecreatePhysics",
          "BM_BulletFieldWithTransposedCopy"},
         {"SampleHeight at 100,000 points over a plain loop (goal 1.2)", "BM_SampleHeight",
          "BM_PlainInterpolationLoop"},
         {"SampleHeight over the heightmap's interpolation alone", "BM_SampleHeight", "BM_HeightmapInterpolationFloor"},
         {"Reading the 513 x 513 terrain data over memcpy of its bytes (goal 1.5)", "BM_ReadTerrainData",
          "BM_MemcpyTerrainBytes"}});
}
