// TerrainManager: the terrain module's answer to ITerrainManager, made and
// installed by the module's create callback, removed by its release callback.
#pragma once

#include "Runtime/Interfaces/ITerrainManager.h"

class TerrainManager final : public ITerrainManager
{
public:
    physx::PxHeightField* GetPhysicsHeightField(Heightmap& heightmap) override;
    Vector3f GetHeightmapSize(const Heightmap& heightmap) override;
    // No terrain draws trees yet: nothing to collect.
    void CollectTreeLODGroupManagers(Camera* camera, LODGroupManager** managers, int count) override;
    bool GetTerrainHeight(Object* terrainData, const Vector3f& terrainPosition, const Vector3f& point,
                          float& height) override;
};

// Puts the module's registration into its place of the built-in modules.
void InstallTerrainModule();
