// The animation module's interface object: binder registrations, bone
// mapping and skin poses.
#include "Runtime/Animation/KinetraAnimation.h"

#include <utility>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/TempString.h"
#include "Runtime/Numerics/MatrixInversion.h"

// Keeps bindings, animator poses and job fences in maps, and turns poses into skinning matrices.
// GetSkeletonIndices translates bone name hashes into node numbers, SetPose stores world matrices
// under the same numbering, and RunSkinPoseJob brings the two together through its job record. The
// job reaches this object through GetIAnimation and casts the result, so the installed interface
// must be a KinetraAnimation. It reads the pose in place, so an animator's pose must stay put
// while its job runs.
void KinetraAnimation::RegisterAnimationBinding(int classID, int bindingType, IAnimationBinding* binding)
{
    m_Registrations.push_back(Registration{classID, bindingType, binding});
    m_Bindings[{classID, bindingType}] = binding;
    // Without a cache the binding is held only in the two containers above; nothing in this method
    // hands it on later.
    if (PropertyBindingCache* cache = GetPropertyBindingCache())
        cache->RegisterCustomBinding(classID, bindingType, binding);
}

IAnimationBinding* KinetraAnimation::FindBinding(int classID, int bindingType) const
{
    auto found = m_Bindings.find({classID, bindingType});
    return found != m_Bindings.end() ? found->second : nullptr;
}

void KinetraAnimation::SetPose(int32_t animatorInstanceID, Pose pose) { m_Poses[animatorInstanceID] = std::move(pose); }

// The pointer leads into the map, whose nodes do not move: it outlives changes to other animators'
// poses but ends with RemovePose for this one, and SetPose replaces what it points to.
const KinetraAnimation::Pose* KinetraAnimation::FindPose(int32_t animatorInstanceID) const
{
    auto found = m_Poses.find(animatorInstanceID);
    return found != m_Poses.end() ? &found->second : nullptr;
}

bool KinetraAnimation::GetSkeletonIndices(Object& object, const uint32_t* hashes, int count, uint16_t* indices)
{
    auto* animator = DynamicObjectCast<Animator>(&object);
    if (animator == nullptr || animator->GetHasTransformHierarchy())
        return false;
    if (animator->GetEvaluationData().avatarConstant == nullptr)
        animator->CreateEvaluationData();
    // Read again after CreateEvaluationData, which may have filled it in; it can still be null,
    // and then there is no skeleton to search.
    const kinetra::AvatarConstant* constant = animator->GetEvaluationData().avatarConstant;
    const kinetra::Skeleton* skeleton = constant != nullptr ? constant->m_AvatarSkeleton.Get() : nullptr;
    if (skeleton == nullptr)
        return false;
    // An empty bone list may come with null arrays; the loop is then skipped and the answer is
    // true.
    MOXEL_ASSERT(count == 0 || (hashes != nullptr && indices != nullptr));
    for (int i = 0; i < count; ++i)
    {
        const int32_t node = kinetra::FindSkeletonNode(*skeleton, hashes[i]);
        // A node past the 16-bit range cannot be told from a missing bone.
        if (node < 0 || node >= kMissingBoneIndex)
        {
            // On failure the array is partly filled: if the third of four bones is missing,
            // entries 0 and 1 hold nodes, entry 2 the marker, and entry 3 is untouched.
            indices[i] = kMissingBoneIndex;
            const Avatar* avatar = animator->GetAvatar();
            LogError(FormatTempString("The input bones do not match the skeleton of the Avatar(%s).\nPlease check if "
                                      "the Avatar is generated in optimized mode, or if the Avatar is valid for the "
                                      "attached SkinnedMeshRenderer.",
                                      avatar != nullptr ? avatar->GetName() : "NULL")
                         .c_str(),
                     0, avatar != nullptr ? avatar->GetInstanceID() : 0);
            return false;
        }
        indices[i] = static_cast<uint16_t>(node);
    }
    return true;
}

const void* KinetraAnimation::GetSkinningPoseSource(Object& animator) { return FindPose(animator.GetInstanceID()); }

void KinetraAnimation::GetAnimatorJobFence(Object& animator, JobFence& fence)
{
    // Looked up with find, so that asking about an unknown animator yields a default fence without
    // adding an entry.
    auto found = m_Fences.find(animator.GetInstanceID());
    fence = found != m_Fences.end() ? found->second : JobFence();
}

void KinetraAnimation::SetAnimatorJobFence(Object& animator, const JobFence& fence)
{
    m_Fences[animator.GetInstanceID()] = fence;
}

void KinetraAnimation::RunSkinPoseJob(void* record)
{
    const SkinPoseJobRecord& job = *static_cast<const SkinPoseJobRecord*>(record);
    auto& module = *static_cast<KinetraAnimation*>(GetIAnimation());
    // Counted before the pose is looked up, so a job that finds none counts too.
    ++module.m_SkinPoseJobs;
    // Without a pose every matrix is the identity, so that the mesh draws in
    // its bind pose rather than from whatever the output held.
    const Pose* pose = module.FindPose(job.animator->GetInstanceID());
    if (pose == nullptr)
        LogError("no animated pose. thread failure.");
    // Indices come from a mapping made against a skeleton that may since
    // have been replaced, and a missing bone is mapped kMissingBoneIndex:
    // whatever lies outside the pose reads as the identity.
    const size_t poseCount = pose != nullptr ? pose->size() : 0;
    Matrix4x4f identity;
    identity.SetIdentity();
    Matrix4x4f rootInverse = identity;
    // The root matters only with bind poses. A root index that is negative or past the pose leaves
    // rootInverse as the identity, so the matrices then stay in world space.
    if (job.bindPoses != nullptr && job.rootIndex >= 0 && static_cast<size_t>(job.rootIndex) < poseCount)
        InvertMatrix4x4Full((*pose)[static_cast<size_t>(job.rootIndex)], rootInverse);
    for (int i = 0; i < job.matrixCount; ++i)
    {
        const uint16_t index = job.skeletonIndices[i];
        // A missing pose has a count of 0, so every index ends up here and the null pose is never
        // dereferenced. With a pose of 3 nodes, index 2 is read and index 3 gives the identity.
        if (index >= poseCount)
        {
            job.output[i] = identity;
            continue;
        }
        const Matrix4x4f& bone = (*pose)[index];
        // Read from right to left: mesh to bone space, bone to world, world to root space. With
        // translations only, a bind pose of -2, a bone at 12 and a root at 10 give -10 + 12 - 2 =
        // 0, a bone still in its bind place.
        job.output[i] = job.bindPoses != nullptr ? rootInverse * bone * job.bindPoses[i] : bone;
    }
}
