// A mesh as stored by class version 5: the attributes in arrays of their own
// in place of the vertex data, which the converting read turns into vertex
// data. The test writer's form of that layout, for tests and fuzz seeds.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshSubRecordsTransfer.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

struct OldestMeshLayout
{
    static const char* GetTypeString() { return "Mesh"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.SetVersion(5);
        transfer.Transfer(subMeshes, "m_SubMeshes");
        transfer.Transfer(indexBuffer, "m_IndexBuffer");
        transfer.Align();
        transfer.Transfer(skin, "m_Skin");
        transfer.Transfer(vertices, "m_Vertices");
        transfer.Transfer(uv, "m_UV");
        transfer.Transfer(normals, "m_Normals");
        transfer.Transfer(colors, "m_Colors");
        transfer.Transfer(localAABB, "m_LocalAABB");
    }
    std::string name = "Old";
    std::vector<Mesh::SubMesh> subMeshes;
    std::vector<uint8_t> indexBuffer;
    std::vector<BoneWeight> skin;
    std::vector<Vector3f> vertices;
    std::vector<Vector2f> uv;
    std::vector<Vector3f> normals;
    std::vector<ColorRGBA32> colors;
    AABB localAABB{};
};
