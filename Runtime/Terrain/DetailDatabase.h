// DetailDatabase: the grass and detail-mesh layers of a terrain data asset,
// the square grid of detail patches that count each layer's objects per
// detail cell, the waving-grass settings, and the tree arrays and atlas
// textures its stored record carries.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Objects/DirectReference.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/TexturePPtr.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Terrain/TreeDatabase.h"

class TerrainData;

struct DetailPrototype
{
    DECLARE_SERIALIZE(DetailPrototype)
    static constexpr int32_t kDefaultRenderMode = 2;

    PPtr<Moxel::GameObject> prototype;
    PPtr<Texture2D> prototypeTexture;
    float minWidth = 1.0f;
    float maxWidth = 2.0f;
    float minHeight = 1.0f;
    float maxHeight = 2.0f;
    float noiseSpread = 10.0f;
    float bendFactor = 1.0f;
    ColorRGBAf healthyColor = ColorRGBAf(67.0f / 255.0f, 249.0f / 255.0f, 42.0f / 255.0f, 1.0f);
    ColorRGBAf dryColor = ColorRGBAf(205.0f / 255.0f, 188.0f / 255.0f, 26.0f / 255.0f, 1.0f);
    float lightmapFactor = 1.0f;
    int32_t renderMode = kDefaultRenderMode;
    int32_t usePrototypeMesh = 0;
};

struct DetailPatch
{
    DECLARE_SERIALIZE(DetailPatch)
    AABB bounds = AABB{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)};
    DynamicArray<uint8_t> layerIndices;
    DynamicArray<uint8_t> numberOfObjects;
};

class DetailDatabase
{
public:
    static constexpr int32_t kDefaultPatchSamples = 8;
    static constexpr int32_t kMaxPatchCount = 1024;
    static constexpr int32_t kMaxPatchSamples = 64;
    static constexpr float kDefaultWaving = 0.5f;

    DetailDatabase(TerrainData* owner, TreeDatabase* trees) : m_Owner(owner), m_TreeDatabase(trees) {}
    DetailDatabase(const DetailDatabase&) = delete;
    DetailDatabase& operator=(const DetailDatabase&) = delete;

    DECLARE_SERIALIZE(DetailDatabase)

    // Checks the patch grid: a grid of the wrong size keeps no patches, a
    // patch whose counts do not fill its layers' cells is emptied, each with
    // an error naming the terrain data.
    void AwakeFromLoad();
    // The steps whose layer meshes and atlas are the detail renderer's.
    void AwakeFromLoadThreaded() {}
    void CheckConsistency() {}
    void Cleanup() {}

    bool IsPatchEmpty(int x, int y) const;
    bool ArePrototypesDirty() const { return m_PrototypesDirty; }
    TerrainData* GetOwner() const { return m_Owner; }

    DynamicArray<DetailPatch> m_Patches;
    DynamicArray<DetailPrototype> m_DetailPrototypes;
    int32_t m_PatchCount = 0;
    int32_t m_PatchSamples = kDefaultPatchSamples;
    DynamicArray<Vector3f> m_RandomRotations;
    ColorRGBAf m_WavingGrassTint = ColorRGBAf(0.7f, 0.6f, 0.5f, 0.0f);
    float m_WavingGrassStrength = kDefaultWaving;
    float m_WavingGrassAmount = kDefaultWaving;
    float m_WavingGrassSpeed = kDefaultWaving;
    DynamicArray<PPtr<Texture2D>> m_PreloadTextureAtlasData;

private:
    void ReportDamage(const char* what) const;

    bool m_PrototypesDirty = true;
    TerrainData* m_Owner;
    TreeDatabase* m_TreeDatabase;
};

template <class TransferFunction>
void DetailPrototype::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TRANSFER(prototype);
    TRANSFER(prototypeTexture);
    TRANSFER(minWidth);
    TRANSFER(maxWidth);
    TRANSFER(minHeight);
    TRANSFER(maxHeight);
    TRANSFER(noiseSpread);
    TRANSFER(bendFactor);
    TRANSFER(healthyColor);
    TRANSFER(dryColor);
    TRANSFER(lightmapFactor);
    TRANSFER(renderMode);
    TRANSFER(usePrototypeMesh);
    // Before version 2 a layer used its game object's mesh whenever it had one.
    if (transfer.IsVersionOlderThan(2))
        usePrototypeMesh = ResolveReferencedObject(prototype.GetInstanceID(), transfer.GetFlags(),
                                                   Moxel::GameObject::kClassID) != nullptr
                               ? 1
                               : 0;
}

template <class TransferFunction>
void DetailPatch::Transfer(TransferFunction& transfer)
{
    TRANSFER(bounds);
    TRANSFER(layerIndices);
    transfer.Align();
    TRANSFER(numberOfObjects);
    transfer.Align();
}

template <class TransferFunction>
void DetailDatabase::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Patches);
    TRANSFER(m_DetailPrototypes);
    TRANSFER(m_PatchCount);
    TRANSFER(m_PatchSamples);
    TRANSFER(m_RandomRotations);
    TRANSFER_AS(m_WavingGrassTint, "WavingGrassTint");
    TRANSFER(m_WavingGrassStrength);
    TRANSFER(m_WavingGrassAmount);
    TRANSFER(m_WavingGrassSpeed);
    transfer.Transfer(m_TreeDatabase->GetInstances(), "m_TreeInstances");
    transfer.Transfer(m_TreeDatabase->GetTreePrototypes(), "m_TreePrototypes");
    TRANSFER(m_PreloadTextureAtlasData);
}
