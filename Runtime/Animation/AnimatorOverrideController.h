// AnimatorOverrideController: a controller that plays its base controller
// with some of the base's clips replaced. It keeps all of the base's runtime
// data; everything that depends on clips, the binding set above all, is
// built over the effective clip list, in which each overridden base clip is
// replaced by its override. The base may itself be an override controller;
// a base chain that returns to a controller already in it gives no clips
// and no constant.
#pragma once

#include <vector>

#include "Runtime/Animation/Kinetra/Allocators.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Serialize/Transfer.h"

struct AnimationClipOverride
{
    DECLARE_SERIALIZE(AnimationClipOverride)

    PPtr<AnimationClip> m_OriginalClip;
    PPtr<AnimationClip> m_OverrideClip;
};

class AnimatorOverrideController : public RuntimeAnimatorController
{
    DECLARE_OBJECT_CLASS(AnimatorOverrideController, RuntimeAnimatorController, 221, false)
public:
    AnimatorOverrideController(MemLabelIdentifier label, ObjectCreationMode mode);
    ~AnimatorOverrideController() override;
    // Registers the handlers of "OnDidModifyAnimatorController" (drop the set
    // and tell the users) and "OnDidModifyMotion" (drop the set).
    static void InitializeClass();
    void CleanupBeforeDestroy() override;
    // Registers as a user of the base, then tells this controller's users.
    void AwakeFromLoad(int awakeMode) override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    const kinetra::ControllerConstant* GetControllerConstant() override;
    // Built on first use.
    ClipBindingSet* GetClipBindings() override;
    // Rebuilt by every call.
    const AnimationClipList& GetAnimationClipList() override;
    std::string GetNameFromID(uint32_t id) override;
    bool GetMultiThreadedStateMachine() override;
    AnimationClipList CopyAnimationClipList() override { return GetAnimationClipList(); }
    // As the effective list, except that an override entry always gives its
    // override reference, even an empty one.
    AnimationClipList CollectWatchedClips() override;

    void BuildClipBindingSet();
    void ClearClipBindingSet();
    // Whether a set is built, without building one.
    bool HasClipBindingSet() const { return m_ClipBindingSet != nullptr; }

    RuntimeAnimatorController* GetBaseController() const;
    void SetBaseController(RuntimeAnimatorController* controller);
    const std::vector<AnimationClipOverride>& GetOverrides() const { return m_Clips; }
    void SetOverrides(std::vector<AnimationClipOverride> overrides) { m_Clips = std::move(overrides); }

private:
    // Whether the base chain returns to a controller already in it; logged
    // when `report` is set.
    bool BaseChainReturns(bool report) const;
    // The base; null without one or when its chain returns.
    RuntimeAnimatorController* AcyclicBase(bool report) const;
    // The first entry overriding the clip; null without one.
    const AnimationClipOverride* FindOverride(const PPtr<AnimationClip>& clip) const;
    void HandleBaseModified();
    // Tells the users once, even when the change comes back through them.
    void PassChangeOn();

    PPtr<RuntimeAnimatorController> m_Controller;
    std::vector<AnimationClipOverride> m_Clips;
    ClipBindingSet* m_ClipBindingSet = nullptr;
    kinetra::memory::KinetraAllocator m_Allocator;
    ReferenceLink m_BaseLink;
    AnimationClipList m_EffectiveClips;
    // Set while this controller passes a change on, so that a chain back to
    // itself stops here.
    bool m_NotifyingUsers = false;
};
