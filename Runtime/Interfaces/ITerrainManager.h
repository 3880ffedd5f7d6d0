// ITerrainManager: what the rest of the engine asks of the terrain module,
// which installs itself with SetITerrainManager.
#pragma once

class Object;
struct Vector3f;

class ITerrainManager
{
public:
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
