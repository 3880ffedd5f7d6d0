// ITerrainManager: what the engine core asks of the terrain module, which
// installs it with its create callback (Runtime/Interfaces/ModuleInterfaces.h).
// Null while the module is not present.
#pragma once

class Camera;
class LODGroupManager;

class ITerrainManager
{
public:
    // For each active terrain that draws trees, puts the LOD group manager of
    // each of its camera tree renderers (of every camera when camera is null)
    // into managers at the manager's ID; IDs at or past count are skipped.
    virtual void CollectTreeLODGroupManagers(Camera* camera, LODGroupManager** managers, int count) = 0;

protected:
    ~ITerrainManager() = default;
};
