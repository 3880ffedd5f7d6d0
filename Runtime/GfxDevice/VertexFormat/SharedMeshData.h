// SharedMeshData: the vertex and index data of a mesh in one reference-counted
// record, so a consumer on another thread (or a device that reads later)
// keeps a frozen copy while the main thread edits the mesh: a writer copies
// the record first whenever anyone else holds it. Indices are 16-bit, the
// sub-meshes' runs packed one after another.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/VertexFormat/VertexData.h"
#include "Runtime/Math/Simd/BoneInfluences.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Support/ThreadSharedObject.h"

class SharedMeshData : public ThreadSharedObject
{
public:
    // The arrays take `label`; the record itself lives under "VertexData".
    explicit SharedMeshData(MemLabelIdentifier label);
    // A deep copy; each array keeps the label of the array it copies.
    SharedMeshData(const SharedMeshData& source);
    SharedMeshData& operator=(const SharedMeshData&) = delete;

    // A new record under "VertexData"; released through Release.
    static SharedMeshData* Create(MemLabelIdentifier arraysLabel);
    static SharedMeshData* CreateCopy(const SharedMeshData& source);

    uint32_t GetIndexCount() const { return static_cast<uint32_t>(m_IndexBuffer.size() / sizeof(uint16_t)); }
    const uint16_t* GetIndices() const { return reinterpret_cast<const uint16_t*>(m_IndexBuffer.data()); }
    uint16_t* GetIndices() { return reinterpret_cast<uint16_t*>(m_IndexBuffer.data()); }

    VertexData m_VertexData;
    // 16-bit indices as bytes.
    DynamicArray<uint8_t> m_IndexBuffer;
    DynamicArray<Matrix4x4f> m_BindPose;
    // Empty, or one entry per vertex.
    DynamicArray<BoneWeight> m_Skin;
    // Derived from m_Skin on first use.
    DynamicArray<BoneInfluence2> m_CachedWeights2;
    DynamicArray<int32_t> m_CachedWeights1;

protected:
    ~SharedMeshData() override = default;
};
