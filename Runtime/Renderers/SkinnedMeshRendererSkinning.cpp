// Skinning a skinned renderer: preparing its skin record (bone matrices,
// blend weights, the mesh's stream 0, the destination), handing records to
// the device (GPU) or to its worker jobs (CPU), the frame pass over the
// update list and the cloth pass with its hand-over.
#include <algorithm>
#include <cstring>

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSkinJobs.h"
#include "Runtime/GfxDevice/VertexFormat/SharedMeshData.h"
#include "Runtime/Interfaces/IAnimation.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/TempString.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Renderers/MeshSkinning.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Threading/JobBatchDispatcher.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
// Job records on the stack up to this many bytes, else a temporary block.
constexpr size_t kStackJobRecordBytes = 1984;
// The division rounds down, so an array of this many records stays within the byte budget.
// UpdateAllSkinnedMeshes compares its record count with this number to choose between the stack
// and a temporary block.
constexpr int kStackJobRecords = static_cast<int>(kStackJobRecordBytes / sizeof(SkinJobRecord));

// A service table without this callback counts as a refusal, so skinning then takes the CPU path.
bool PlayerAllowsGPUSkinning()
{
    const CameraServices& services = GetCameraServices();
    return services.playerGPUSkinning != nullptr && services.playerGPUSkinning();
}

// The dimension is a minimum: a float normal of four components passes a test for three. Stream 0
// is required because the skin record carries a source pointer for that stream alone.
bool IsFloatChannel(const ChannelInfo& channel, int dimension)
{
    return channel.IsValid() && channel.stream == 0 && channel.format == kChannelFormatFloat32 &&
           channel.dimension >= dimension;
}

// The blend weights that apply: trailing weights at or below the epsilon dropped.
int CountBlendWeights(const SkinnedMeshRenderer& renderer)
{
    // The stored weights and the mesh's channels can differ in number, for instance after a change
    // of mesh; the smaller count keeps later indexing inside both.
    const int usable =
        std::min(static_cast<int>(renderer.GetBlendShapeWeights().size()), renderer.GetBlendShapeChannelCount());
    for (int k = usable; k > 0; --k)
    {
        // Zeros between used weights stay, since the weights are matched to channels by position.
        // With four channels and weights 30, 0, 50, 0 the scan drops the last one and returns 3.
        if (renderer.GetBlendShapeWeights()[static_cast<size_t>(k - 1)] > SkinnedMeshRenderer::kBlendWeightEpsilon)
            return k;
    }
    return 0;
}

// The worker job of the cloth pass: deforms, keeps the record.
void DeformJob(void* info) { DeformSkinnedMesh(*static_cast<SkinMeshInfo*>(info)); }

// Matrices and weights of a record of too many bones or blend shapes do not fit the job allocator.
void ReportOversizedRecord(const SkinnedMeshRenderer& renderer, int bones, int blends)
{
    LogError(FormatTempString("SkinnedMeshRenderer: %d bones and %d blend shapes do not fit one skinning record; "
                              "the renderer is not drawn",
                              bones, blends)
                 .c_str(),
             0, renderer.GetInstanceID());
}

}  // namespace

// Returns null when there is nothing to skin, else a record the caller owns: it must go to
// SubmitSkin or be freed with FreeSkinInfo. Mesh checks come before the allocation, so their early
// returns have nothing to free; the failures after it free the record themselves. Bone matrices
// may still be in the making when this returns, guarded by the record's fence.
SkinMeshInfo* SkinnedMeshRenderer::PrepareSkin(SkinnedMeshRenderer& r, int flags, JobBatchDispatcher* batch)
{
    // Cleared ahead of the early returns, so a renderer whose preparation fails does not keep the
    // flag either.
    r.m_SkinOnDraw = false;
    Mesh* mesh = r.m_CachedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0 || mesh->GetVertexCount() == 0)
        return nullptr;
    const VertexData& vertices = mesh->GetVertexData();
    const ChannelInfo& position = vertices.GetChannel(kMeshChannelPosition);
    // Position must be the first channel of stream 0, because the record has offsets for normals
    // and tangents but none for positions.
    if (!IsFloatChannel(position, 3) || position.offset != 0 || vertices.GetDataPtr() == nullptr)
        return nullptr;
    int boneCount = static_cast<int>(mesh->GetBindPoses().size());
    const int blendCount = CountBlendWeights(r);
    bool skinning = false;
    if (boneCount > 0)
    {
        // The influences index the bone matrices, of which there is one per bind pose. An index
        // beyond that count would read outside the record's matrix array, so the mesh is refused
        // before anything is allocated.
        if (!mesh->ValidateBoneIndices(boneCount))
        {
            LogError("Bone influences do not match bones.", 0, r.GetInstanceID());
            return nullptr;
        }
        // The order of the alternatives matters: assigned bones win, then an existing mapping, and
        // a mapping is built only when both are absent. If none works the renderer is not
        // rejected; it goes on without bones, and blend shapes can still apply.
        skinning = !mesh->GetBoneWeights().empty() &&
                   (!r.m_Bones.empty() || r.HasSkeletonMapping() || r.BuildSkeletonMapping());
    }
    if (!skinning)
        boneCount = 0;
    GfxDevice& device = GetGfxDevice();
    const StreamLayout& stream0 = vertices.GetStream(0);
    const ChannelInfo& normal = vertices.GetChannel(kMeshChannelNormal);
    const ChannelInfo& tangent = vertices.GetChannel(kMeshChannelTangent);
    const bool hasNormals = IsFloatChannel(normal, 3);
    const bool hasTangents = IsFloatChannel(tangent, 4);
    // The vector kernels and the device's skinning write exactly position,
    // normal and tangent, packed.
    const int packedStride = hasTangents ? 40 : (hasNormals ? 24 : 12);
    // With all three channels the offsets are 0, 12 and 24 and the stride is 12 + 12 + 16 = 40. A
    // four-byte colour in the same stream makes the stride 44 and fails the test, as do tangents
    // without normals.
    const bool packedStream =
        stream0.stride == packedStride && (!hasNormals || normal.offset == 12) &&
        (!hasTangents || (hasNormals && tangent.offset == 24)) &&
        (stream0.channelMask & ~(MeshChannelBit(kMeshChannelPosition) | MeshChannelBit(kMeshChannelNormal) |
                                 MeshChannelBit(kMeshChannelTangent))) == 0;
    // Every condition has to hold, else the CPU deforms the mesh. Active blend shapes rule the
    // device out, and so does a cloth, which takes its vertices from CPU memory. A caller that
    // leaves out kPrepareMayUseGPU, such as SkinImmediately, gets a CPU record.
    const bool gpu = skinning && blendCount == 0 && (flags & SkinnedMeshRenderer::kPrepareMayUseGPU) != 0 &&
                     r.m_Cloth == nullptr && r.m_GPUSkinPoseBuffer != nullptr && PlayerAllowsGPUSkinning() &&
                     GetDeviceCaps().hasTransformFeedback && packedStream;
    // A cloth renderer without usable bones still needs one matrix, for the root's scale, so room
    // for it is reserved in the allocation below.
    const bool clothMatrix = !skinning && r.m_Cloth != nullptr;
    const int matrixCount = skinning ? boneCount : (clothMatrix ? 1 : 0);
    SkinMeshInfo* info = AllocateSkinMeshInfo(matrixCount, blendCount);
    if (info == nullptr)
    {
        // The flag is set with the first report and stays set, so a renderer that fails here frame
        // after frame does not flood the log.
        if (!r.m_ReportedOversizedRecord)
            ReportOversizedRecord(r, boneCount, blendCount);
        r.m_ReportedOversizedRecord = true;
        return nullptr;
    }
    info->vertexCount = mesh->GetVertexCount();
    if (skinning)
    {
        // The influences must be fetched for the same bones-per-vertex value that is stored in the
        // record, since that value tells the reader how they are laid out.
        info->bonesPerVertex = r.GetBonesPerVertex();
        info->influences = mesh->GetSkinWeights(info->bonesPerVertex);
        info->boneCount = boneCount;
        if (!r.m_Bones.empty())
        {
            // Assigned bones are evaluated here on the calling thread. The skeleton mapping in the
            // other branch leaves the matrices to a job instead.
            if (!r.CalculateSkinMatrices(info->boneMatrices, boneCount))
            {
                FreeSkinInfo(info);
                return nullptr;
            }
        }
        else
        {
            IAnimation* animation = GetIAnimation();
            SkinPoseJobFunction poseJob = animation != nullptr ? animation->GetSkinPoseJobFunction() : nullptr;
            // The job is told to produce boneCount matrices from the index array, so a mapping
            // with fewer entries would be read past its end.
            if (poseJob == nullptr || static_cast<int>(r.m_SkeletonIndices.size()) < boneCount)
            {
                FreeSkinInfo(info);
                return nullptr;
            }
            // The job record lives inside the skin record and points at the renderer's index
            // array, the mesh's bind poses and the matrices of this record. None of them may move
            // or be freed until info->fence has completed.
            SkinPoseJobRecord& job = info->poseJob;
            job.animator = r.m_Animator;
            job.skeletonIndices = r.m_SkeletonIndices.data();
            job.rootIndex = r.m_RootSkeletonIndex;
            job.matrixCount = boneCount;
            job.bindPoses = mesh->GetBindPoses().data();
            job.output = info->boneMatrices;
            JobFence dependency;
            // The pose job has to wait for work already pending on the animator. The order is to
            // fetch that fence, schedule against it and then store the new fence on the animator,
            // so that later users of the animator can wait for this read.
            animation->GetAnimatorJobFence(*r.m_Animator, dependency);
            // A batched job may not start before the caller kicks the batch, so the caller must do
            // that before it waits on the fence.
            if (batch != nullptr)
                batch->ScheduleJob(info->fence, poseJob, &job, dependency);
            else
                ScheduleJobDepends(info->fence, poseJob, &job, dependency);
            r.m_JobFence = info->fence;
            animation->SetAnimatorJobFence(*r.m_Animator, info->fence);
        }
    }
    else if (clothMatrix)
    {
        // The root's scale alone: its rotation-and-scale with the rotation taken out.
        Transform* root = r.GetActualRootBone();
        Matrix4x4f& scale = info->boneMatrices[0];
        // Without a root the matrix remains the identity and the vertices keep their size.
        scale.SetIdentity();
        if (root != nullptr)
        {
            Matrix4x4f rotationInverse;
            rotationInverse.SetTRInverse(Vector3f(0.0f, 0.0f, 0.0f), root->GetRotation());
            const Matrix3x3f rotationAndScale = root->GetWorldRotationAndScale();
            Matrix4x4f full;
            full.SetIdentity();
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 3; ++column)
                    full.Get(row, column) = rotationAndScale.Get(row, column);
            // With R the rotation and S the scale, inverse(R) * (R * S) leaves S. A root turned by
            // 90 degrees and scaled uniformly by 2 gives a diagonal of 2, 2, 2.
            scale = rotationInverse * full;
        }
        info->clothMatrix = true;
    }
    if (blendCount > 0)
    {
        info->blendCount = blendCount;
        // The weights are copied into the record, so later changes to the renderer's weights do
        // not reach a running deformation. The blend shapes themselves are referenced in the mesh
        // and not copied.
        std::copy_n(r.m_BlendShapeWeights.data(), blendCount, info->blendWeights);
        info->blendShapes = &mesh->GetBlendShapeData();
    }
    // The source pointer is taken from the shared data the record holds, not from the mesh's
    // vertex data used for the checks above, so pointer and holder stay together for as long as a
    // job reads them.
    info->meshData = mesh->AcquireSharedMeshData();
    const StreamLayout& stream = info->meshData->m_VertexData.GetStream(0);
    info->source = info->meshData->m_VertexData.GetDataPtr() + stream.offset;
    // Source and destination share one stride, which lets the result stand in for stream 0 and
    // keeps the normal and tangent offsets valid in both.
    info->sourceStride = info->destinationStride = stream.stride;
    const uint32_t bytes = static_cast<uint32_t>(stream.stride) * static_cast<uint32_t>(info->vertexCount);
    // SkinForCloth sets this flag because it needs the vertices in CPU memory and leaves the
    // renderer's vertex buffer as it is.
    if ((flags & SkinnedMeshRenderer::kPrepareKeepVertexBuffer) == 0)
    {
        const int usage = gpu                                         ? kGfxBufferUsageStreamOut
                          : device.GetSkinnedBuffersUseDynamicUsage() ? kGfxBufferUsageDynamic
                                                                      : kGfxBufferUsageStream;
        r.PrepareSkinnedVertexBuffer(device, usage, bytes);
    }
    info->gpu = gpu;
    // A GPU record leaves here without channel offsets or a destination; the device writes
    // straight into the skinned vertex buffer.
    if (gpu)
        return info;
    info->hasNormals = hasNormals;
    info->hasTangents = hasTangents;
    info->normalOffset = normal.offset;
    info->tangentOffset = tangent.offset;
    info->packedStream = packedStream;
    if ((flags & SkinnedMeshRenderer::kPrepareIntoCPUBuffer) != 0)
    {
        // The pointer is taken after the resize, which may move the storage. The buffer must not
        // be resized again while this record is in use.
        r.m_CPUOutput.resize(bytes);
        info->destination = r.m_CPUOutput.data();
    }
    return info;
}

// Adds the mesh's weight buffer, which SubmitSkin passes to the device. It is looked up with the
// bones per vertex stored in the record, so weights and draw agree.
SkinMeshInfo* SkinnedMeshRenderer::PrepareSkinWithGPUWeights(SkinnedMeshRenderer& renderer, int flags,
                                                             JobBatchDispatcher* batch)
{
    SkinMeshInfo* info = PrepareSkin(renderer, flags, batch);
    if (info != nullptr && info->gpu)
        info->gpuWeights = renderer.m_CachedMesh->GetSkinWeightBuffer(info->bonesPerVertex);
    return info;
}

// Handle 0 means no pending job, which makes repeated calls harmless. The handle is cleared even
// when the device is already gone.
void SkinnedMeshRenderer::ReleaseSkinHandle(SkinnedMeshRenderer& renderer)
{
    if (renderer.m_PendingSkinHandle == 0)
        return;
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->CompleteSkinJob(renderer.m_PendingSkinHandle);
    renderer.m_PendingSkinHandle = 0;
}

// Takes over the record: a GPU record is freed here, while a CPU record passes on to its job
// record. The caller must provide a free slot at records[count].
void SkinnedMeshRenderer::SubmitSkin(SkinnedMeshRenderer& renderer, SkinMeshInfo* info, bool lastGPU, GfxDevice& device,
                                     SkinJobRecord* records, int& count)
{
    // The previous job is completed first, because the renderer stores a single handle and the new
    // one would overwrite it.
    ReleaseSkinHandle(renderer);
    if (info->gpu)
    {
        // The matrices may still be written by the pose job, so it has to finish before they are
        // uploaded.
        SyncJobFence(info->fence);
        device.UpdateSkinPoseBuffer(renderer.m_GPUSkinPoseBuffer, info->boneMatrices, info->boneCount);
        const uint32_t channels = info->meshData->m_VertexData.GetStream(0).channelMask;
        VertexStreamSet set;
        if (renderer.m_CachedMesh->GetVertexStreams(set, channels, nullptr, 0))
        {
            device.SkinOnGPU(set.streams[0], info->gpuWeights, renderer.m_GPUSkinPoseBuffer,
                             renderer.m_SkinnedVertexBuffer, info->vertexCount, info->bonesPerVertex, channels,
                             lastGPU);
            device.AddGPUSkinStats(info->vertexCount);
        }
        // Runs whether or not the vertex streams were available; without them the device call is
        // skipped and the record is still released.
        FreeSkinInfo(info);
        return;
    }
    renderer.m_PendingSkinHandle = device.AllocateSkinHandle();
    // The count grows for CPU records alone, so the array has no gaps: a GPU renderer followed by
    // two CPU ones fills slots 0 and 1.
    SkinJobRecord& record = records[count++];
    record.handle = renderer.m_PendingSkinHandle;
    record.function = &DeformSkinnedMeshJob;
    record.skinRecord = info;
    record.buffer = renderer.m_SkinnedVertexBuffer;
    record.offset = 0;
    record.size = renderer.m_SkinnedBufferSize;
}

// Skins one renderer outside the frame pass, on the CPU since no GPU flag is passed. True means
// that the work was handed to the device, not that it has finished.
bool SkinnedMeshRenderer::SkinImmediately(SkinnedMeshRenderer& renderer)
{
    SkinMeshInfo* info = PrepareSkin(renderer, 0, nullptr);
    if (info == nullptr)
        return false;
    GfxDevice& device = GetGfxDevice();
    SkinJobRecord record;
    int count = 0;
    SubmitSkin(renderer, info, false, device, &record, count);
    if (count != 0)
        device.ScheduleSkinJobs(&record, count);
    return true;
}

void SkinnedMeshRenderer::UpdateAllSkinnedMeshes(int pass, std::vector<SkinnedMeshRenderer*>* clothRenderers)
{
    // This refreshes the membership of the update list, so it has to happen before the list is
    // walked.
    if (pass == kFramePass)
        UpdateRenderers();
    std::vector<SkinnedMeshRenderer*> renderers;
    std::vector<SkinMeshInfo*> infos;
    int lastGPU = -1;
    {
        // All records are prepared before the first is submitted. The pose jobs gather in one
        // batch and can run in parallel, whereas SubmitSkin may wait on a fence and would
        // otherwise stall between renderers.
        JobBatchDispatcher batch;
        const int flags = pass == kFramePass ? kPrepareMayUseGPU : kPrepareIntoCPUBuffer;
        for (ListNode<SkinnedMeshRenderer>* node = GetUpdateList().begin(); node != GetUpdateList().end();
             node = node->GetNext())
        {
            SkinnedMeshRenderer& renderer = *node->GetOwner();
            // The two sides differ exactly when the renderer belongs to the other pass: a cloth
            // renderer in the frame pass gives true against false and is skipped.
            if ((renderer.m_Cloth != nullptr) != (pass == kClothPass))
                continue;
            if (SkinMeshInfo* info = PrepareSkinWithGPUWeights(renderer, flags, &batch))
            {
                // This is the index among the prepared records, not the position in the update
                // list, because the submit loop compares it with its own counter. It stays -1 when
                // no record uses the GPU.
                if (info->gpu)
                    lastGPU = static_cast<int>(infos.size());
                renderers.push_back(&renderer);
                infos.push_back(info);
            }
        }
        batch.KickJobs();
    }
    const int count = static_cast<int>(infos.size());
    if (pass == kFramePass)
    {
        if (count == 0)
            return;
        GfxDevice& device = GetGfxDevice();
        SkinJobRecord stackRecords[kStackJobRecords];
        SkinJobRecord* records =
            count <= kStackJobRecords
                ? stackRecords
                : static_cast<SkinJobRecord*>(LabelAlloc(sizeof(SkinJobRecord) * static_cast<size_t>(count),
                                                         alignof(SkinJobRecord), kMemTempAllocId));
        int recordCount = 0;
        for (int i = 0; i < count; ++i)
        {
            // The temporary block is raw memory, so a record is constructed in the next free slot
            // before it is filled. The stack array is constructed already.
            if (records != stackRecords)
                new (&records[recordCount]) SkinJobRecord();
            SubmitSkin(*renderers[static_cast<size_t>(i)], infos[static_cast<size_t>(i)], i == lastGPU, device, records,
                       recordCount);
        }
        // The array is released right after this call or goes out of scope, so nothing may refer
        // to it afterwards.
        device.ScheduleSkinJobs(records, recordCount);
        if (records != stackRecords)
            LabelFree(records, kMemTempAllocId);
        return;
    }
    // The vector gets its full size up front, so the fences handed to the batch keep their
    // addresses while jobs use them.
    std::vector<JobFence> fences(static_cast<size_t>(count));
    {
        JobBatchDispatcher batch;
        for (int i = 0; i < count; ++i)
            batch.ScheduleJob(fences[static_cast<size_t>(i)], &DeformJob, infos[static_cast<size_t>(i)]);
        batch.KickJobs();
    }
    for (int i = 0; i < count; ++i)
    {
        // The record is freed last because the hand-over still reads its destination, offsets and
        // stride.
        SyncJobFence(fences[static_cast<size_t>(i)]);
        HandSkinToCloth(*renderers[static_cast<size_t>(i)], *infos[static_cast<size_t>(i)], false);
        FreeSkinInfo(infos[static_cast<size_t>(i)]);
    }
    // The list is replaced, not extended, and holds just the renderers that produced a record.
    // UploadClothResults takes a list of this kind.
    if (clothRenderers != nullptr)
        *clothRenderers = renderers;
}

void SkinnedMeshRenderer::HandSkinToCloth(SkinnedMeshRenderer& renderer, const SkinMeshInfo& info, bool firstTime)
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr || renderer.m_Cloth == nullptr || info.destination == nullptr)
        return;
    // The vertices are interleaved, so the cloth gets start pointers and a stride. With normals at
    // offset 12 and a stride of 40, the normal of vertex 2 is at byte 92. An absent channel is
    // passed as null.
    auto* vertices = static_cast<uint8_t*>(info.destination);
    physics->SetClothSkinnedData(*renderer.m_Cloth, vertices, info.hasNormals ? vertices + info.normalOffset : nullptr,
                                 info.hasTangents ? vertices + info.tangentOffset : nullptr, info.destinationStride,
                                 firstTime);
}

// Does the cloth pass for one renderer on the calling thread and marks the data as the first.
// Preparing a record asks for the device, hence the check at the top.
void SkinnedMeshRenderer::SkinForCloth(SkinnedMeshRenderer& renderer)
{
    if (!IsGfxDevice())
        return;
    SkinMeshInfo* info = PrepareSkin(renderer, kPrepareKeepVertexBuffer | kPrepareIntoCPUBuffer, nullptr);
    if (info == nullptr)
        return;
    DeformSkinnedMesh(*info);
    HandSkinToCloth(renderer, *info, true);
    FreeSkinInfo(info);
}

void SkinnedMeshRenderer::UploadClothResults(const std::vector<SkinnedMeshRenderer*>& renderers)
{
    GfxDevice& device = GetGfxDevice();
    for (SkinnedMeshRenderer* renderer : renderers)
    {
        if (!renderer->m_CPUOutput.empty() && renderer->m_SkinnedVertexBuffer != nullptr)
        {
            // The CPU output and the vertex buffer are sized separately; copying the smaller size
            // stays inside both.
            const size_t bytes = std::min<size_t>(renderer->m_CPUOutput.size(), renderer->m_SkinnedBufferSize);
            if (void* memory = device.BeginWriteVertices(renderer->m_SkinnedVertexBuffer, 0, bytes))
            {
                std::memcpy(memory, renderer->m_CPUOutput.data(), bytes);
                device.EndWriteVertices(renderer->m_SkinnedVertexBuffer, bytes);
            }
        }
        AABB worldBounds;
        Transform* root = renderer->GetActualRootBone();
        IPhysics* physics = GetIPhysics();
        if (physics != nullptr && root != nullptr && renderer->m_Cloth != nullptr &&
            physics->GetClothWorldBounds(*renderer->m_Cloth, worldBounds))
        {
            // The cloth reports a world-space box, while the stored box is relative to the root
            // bone. The new box must be in place and marked clean before OnTransformChanged
            // announces the change.
            renderer->m_AABB = TransformAABB(worldBounds, root->GetWorldToLocalMatrix());
            renderer->m_DirtyAABB = false;
            renderer->OnTransformChanged();
        }
    }
}
