// SplatDatabase: the texture layers of a terrain data asset, the alpha maps
// that weight them across the terrain (four layers per map, one per
// channel), and the resolutions and material settings of the blended base map.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Numerics/Vector4.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/TexturePPtr.h"
#include "Runtime/Serialize/Transfer.h"

class TerrainData;
class Texture2D;

struct SplatPrototype
{
    DECLARE_SERIALIZE(SplatPrototype)
    static constexpr float kDefaultTileSize = 15.0f;

    PPtr<Texture2D> texture;
    PPtr<Texture2D> normalMap;
    Vector2f tileSize = Vector2f(kDefaultTileSize, kDefaultTileSize);
    Vector2f tileOffset = Vector2f(0.0f, 0.0f);
    Vector4f specularMetallic = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    float smoothness = 0.0f;
};

class SplatDatabase
{
public:
    static constexpr int32_t kDefaultResolution = 512;
    // The colour space of a base map never built.
    static constexpr int32_t kNeverBuilt = -1;

    explicit SplatDatabase(TerrainData* owner) : m_Owner(owner) {}
    SplatDatabase(const SplatDatabase&) = delete;
    SplatDatabase& operator=(const SplatDatabase&) = delete;

    DECLARE_SERIALIZE(SplatDatabase)

    // The steps the terrain data runs; the base map that they prepare is drawn
    // by the terrain renderer.
    void AwakeFromLoad() {}
    void AwakeFromLoadThreaded() {}
    void Cleanup() {}

    void SetMaterialRequiresMetallic(bool required);
    void SetMaterialRequiresSmoothness(bool required);
    bool IsBaseMapDirty() const { return m_BaseMapDirty; }

    TerrainData* GetOwner() const { return m_Owner; }

    DynamicArray<SplatPrototype> m_Splats;
    DynamicArray<PPtr<Texture2D>> m_AlphaTextures;
    int32_t m_AlphamapResolution = kDefaultResolution;
    int32_t m_BaseMapResolution = kDefaultResolution;
    int32_t m_ColorSpace = kNeverBuilt;
    bool m_MaterialRequiresMetallic = true;
    bool m_MaterialRequiresSmoothness = true;

private:
    TerrainData* m_Owner;
    bool m_BaseMapDirty = true;
};

template <class TransferFunction>
void SplatPrototype::Transfer(TransferFunction& transfer)
{
    TRANSFER(texture);
    TRANSFER(normalMap);
    TRANSFER(tileSize);
    TRANSFER(tileOffset);
    TRANSFER(specularMetallic);
    TRANSFER(smoothness);
}

template <class TransferFunction>
void SplatDatabase::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Splats);
    TRANSFER(m_AlphaTextures);
    TRANSFER(m_AlphamapResolution);
    TRANSFER(m_BaseMapResolution);
    TRANSFER(m_ColorSpace);
    TRANSFER(m_MaterialRequiresMetallic);
    TRANSFER(m_MaterialRequiresSmoothness);
    transfer.Align();
}
