// Skinning on the GPU by transform feedback (ES 3): pose buffers hold each
// skinned mesh's bone rows through a TFMethod; each request runs a generated
// vertex program whose outputs are captured into the destination vertex
// buffer with rasterisation off. Requests wait in a queue, ordered by
// program, until a flush runs them.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GPUSkinPoseBuffer.h"

struct Matrix4x4f;
class TFMethod;
class VertexBuffer;

// Vertex channel bits of the channel mask.
constexpr uint32_t kSkinChannelPosition = 1u << 0;
constexpr uint32_t kSkinChannelNormal = 1u << 1;
constexpr uint32_t kSkinChannelTangent = 1u << 7;

class TransformFeedbackSkinPoseBuffer : public GPUSkinPoseBuffer
{
public:
    int GetBoneCount() const override { return m_BoneCount; }
    ~TransformFeedbackSkinPoseBuffer() override;

    TFMethod* GetMethod() const { return m_Method; }

private:
    friend void UpdatePoseBuffer(TransformFeedbackSkinPoseBuffer&, const Matrix4x4f*, int);
    int32_t m_BoneCount = 0;
    TFMethod* m_Method = nullptr;
};

// Stores the pose rounded up to a multiple of 8 bones (and clamped to what
// any method holds), picking the method that fits.
void UpdatePoseBuffer(TransformFeedbackSkinPoseBuffer& pose, const Matrix4x4f* matrices, int boneCount);
// Queues one request; `flush` runs the queue. A request whose program
// cannot be built is dropped, leaving the destination as it was.
void SkinOnGPU(const VertexStreamSource& source, VertexBuffer* boneData, TransformFeedbackSkinPoseBuffer& pose,
               VertexBuffer* destination, int vertexCount, int bonesPerVertex, uint32_t channelMask, bool flush);
// Deletes every cached program and shader; the next request builds anew.
void ReleaseSkinningPrograms();

// The program's vertex text for a bone count, method kind, bones per vertex
// (1, 2 or 4) and channel mask.
std::string GenerateSkinningVertexText(int boneCount, int methodKind, int bonesPerVertex, uint32_t channelMask);
// Whether every bone index of the mesh's bone data (the layout of stream 1
// for the bones per vertex) names one of `boneCount` bones; a mesh that
// fails is skinned on the CPU.
bool BoneIndicesFitPose(const void* boneData, int vertexCount, int bonesPerVertex, int boneCount);
// The queue's length and the cache's size, for tests.
int GetQueuedSkinningRequestCount();
int GetCachedSkinningProgramCount();
