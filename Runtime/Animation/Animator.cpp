// The animator's stored layout, its class callbacks and messages, its
// listing for update and its recorder's seek.
#include "Runtime/Animation/Animator.h"

#include <type_traits>

#include "Runtime/Animation/AnimatorManager.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Kinetra/AvatarMemory.h"
#include "Runtime/Animation/Kinetra/Human.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Stores the animator's settings and keeps its binding and its place in the manager's lists in
// step with them. Waking binds, then refreshes visibility and listing; a new avatar or controller,
// a change message or deactivation clears the binding. While bound, transform messages are copied
// into the evaluation memory, and the recorder's seek restores a recorded frame into that same
// memory. Both therefore depend on the memory being present and do without it in their own way.
constexpr int32_t kAnimatorStoredVersion = 3;

// The handler of the avatar, controller and clip change messages.
void ClearAnimatorEvaluation(Object* receiver, int, MessageData&)
{
    static_cast<Animator*>(receiver)->ClearEvaluationData();
}

void HandleAnimatorTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Animator*>(receiver)->OnTransformChanged(static_cast<int>(data.value));
}

void HandleAnimatorComponentAdded(Object* receiver, int, MessageData& data)
{
    // The message carries the added component's pointer as an integer, so it is cast back here.
    static_cast<Animator*>(receiver)->OnDidAddComponent(reinterpret_cast<Object*>(static_cast<uintptr_t>(data.value)));
}
}  // namespace

template <class TransferFunction>
void Animator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kAnimatorStoredVersion);
    TRANSFER(m_Avatar);
    TRANSFER(m_Controller);
    TRANSFER(m_CullingMode);
    TRANSFER(m_UpdateMode);
    // Other transfer types compile without this branch; the stored version is asked of the
    // converting read alone.
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        // Version 2 kept a flag where the update mode is now.
        if (transfer.IsStoredVersionAtMost(2))
        {
            bool animatePhysics = false;
            transfer.Transfer(animatePhysics, "m_AnimatePhysics");
            // Replaces whatever the transfer above left in the mode: an old flag of true becomes
            // kUpdateAnimatePhysics, false becomes kUpdateNormal.
            m_UpdateMode = animatePhysics ? kUpdateAnimatePhysics : kUpdateNormal;
        }
    }
    TRANSFER_WITH_FLAGS(m_ApplyRootMotion, kMetaNotAnimatable);
    TRANSFER_WITH_FLAGS(m_LinearVelocityBlending, kMetaNotAnimatable);
    // The field order and both Align calls shape the stored data, so moving one changes the
    // layout.
    transfer.Align();
    TRANSFER_WITH_FLAGS(m_HasTransformHierarchy, kMetaNotAnimatable);
    TRANSFER(m_AllowConstantClipSamplingOptimization);
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFERS(Animator)

Animator::Animator(MemLabelIdentifier label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Allocator(kMemAnimationId), m_AvatarLink(this), m_ControllerLink(this),
      m_Recorder(label)
{}

// Frees the records directly; the notice to event listeners belongs to ClearEvaluationData, which
// CleanupBeforeDestroy calls.
Animator::~Animator() { DestroyEvaluationRecords(); }

void Animator::Reset()
{
    Super::Reset();
    m_CullingMode = kCullAlwaysAnimate;
    m_UpdateMode = kUpdateNormal;
    m_ApplyRootMotion = false;
    m_HasTransformHierarchy = true;
}

void Animator::InitializeClass()
{
    // One handler serves all three messages because it ignores their data and drops the whole
    // binding.
    for (const MessageDescriptor* change : {&kOnDidModifyAnimatorController, &kOnDidModifyMotion, &kOnDidModifyAvatar})
        Moxel::GameObject::RegisterMessageHandler(kClassID, *change, &ClearAnimatorEvaluation, change->parameterType);
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleAnimatorTransformChanged,
                                              kMessageIntParameter);
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnDidAddComponent, &HandleAnimatorComponentAdded,
                                              kOnDidAddComponent.parameterType);
    CreateAnimatorManager();
    kinetra::InitHumanTraitNames();
}

void Animator::CleanupClass()
{
    // Undoes the set-up of InitializeClass in reverse order.
    kinetra::ReleaseHumanTraitNames();
    DestroyAnimatorManager();
}

void Animator::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    CreateEvaluationData();
    RefreshVisibility();
    RefreshListing();
}

void Animator::Deactivate(int operation)
{
    Super::Deactivate(operation);
    // The avatar and controller references stay, so a later binding can be made from them.
    ClearEvaluationData();
    ReleaseRenderers();
}

void Animator::CleanupBeforeDestroy()
{
    ClearEvaluationData();
    ReleaseRenderers();
    // The links were constructed with this animator, so they are undone before the base class
    // cleans up.
    m_AvatarLink.Unlink();
    m_ControllerLink.Unlink();
    Super::CleanupBeforeDestroy();
}

// The object is looked up by instance ID on each call, so no pointer to a destroyed avatar is
// kept.
Avatar* Animator::GetAvatar() const { return DynamicObjectCast<Avatar>(InstanceIDToObject(m_Avatar.GetInstanceID())); }

void Animator::SetAvatar(Avatar* avatar)
{
    // Instance ID 0 stands for no avatar.
    m_Avatar = PPtr<Avatar>(avatar != nullptr ? avatar->GetInstanceID() : 0);
    ClearEvaluationData();
}

RuntimeAnimatorController* Animator::GetRuntimeAnimatorController() const
{
    return DynamicObjectCast<RuntimeAnimatorController>(InstanceIDToObject(m_Controller.GetInstanceID()));
}

void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController* controller)
{
    m_Controller = PPtr<RuntimeAnimatorController>(controller != nullptr ? controller->GetInstanceID() : 0);
    ClearEvaluationData();
    // Listing depends on having a controller, so a first one may add the animator and null may
    // remove it.
    RefreshListing();
}

bool Animator::HasController() const { return GetRuntimeAnimatorController() != nullptr; }

void Animator::SetUpdateMode(UpdateMode mode)
{
    m_UpdateMode = mode;
    // The binding does not depend on the update mode, so it is kept.
    RefreshListing();
}

void Animator::AddToManager()
{
    if (AnimatorManager* manager = GetAnimatorManagerPtr())
        manager->AddAnimator(*this);
}

void Animator::RemoveFromManager()
{
    if (AnimatorManager* manager = GetAnimatorManagerPtr())
        manager->RemoveAnimator(*this);
}

void Animator::RefreshListing()
{
    // Removal comes first even if the animator stays listed: the update mode picks the list, and a
    // changed mode would otherwise leave it in the old one.
    if (AnimatorManager* manager = GetAnimatorManagerPtr())
        manager->RemoveAnimator(*this);
    if (IsAddedToManager())
        AddToManager();
}

void Animator::OnTransformChanged(int changeMask)
{
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr;
    // An unbound animator has no avatar transform to update.
    if (m_Evaluation.memory == nullptr || transform == nullptr)
        return;
    kinetra::math::xform& avatar = m_Evaluation.memory->m_AvatarX;
    // The bits are tested independently, so a mask with position and rotation updates both and
    // leaves the scale alone.
    if ((changeMask & kPositionChanged) != 0)
    {
        const Vector3f position = transform->GetPosition();
        avatar.t = {position.x, position.y, position.z, 0.0f};
    }
    if ((changeMask & kRotationChanged) != 0)
    {
        const Quaternionf rotation = transform->GetRotation();
        avatar.q = {rotation.x, rotation.y, rotation.z, rotation.w};
    }
    if ((changeMask & kScaleChanged) != 0)
    {
        const Vector3f scale = transform->GetWorldScaleLossy();
        avatar.s = {scale.x, scale.y, scale.z, 1.0f};
    }
}

bool Animator::TakeOwnershipOfMemory()
{
    return kinetra::FlattenAvatarMemory(m_Evaluation.memory, m_Evaluation.memoryBlobSize, m_Allocator);
}

void Animator::SeekPlaybackMemory(float time)
{
    float frameTime = 0.0f;
    const kinetra::AvatarMemory* frame = m_Recorder.FindFrame(time, frameTime);
    // The frame is looked up first, so a failed search does not flatten the memory. Without a
    // frame or a flat block to restore into, the playback time and remainder both return to 0.
    if (frame == nullptr || !TakeOwnershipOfMemory())
    {
        m_PlaybackRemainder = m_PlaybackTime = 0.0f;
        return;
    }
    m_PlaybackTime = time;
    // The remainder is the distance past the recorded frame: seeking 1.5 with a frame at 1.25
    // leaves 0.25. A failed restore also discards the time set just above.
    if (kinetra::RestoreAvatarMemory(*frame, m_Evaluation.memory, m_Evaluation.memoryBlobSize, m_Allocator))
        m_PlaybackRemainder = time - frameTime;
    else
        m_PlaybackRemainder = m_PlaybackTime = 0.0f;
}
