// SkinnedMeshRenderer: draws a mesh deformed by bones and blend shapes. It
// holds the mesh, the bone transforms (or, without them, a mapping into the
// skeleton of an Animator above it), the root bone whose position and
// rotation are its drawing space, the blend-shape weights animation drives,
// the bones per vertex and the bounds policy. Once a frame every visible
// renderer is deformed into its own vertex buffer (MeshSkinning.h), and
// drawing puts that buffer in place of the mesh's first stream.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/LinkedList.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Threading/JobFence.h"

class GPUSkinPoseBuffer;
class JobBatchDispatcher;
class VertexBuffer;
struct SkinMeshInfo;
struct SkinJobRecord;

// The legacy cloth a physics module attaches to a skinned renderer; opaque here.

class SkinnedMeshRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(SkinnedMeshRenderer, Renderer, 137, false)
public:
    using BoneList = std::vector<PPtr<Transform>, stl_allocator<PPtr<Transform>, kMemBaseObjectId>>;
    using WeightList = std::vector<float, stl_allocator<float, kMemBaseObjectId>>;

    // Flags of PrepareSkin.
    static constexpr int kPrepareKeepVertexBuffer = 1;
    static constexpr int kPrepareIntoCPUBuffer = 2;
    static constexpr int kPrepareMayUseGPU = 8;
    // Passes of UpdateAllSkinnedMeshes.
    static constexpr int kClothPass = 0;
    static constexpr int kFramePass = 1;
    // Blend weights at or below this count as zero.
    static constexpr float kBlendWeightEpsilon = 1e-4f;
    // Bone matrices kept on the stack; larger arrays come from the temporary allocator.
    static constexpr int kStackBoneMatrices = 31;

    SkinnedMeshRenderer(MemLabelIdentifier label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    void Deactivate(int operation) override;
    void UpdateTransformInfo() override;
    void BecameVisible() override;
    void BecameInvisible() override;
    void Render(int subsetIndex, const VertexChannelMap& channels) override;
    uint32_t GetMeshID() const override { return m_CachedMesh != nullptr ? m_CachedMesh->GetMeshID() : 0; }

    const BoneList& GetBones() const { return m_Bones; }
    // One bone per instance ID, in order (0 for a missing bone); a non-empty
    // list drops the skeleton mapping.
    void SetBones(std::span<const int32_t> boneInstanceIDs);

    int32_t GetMeshInstanceID() const { return m_Mesh.GetInstanceID(); }
    void SetMesh(int32_t instanceID);
    // Resolves the mesh reference.
    Mesh* GetMesh() const;
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    void UpdateCachedMesh();
    // The mesh is going away: its pointer and channel count are dropped.
    void OnMeshDeleted();

    int32_t GetRootBoneInstanceID() const { return m_RootBone.GetInstanceID(); }
    void SetRootBone(int32_t instanceID);
    // The root bone when it resolves, else the rendering transform.
    Transform* GetActualRootBone() const;

    int32_t GetQuality() const { return m_Quality; }
    void SetQuality(int32_t quality);
    // m_Quality, or the quality level's blend weights for 0; a stored value
    // other than 0, 1, 2 and 4 is taken as 4 (reported once).
    int GetBonesPerVertex();
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update);
    const AABB& GetStoredAABB() const { return m_AABB; }
    void SetStoredAABB(const AABB& bounds);
    bool IsAABBDirty() const { return m_DirtyAABB; }
    void SetDirtyAABB(bool dirty) { m_DirtyAABB = dirty; }

    // 0 outside the stored weights or the mesh's channels.
    float GetBlendShapeWeight(int index) const;
    // Grows the weights to the channel count; an index outside the channels
    // logs "Array index (%d) is out of bounds (size=%d)".
    void SetBlendShapeWeight(int index, float weight);
    const WeightList& GetBlendShapeWeights() const { return m_BlendShapeWeights; }
    int GetBlendShapeChannelCount() const { return m_BlendShapeChannelCount; }

    // The skeleton mapping of an animator above the renderer (bones empty).
    bool BuildSkeletonMapping();
    void ClearSkeletonMapping();
    bool HasSkeletonMapping() const { return m_Animator != nullptr && !m_SkeletonIndices.empty(); }
    // The Animator (class 95) the mapping reads; null without a mapping.
    Moxel::Component* GetMappedAnimator() const { return m_Animator; }
    static constexpr int kAnimatorClassID = 95;

    // n bone world matrices (from the bones, or a skin-pose job run at once).
    bool CalculateBoneMatrices(Matrix4x4f* out, int count);
    // The union of the bones' boxes moved by their matrices.
    bool CalculateBoneBounds(const Matrix4x4f* matrices, int count, MinMaxAABB& out);
    // Root matrix x bone world matrix x bind pose for each bone.
    bool CalculateSkinMatrices(Matrix4x4f* out, int count);

    bool IsVisibleForSkinning() const { return m_Visible; }
    bool IsInUpdateList() const { return m_UpdateNode.IsInList(); }
    bool GetSkinOnDraw() const { return m_SkinOnDraw; }
    uint32_t GetPendingSkinHandle() const { return m_PendingSkinHandle; }
    VertexBuffer* GetSkinnedVertexBuffer() const { return m_SkinnedVertexBuffer; }
    GPUSkinPoseBuffer* GetGPUSkinPoseBuffer() const { return m_GPUSkinPoseBuffer; }
    const std::vector<uint8_t>& GetCPUOutputBuffer() const { return m_CPUOutput; }

    // The cloth component that simulates this renderer's vertices, or null.
    Object* GetCloth() const { return m_Cloth; }
    void SetCloth(Object* cloth);

    // Skinning (SkinnedMeshRendererSkinning.cpp).
    static SkinMeshInfo* PrepareSkin(SkinnedMeshRenderer& renderer, int flags, JobBatchDispatcher* batch);
    static SkinMeshInfo* PrepareSkinWithGPUWeights(SkinnedMeshRenderer& renderer, int flags, JobBatchDispatcher* batch);
    // A GPU record is skinned by the device at once and freed; a CPU record
    // becomes a job record (appended at records[count], count grown).
    static void SubmitSkin(SkinnedMeshRenderer& renderer, SkinMeshInfo* info, bool lastGPU, GfxDevice& device,
                           SkinJobRecord* records, int& count);
    static bool SkinImmediately(SkinnedMeshRenderer& renderer);
    static void ReleaseSkinHandle(SkinnedMeshRenderer& renderer);
    // Pass 1 skins the renderers without cloth into their buffers; pass 0
    // deforms those with cloth and hands the vertices to their cloths,
    // filling the list.
    static void UpdateAllSkinnedMeshes(int pass, std::vector<SkinnedMeshRenderer*>* clothRenderers);
    static void SkinForCloth(SkinnedMeshRenderer& renderer);
    static void HandSkinToCloth(SkinnedMeshRenderer& renderer, const SkinMeshInfo& info, bool firstTime);
    static void UploadClothResults(const std::vector<SkinnedMeshRenderer*>& renderers);
    // The renderers to skin this frame, in order.
    static List<SkinnedMeshRenderer>& GetUpdateList();
    // An enabled, active renderer whose bounds follow its bones (it has a
    // root bone or updates when offscreen) marks its transform changed and
    // refreshes its scene node; then its update-list membership is refreshed.
    void UpdateRenderer();
    // UpdateRenderer for every renderer; the frame pass runs it first.
    static void UpdateRenderers();

    // Message handlers and the device's restore hook.
    static void InitializeClass();
    static void CleanupClass();

private:
    void UpdateListMembership(bool active);
    static void HandleAnimatorEvent(void* userData, Object* sender, int eventCode);
    void WaitForJobFence();
    // The skinned buffer with this usage and size; its storage re-created
    // when either changes.
    void PrepareSkinnedVertexBuffer(GfxDevice& device, int usage, uint32_t size);
    // The device's objects, deleted after the pending job completed.
    void ReleaseDeviceObjects();
    // The device's reset hooks: every renderer's objects released, then
    // the pose buffers made again.
    static void ReleaseAllDeviceObjects();
    static void RecreateDeviceObjects();

    int32_t m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    PPtr<Mesh> m_Mesh;
    BoneList m_Bones;
    WeightList m_BlendShapeWeights;
    PPtr<Transform> m_RootBone;
    AABB m_AABB = kZeroAABB;
    bool m_DirtyAABB = true;

    Mesh* m_CachedMesh = nullptr;
    int m_BlendShapeChannelCount = 0;
    ListNode<Object> m_MeshUserNode{this};
    ListNode<SkinnedMeshRenderer> m_UpdateNode{this};
    ListNode<SkinnedMeshRenderer> m_LiveNode{this};
    Moxel::Component* m_Animator = nullptr;
    std::vector<uint16_t> m_SkeletonIndices;
    int m_RootSkeletonIndex = 0;
    VertexBuffer* m_SkinnedVertexBuffer = nullptr;
    int m_SkinnedBufferUsage = -1;
    uint32_t m_SkinnedBufferSize = 0;
    GPUSkinPoseBuffer* m_GPUSkinPoseBuffer = nullptr;
    std::vector<uint8_t> m_CPUOutput;
    Object* m_Cloth = nullptr;
    bool m_Visible = false;
    bool m_SkinOnDraw = false;
    bool m_ReportedQuality = false;
    bool m_RestorePoseBuffer = false;
    // A record too large for the job allocator is reported once.
    bool m_ReportedOversizedRecord = false;
    uint32_t m_PendingSkinHandle = 0;
    JobFence m_JobFence;
};
