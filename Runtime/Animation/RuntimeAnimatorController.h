// RuntimeAnimatorController: the abstract base of every controller asset an
// Animator plays. It keeps the objects that use it (animators and override
// controllers, told "OnDidModifyAnimatorController" when it changes) and a
// link to each clip it plays, through which a clip's change reaches it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/ReferenceLink.h"
#include "Runtime/Serialize/PPtr.h"

class AnimationClip;
struct ClipBindingSet;

namespace kinetra
{
struct ControllerConstant;
}

using AnimationClipList = std::vector<PPtr<AnimationClip>>;

class RuntimeAnimatorController : public NamedObject
{
    DECLARE_OBJECT_CLASS(RuntimeAnimatorController, NamedObject, 93, true)
public:
    RuntimeAnimatorController(MemLabelIdentifier label, ObjectCreationMode mode);
    // Tells the users, then detaches every user and clip link.
    void CleanupBeforeDestroy() override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    // None before the constant exists.
    virtual const kinetra::ControllerConstant* GetControllerConstant() = 0;
    virtual ClipBindingSet* GetClipBindings() = 0;
    virtual const AnimationClipList& GetAnimationClipList() = 0;
    // The name of a 32-bit name ID; empty for an unknown ID.
    virtual std::string GetNameFromID(uint32_t id) = 0;
    virtual bool GetMultiThreadedStateMachine() = 0;
    // A copy of the clip list, independent of later changes to it.
    virtual AnimationClipList CopyAnimationClipList() = 0;
    // The clips whose change this controller must hear of, in list order.
    virtual AnimationClipList CollectWatchedClips() = 0;

    // Links this controller with every watched clip that resolves, replacing
    // the earlier links.
    void RelinkClipDependencies();
    void AddControllerUser(ReferenceLink& user) { m_Users.Link(user); }
    // "OnDidModifyAnimatorController" to every user, the last registered first.
    void NotifyControllerUsers();
    size_t GetControllerUserCount() const { return m_Users.size(); }
    size_t GetWatchedClipLinkCount() const { return m_ClipLinks.size(); }

private:
    ReferenceLinkList m_Users;
    ReferenceLinkList m_ClipLinks;
};
