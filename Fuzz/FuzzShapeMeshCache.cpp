// Fuzz target: the shape module's copy of a mesh and emission from it, over
// meshes read from a serialized file. The seeds are files the tools' writer
// makes of a triangle mesh, a strip mesh and a line mesh, in both byte
// orders; the selector picks the seed and the placement (vertex, edge or
// triangle), and the rest is laid over it. Whatever was read, the copy
// names only vertices it holds, and every particle is placed.
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/ParticleBuffer.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
constexpr int kShapeMeshCacheFileVersion = 15;
constexpr int32_t kMeshShape = 6;
constexpr size_t kShapeMeshCacheParticles = 24;

std::vector<DynamicArray<uint8_t>>* g_ShapeMeshCacheSeeds = nullptr;

void AddShapeMeshCacheSeed(const uint16_t* indices, uint32_t count, int32_t topology, bool bigEndian)
{
    const Vector3f positions[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}};
    const Vector3f normals[] = {{0, 0, 1}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}};
    const ColorRGBA32 colors[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 9}, {1, 2, 3, 4}};
    Mesh* mesh = ProduceObject<Mesh>();
    mesh->SetVertices(positions, 5);
    mesh->SetNormals(normals, 5);
    mesh->SetColors32(colors, 5);
    mesh->SetIndices(indices, count, 0, topology, Mesh::kIndices16Bit);
    SerializedFileWriter writer(kShapeMeshCacheFileVersion, bigEndian);
    writer.AddObject(*mesh, static_cast<uint16_t>(Mesh::kClassID));
    g_ShapeMeshCacheSeeds->push_back(DynamicArray<uint8_t>());
    writer.Write(g_ShapeMeshCacheSeeds->back());
    DestroySingleObject(mesh);
}

void EmitFrom(Mesh& mesh, int32_t placement)
{
    mesh.ValidateLoadedData();
    ShapeModule shape;
    shape.enabled = true;
    shape.type = kMeshShape;
    shape.placementMode = placement;
    shape.m_Mesh.SetInstanceID(mesh.GetInstanceID());
    ListNode<Object> user(&mesh);
    shape.LinkMesh(user);
    const ShapeMeshCache& cache = shape.GetMeshCache();
    for (const ShapeMeshCache::Triangle& triangle : cache.GetTriangles())
    {
        for (uint16_t index : triangle.indices)
            FuzzCheck(index < cache.GetVertices().size());
    }
    ParticleBuffer particles;
    if (particles.Resize(kShapeMeshCacheParticles))
    {
        for (size_t i = 0; i < kShapeMeshCacheParticles; ++i)
        {
            particles.position[i] = Vector3f(0, 0, 0);
            particles.velocity[i] = Vector3f(0, 0, 1);
            particles.color[i] = ColorRGBA32(255, 255, 255, 255);
        }
        ParticleSystemPlayback playback;
        Matrix4x4f frame;
        frame.SetIdentity();
        shape.Start(playback, particles, frame, 0);
        FuzzCheck(particles.GetCount() == kShapeMeshCacheParticles);
    }
    shape.RebuildMeshCache();
    shape.ClearMesh();
    user.RemoveFromList();
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterClassCallbacksOf<Mesh>();
    Object::RunClassRegistration();
    g_ShapeMeshCacheSeeds = new std::vector<DynamicArray<uint8_t>>();
    const uint16_t triangles[] = {0, 1, 2, 0, 2, 3, 1, 4, 2};
    const uint16_t strip[] = {0, 1, 3, 2, 4};
    const uint16_t lines[] = {0, 1, 2, 3};
    for (bool bigEndian : {false, true})
    {
        AddShapeMeshCacheSeed(triangles, 9, kMeshTopologyTriangles, bigEndian);
        AddShapeMeshCacheSeed(strip, 5, kMeshTopologyTriangleStrip, bigEndian);
        AddShapeMeshCacheSeed(lines, 4, kMeshTopologyLines, bigEndian);
    }
}

void FuzzOneInput(const FuzzInput& input)
{
    DynamicArray<uint8_t> bytes = (*g_ShapeMeshCacheSeeds)[input.selector % g_ShapeMeshCacheSeeds->size()];
    XorInputInto(bytes, input);
    const int32_t placement = static_cast<int32_t>((input.selector / g_ShapeMeshCacheSeeds->size()) % 3);
    ReadStoredFileIntoNew<Mesh>(bytes, [placement](Mesh& mesh) { EmitFrom(mesh, placement); });
}
