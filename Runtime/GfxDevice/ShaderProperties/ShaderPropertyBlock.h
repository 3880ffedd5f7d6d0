// ShaderPropertyBlock: extra property values applied over a material's
// when one object is drawn (a renderer's per-object values, animated
// properties). One flat list of entries and one flat array of floats,
// searched linearly: blocks hold few properties. Names may repeat; the set
// operations work on a name's first entry. A texture entry keeps the
// texture's instance ID, resolved when the block is applied, so a texture
// destroyed since binds nothing. The hash covers the float values only.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Vector4.h"
#include "Runtime/Support/MurmurHash.h"

class TexEnvSource;
namespace Shadrix
{
class PropertySheet;
}  // namespace Shadrix

class ShaderPropertyBlock
{
public:
    static constexpr uint32_t kHashSeed = 0x9747b28c;
    // The hash of a block without values; renderers without a block take it.
    static inline const uint32_t kEmptyHash = MurmurHash2("", 0, kHashSeed);

    struct Entry
    {
        int32_t name;
        uint8_t rows;
        uint8_t columns;
        uint8_t textureDimension;
        int32_t count;
        int32_t offset;
    };
    // What a texture's instance ID stands for when a block is applied; null
    // for a texture that no longer exists.
    using TextureResolver = TexEnvSource* (*)(int32_t instanceID);

    explicit ShaderPropertyBlock(MemLabelIdentifier label = kMemDynamicArrayId);
    // Borrows both arrays without copying; the first growth copies them
    // into storage of the block's own.
    ShaderPropertyBlock(Entry* entries, size_t entryCount, float* values, size_t valueCount);

    bool IsEmpty() const { return m_Entries.empty(); }
    void Clear();
    // This block's entries, values and hash become the other's.
    void CopyFrom(const ShaderPropertyBlock& other);

    // ---- Appending: always a new entry at the end ----
    void AddFloat(int nameID, float value);
    void AddVector(int nameID, const float values[4]);
    // Converted to linear (r, g, b) in a linear-space project.
    void AddColor(int nameID, const ColorRGBAf& color);
    void AddMatrix(int nameID, const Matrix4x4f& matrix);
    void AddTexture(int nameID, int dimension, int32_t textureInstanceID);

    // ---- Setting: the name's first entry, added when absent. An entry of
    // another shape, or a component not below the column count, is refused
    // with an error and changes nothing. ----
    void SetFloat(int nameID, float value);
    void SetComponent(int nameID, int columns, int component, float value);
    // The value converted to linear first in a linear-space project, whichever the component.
    void SetColorComponent(int nameID, int columns, int component, float value);
    void SetVector(int nameID, const float values[4]);
    void SetTexture(int nameID, int dimension, int32_t textureInstanceID);

    // ---- Finding: the first entry of that name and shape ----
    const float* Find(int nameID, int rows, int columns) const;
    const float* FindFloat(int nameID) const { return Find(nameID, 1, 1); }
    const Vector4f* FindVector(int nameID) const;
    // Back to gamma (r, g, b) in a linear-space project; false when absent.
    bool GetColor(int nameID, ColorRGBAf& outColor) const;
    // 0 when the block has no texture of that name.
    int32_t GetTextureInstanceID(int nameID) const;

    uint32_t GetHash() const { return m_Hash; }
    uint32_t ComputeHash();

    const DynamicArray<Entry>& GetEntries() const { return m_Entries; }
    const DynamicArray<float>& GetValues() const { return m_Values; }
    // Writes every entry into the sheet, textures through the resolver.
    void FillPropertySheet(Shadrix::PropertySheet& sheet, TextureResolver resolveTexture) const;

private:
    // Appends an entry of that shape and copies its floats from `source`.
    Entry& Append(int nameID, int rows, int columns, int count, const float* source);
    // The name's first entry; null when absent.
    Entry* FindFirst(int nameID);
    // The first entry of the name when it has that shape; null with the
    // error logged when it has another, null when there is none.
    float* FindForSet(int nameID, int rows, int columns, int count, bool& mismatch);

    DynamicArray<Entry> m_Entries;
    DynamicArray<float> m_Values;
    uint32_t m_Hash = 0;
};
