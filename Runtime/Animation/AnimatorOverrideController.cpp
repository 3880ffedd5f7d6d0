// The override controller: its effective clip list over the base chain, its
// binding set and the changes it passes on to its users.
#include "Runtime/Animation/AnimatorOverrideController.h"

#include <unordered_set>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/ClipBindingSet.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/TempString.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

// Resolves a base controller and a list of clip replacements into one effective controller. The
// constant, the names and the threading flag are forwarded to the base, while clip lists are
// recomputed from the base's list and the binding set is cached. Queries reach the base through
// AcyclicBase, or test the chain themselves, so a looping chain ends in empty answers and not in
// endless recursion. A change in the base drops the cached set first and is then passed on to this
// controller's users, which may be override controllers that do the same.
template <class TransferFunction> void AnimationClipOverride::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_OriginalClip);
    TRANSFER(m_OverrideClip);
}

template <class TransferFunction> void AnimatorOverrideController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Controller);
    TRANSFER(m_Clips);
}

IMPLEMENT_OBJECT_TRANSFERS(AnimatorOverrideController)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(AnimatorOverrideController);

AnimatorOverrideController::AnimatorOverrideController(MemLabelIdentifier label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode), m_Allocator(label), m_BaseLink(this)
{}

AnimatorOverrideController::~AnimatorOverrideController() { ClearClipBindingSet(); }

void AnimatorOverrideController::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(
        kClassID, kOnDidModifyAnimatorController,
        +[](Object* receiver, int, MessageData&) {
            // A changed base can change the constant as well as the clips, so this controller's
            // users have to hear of it too.
            static_cast<AnimatorOverrideController*>(receiver)->HandleBaseModified();
        },
        kOnDidModifyAnimatorController.parameterType);
    Moxel::GameObject::RegisterMessageHandler(
        kClassID, kOnDidModifyMotion,
        +[](Object* receiver, int, MessageData&) {
            // The set is built over clips, so it is stale once a motion changes. The next
            // GetClipBindings call builds a new one; this handler itself notifies no user.
            static_cast<AnimatorOverrideController*>(receiver)->ClearClipBindingSet();
        },
        kOnDidModifyMotion.parameterType);
}

void AnimatorOverrideController::CleanupBeforeDestroy()
{
    // The link is what the base holds to reach this controller as a user, so it is cut before the
    // rest of the clean-up.
    m_BaseLink.Unlink();
    RuntimeAnimatorController::CleanupBeforeDestroy();
}

void AnimatorOverrideController::AwakeFromLoad(int /*awakeMode*/)
{
    // The link is made here and not in SetBaseController, which stores the reference alone.
    if (RuntimeAnimatorController* base = GetBaseController())
        base->AddControllerUser(m_BaseLink);
    PassChangeOn();
}

RuntimeAnimatorController* AnimatorOverrideController::GetBaseController() const
{
    return DynamicObjectCast<RuntimeAnimatorController>(InstanceIDToObject(m_Controller.GetInstanceID()));
}

void AnimatorOverrideController::SetBaseController(RuntimeAnimatorController* controller)
{
    m_Controller = PPtr<RuntimeAnimatorController>(controller != nullptr ? controller->GetInstanceID() : 0);
}

bool AnimatorOverrideController::BaseChainReturns(bool report) const
{
    // Starting with this controller in the set also catches a chain that leads straight back to
    // it. For A based on B, B on C and C on B, the walk adds B and C, then fails to add B again
    // and reports the loop at C, whose base is B.
    std::unordered_set<const RuntimeAnimatorController*> met = {this};
    const RuntimeAnimatorController* based = this;
    RuntimeAnimatorController* current = GetBaseController();
    while (current != nullptr)
    {
        if (!met.insert(current).second)
        {
            if (report)
                LogError(FormatTempString("The base controllers of the override controller '%s' loop at '%s', whose "
                                          "base is '%s'; it plays no clips.",
                                          GetName(), based->GetName(), current->GetName())
                             .c_str(),
                         0, GetInstanceID());
            return true;
        }
        // A controller that is no override controller has no base to follow, so the chain ends
        // there without a loop.
        const auto* override = DynamicObjectCast<AnimatorOverrideController>(current);
        based = current;
        current = override != nullptr ? override->GetBaseController() : nullptr;
    }
    return false;
}

RuntimeAnimatorController* AnimatorOverrideController::AcyclicBase(bool report) const
{
    return BaseChainReturns(report) ? nullptr : GetBaseController();
}

const AnimationClipOverride* AnimatorOverrideController::FindOverride(const PPtr<AnimationClip>& clip) const
{
    for (const AnimationClipOverride& entry : m_Clips)
    {
        // Instance IDs are compared, so the clips need not be loaded. With two entries for one
        // original clip the earlier one wins.
        if (entry.m_OriginalClip.GetInstanceID() == clip.GetInstanceID())
            return &entry;
    }
    return nullptr;
}

const kinetra::ControllerConstant* AnimatorOverrideController::GetControllerConstant()
{
    RuntimeAnimatorController* base = AcyclicBase(false);
    return base != nullptr ? base->GetControllerConstant() : nullptr;
}

ClipBindingSet* AnimatorOverrideController::GetClipBindings()
{
    if (m_ClipBindingSet == nullptr)
        BuildClipBindingSet();
    return m_ClipBindingSet;
}

template <class ChooseClip>
static AnimationClipList ReplaceBaseClips(RuntimeAnimatorController* base, ChooseClip chooseClip)
{
    AnimationClipList clips;
    if (base == nullptr)
        return clips;
    const AnimationClipList& baseClips = base->GetAnimationClipList();
    clips.reserve(baseClips.size());
    // One clip is pushed per base clip, duplicates included, so positions in the result match
    // those in the base's list. With run replaced by sprint, the list walk, run, walk becomes
    // walk, sprint, walk.
    for (const PPtr<AnimationClip>& clip : baseClips)
        clips.push_back(chooseClip(clip));
    return clips;
}

const AnimationClipList& AnimatorOverrideController::GetAnimationClipList()
{
    // The result is kept in a member because a reference is returned; the next call overwrites the
    // contents behind that reference.
    m_EffectiveClips = ReplaceBaseClips(AcyclicBase(true), [&](const PPtr<AnimationClip>& clip) {
        const AnimationClipOverride* entry = FindOverride(clip);
        if (entry == nullptr)
            return clip;
        // An entry whose override is empty or cannot be resolved to an object falls back to the
        // original clip, so an unfilled entry leaves the base's clip playing.
        return InstanceIDToObject(entry->m_OverrideClip.GetInstanceID()) != nullptr ? entry->m_OverrideClip
                                                                                    : entry->m_OriginalClip;
    });
    return m_EffectiveClips;
}

AnimationClipList AnimatorOverrideController::CollectWatchedClips()
{
    return ReplaceBaseClips(AcyclicBase(true), [&](const PPtr<AnimationClip>& clip) {
        const AnimationClipOverride* entry = FindOverride(clip);
        // No fallback here: an override that does not resolve at present is still listed by its
        // reference.
        return entry != nullptr ? entry->m_OverrideClip : clip;
    });
}

std::string AnimatorOverrideController::GetNameFromID(uint32_t id)
{
    RuntimeAnimatorController* base = AcyclicBase(false);
    return base != nullptr ? base->GetNameFromID(id) : std::string();
}

bool AnimatorOverrideController::GetMultiThreadedStateMachine()
{
    RuntimeAnimatorController* base = AcyclicBase(false);
    return base != nullptr && base->GetMultiThreadedStateMachine();
}

void AnimatorOverrideController::BuildClipBindingSet()
{
    ClearClipBindingSet();
    // A base chain back to itself keeps the overrides: the chain, not the
    // list, is what the user has to mend.
    if (BaseChainReturns(true))
        return;
    RuntimeAnimatorController* base = GetBaseController();
    const kinetra::ControllerConstant* constant = base != nullptr ? base->GetControllerConstant() : nullptr;
    if (constant == nullptr)
    {
        // Without a constant there is nothing to override. The swap with an empty vector drops the
        // entries and their storage, so they do not return when the base later gains a constant.
        std::vector<AnimationClipOverride>().swap(m_Clips);
        return;
    }
    RelinkClipDependencies();
    m_ClipBindingSet = CreateClipBindingSet(constant, GetAnimationClipList(), m_Allocator);
}

void AnimatorOverrideController::ClearClipBindingSet()
{
    DestroyClipBindingSet(m_ClipBindingSet, m_Allocator);
    m_ClipBindingSet = nullptr;
}

void AnimatorOverrideController::HandleBaseModified()
{
    // True when the change came back through this controller's own users; they are being told
    // already, and the set was dealt with before the round began.
    if (m_NotifyingUsers)
        return;
    ClearClipBindingSet();
    PassChangeOn();
}

void AnimatorOverrideController::PassChangeOn()
{
    if (m_NotifyingUsers)
        return;
    // The flag must be up before the call, since a user based on this controller may notify in
    // turn and reach it again before the call returns.
    m_NotifyingUsers = true;
    NotifyControllerUsers();
    m_NotifyingUsers = false;
}
