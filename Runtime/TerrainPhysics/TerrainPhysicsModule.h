// TerrainPhysicsModule: the terrain-physics module's answer to
// ITerrainPhysics, made and installed by the module's create callback and
// removed by its release callback.
#pragma once

#include "Runtime/Interfaces/ITerrainPhysics.h"

struct RuntimeCallbackRegistry;

class TerrainPhysicsModule final : public ITerrainPhysics
{
public:
    void SetTerrainColliderData(Moxel::GameObject& gameObject, Object* terrainData) override;
};

void RegisterTerrainPhysicsModule(RuntimeCallbackRegistry& registry);
// Puts the module's registration into its place of the built-in modules.
void InstallTerrainPhysicsModule();
