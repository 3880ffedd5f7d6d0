// ITerrainPhysics: what the terrain module asks of the terrain-physics
// module, which installs it with its create callback
// (Runtime/Interfaces/ModuleInterfaces.h), so that the terrain never
// depends on physics. Null while the module is not present.
#pragma once

class Object;
namespace Moxel
{
class GameObject;
}  // namespace Moxel

class ITerrainPhysics
{
public:
    // Adds a terrain collider to the game object and gives it the terrain
    // data (null for none).
    virtual void SetTerrainColliderData(Moxel::GameObject& gameObject, Object* terrainData) = 0;

protected:
    ~ITerrainPhysics() = default;
};
