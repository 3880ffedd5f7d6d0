// The skinned mesh renderer: its fields, mesh and bone references, the
// skeleton mapping into an animator, bone matrices and bounds, visibility
// and the update list, and drawing the skinned buffer.
#include "Runtime/Renderers/SkinnedMeshRenderer.h"

#include <algorithm>
#include <limits>

#include <zlib.h>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/GPUSkinPoseBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceResetHooks.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Interfaces/IAnimation.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Math/Simd/VectorKernels.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/TempString.h"
#include "Runtime/Meshes/Batching/MeshBatch.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/MatrixInversion.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/TransformPaths.h"
#include "Runtime/Renderers/BlendShapeAnimationBinding.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Shaders/ShaderPropertyBlockApplication.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
// Slack handed to ComputeTransformType when an unskinned mesh draws with its root's full matrix,
// so rounding in that matrix does not count as scale.
constexpr float kTransformTypeTolerance = 1e-5f;

// Holds the renderers that are visible, enabled and on an active object. UpdateListMembership
// decides who enters; Deactivate and CleanupBeforeDestroy also take a renderer out.
List<SkinnedMeshRenderer>& UpdateList()
{
    static List<SkinnedMeshRenderer> list;
    return list;
}

// Every woken renderer, for the per-frame update and the device's restore hook.
List<SkinnedMeshRenderer>& LiveRenderers()
{
    // Renderers enter in AwakeFromLoad and leave in CleanupBeforeDestroy. Deactivate keeps them
    // here, so the device hooks still reach a deactivated renderer that holds buffers.
    static List<SkinnedMeshRenderer> renderers;
    return renderers;
}

// The cast is unchecked: the handler is registered under this class's kClassID, so the receiver is
// a SkinnedMeshRenderer.
void HandleSkinnedMeshDeleted(Object* receiver, int, MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->OnMeshDeleted();
}

void HandleMeshModified(Object*, int, MessageData&) {}

// Matrices on the stack up to the limit, else from the temporary allocator.
class BoneMatrixBlock
{
public:
    explicit BoneMatrixBlock(int count)
    {
        // A count equal to kStackBoneMatrices still fits on the stack; one more goes to the
        // allocator.
        if (count > SkinnedMeshRenderer::kStackBoneMatrices)
            m_Heap = static_cast<Matrix4x4f*>(
                LabelAlloc(sizeof(Matrix4x4f) * static_cast<size_t>(count), alignof(Matrix4x4f), kMemTempAllocId));
    }
    ~BoneMatrixBlock() { LabelFree(m_Heap, kMemTempAllocId); }
    // A copy would free the same heap block a second time.
    BoneMatrixBlock(const BoneMatrixBlock&) = delete;
    BoneMatrixBlock& operator=(const BoneMatrixBlock&) = delete;
    Matrix4x4f* Get() { return m_Heap != nullptr ? m_Heap : m_Stack; }

private:
    Matrix4x4f m_Stack[SkinnedMeshRenderer::kStackBoneMatrices];
    Matrix4x4f* m_Heap = nullptr;
};

// An inverted box, the neutral start for growing bounds: the first point merged with min and max
// becomes both corners, since min(inf, 3) and max(-inf, 3) are both 3.
MinMaxAABB EmptyMinMax()
{
    const float inf = std::numeric_limits<float>::infinity();
    return {Vector3f(inf, inf, inf), Vector3f(-inf, -inf, -inf)};
}

// From corners to centre and half size: min 1 and max 5 on an axis give centre 3 and extent 2.
AABB ToAABB(const MinMaxAABB& box) { return {(box.max + box.min) * 0.5f, (box.max - box.min) * 0.5f}; }
}  // namespace

SkinnedMeshRenderer::SkinnedMeshRenderer(MemLabelIdentifier label, ObjectCreationMode mode)
    : Renderer(kRendererSkinnedMesh, label, mode)
{}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    WaitForJobFence();
    // A job may still write into the buffer: it completes before the buffer goes.
    ReleaseDeviceObjects();
}

// The order of the fields and the places of the Align calls are part of the serialized layout, so
// moving a line changes how stored data is read. Align follows the small fields and arrays so that
// the next field starts on a boundary.
template <class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Quality, "m_Quality", kMetaScriptVisible);
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", kMetaScriptVisible);
    transfer.Align();
    TRANSFER(m_Mesh);
    transfer.Transfer(m_Bones, "m_Bones", kMetaHidden);
    transfer.Align();
    TRANSFER(m_BlendShapeWeights);
    TRANSFER(m_RootBone);
    TRANSFER(m_AABB);
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", kMetaHidden);
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFERS(SkinnedMeshRenderer)

void SkinnedMeshRenderer::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnDidModifyMesh, &HandleMeshModified, kMessageNoParameter);
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnDidModifyMeshDelete, &HandleSkinnedMeshDeleted,
                                              kOnDidModifyMeshDelete.parameterType);
    // CleanupClass unregisters with these same two function pointers, so a change of hook here has
    // to be made there as well.
    RegisterGfxDeviceReleaseHook(&ReleaseAllDeviceObjects);
    RegisterGfxDeviceRestoreHook(&RecreateDeviceObjects);
    InitializeBlendShapeAnimationBinding();
}

void SkinnedMeshRenderer::CleanupClass()
{
    UnregisterGfxDeviceResetHooks(&ReleaseAllDeviceObjects, &RecreateDeviceObjects);
    CleanupBlendShapeAnimationBinding();
}

List<SkinnedMeshRenderer>& SkinnedMeshRenderer::GetUpdateList() { return UpdateList(); }

// The list nodes go first, so that no update pass or device hook finds a renderer that is half
// torn down. ClearSkeletonMapping takes this object's address back from the animator's events. It
// waits for the job only when a mapping exists, hence the separate wait before the buffers are
// deleted.
void SkinnedMeshRenderer::CleanupBeforeDestroy()
{
    m_MeshUserNode.RemoveFromList();
    m_UpdateNode.RemoveFromList();
    m_LiveNode.RemoveFromList();
    ClearSkeletonMapping();
    WaitForJobFence();
    ReleaseDeviceObjects();
    Super::CleanupBeforeDestroy();
}

// Can run more than once: the buffer pointers are null afterwards, so the destructor deletes
// nothing that CleanupBeforeDestroy already deleted. With no device it returns early and leaves
// the fields as they were.
void SkinnedMeshRenderer::ReleaseDeviceObjects()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    ReleaseSkinHandle(*this);
    if (m_GPUSkinPoseBuffer != nullptr)
        device->DeleteGPUSkinPoseBuffer(m_GPUSkinPoseBuffer);
    if (m_SkinnedVertexBuffer != nullptr)
        device->DeleteVertexBuffer(m_SkinnedVertexBuffer);
    m_GPUSkinPoseBuffer = nullptr;
    m_SkinnedVertexBuffer = nullptr;
    // A usage of -1 and a size of 0 differ from what a real request asks for, so
    // PrepareSkinnedVertexBuffer gives storage to the next buffer it creates.
    m_SkinnedBufferUsage = -1;
    m_SkinnedBufferSize = 0;
}

void SkinnedMeshRenderer::ReleaseAllDeviceObjects()
{
    // Before the device rebuilds: the objects go while their names are valid.
    for (ListNode<SkinnedMeshRenderer>* node = LiveRenderers().begin(); node != LiveRenderers().end();
         node = node->GetNext())
    {
        SkinnedMeshRenderer* renderer = node->GetOwner();
        // Noted before the release, which sets the pointer to null; RecreateDeviceObjects reads
        // the flag to know who gets a pose buffer back.
        renderer->m_RestorePoseBuffer = renderer->m_GPUSkinPoseBuffer != nullptr;
        renderer->ReleaseDeviceObjects();
    }
}

void SkinnedMeshRenderer::RecreateDeviceObjects()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    // New pose buffers for those that had one; the skinned buffers are made
    // and filled again at the next draw.
    for (ListNode<SkinnedMeshRenderer>* node = LiveRenderers().begin(); node != LiveRenderers().end();
         node = node->GetNext())
    {
        SkinnedMeshRenderer* renderer = node->GetOwner();
        if (renderer->m_RestorePoseBuffer && renderer->m_GPUSkinPoseBuffer == nullptr)
            renderer->m_GPUSkinPoseBuffer = device->CreateGPUSkinPoseBuffer();
        renderer->m_RestorePoseBuffer = false;
        // The old vertices went with the old device objects, so Render has to skin before it draws
        // again.
        renderer->m_SkinOnDraw = true;
    }
}

// Can run again on a renderer that is already awake: the list check and the null check keep it
// from linking the node or creating the pose buffer twice. UpdateCachedMesh calls
// OnTransformChanged itself only when the mesh pointer differs, so the last call covers a load
// that kept the same mesh.
void SkinnedMeshRenderer::AwakeFromLoad(int awakeMode)
{
    if (!m_LiveNode.IsInList())
        LiveRenderers().push_back(m_LiveNode);
    if (m_GPUSkinPoseBuffer == nullptr && IsGfxDevice())
        m_GPUSkinPoseBuffer = GetGfxDevice().CreateGPUSkinPoseBuffer();
    Super::AwakeFromLoad(awakeMode);
    UpdateCachedMesh();
    UpdateListMembership(GetGameObjectPtr() != nullptr && GetGameObject().IsActive());
    OnTransformChanged();
}

void SkinnedMeshRenderer::Reset()
{
    Super::Reset();
    m_AABB = kZeroAABB;
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
}

// Dropping the mapping also removes the event handler from the animator. CalculateBoneMatrices
// builds it again the next time it is needed.
void SkinnedMeshRenderer::Deactivate(int operation)
{
    Super::Deactivate(operation);
    m_UpdateNode.RemoveFromList();
    ClearSkeletonMapping();
}

void SkinnedMeshRenderer::WaitForJobFence() { SyncJobFence(m_JobFence); }

void SkinnedMeshRenderer::SetBones(std::span<const int32_t> boneInstanceIDs)
{
    m_Bones.resize(boneInstanceIDs.size());
    for (size_t i = 0; i < boneInstanceIDs.size(); ++i)
        m_Bones[i].SetInstanceID(boneInstanceIDs[i]);
    // With bones of its own the renderer reads their transforms and does not use the animator's
    // skeleton, so the mapping is let go.
    if (!m_Bones.empty())
        ClearSkeletonMapping();
}

void SkinnedMeshRenderer::SetMesh(int32_t instanceID)
{
    m_Mesh.SetInstanceID(instanceID);
    UpdateCachedMesh();
}

// Resolves the instance ID on every call and gives null when no Mesh answers to it. The other
// methods work from m_CachedMesh, which UpdateCachedMesh fills from here.
Mesh* SkinnedMeshRenderer::GetMesh() const
{
    return DynamicObjectCast<Mesh>(InstanceIDToObject(m_Mesh.GetInstanceID()));
}

void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = GetMesh();
    if (mesh != m_CachedMesh)
    {
        m_CachedMesh = mesh;
        OnTransformChanged();
        // The node sits in the user list of one mesh at a time, so it leaves the old mesh before
        // it joins the new one.
        m_MeshUserNode.RemoveFromList();
        if (mesh != nullptr)
            mesh->AddUser(m_MeshUserNode);
        if (m_Cloth != nullptr)
            SkinForCloth(*this);
    }
    // Counted even when the pointer is unchanged, because the same mesh may have gained or lost
    // channels.
    m_BlendShapeChannelCount =
        m_CachedMesh != nullptr ? static_cast<int>(m_CachedMesh->GetBlendShapeData().channels.size()) : 0;
    // The indices were looked up from the mesh's bone name hashes, so they are dropped here and
    // built again on demand.
    ClearSkeletonMapping();
}

// With a count of zero GetBlendShapeWeight returns 0 and SetBlendShapeWeight refuses every index.
// m_Mesh keeps its ID, so a later UpdateCachedMesh can resolve it again.
void SkinnedMeshRenderer::OnMeshDeleted()
{
    m_CachedMesh = nullptr;
    m_BlendShapeChannelCount = 0;
}

void SkinnedMeshRenderer::SetRootBone(int32_t instanceID)
{
    m_RootBone.SetInstanceID(instanceID);
    OnTransformChanged();
}

// Falls back to the renderer's own transform when no root bone is set or its ID no longer
// resolves. The result can still be null, and the callers here test for it.
Transform* SkinnedMeshRenderer::GetActualRootBone() const
{
    if (Transform* root = DynamicObjectCast<Transform>(InstanceIDToObject(m_RootBone.GetInstanceID())))
        return root;
    return GetRenderingTransform();
}

void SkinnedMeshRenderer::SetQuality(int32_t quality)
{
    m_Quality = quality;
    // A new value may be reported again if it is unusable.
    m_ReportedQuality = false;
    OnTransformChanged();
}

// A quality of 0 defers to the current quality level, or to the default level when there is none.
// Values other than 1, 2 and 4 are skinned as 4: a setting of 3 logs one error and returns 4, and
// later calls return 4 silently until SetQuality clears the flag.
int SkinnedMeshRenderer::GetBonesPerVertex()
{
    int bones = m_Quality;
    if (bones == 0)
    {
        const QualitySettings* settings = GetQualitySettings();
        const QualitySetting* level = settings != nullptr ? settings->GetCurrentLevel() : nullptr;
        bones = level != nullptr ? level->blendWeights : QualitySetting().blendWeights;
    }
    if (bones == 1 || bones == 2 || bones == 4)
        return bones;
    if (!m_ReportedQuality)
    {
        LogError(FormatTempString("SkinnedMeshRenderer: %d bones per vertex are skinned as 4", bones).c_str(), 0,
                 GetInstanceID());
        m_ReportedQuality = true;
    }
    return 4;
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    m_UpdateWhenOffscreen = update;
    OnTransformChanged();
}

void SkinnedMeshRenderer::SetStoredAABB(const AABB& bounds)
{
    m_AABB = bounds;
    m_DirtyAABB = false;
    OnTransformChanged();
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const
{
    // A negative index turns into a huge unsigned one, so -1 fails the same test as an index past
    // the end. The array may be shorter than the channel count, when a weight was not set yet, or
    // longer, when an earlier mesh had more channels; both cases read as 0.
    const auto unsignedIndex = static_cast<uint32_t>(index);
    if (unsignedIndex >= m_BlendShapeWeights.size() || unsignedIndex >= static_cast<uint32_t>(m_BlendShapeChannelCount))
        return 0.0f;
    return m_BlendShapeWeights[unsignedIndex];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight)
{
    const auto unsignedIndex = static_cast<uint32_t>(index);
    if (unsignedIndex >= static_cast<uint32_t>(m_BlendShapeChannelCount))
    {
        LogError(FormatTempString("Array index (%d) is out of bounds (size=%d)", index,
                                  static_cast<int>(m_BlendShapeWeights.size()))
                     .c_str(),
                 0, GetInstanceID());
        return;
    }
    // The array grows to the full channel count on the first write, with 0 for the other channels.
    // It is not shrunk, so weights beyond the count stay stored.
    if (m_BlendShapeWeights.size() < static_cast<size_t>(m_BlendShapeChannelCount))
        m_BlendShapeWeights.resize(static_cast<size_t>(m_BlendShapeChannelCount), 0.0f);
    m_BlendShapeWeights[unsignedIndex] = weight;
}

void SkinnedMeshRenderer::SetCloth(Object* cloth)
{
    m_Cloth = cloth;
    if (cloth == nullptr)
        m_CPUOutput.clear();
}

// userData is the renderer that BuildSkeletonMapping passed to AddEvent. Without this, m_Animator
// would point at a destroyed component.
void SkinnedMeshRenderer::HandleAnimatorEvent(void* userData, Object*, int eventCode)
{
    if (eventCode == kObjectEventDestroying)
        static_cast<SkinnedMeshRenderer*>(userData)->ClearSkeletonMapping();
}

void SkinnedMeshRenderer::ClearSkeletonMapping()
{
    if (m_Animator == nullptr)
        return;
    // The handler and user data must be the same pair that AddEvent received.
    m_Animator->RemoveEvent(&HandleAnimatorEvent, this);
    // A pose job's record points straight into m_SkeletonIndices, so running jobs finish before
    // the array is cleared.
    WaitForJobFence();
    m_SkeletonIndices.clear();
    m_Animator = nullptr;
}

// Finds for each bind pose the index of its bone in the animator's skeleton, by name hash. The old
// mapping is cleared first and the new one is recorded only once every lookup has succeeded, so a
// false return leaves the renderer unmapped.
bool SkinnedMeshRenderer::BuildSkeletonMapping()
{
    ClearSkeletonMapping();
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return false;
    const int bindPoseCount = static_cast<int>(mesh->GetBindPoses().size());
    // Hashes and bind poses are paired by position: hash 5 names the bone of bind pose 5, so the
    // two arrays must be equally long.
    if (static_cast<int>(mesh->GetBoneNameHashes().size()) != bindPoseCount)
    {
        LogError("Bones do not match bindpose.", 0, mesh->GetInstanceID());
        return false;
    }
    IAnimation* animation = GetIAnimation();
    Moxel::Component* animator = nullptr;
    // Starts at the renderer's own object and climbs, so the nearest animator wins.
    for (Transform* at = GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr; at != nullptr;
         at = at->GetParent())
    {
        animator = at->GetGameObject().QueryComponentDerivedFrom(kAnimatorClassID);
        if (animator != nullptr)
            break;
    }
    if (animator == nullptr || animation == nullptr)
        return false;
    WaitForJobFence();
    // Stays 0 when the animator sits on the renderer's own object; otherwise the root has to be
    // looked up by hash.
    uint16_t rootIndex = 0;
    if (animator->GetGameObjectPtr() != GetGameObjectPtr())
    {
        // The hash stored in the mesh comes first, and 0 means that it has none.
        uint32_t rootHash = mesh->GetRootBoneNameHash();
        if (rootHash == 0)
        {
            // The animator's hashes are the common CRC-32 of the path.
            const std::string path =
                CalculateTransformPath(GetGameObject().QueryTransform(), animator->GetGameObject().QueryTransform());
            rootHash = static_cast<uint32_t>(
                crc32(0, reinterpret_cast<const Bytef*>(path.data()), static_cast<uInt>(path.size())));
        }
        if (rootHash == 0 || !animation->GetSkeletonIndices(*animator, &rootHash, 1, &rootIndex))
            return false;
    }
    m_SkeletonIndices.resize(static_cast<size_t>(bindPoseCount));
    if (!animation->GetSkeletonIndices(*animator, mesh->GetBoneNameHashes().data(), bindPoseCount,
                                       m_SkeletonIndices.data()))
    {
        m_SkeletonIndices.clear();
        return false;
    }
    m_RootSkeletonIndex = rootIndex;
    m_Animator = animator;
    animator->AddEvent(&HandleAnimatorEvent, this);
    return true;
}

// Fills out with bone matrices from one of two sources: the animator's skeleton when m_Bones is
// empty, else the transforms listed there. False means that out must not be used.
bool SkinnedMeshRenderer::CalculateBoneMatrices(Matrix4x4f* out, int count)
{
    if (m_Bones.empty())
    {
        if (m_CachedMesh == nullptr || m_CachedMesh->GetBindPoses().empty())
            return false;
        IAnimation* animation = GetIAnimation();
        if ((!HasSkeletonMapping() && !BuildSkeletonMapping()) || animation == nullptr ||
            animation->GetSkinPoseJobFunction() == nullptr || count > static_cast<int>(m_SkeletonIndices.size()))
            return false;
        SkinPoseJobRecord job;
        job.animator = m_Animator;
        job.skeletonIndices = m_SkeletonIndices.data();
        job.rootIndex = m_RootSkeletonIndex;
        job.matrixCount = count;
        job.output = out;
        // The job function is called directly instead of being scheduled, so the local record
        // outlives the call and out is filled on return.
        animation->GetSkinPoseJobFunction()(&job);
        return true;
    }
    if (count < 1 || count > static_cast<int>(m_Bones.size()))
        return false;
    bool anyResolved = false;
    for (int i = 0; i < count; ++i)
    {
        Transform* bone =
            DynamicObjectCast<Transform>(InstanceIDToObject(m_Bones[static_cast<size_t>(i)].GetInstanceID()));
        // One missing bone does not stop the mesh from drawing: it gets the identity and the rest
        // keep their pose. The method fails only when not a single bone resolves.
        if (bone == nullptr)
        {
            out[i].SetIdentity();
            continue;
        }
        out[i] = bone->GetLocalToWorldMatrix();
        anyResolved = true;
    }
    return anyResolved;
}

// Merges the mesh's cached box of each bone after moving it by that bone's matrix. The result lies
// in the space the matrices lead to: world space for raw bone matrices, the root's space when the
// caller has multiplied them by the root's inverse.
bool SkinnedMeshRenderer::CalculateBoneBounds(const Matrix4x4f* matrices, int count, MinMaxAABB& out)
{
    if (m_CachedMesh == nullptr || !m_CachedMesh->ValidateBoneIndices(count))
        return false;
    const DynamicArray<MinMaxAABB>& bones = m_CachedMesh->GetCachedBonesBounds();
    if (static_cast<int>(bones.size()) < count)
        return false;
    const float inf = std::numeric_limits<float>::infinity();
    out = EmptyMinMax();
    for (int i = 0; i < count; ++i)
    {
        const MinMaxAABB& box = bones[static_cast<size_t>(i)];
        // An empty bone box has to be skipped before ToAABB, where adding inf and -inf would give
        // NaN and spoil the merged bounds.
        if (box.min == Vector3f(inf, inf, inf) || box.max == Vector3f(-inf, -inf, -inf))
            continue;
        const AABB moved = TransformAABB(ToAABB(box), matrices[i]);
        const Vector3f low = moved.center - moved.extents;
        const Vector3f high = moved.center + moved.extents;
        out.min = Vector3f(std::min(out.min.x, low.x), std::min(out.min.y, low.y), std::min(out.min.z, low.z));
        out.max = Vector3f(std::max(out.max.x, high.x), std::max(out.max.y, high.y), std::max(out.max.z, high.z));
    }
    return true;
}

// Each result is rootInverse * bone * bindPose, written over the bone matrix in out. With the bind
// pose moving by -2, the bone at 12 and the root at 10, a vertex at x = 2 goes to 0, then 12, then
// 2, and the drawing matrix brings it to 12. The root's scale is left out of the inverse because
// m_WorldMatrix leaves it out for skinned meshes.
bool SkinnedMeshRenderer::CalculateSkinMatrices(Matrix4x4f* out, int count)
{
    Transform* root = GetActualRootBone();
    if (root == nullptr || m_CachedMesh == nullptr || !CalculateBoneMatrices(out, count))
        return false;
    Vector3f position;
    Quaternionf rotation;
    root->GetPositionAndRotation(position, rotation);
    Matrix4x4f rootInverse;
    rootInverse.SetTRInverse(position, rotation);
    const Matrix4x4f* bindPoses = m_CachedMesh->GetBindPoses().data();
    MultiplyMatrixArrayWithBase4x4(&rootInverse, out, bindPoses, out, count);
    return true;
}

// Derives the drawing matrix, its transform type and both boxes from the actual root bone. The
// bounds come from the current pose when updating offscreen, else from m_AABB, which is kept in
// the root's space.
void SkinnedMeshRenderer::UpdateTransformInfo()
{
    Transform* root = GetActualRootBone();
    if (root == nullptr)
        return;
    Vector3f p;
    Quaternionf r;
    const uint8_t t = root->GetPositionRotationAndTransformType(p, r);
    Mesh* mesh = m_CachedMesh;
    // A mesh without bone weights, such as one with blend shapes alone, is not skinned and takes
    // its scale from the root's matrix.
    const bool skinned = mesh == nullptr || !mesh->GetBoneWeights().empty();
    bool rootHasNoScale = t == 0;
    Matrix4x4f rootMatrix = root->GetLocalToWorldMatrix();
    // Skinned vertices already carry the scale through the bone matrices, so the drawing matrix
    // holds position and rotation alone; adding the root's scale would apply it twice.
    if (skinned || m_Cloth != nullptr || t == 0)
    {
        m_WorldMatrix.SetTR(p, r);
        m_TransformType = static_cast<uint8_t>(t & kOddNegativeScaleTransform);
    }
    else
    {
        m_WorldMatrix = rootMatrix;
        m_TransformType = static_cast<uint8_t>(ComputeTransformType(rootMatrix, kTransformTypeTolerance));
        // The tolerance can class a nearly unscaled matrix as having no scale, which then selects
        // the simpler bounds path below.
        rootHasNoScale = m_TransformType == kNoScaleTransform;
    }
    // A blend of several bone matrices is in general no pure rotation, even when every bone is, so
    // it is flagged as non-uniformly scaled.
    if (GetBonesPerVertex() != 1)
        m_TransformType |= kNonUniformScaleTransform;
    if (mesh == nullptr)
    {
        m_LocalAABB = kZeroAABB;
        m_WorldAABB = TransformAABBByPositionRotation(kZeroAABB, p, r);
        return;
    }
    const int boneCount = static_cast<int>(mesh->GetBindPoses().size());
    // Bones can carry the mesh far from its stored box, so the box is rebuilt from the pose. If
    // the matrices or bone boxes are not available, control falls through to the stored box.
    if (m_UpdateWhenOffscreen && skinned && boneCount > 0)
    {
        BoneMatrixBlock matrices(boneCount);
        MinMaxAABB bounds;
        if (CalculateBoneMatrices(matrices.Get(), boneCount) && CalculateBoneBounds(matrices.Get(), boneCount, bounds))
        {
            m_WorldAABB = ToAABB(bounds);
            m_LocalAABB = InverseTransformAABBByPositionRotation(m_WorldAABB, p, r);
            return;
        }
    }
    if (m_DirtyAABB)
    {
        bool computed = false;
        if (!skinned)
        {
            m_AABB = mesh->GetBounds();
            computed = true;
        }
        else if (boneCount > 0)
        {
            BoneMatrixBlock matrices(boneCount);
            MinMaxAABB bounds;
            if (CalculateBoneMatrices(matrices.Get(), boneCount))
            {
                const Matrix4x4f worldToRoot = root->GetWorldToLocalMatrix();
                // Takes the bones from world space into the root's space, scale included, so that
                // the box can be stored in m_AABB and moved by the root later.
                for (int i = 0; i < boneCount; ++i)
                    matrices.Get()[i] = worldToRoot * matrices.Get()[i];
                computed = CalculateBoneBounds(matrices.Get(), boneCount, bounds);
                if (computed)
                    m_AABB = ToAABB(bounds);
            }
        }
        // After a failure the box is zero and stays dirty, so the next call tries again.
        m_DirtyAABB = !computed;
        if (!computed)
            m_AABB = kZeroAABB;
    }
    if (rootHasNoScale)
    {
        m_LocalAABB = m_AABB;
        m_WorldAABB = TransformAABBByPositionRotation(m_AABB, p, r);
        return;
    }
    // The world box takes the root's full matrix, while the local one is relative to its position
    // and rotation alone, so the scale ends up in the box: a root scaled by 2 turns an extent of 1
    // into 2.
    m_WorldAABB = TransformAABB(m_AABB, rootMatrix);
    Matrix4x4f drawingInverse;
    drawingInverse.SetTRInverse(p, r);
    m_LocalAABB = TransformAABB(m_AABB, drawingInverse * rootMatrix);
}

void SkinnedMeshRenderer::BecameVisible()
{
    Super::BecameVisible();
    // Set before UpdateListMembership, which reads it.
    m_Visible = true;
    if (m_UpdateWhenOffscreen || GetRootBoneInstanceID() != 0)
        OnTransformChanged();
    UpdateListMembership(GetGameObjectPtr() != nullptr && GetGameObject().IsActive());
    // While invisible the renderer was off the update list, so the buffer may hold an old pose;
    // the next draw skins first.
    m_SkinOnDraw = true;
}

void SkinnedMeshRenderer::BecameInvisible()
{
    Super::BecameInvisible();
    m_Visible = false;
    UpdateListMembership(GetGameObjectPtr() != nullptr && GetGameObject().IsActive());
}

// A root bone or the listed bones can move while the renderer's own transform stands still, so
// such renderers are refreshed here, along with their scene node. List membership is checked for
// the others too, which picks up a change of the enabled or active state.
void SkinnedMeshRenderer::UpdateRenderer()
{
    const bool active = GetGameObjectPtr() != nullptr && GetGameObject().IsActive();
    if (GetEnabled() && active && (m_UpdateWhenOffscreen || GetRootBoneInstanceID() != 0))
    {
        OnTransformChanged();
        if (IsInScene())
            RefreshSceneNode();
    }
    UpdateListMembership(active);
}

void SkinnedMeshRenderer::UpdateRenderers()
{
    for (ListNode<SkinnedMeshRenderer>* node = LiveRenderers().begin(); node != LiveRenderers().end();)
    {
        // UpdateRenderer leaves the live list as it is.
        SkinnedMeshRenderer* renderer = node->GetOwner();
        node = node->GetNext();
        renderer->UpdateRenderer();
    }
}

void SkinnedMeshRenderer::UpdateListMembership(bool active)
{
    const bool wanted = m_Visible && GetEnabled() && active;
    if (!wanted)
        m_UpdateNode.RemoveFromList();
    else if (!m_UpdateNode.IsInList())
        UpdateList().push_back(m_UpdateNode);
}

// Storage is specified again only when usage or size differs from the last request; a repeated
// request for the same size changes nothing. The skin handle is released before the storage is
// replaced, and the null data leaves the contents to the skinning that follows.
void SkinnedMeshRenderer::PrepareSkinnedVertexBuffer(GfxDevice& device, int usage, uint32_t size)
{
    if (m_SkinnedVertexBuffer == nullptr)
        m_SkinnedVertexBuffer = device.CreateVertexBuffer();
    if (m_SkinnedVertexBuffer != nullptr && (usage != m_SkinnedBufferUsage || size != m_SkinnedBufferSize))
    {
        ReleaseSkinHandle(*this);
        device.UpdateVertexBuffer(m_SkinnedVertexBuffer, static_cast<GfxBufferUsage>(usage), kGfxBufferUpdateReplace,
                                  size, nullptr, 0);
        m_SkinnedBufferUsage = usage;
        m_SkinnedBufferSize = size;
    }
}

void SkinnedMeshRenderer::Render(int subsetIndex, const VertexChannelMap& channels)
{
    if (m_CachedMesh == nullptr)
        return;
    // Skins now when a new pose is due or no buffer exists yet. If that fails, nothing is drawn.
    if ((m_SkinOnDraw || m_SkinnedVertexBuffer == nullptr) && !SkinImmediately(*this))
        return;
    GfxDevice& device = GetGfxDevice();
    if (const ShaderPropertyBlock* block = GetCustomProperties(); block != nullptr && !block->IsEmpty())
    {
        Shadrix::PropertySheet sheet;
        block->FillPropertySheet(sheet, &ResolvePropertyBlockTexture);
        device.ApplyShaderProperties(sheet);
    }
    ReleaseSkinHandle(*this);
    if (m_SkinnedVertexBuffer == nullptr)
        return;
    VertexStreamSet set;
    if (!m_CachedMesh->GetVertexStreams(set, channels.channelMask, nullptr, 0) || set.indexBuffer == nullptr)
        return;
    // Stream 0 is swapped for the skinned vertices in this local set; the index buffer and any
    // further streams still come from the mesh, which stays unchanged for its other users.
    set.streams[0].buffer = m_SkinnedVertexBuffer;
    DrawMeshSubmesh(device, set, *m_CachedMesh, channels, subsetIndex);
}
