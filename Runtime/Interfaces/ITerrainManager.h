// ITerrainManager: what the rest of the engine asks of the terrain module,
// which installs it with its create callback (Runtime/Interfaces/ModuleInterfaces.h).
// Null while the module is not present.
#pragma once

class Camera;
class Heightmap;
class LODGroupManager;
class Object;
struct Vector3f;
namespace physx
{
class PxHeightField;
}  // namespace physx

class ITerrainManager
{
public:
    // The heightmap's physics height field, built through the physics module
    // on first request; null without one or for an empty heightmap.
    virtual physx::PxHeightField* GetPhysicsHeightField(Heightmap& heightmap) = 0;
    // (scale.x × (width − 1), scale.y, scale.z × (height − 1)) of the heightmap.
    virtual Vector3f GetHeightmapSize(const Heightmap& heightmap) = 0;

    // For each active terrain that draws trees, puts the LOD group manager of
    // each of its camera tree renderers (of every camera when camera is null)
    // into managers at the manager's ID; IDs at or past count are skipped.
    virtual void CollectTreeLODGroupManagers(Camera* camera, LODGroupManager** managers, int count) = 0;

    // The ground height of a terrain whose data is terrainData, placed at
    // terrainPosition, under point: position.y plus the heightmap's height
    // interpolated at the point's normalized (x, z). False for a null object,
    // one that is no terrain data, or a point whose x or z lies outside
    // [position, position + terrain size].
    virtual bool GetTerrainHeight(Object* terrainData, const Vector3f& terrainPosition, const Vector3f& point,
                                  float& height) = 0;

protected:
    ~ITerrainManager() = default;
};
