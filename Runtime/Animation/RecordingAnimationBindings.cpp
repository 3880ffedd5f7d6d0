// The custom-binding registry of the animation module.
#include "Runtime/Animation/RecordingAnimationBindings.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Numerics/MatrixInversion.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Support/TempStringFormat.h"

// Answers the animation interface from maps: bindings by class and type, skeletons and job fences
// by animator instance ID. A mapped bone index is a position in a skeleton's hashes that the job
// uses as a position in its poses, so the two vectors must run in parallel and keep their order
// between mapping and job. The job casts what GetIAnimation returns, so this class must be the
// installed module.
void RecordingAnimationBindings::RegisterAnimationBinding(int classID, int bindingType, IAnimationBinding* binding)
{
    m_Registrations.push_back(Registration{classID, bindingType, binding});
    m_Bindings[{classID, bindingType}] = binding;
}

IAnimationBinding* RecordingAnimationBindings::FindBinding(int classID, int bindingType) const
{
    auto found = m_Bindings.find({classID, bindingType});
    return found != m_Bindings.end() ? found->second : nullptr;
}

void RecordingAnimationBindings::SetSkeleton(int32_t animatorInstanceID, Skeleton skeleton)
{
    m_Skeletons[animatorInstanceID] = std::move(skeleton);
}

// The pointer leads into the map and is not const, so a caller can change the poses in place; it
// is good until RemoveSkeleton drops the entry.
RecordingAnimationBindings::Skeleton* RecordingAnimationBindings::FindSkeleton(int32_t animatorInstanceID)
{
    auto found = m_Skeletons.find(animatorInstanceID);
    return found != m_Skeletons.end() ? &found->second : nullptr;
}

bool RecordingAnimationBindings::MapBoneHashesToSkeleton(Object& animator, const uint32_t* hashes, int count,
                                                         uint16_t* indices)
{
    const Skeleton* skeleton = FindSkeleton(animator.GetInstanceID());
    // One flag does two jobs: first it says that a skeleton exists, then that the latest bone was
    // matched. With a skeleton and a count of 0 it stays true.
    bool found = skeleton != nullptr;
    for (int i = 0; found && i < count; ++i)
    {
        // Cleared for each bone so that one miss ends the outer loop. Against hashes {7, 9}, the
        // input {9, 7} writes 1 and 0, while {9, 4, 7} writes 1 and stops, leaving the other two
        // entries untouched.
        found = false;
        for (size_t bone = 0; bone < skeleton->hashes.size(); ++bone)
        {
            if (skeleton->hashes[bone] == hashes[i])
            {
                indices[i] = static_cast<uint16_t>(bone);
                found = true;
                // Stopping at the first match means that the lowest position wins when a hash
                // occurs twice.
                break;
            }
        }
    }
    if (!found)
        LogError(FormatTempString("The input bones do not match the skeleton of the Avatar(%s).\nPlease check if the "
                                  "Avatar is generated in optimized mode, or if the Avatar is valid for the attached "
                                  "SkinnedMeshRenderer.",
                                  skeleton != nullptr ? animator.GetName() : "NULL")
                     .c_str(),
                 0, animator.GetInstanceID());
    return found;
}

void RecordingAnimationBindings::GetAnimatorJobFence(Object& animator, JobFence& fence)
{
    auto found = m_Fences.find(animator.GetInstanceID());
    fence = found != m_Fences.end() ? found->second : JobFence();
}

void RecordingAnimationBindings::SetAnimatorJobFence(Object& animator, const JobFence& fence)
{
    m_Fences[animator.GetInstanceID()] = fence;
}

void RecordingAnimationBindings::RunSkinPoseJob(void* record)
{
    const SkinPoseJobRecord& job = *static_cast<const SkinPoseJobRecord*>(record);
    auto& module = *static_cast<RecordingAnimationBindings*>(GetIAnimation());
    ++module.m_SkinPoseJobs;
    const Skeleton* skeleton = module.FindSkeleton(job.animator->GetInstanceID());
    // The job has already been counted here, and its output is left as it was.
    if (skeleton == nullptr)
        return;
    Matrix4x4f rootInverse;
    // The root index is read only when there are bind poses, and must then be a valid position in
    // the poses.
    if (job.bindPoses != nullptr)
        InvertMatrix4x4Full(skeleton->poses[static_cast<size_t>(job.rootIndex)], rootInverse);
    for (int i = 0; i < job.matrixCount; ++i)
    {
        const Matrix4x4f& pose = skeleton->poses[job.skeletonIndices[i]];
        job.output[i] = job.bindPoses != nullptr ? rootInverse * pose * job.bindPoses[i] : pose;
    }
}
