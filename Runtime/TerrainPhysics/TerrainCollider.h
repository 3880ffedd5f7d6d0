// TerrainCollider: gives a terrain a physical surface in the 3D scene, one
// height-field shape on the heightmap's shared height field, and while the
// game plays the trees' box, sphere and capsule colliders on static actors,
// one actor per cell of a grid over the terrain. The heightmap tells it when
// its height field is rebuilt or released.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Terrain/Heightmap.h"

class TerrainData;

class TerrainCollider : public Collider, private HeightmapColliderLink
{
    DECLARE_OBJECT_CLASS(TerrainCollider, Collider, 154, false)
public:
    // Trees per actor of the tree grid, at most, before the grid grows.
    static constexpr int kTreesPerCell = 64;

    TerrainCollider(MemLabelIdentifier label, ObjectCreationMode mode);
    ~TerrainCollider() override;

    static void InitializeClass();

    bool SupportsTrigger() const override { return false; }
    // Logs that terrain colliders are never triggers, and changes nothing.
    void SetIsTrigger(bool isTrigger) override;
    bool GetIsTrigger() const override { return false; }
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override {}
    void Cleanup() override;
    // At the terrain's position, unrotated.
    ShapePose CalculateShapeMatrix(const Transform& transform) const override;
    void TransformChanged(uint32_t mask) override;
    // Places the height-field actor and every tree actor at the terrain's
    // world position, unrotated, waking them.
    void UpdatePose();

    void SetTerrainData(PPtr<TerrainData> terrainData);
    PPtr<TerrainData> GetTerrainData() const { return m_TerrainData; }
    bool GetEnableTreeColliders() const { return m_EnableTreeColliders; }
    void SetEnableTreeColliders(bool enable) { m_EnableTreeColliders = enable; }
    const DynamicArray<physx::PxRigidStatic*>& GetTreeActors() const { return m_TreeActors; }
    // 1 / the terrain's size on each axis, (1, 1, 1) until a shape is made.
    const Vector3f& GetInverseTerrainSize() const { return m_InverseTerrainSize; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void HeightFieldReleasing() override;
    void HeightFieldRebuilt() override;
    void CreateTreeColliders(TerrainData& terrainData);
    void ReleaseTreeActors();

    PPtr<TerrainData> m_TerrainData;
    bool m_EnableTreeColliders = true;
    DynamicArray<physx::PxRigidStatic*> m_TreeActors;
    Vector3f m_InverseTerrainSize = Vector3f(1.0f, 1.0f, 1.0f);
};
