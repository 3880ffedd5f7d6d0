// AnimatorController: the controller asset that owns a compiled controller
// constant in its own chained arena, the clips its states play, the names of
// the constant's IDs and the state machine behaviours of its states, and the
// clip binding set built from the constant and the clips when it wakes. A
// read constant that fails validation is kept out of use.
#pragma once

#include <map>
#include <string>

#include "Runtime/Animation/Kinetra/Allocators.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Animation/StateMachineBehaviourVectorDescription.h"

class MonoBehaviour;

class AnimatorController : public RuntimeAnimatorController
{
    DECLARE_OBJECT_CLASS(AnimatorController, RuntimeAnimatorController, 91, false)
public:
    AnimatorController(MemLabelIdentifier label, ObjectCreationMode mode);
    // Registers the "OnDidModifyMotion" handler, which tells the users.
    static void InitializeClass();
    void CleanupBeforeDestroy() override;
    // Validates a read constant, then links the clips and builds the binding
    // set, once, when a usable constant exists.
    void AwakeFromLoad(int awakeMode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const kinetra::ControllerConstant* GetControllerConstant() override { return m_Controller; }
    ClipBindingSet* GetClipBindings() override { return m_ClipBindingSet; }
    const AnimationClipList& GetAnimationClipList() override { return m_AnimationClips; }
    std::string GetNameFromID(uint32_t id) override;
    bool GetMultiThreadedStateMachine() override { return m_MultiThreadedStateMachine; }
    AnimationClipList CopyAnimationClipList() override { return m_AnimationClips; }
    AnimationClipList CollectWatchedClips() override { return CopyAnimationClipList(); }

    // Replaces the constant (which must outlive its use here and is taken as
    // valid), the clips and the name table; the binding set is dropped until
    // the next wake.
    void SetController(const kinetra::ControllerConstant* constant, AnimationClipList clips,
                       std::map<uint32_t, std::string> names = {});
    // Drops the binding set, the constant, the clips and the names.
    void ClearController();

    // The builder's way in: clears the controller and starts its arena with
    // one block of `size` bytes, for a constant of that exact need.
    kinetra::memory::ChainedAllocator& ResetArena(uint32_t size);
    // Takes `constant`, made in the arena ResetArena returned for `size`, as
    // the stored constant with its clips and names, and wakes as a load does.
    void AdoptConstant(kinetra::ControllerConstant* constant, uint32_t size, AnimationClipList clips,
                       std::map<uint32_t, std::string> names);

    const StateMachineBehaviourVectorDescription& GetStateMachineBehaviourDescription() const
    {
        return m_StateMachineBehaviourVectorDescription;
    }
    const std::vector<PPtr<MonoBehaviour>>& GetStateMachineBehaviours() const { return m_StateMachineBehaviours; }
    // Replaces the behaviours the states run; the animators that bound the
    // old ones keep them until they bind again.
    void SetStateMachineBehaviours(std::vector<PPtr<MonoBehaviour>> behaviours)
    {
        m_StateMachineBehaviours = std::move(behaviours);
    }
    // Which behaviours each state runs; the validation of the next wake
    // checks it.
    void SetStateMachineBehaviourDescription(StateMachineBehaviourVectorDescription description)
    {
        m_StateMachineBehaviourVectorDescription = std::move(description);
    }
    // The arena's blocks, for inspection.
    const kinetra::memory::ChainedAllocator& GetBlobAllocator() const { return m_BlobAllocator; }

private:
    void DropClipBindingSet();
    // Drops transitions that lead nowhere and keeps a damaged constant out of use, each with an error.
    void ValidateStoredController();

    AnimationClipList m_AnimationClips;
    kinetra::memory::ChainedAllocator m_BlobAllocator;
    // The constant in use: the stored one once validated, or one set directly.
    const kinetra::ControllerConstant* m_Controller = nullptr;
    // The constant read from data, in the arena.
    kinetra::ControllerConstant* m_StoredController = nullptr;
    uint32_t m_ControllerSize = 0;
    ClipBindingSet* m_ClipBindingSet = nullptr;
    std::map<uint32_t, std::string> m_TOS;
    StateMachineBehaviourVectorDescription m_StateMachineBehaviourVectorDescription;
    std::vector<PPtr<MonoBehaviour>> m_StateMachineBehaviours;
    bool m_MultiThreadedStateMachine = true;
};
