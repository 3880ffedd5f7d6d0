// Cooking a 20,000-triangle mesh (a rippled grid of 101 × 101 vertices)
// into the kit's triangle mesh through the physics module (extraction,
// weld, cook, the cooked bytes read back and Bullet's tree built) against
// building Bullet's triangle-mesh shape on the same triangles (goal 1.5),
// with a floor row of Bullet's shape plus the weld alone.
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <vector>

#include "PhysicsBenchmarkStartup.h"
#include "RatioReporter.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/WeldVertices.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
constexpr int kSide = 101;
// 100 × 100 cells of two triangles make the 20,000. The last vertex has index 10,200, which fits
// 16 bits; a side above 256 would not.
constexpr int kCells = kSide - 1;

struct Environment
{
    Environment()
    {
        StartRuntime();
        RegisterObjectModelClasses();
        RegisterPhysicsClassCallbacks();
        RegisterClassCallbacksOf<Mesh>();
        CreateJobQueue();
        StartObjectModel();
        // Hands out the address of a member, so the environment has to stay where it was built;
        // Env keeps it in a static.
        SetIPhysics(&module);
        // x and z are whole grid steps, so no two vertices coincide and the weld meets no
        // duplicate positions.
        for (int z = 0; z < kSide; ++z)
            for (int x = 0; x < kSide; ++x)
                positions.emplace_back(static_cast<float>(x), 0.3f * std::sin(0.7f * x) * std::cos(0.4f * z),
                                       static_cast<float>(z));
        for (int z = 0; z < kCells; ++z)
        {
            for (int x = 0; x < kCells; ++x)
            {
                const auto corner = static_cast<uint16_t>(z * kSide + x);
                const auto right = static_cast<uint16_t>(corner + 1);
                const auto up = static_cast<uint16_t>(corner + kSide);
                const auto diagonal = static_cast<uint16_t>(up + 1);
                // The two triangles share the edge from right to up. The first cell gives 0, 101,
                // 1 and 1, 101, 102; the last one ends at vertex 10,200.
                indices.insert(indices.end(), {corner, up, right, right, up, diagonal});
            }
        }
        mesh = ProduceObject<Mesh>();
        mesh->SetVertices(positions.data(), static_cast<int>(positions.size()));
        mesh->SetTriangles(indices.data(), static_cast<int>(indices.size()), 0);
        identity.SetIdentity();
    }

    // Bullet's shape over the triangles, as a user of Bullet builds it.
    void BuildBulletShape(const Vector3f* vertices, int vertexCount, const uint16_t* triangles, int indexCount) const
    {
        // Bullet keeps these pointers and doesn't copy the arrays, so the caller's vertices and
        // indices have to outlive the shape. A triangle is three 16-bit indices, a stride of 6
        // bytes, and 60,000 indices give 20,000 triangles.
        btIndexedMesh part;
        part.m_numTriangles = indexCount / 3;
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(triangles);
        part.m_triangleIndexStride = 3 * sizeof(uint16_t);
        part.m_numVertices = vertexCount;
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices);
        part.m_vertexStride = sizeof(Vector3f);
        part.m_indexType = PHY_SHORT;
        part.m_vertexType = PHY_FLOAT;
        btTriangleIndexVertexArray array;
        array.addIndexedMesh(part, PHY_SHORT);
        // Declared after the array it points to, so it is destroyed first. The last argument has
        // the constructor build the tree, the work to be measured; shape and tree are freed within
        // the timed call.
        btBvhTriangleMeshShape shape(&array, true, true);
        benchmark::DoNotOptimize(shape.getOptimizedBvh());
    }

    PhysicsModule module;
    Mesh* mesh = nullptr;
    Matrix4x4f identity;
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices;
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

void BM_CookTriangleMesh(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        PhysicsKitMesh* cooked = env.module.CreateKitMesh(*env.mesh, false, env.identity, 0);
        benchmark::DoNotOptimize(cooked);
        // Released inside the timed loop, so the row includes the teardown, as Bullet's rows do,
        // and cooked meshes don't pile up.
        env.module.ReleaseTriangleMesh(cooked);
    }
}
BENCHMARK(BM_CookTriangleMesh)->Unit(benchmark::kMillisecond);

void BM_BulletTriangleMeshShape(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
        env.BuildBulletShape(env.positions.data(), static_cast<int>(env.positions.size()), env.indices.data(),
                             static_cast<int>(env.indices.size()));
}
BENCHMARK(BM_BulletTriangleMeshShape)->Unit(benchmark::kMillisecond);

void BM_BulletShapeAndWeldFloor(benchmark::State& state)
{
    Environment& env = Env();
    DynamicArray<Vector3f> vertices;
    DynamicArray<uint16_t> triangles;
    DynamicArray<uint16_t> remap;
    for (auto _ : state)
    {
        // Both arrays are filled again from the environment, so that a pass doesn't start from
        // what the weld left of the last one. These copies count towards the floor, while
        // declaring the arrays outside the loop lets their storage be reused.
        vertices.assign(env.positions.begin(), env.positions.end());
        triangles.assign(env.indices.begin(), env.indices.end());
        WeldVertices(vertices, triangles, remap);
        env.BuildBulletShape(vertices.data(), static_cast<int>(vertices.size()), triangles.data(),
                             static_cast<int>(triangles.size()));
    }
}
BENCHMARK(BM_BulletShapeAndWeldFloor)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv)
{
    // An entry is a label, the row measured and the row it is divided by; the names have to match
    // the registered functions.
    return RatioReporter::RunAll(argc, argv,
                                 {{"Cooking 20,000 triangles over Bullet's triangle-mesh shape (goal 1.5)",
                                   "BM_CookTriangleMesh", "BM_BulletTriangleMeshShape"},
                                  {"Cooking over its floor (Bullet's shape and the weld)", "BM_CookTriangleMesh",
                                   "BM_BulletShapeAndWeldFloor"}});
}
