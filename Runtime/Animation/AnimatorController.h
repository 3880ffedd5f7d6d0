// AnimatorController: the controller asset that owns a compiled controller
// constant and the clips its states play, and the clip binding set built
// from both when it wakes.
#pragma once

#include <map>
#include <string>

#include "Runtime/Animation/Kinetra/Allocators.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"

class AnimatorController : public RuntimeAnimatorController
{
    DECLARE_OBJECT_CLASS(AnimatorController, RuntimeAnimatorController, 91, false)
public:
    AnimatorController(MemLabelIdentifier label, ObjectCreationMode mode);
    // Registers the "OnDidModifyMotion" handler, which tells the users.
    static void InitializeClass();
    void CleanupBeforeDestroy() override;
    // Links the clips and builds the binding set, once, when a constant exists.
    void AwakeFromLoad(int awakeMode) override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    const kinetra::ControllerConstant* GetControllerConstant() override { return m_Controller; }
    ClipBindingSet* GetClipBindingSet() override { return m_ClipBindingSet; }
    const AnimationClipList& GetAnimationClips() override { return m_AnimationClips; }
    std::string LookupName(uint32_t id) override;
    bool GetMultiThreadedStateMachine() override { return m_MultiThreadedStateMachine; }
    AnimationClipList CollectWatchedClips() override { return m_AnimationClips; }

    // Replaces the constant (which must outlive its use here), the clips and
    // the name table; the binding set is dropped until the next wake.
    void SetController(const kinetra::ControllerConstant* constant, AnimationClipList clips,
                       std::map<uint32_t, std::string> names = {});
    // Drops the binding set, the constant, the clips and the names.
    void ClearController();

private:
    void DropClipBindingSet();

    AnimationClipList m_AnimationClips;
    kinetra::memory::ChainedAllocator m_BlobAllocator;
    const kinetra::ControllerConstant* m_Controller = nullptr;
    ClipBindingSet* m_ClipBindingSet = nullptr;
    std::map<uint32_t, std::string> m_TOS;
    bool m_MultiThreadedStateMachine = true;
};
