// Mesh skinning on the CPU: the self-contained record of one renderer's
// skinning (bone matrices, blend weights, the mesh's stream 0 and the
// destination) and the deformation that applies blend shapes and then bones
// to it. A record may be deformed on any thread; it holds a reference to the
// mesh's shared data, so an edit of the mesh meanwhile leaves it intact.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Interfaces/IAnimation.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Threading/JobFence.h"

struct BlendShapeData;
class SharedMeshData;
class VertexBuffer;

struct SkinMeshInfo
{
    // 1, 2 or 4.
    int bonesPerVertex = 0;
    // The mesh's influences in the form for bonesPerVertex.
    const void* influences = nullptr;
    // 0 when the bones do not skin (one cloth matrix may still be held).
    int boneCount = 0;
    int blendCount = 0;
    const uint8_t* source = nullptr;
    void* destination = nullptr;
    int sourceStride = 0;
    int destinationStride = 0;
    int normalOffset = 0;
    int tangentOffset = 0;
    bool hasNormals = false;
    bool hasTangents = false;
    // Whether stream 0 holds exactly position, normal and tangent packed in
    // that order (the layouts the vector kernels read).
    bool packedStream = false;
    int vertexCount = 0;
    // boneCount matrices, or the one cloth matrix when clothMatrix is set.
    Matrix4x4f* boneMatrices = nullptr;
    bool clothMatrix = false;
    float* blendWeights = nullptr;
    const BlendShapeData* blendShapes = nullptr;
    JobFence fence;
    // The skin-pose job that fills boneMatrices from an animator's skeleton.
    SkinPoseJobRecord poseJob;
    bool gpu = false;
    VertexBuffer* gpuWeights = nullptr;
    SharedMeshData* meshData = nullptr;
};

// Bytes of a record holding the matrices and weights (one matrix for
// neither), or 0 when they overflow or do not fit the job allocator's block.
size_t GetSkinMeshInfoSize(int matrixCount, int blendCount);
// A zeroed record with room for the matrices and weights; null when the
// size is refused (see above).
SkinMeshInfo* AllocateSkinMeshInfo(int matrixCount, int blendCount);
// Waits for the record's fence, drops its mesh data reference, frees it.
void FreeSkinInfo(SkinMeshInfo* info);
// Applies the blend shapes and bones of the record from its source to its
// destination; nothing without a destination.
void DeformSkinnedMesh(SkinMeshInfo& info);
// The device's job entry: deforms into the mapped memory, then frees the record.
void DeformSkinnedMeshJob(void* info, void* mappedMemory);
