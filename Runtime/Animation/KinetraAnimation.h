// KinetraAnimation: the animation module's IAnimation. Custom bindings
// registered with it go to the property binding cache (when it exists) and
// are kept by (class ID, custom binding type), each registration recorded
// in the order made; the skeletons of animators, each bone a name hash and
// a world pose, are what the skinning-pose hook reads.
#pragma once

#include <atomic>
#include <map>
#include <string>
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

    // The animator's skeleton: one name hash and one world pose per bone.
    struct Skeleton
    {
        std::vector<uint32_t> hashes;
        std::vector<Matrix4x4f> poses;
        // The avatar the skeleton comes from; an empty name is no avatar.
        std::string avatarName = {};
        int32_t avatarInstanceID = 0;
    };
    // The index written for the bone that is not in the skeleton.
    static constexpr uint16_t kMissingBoneIndex = 0xFFFF;
    void SetSkeleton(int32_t animatorInstanceID, Skeleton skeleton);
    void RemoveSkeleton(int32_t animatorInstanceID) { m_Skeletons.erase(animatorInstanceID); }
    Skeleton* FindSkeleton(int32_t animatorInstanceID);

    bool GetSkeletonIndices(Object& animator, const uint32_t* hashes, int count, uint16_t* indices) override;
    // The animator's Skeleton.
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
    std::map<int32_t, Skeleton> m_Skeletons;
    std::map<int32_t, JobFence> m_Fences;
    std::atomic<int> m_SkinPoseJobs{0};
    std::vector<Registration> m_Registrations;
    std::map<std::pair<int, int>, IAnimationBinding*> m_Bindings;
};
