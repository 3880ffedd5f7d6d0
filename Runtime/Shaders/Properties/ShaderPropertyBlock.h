// ShaderPropertyBlock: extra property values a renderer sets over its
// materials' (from animation curves and scripts). Values sit in one float
// array, described by a list of (name ID, column count, offset) entries; the
// hash summarises both so draws can compare blocks cheaply.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Numerics/Vector4.h"
#include "Runtime/Shaders/Properties/PropertySheet.h"

class ShaderPropertyBlock
{
public:
    // The hash of a block with no properties.
    static constexpr uint32_t kEmptyHash = 0;

    explicit ShaderPropertyBlock(MemLabelIdentifier label = kMemDynamicArrayId);

    bool IsEmpty() const { return m_Descriptions.empty(); }
    void Clear();
    // This block's properties and hash become the other's.
    void CopyFrom(const ShaderPropertyBlock& other);

    // A property that exists with another shape is refused with an error.
    void SetFloat(int nameID, float value);
    // Component `component` (0-3) of a vector of `columns` (4) components;
    // a new vector starts at zero.
    void SetVectorComponent(int nameID, int columns, int component, float value);
    // The same for a colour, converted from sRGB to linear first when the
    // engine renders in linear space.
    void SetColorComponent(int nameID, int columns, int component, float value);

    // Null when the block has no property of that name and shape.
    const float* FindFloat(int nameID) const;
    const Vector4f* FindVector(int nameID) const;
    // The colour, converted back to sRGB in linear space; false when absent.
    bool GetColor(int nameID, ColorRGBAf& outColor) const;

    uint32_t GetHash() const { return m_Hash; }
    void ComputeHash();

    // The values as a property sheet, as the device applies them.
    const Shadrix::PropertySheet& GetPropertySheet() const { return m_Sheet; }

private:
    struct Description
    {
        int nameID;
        int columns;
        uint32_t offset;
    };
    // The value slot of the name, added with `columns` zeroed floats when
    // new; null when the name is there with another shape.
    float* FindOrAdd(int nameID, int columns);
    const Description* Find(int nameID) const;
    void UpdateSheet(const Description& description);

    DynamicArray<Description> m_Descriptions;
    DynamicArray<float> m_Values;
    uint32_t m_Hash = kEmptyHash;
    Shadrix::PropertySheet m_Sheet;
};
