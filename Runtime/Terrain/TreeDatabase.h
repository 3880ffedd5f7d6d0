// TreeDatabase: the tree kinds a terrain can place (each a prefab) and every
// placed tree. Its two arrays are stored inside the detail database's record.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/Transfer.h"

class TerrainData;

struct TreePrototype
{
    DECLARE_SERIALIZE(TreePrototype)
    PPtr<Moxel::GameObject> prefab;
    float bendFactor = 1.0f;
};

struct TreeInstance
{
    DECLARE_SERIALIZE(TreeInstance)
    // Normalized 0..1 across the terrain's size on each axis.
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    float widthScale = 0.0f;
    float heightScale = 0.0f;
    // About the Y axis, in radians.
    float rotation = 0.0f;
    ColorRGBA32 color = ColorRGBA32(0, 0, 0, 0);
    ColorRGBA32 lightmapColor = ColorRGBA32(0, 0, 0, 0);
    // The prototype's index in the prototypes; the consistency check drops
    // instances that name none, and every reader checks it again.
    int32_t index = 0;
    // Run-time only, never stored.
    int32_t temporaryDistance = 0;
};

class TreeDatabase
{
public:
    explicit TreeDatabase(TerrainData* owner) : m_Owner(owner) {}
    TreeDatabase(const TreeDatabase&) = delete;
    TreeDatabase& operator=(const TreeDatabase&) = delete;

    // Tells the terrain data's users that the trees were loaded.
    void AwakeFromLoad();
    // The steps whose prototype records are the tree renderer's.
    void CheckConsistency() {}
    void Cleanup() {}

    TerrainData* GetOwner() const { return m_Owner; }
    DynamicArray<TreePrototype>& GetTreePrototypes() { return m_TreePrototypes; }
    const DynamicArray<TreePrototype>& GetTreePrototypes() const { return m_TreePrototypes; }
    DynamicArray<TreeInstance>& GetInstances() { return m_TreeInstances; }
    const DynamicArray<TreeInstance>& GetInstances() const { return m_TreeInstances; }

private:
    TerrainData* m_Owner;
    DynamicArray<TreePrototype> m_TreePrototypes;
    DynamicArray<TreeInstance> m_TreeInstances;
};

template <class TransferFunction>
void TreePrototype::Transfer(TransferFunction& transfer)
{
    TRANSFER(prefab);
    TRANSFER(bendFactor);
}

template <class TransferFunction>
void TreeInstance::Transfer(TransferFunction& transfer)
{
    TRANSFER(position);
    TRANSFER(widthScale);
    TRANSFER(heightScale);
    TRANSFER(rotation);
    TRANSFER(color);
    TRANSFER(lightmapColor);
    TRANSFER(index);
}
