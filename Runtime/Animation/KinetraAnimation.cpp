// The animation module's interface object: binder registrations, bone
// mapping and skin poses.
#include "Runtime/Animation/KinetraAnimation.h"

#include <algorithm>

#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/TempString.h"
#include "Runtime/Numerics/MatrixInversion.h"
#include "Runtime/Objects/NamedObject.h"

void KinetraAnimation::RegisterAnimationBinding(int classID, int bindingType, IAnimationBinding* binding)
{
    m_Registrations.push_back(Registration{classID, bindingType, binding});
    m_Bindings[{classID, bindingType}] = binding;
    if (PropertyBindingCache* cache = GetPropertyBindingCache())
        cache->RegisterCustomBinding(classID, bindingType, binding);
}

IAnimationBinding* KinetraAnimation::FindBinding(int classID, int bindingType) const
{
    auto found = m_Bindings.find({classID, bindingType});
    return found != m_Bindings.end() ? found->second : nullptr;
}

void KinetraAnimation::SetSkeleton(int32_t animatorInstanceID, Skeleton skeleton)
{
    m_Skeletons[animatorInstanceID] = std::move(skeleton);
}

KinetraAnimation::Skeleton* KinetraAnimation::FindSkeleton(int32_t animatorInstanceID)
{
    auto found = m_Skeletons.find(animatorInstanceID);
    return found != m_Skeletons.end() ? &found->second : nullptr;
}

bool KinetraAnimation::GetSkeletonIndices(Object& animator, const uint32_t* hashes, int count, uint16_t* indices)
{
    const Skeleton* skeleton = FindSkeleton(animator.GetInstanceID());
    if (skeleton == nullptr)
        return false;
    for (int i = 0; i < count; ++i)
    {
        auto bone = std::find(skeleton->hashes.begin(), skeleton->hashes.end(), hashes[i]);
        if (bone == skeleton->hashes.end())
        {
            indices[i] = kMissingBoneIndex;
            LogError(FormatTempString("The input bones do not match the skeleton of the Avatar(%s).\nPlease check if "
                                      "the Avatar is generated in optimized mode, or if the Avatar is valid for the "
                                      "attached SkinnedMeshRenderer.",
                                      skeleton->avatarName.empty() ? "NULL" : skeleton->avatarName.c_str())
                         .c_str(),
                     0, skeleton->avatarInstanceID);
            return false;
        }
        indices[i] = static_cast<uint16_t>(bone - skeleton->hashes.begin());
    }
    return true;
}

const void* KinetraAnimation::GetSkinningPoseSource(Object& animator) { return FindSkeleton(animator.GetInstanceID()); }

void KinetraAnimation::GetAnimatorJobFence(Object& animator, JobFence& fence)
{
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
    ++module.m_SkinPoseJobs;
    const Skeleton* skeleton = module.FindSkeleton(job.animator->GetInstanceID());
    if (skeleton == nullptr)
        return;
    // Indices come from a mapping made against a skeleton that may since
    // have been replaced, and a missing bone is mapped kMissingBoneIndex:
    // whatever lies outside the pose reads as the identity.
    const size_t poseCount = skeleton->poses.size();
    Matrix4x4f identity;
    identity.SetIdentity();
    Matrix4x4f rootInverse = identity;
    if (job.bindPoses != nullptr && job.rootIndex >= 0 && static_cast<size_t>(job.rootIndex) < poseCount)
        InvertMatrix4x4Full(skeleton->poses[static_cast<size_t>(job.rootIndex)], rootInverse);
    for (int i = 0; i < job.matrixCount; ++i)
    {
        const uint16_t index = job.skeletonIndices[i];
        if (index >= poseCount)
        {
            job.output[i] = identity;
            continue;
        }
        const Matrix4x4f& pose = skeleton->poses[index];
        job.output[i] = job.bindPoses != nullptr ? rootInverse * pose * job.bindPoses[i] : pose;
    }
}
