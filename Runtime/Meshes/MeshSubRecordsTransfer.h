// The stored forms of the mesh's nested records: sub-meshes (version 2; a
// version-1 record's isTriStrip becomes the topology), the blend-shape set
// with its vertices, shapes and channels, and the per-vertex bone weights
// ("BoneInfluence").
#pragma once

#include <string>

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Serialize/SerializeTraits.h"

// Describes how each nested mesh record passes through a transfer object field by field, with one
// routine serving reading and writing alike. The order of the calls is the stored order, so moving
// a line changes the layout. BlendShapeData nests the other blend-shape records through its
// arrays, while bone weights use a traits specialisation in place of a Transfer member. Only
// SubMesh sets a version here.
template <> struct SerializeTraits<BoneWeight>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = sizeof(BoneWeight);
    static const char* GetTypeString() { return "BoneInfluence"; }

    template <class TransferFunction> static void Transfer(BoneWeight& data, TransferFunction& transfer)
    {
        static const char* const kWeightNames[4] = {"weight[0]", "weight[1]", "weight[2]", "weight[3]"};
        static const char* const kIndexNames[4] = {"boneIndex[0]", "boneIndex[1]", "boneIndex[2]", "boneIndex[3]"};
        // The elements go through as eight separately named fields, the four weights first and
        // then the four indices, so the record holds no array of its own.
        for (int k = 0; k < 4; ++k)
            transfer.Transfer(data.weight[k], kWeightNames[k]);
        for (int k = 0; k < 4; ++k)
            transfer.Transfer(data.boneIndex[k], kIndexNames[k]);
    }
};

template <class TransferFunction> void Mesh::SubMesh::Transfer(TransferFunction& transfer)
{
    constexpr int16_t kVersion = 2;
    transfer.SetVersion(kVersion);
    TRANSFER(firstByte);
    TRANSFER(indexCount);
    TRANSFER(topology);
    TRANSFER(firstVertex);
    TRANSFER(vertexCount);
    TRANSFER(localAABB);
    // Runs after the other fields because isTriStrip is taken from the end of an old record. It
    // replaces whatever topology held before: 1 gives a triangle strip, 0 gives plain triangles.
    if (transfer.IsVersionOlderThan(kVersion))
    {
        uint32_t isTriStrip = 0;
        TRANSFER(isTriStrip);
        topology = isTriStrip != 0 ? kMeshTopologyTriangleStrip : kMeshTopologyTriangles;
    }
}

template <class TransferFunction> void BlendShapeVertex::Transfer(TransferFunction& transfer)
{
    TRANSFER(vertex);
    TRANSFER(normal);
    TRANSFER(tangent);
    TRANSFER(index);
}

template <class TransferFunction> void MeshBlendShape::Transfer(TransferFunction& transfer)
{
    TRANSFER(firstVertex);
    TRANSFER(vertexCount);
    TRANSFER(hasNormals);
    TRANSFER(hasTangents);
    // Pads after the two flags so that the next record in the shapes array starts on an aligned
    // position.
    transfer.Align();
}

template <class TransferFunction> void MeshBlendShapeChannel::Transfer(TransferFunction& transfer)
{
    TRANSFER(name);
    TRANSFER(nameHash);
    TRANSFER(frameIndex);
    TRANSFER(frameCount);
}

template <class TransferFunction> void BlendShapeData::Transfer(TransferFunction& transfer)
{
    TRANSFER(vertices);
    TRANSFER(shapes);
    TRANSFER(channels);
    TRANSFER(fullWeights);
}
