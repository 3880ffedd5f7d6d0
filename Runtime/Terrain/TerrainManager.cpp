// The terrain manager's height queries and the terrain module's callbacks.
#include "Runtime/Terrain/TerrainManager.h"

#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/BuiltinModules.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"
#include "Runtime/Terrain/TerrainData.h"

// Forwards to the heightmap, so callers of the interface can get the height field without
// depending on the Heightmap class.
physx::PxHeightField* TerrainManager::GetPhysicsHeightField(Heightmap& heightmap)
{
    return heightmap.GetPhysicsHeightField();
}

Vector3f TerrainManager::GetHeightmapSize(const Heightmap& heightmap) { return heightmap.GetSize(); }

void TerrainManager::CollectTreeLODGroupManagers(Camera*, LODGroupManager**, int) {}

// Turns the world point into fractions of the terrain's width and length, then samples the
// heightmap there. With the terrain at x = 100 and a size of 200, a point at x = 150 gives u =
// 0.25. The point's y plays no part. On false, height is left as it was.
bool TerrainManager::GetTerrainHeight(Object* object, const Vector3f& terrainPosition, const Vector3f& point,
                                      float& height)
{
    auto* terrainData = DynamicObjectCast<TerrainData>(object);
    if (terrainData == nullptr)
        return false;
    const Heightmap& heightmap = terrainData->GetHeightmap();
    const Vector3f size = heightmap.GetSize();
    const float u = (point.x - terrainPosition.x) / size.x;
    const float v = (point.z - terrainPosition.z) / size.z;
    // Also false for NaN and for an empty heightmap's zero size.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
        return false;
    // The sampled height is relative to the terrain, so its own y is added.
    height = terrainPosition.y + heightmap.GetInterpolatedHeight(u, v);
    return true;
}

namespace
{
TerrainManager* g_Manager = nullptr;

void CreateTerrainModule()
{
    // A repeated create call keeps the existing manager.
    if (g_Manager != nullptr)
        return;
    g_Manager = LabelNewObject<TerrainManager>(kMemTerrainId);
    SetITerrainManager(g_Manager);
}

void NoTerrainModuleWork() {}

void ReleaseTerrainModule()
{
    // Clears the interface only while it still points at this manager, so one installed by someone
    // else stays. This must precede the delete, or the interface would be left dangling.
    if (GetITerrainManager() == g_Manager)
        SetITerrainManager(nullptr);
    LabelDeleteObject(g_Manager, kMemTerrainId);
    // Lets a later create callback build a new manager.
    g_Manager = nullptr;
}

void RegisterTerrainModule(RuntimeCallbackRegistry& registry)
{
    registry.RegisterModule(&NoTerrainModuleWork, &CreateTerrainModule, &ReleaseTerrainModule);
}
}  // namespace

void InstallTerrainModule() { SetBuiltinModuleRegistration(BuiltinModule::kTerrain, &RegisterTerrainModule); }
