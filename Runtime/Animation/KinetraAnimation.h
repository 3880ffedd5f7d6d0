// KinetraAnimation: the animation module's IAnimation. Custom bindings
// registered with it go to the property binding cache (when it exists) and
// are kept by (class ID, custom binding type), each registration recorded
// in the order made. Bones map onto the skeleton of an optimized animator's
// avatar; the world pose of that skeleton, one matrix per node and kept per
// animator, is what the skinning-pose hook reads.
#pragma once

#include <atomic>
#include <map>
#include <utility>
#include <vector>

#include "Runtime/Interfaces/IAnimation.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Threading/JobFence.h"

class KinetraAnimation final : public IAnimation
{
public:
    struct Registration
    {
        int classID;
        int bindingType;
        IAnimationBinding* binding;
    };

    // A later registration for the same class and binding type replaces the earlier one.
    void RegisterAnimationBinding(int classID, int bindingType, IAnimationBinding* binding) override;

    // Every registration in the order made, replaced ones included.
    const std::vector<Registration>& GetRegistrations() const { return m_Registrations; }
    // The binding in force for the class and type; null when none was registered.
    IAnimationBinding* FindBinding(int classID, int bindingType) const;

    // The animator's world pose: one matrix per node of its avatar's skeleton.
    using Pose = std::vector<Matrix4x4f>;
    // The index written for the bone that is not in the skeleton.
    static constexpr uint16_t kMissingBoneIndex = 0xFFFF;
    void SetPose(int32_t animatorInstanceID, Pose pose);
    void RemovePose(int32_t animatorInstanceID) { m_Poses.erase(animatorInstanceID); }
    const Pose* FindPose(int32_t animatorInstanceID) const;

    // The node indices of the bones in the skeleton of the animator's avatar,
    // binding the animator first when it is unbound. Only an optimized
    // animator (one without its transform hierarchy) maps bones; the others,
    // and an animator whose avatar has no skeleton, answer false quietly.
    bool GetSkeletonIndices(Object& animator, const uint32_t* hashes, int count, uint16_t* indices) override;
    // The animator's Pose.
    const void* GetSkinningPoseSource(Object& animator) override;
    void GetAnimatorJobFence(Object& animator, JobFence& fence) override;
    void SetAnimatorJobFence(Object& animator, const JobFence& fence) override;
    // The engine's skinning-pose hook.
    SkinPoseJobFunction GetSkinPoseJobFunction() const override { return GetSkinningPoseHook(); }
    // What the module installs as the skinning-pose hook.
    static void RunSkinPoseJob(void* record);
    // Skin-pose jobs run so far.
    int GetSkinPoseJobCount() const { return m_SkinPoseJobs.load(); }

private:
    std::map<int32_t, Pose> m_Poses;
    std::map<int32_t, JobFence> m_Fences;
    std::atomic<int> m_SkinPoseJobs{0};
    std::vector<Registration> m_Registrations;
    std::map<std::pair<int, int>, IAnimationBinding*> m_Bindings;
};
