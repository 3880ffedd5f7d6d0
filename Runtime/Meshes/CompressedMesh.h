// CompressedMesh: the stored form of a mesh written at compression level 1,
// 2 or 3: positions, UVs, normals, tangents and colours quantised into
// packed bit vectors at the level's bit budget, bone weights as fifths of
// 31 with their indices, and the 16-bit indices bit-packed. The mesh's
// write transfer fills one from the mesh, every read transfer decodes the
// stored one into the mesh.
//
// Decoding trusts nothing it reads: counts that disagree with the vertex
// count, data shorter than its counts, weights or indices past their
// arrays and indices past the vertices refuse the whole record with
// "Corrupt compressed mesh", and the mesh keeps the data it had.
#pragma once

#include <cstdint>

#include "Runtime/Meshes/PackedBitVector.h"
#include "Runtime/Meshes/PackedBitVectorTransfer.h"
#include "Runtime/Serialize/Transfer.h"

class Mesh;

// Base bit sizes of one compression level.
struct MeshCompressionSettings
{
    int positionBits;
    int normalBits;
    int uvBits;
    int colorBits;
};

inline constexpr int kMeshCompressionLevelCount = 4;
// The row of the level (0 none, 1 low, 2 medium, 3 high); none's row is all -1.
const MeshCompressionSettings& GetMeshCompressionSettings(int level);

class CompressedMesh
{
public:
    DECLARE_SERIALIZE(CompressedMesh)

    // The 4-bit field of UV set i in m_UVInfo: components - 1 in bits 0-1, bit 2 when present.
    static constexpr uint32_t kUVInfoBitsPerSet = 4;
    static constexpr uint32_t kUVInfoDimensionMask = 3;
    static constexpr uint32_t kUVInfoPresent = 4;
    // Bone weights are stored as steps of 1/31.
    static constexpr uint32_t kWeightSteps = 31;

    // Encodes the mesh at the settings' bit sizes into this (new) record.
    void Compress(const Mesh& mesh, const MeshCompressionSettings& settings);
    // The counts agree with each other and with the data lengths.
    bool IsValid() const;
    // Replaces the mesh's vertices, indices and bone weights with the
    // decoded ones; false (logged) with the mesh unchanged when the record is corrupt.
    bool Decompress(Mesh& mesh) const;

    PackedBitVector m_Vertices;
    PackedBitVector m_UV;
    PackedBitVector m_Normals;
    PackedBitVector m_NormalSigns;
    PackedBitVector m_Tangents;
    PackedBitVector m_TangentSigns;
    PackedBitVector m_FloatColors;
    PackedBitVector m_Weights;
    PackedBitVector m_BoneIndices;
    PackedBitVector m_Triangles;
    uint32_t m_UVInfo = 0;
};

template <class TransferFunction> void CompressedMesh::Transfer(TransferFunction& transfer)
{
    using enum PackedBitVectorShape;
    TransferPackedBitVector<kFloats>(transfer, m_Vertices, "m_Vertices");
    TransferPackedBitVector<kFloats>(transfer, m_UV, "m_UV");
    TransferPackedBitVector<kFloats>(transfer, m_Normals, "m_Normals");
    TransferPackedBitVector<kFloats>(transfer, m_Tangents, "m_Tangents");
    TransferPackedBitVector<kInts>(transfer, m_Weights, "m_Weights");
    TransferPackedBitVector<kInts>(transfer, m_NormalSigns, "m_NormalSigns");
    TransferPackedBitVector<kInts>(transfer, m_TangentSigns, "m_TangentSigns");
    TransferPackedBitVector<kFloats>(transfer, m_FloatColors, "m_FloatColors");
    TransferPackedBitVector<kInts>(transfer, m_BoneIndices, "m_BoneIndices");
    TransferPackedBitVector<kInts>(transfer, m_Triangles, "m_Triangles");
    transfer.Transfer(m_UVInfo, "m_UVInfo");
}
