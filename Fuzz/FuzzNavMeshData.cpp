// Fuzz target: a NavMeshData's stored form read from a serialized file, in
// both byte orders, with and without the type tree, and then loaded into
// the navigation manager and walked. The seeds are files the tools' writer
// makes of a baked shop floor (tiles, a height mesh and a drop link); the
// first byte picks the seed, the rest is laid over it. Whatever was read,
// the manager either refuses it or a path between two points of the floor
// is calculated on it and turned into corners, and unloading leaves the
// manager empty.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <recastnavigation/Recast.h>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Navigation/NavMeshPath.h"
#include "Runtime/Navigation/NavigationManager.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tools/DataBuilder/NavMeshBake.h"

namespace
{
constexpr int kNavMeshDataFileVersion = 15;
constexpr int kCornerCapacity = 32;

std::vector<DynamicArray<uint8_t>>* g_NavMeshDataSeeds = nullptr;

Matrix4x4f At(float x, float z)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(x, 0.0f, z), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), Vector3f(1.0f, 1.0f, 1.0f));
    return m;
}

void AddNavMeshDataSeeds()
{
    NavMeshBakeGeometry geometry;
    geometry.AddBox(At(4.0f, 4.0f), Vector3f(0.0f, -0.1f, 0.0f), Vector3f(8.0f, 0.2f, 8.0f), RC_WALKABLE_AREA);
    geometry.AddBox(At(4.0f, 4.0f), Vector3f(0.0f, 0.9f, 0.0f), Vector3f(1.0f, 1.8f, 2.0f), RC_NULL_AREA);
    geometry.AddBox(At(1.5f, 6.0f), Vector3f(0.0f, 0.3f, 0.0f), Vector3f(2.0f, 0.6f, 1.2f), RC_WALKABLE_AREA);
    NavMeshBakeSettings settings;
    settings.recast.tileCells = 32;
    settings.recast.minRegionArea = 16;
    settings.heightMesh = true;
    settings.maxDrop = 1.0f;
    NavMeshData data(kMemBaseObjectId, kCreateAndRegister);
    data.Reset();
    data.SetName("seed");
    std::string failure;
    FuzzCheck(BakeNavMesh(geometry, settings, data, failure));
    for (bool bigEndian : {false, true})
    {
        for (bool typeTrees : {false, true})
        {
            SerializedFileWriter writer(kNavMeshDataFileVersion, bigEndian);
            writer.SetTypeTreesEnabled(typeTrees);
            writer.AddObject(data, static_cast<uint16_t>(NavMeshData::kClassID));
            g_NavMeshDataSeeds->emplace_back();
            writer.Write(g_NavMeshDataSeeds->back());
        }
    }
    data.CleanupBeforeDestroy();
}

void WalkLoaded(NavMeshData& data)
{
    NavigationManager& manager = *GetNavigationManager();
    const uint32_t surface = manager.LoadData(data);
    if (surface == 0)
    {
        FuzzCheck(manager.GetInternalNavMesh() == nullptr);
        return;
    }
    NavMeshPath path;
    manager.CalculatePath(path, Vector3f(0.5f, 0.0f, 0.5f), Vector3f(7.5f, 0.0f, 7.5f),
                          MoxelNav::MakeUniformQueryFilter(0xFFFFFFFFu));
    Vector3f corners[kCornerCapacity];
    const int count = manager.CalculatePathCorners(corners, kCornerCapacity, path);
    FuzzCheck(count >= 0 && count <= kCornerCapacity);
    manager.UnloadData(surface);
    FuzzCheck(manager.GetInternalNavMesh() == nullptr);
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    NavigationManager::Create();
    g_NavMeshDataSeeds = new std::vector<DynamicArray<uint8_t>>();
    AddNavMeshDataSeeds();
}

void FuzzOneInput(const FuzzInput& input)
{
    DynamicArray<uint8_t> bytes = (*g_NavMeshDataSeeds)[input.selector % g_NavMeshDataSeeds->size()];
    XorInputInto(bytes, input);
    NavMeshData data(kMemBaseObjectId, kCreateAndRegister);
    data.Reset();
    ReadStoredFileInto(bytes, data, [&data] { WalkLoaded(data); });
    // The engine runs this before it destroys an object; it unloads the surfaces.
    data.CleanupBeforeDestroy();
}
