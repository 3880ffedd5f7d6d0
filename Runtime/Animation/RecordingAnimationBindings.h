// RecordingAnimationBindings: the animation module's registry of custom
// bindings, keyed by (class ID, custom binding type), which also records
// each registration in the order made; and the skeletons of animators, each
// bone a name hash and a world pose, which the skin-pose jobs read.
#pragma once

#include <atomic>
#include <map>
#include <utility>
#include <vector>

#include "Runtime/Interfaces/IAnimation.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Threading/JobFence.h"

class RecordingAnimationBindings final : public IAnimation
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
    };
    void SetSkeleton(int32_t animatorInstanceID, Skeleton skeleton);
    void RemoveSkeleton(int32_t animatorInstanceID) { m_Skeletons.erase(animatorInstanceID); }
    Skeleton* FindSkeleton(int32_t animatorInstanceID);

    bool MapBoneHashesToSkeleton(Object& animator, const uint32_t* hashes, int count, uint16_t* indices) override;
    void GetAnimatorJobFence(Object& animator, JobFence& fence) override;
    void SetAnimatorJobFence(Object& animator, const JobFence& fence) override;
    SkinPoseJobFunction GetSkinPoseJobFunction() const override { return &RunSkinPoseJob; }
    // Skin-pose jobs run so far.
    int GetSkinPoseJobCount() const { return m_SkinPoseJobs.load(); }

private:
    static void RunSkinPoseJob(void* record);

    std::map<int32_t, Skeleton> m_Skeletons;
    std::map<int32_t, JobFence> m_Fences;
    std::atomic<int> m_SkinPoseJobs{0};
    std::vector<Registration> m_Registrations;
    std::map<std::pair<int, int>, IAnimationBinding*> m_Bindings;
};
