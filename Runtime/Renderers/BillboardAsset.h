// BillboardAsset: a tree's billboard as stored: its size, a small 2D mesh
// that outlines it, and one texture rectangle per image of the tree seen
// from a direction around its vertical axis, with the material holding the
// images. The billboard batch manager copies the data; the asset does
// nothing of its own.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Numerics/Vector4.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Material.h"

// The asset's data, copied as a whole by the batch manager.
struct BillboardAssetData
{
    explicit BillboardAssetData(MemLabelIdentifier label)
        : imageTexCoords(label), rotated(label), vertices(label), indices(label)
    {}

    float width = 0.0f;
    // The lower edge's height above the object's origin.
    float bottom = 0.0f;
    float height = 0.0f;
    // One rectangle (x, y, z, w) per image in the material's texture.
    DynamicArray<Vector4f> imageTexCoords;
    // Per image: non-zero when it is stored rotated in the texture.
    DynamicArray<uint8_t> rotated;
    DynamicArray<Vector2f> vertices;
    // The outline's triangle list.
    DynamicArray<uint16_t> indices;
    PPtr<Material> material;
};

class BillboardAsset : public NamedObject
{
    DECLARE_OBJECT_CLASS(BillboardAsset, NamedObject, 226, false)
public:
    BillboardAsset(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode), m_Data(label) {}

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    const BillboardAssetData& GetData() const { return m_Data; }
    BillboardAssetData& GetData() { return m_Data; }
    int GetImageCount() const { return static_cast<int>(m_Data.imageTexCoords.size()); }

private:
    BillboardAssetData m_Data;
};
