// Binding an animator to its avatar, its controller and its hierarchy, and
// undoing it: the records of one binding, made together and freed together,
// and the behaviours that run with it.
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Kinetra/ControllerEvaluation.h"

#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorSceneBinding.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/AvatarRootSearch.h"
#include "Runtime/Animation/ClipBindingSet.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/AvatarMemory.h"
#include "Runtime/Animation/Kinetra/Human.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/KinetraAnimation.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Animation/StateMachineBehaviourDispatch.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectCloning.h"
#include "Runtime/Objects/Transform.h"

// Builds the records an animator needs to play and frees them as one unit. The avatar half comes
// first, because the controller half reads its constant, root and skeleton binding from
// m_Evaluation; the script behaviours follow once both have succeeded. Each step stores what it
// makes in m_Evaluation at once and returns false on refusal, so ClearEvaluationData can undo a
// binding stopped at any point. EnsureEvaluationData is the way in that binds only when controller
// memory is missing.
void Animator::CreateEvaluationData()
{
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    // Returning before the clear leaves an existing binding untouched while the object is
    // inactive.
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    ClearEvaluationData();
    Transform* transform = gameObject->QueryTransform();
    if (transform == nullptr)
        return;
    // The clear above has already raised the number if something was bound: a rebind at 4 passes 5
    // and ends at 6, a first bind at 4 ends at 5. Only a difference tells something, not its size.
    ++m_BindingGeneration;
    bool complete = CreateAvatarEvaluation(*transform);
    RuntimeAnimatorController* controller = GetRuntimeAnimatorController();
    if (complete && controller != nullptr)
    {
        // Linked before the evaluation is made, so the animator is listed as a user even when the
        // controller has no binding set yet.
        controller->AddControllerUser(m_ControllerLink);
        complete = CreateControllerEvaluation(*controller);
        // Cloning waits until all memory has been granted, so a refused binding creates no
        // behaviour objects.
        if (complete)
            CreateBehaviourInstances(*controller);
    }
    if (!complete)
    {
        // Frees the part that was made and unlinks the avatar and the controller again.
        ClearEvaluationData();
        LogWarning(FormatString("Animator on '%s' could not be bound: its evaluation memory was refused. It tries "
                                "again at its next update.",
                                gameObject->GetName())
                       .c_str(),
                   0, GetInstanceID());
    }
}

bool Animator::CreateAvatarEvaluation(Transform& transform)
{
    if (Avatar* avatar = GetAvatar())
    {
        avatar->AddUser(m_AvatarLink);
        m_Evaluation.avatarConstant = avatar->GetAvatarConstant();
    }
    // Reached without an avatar, or with one that has no constant. A constant made by this
    // animator then stands in, so that later steps can always read one.
    if (m_Evaluation.avatarConstant == nullptr)
    {
        m_Evaluation.avatarConstant = kinetra::AllocateAvatarConstant(m_Allocator);
        // Only a constant allocated here may be deallocated with the records; the avatar's own is
        // borrowed.
        m_Evaluation.ownsAvatarConstant = m_Evaluation.avatarConstant != nullptr;
    }
    m_Evaluation.memory = kinetra::CreateAvatarMemory(m_Allocator);
    if (m_Evaluation.avatarConstant == nullptr || m_Evaluation.memory == nullptr)
        return false;
    const kinetra::AvatarConstant& avatar = *m_Evaluation.avatarConstant;
    // The animator's own transform is the root unless the skeleton search finds another.
    m_Evaluation.root = &transform;
    if (const kinetra::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get())
    {
        if (Transform* found =
                FindAvatarRootTransform(*skeleton, avatar.m_SkeletonNameIDArray, transform, m_HasTransformHierarchy))
            m_Evaluation.root = found;
    }
    // With a transform hierarchy the skeleton is bound to its transforms; without one, only the
    // exposed transforms are bound.
    m_Evaluation.skeletonBinding = m_HasTransformHierarchy
                                       ? BindSkeletonTransforms(*m_Evaluation.root, avatar, m_Allocator)
                                       : BindExposedTransforms(*m_Evaluation.root, avatar, m_Allocator);
    OnTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
    return m_Evaluation.skeletonBinding != nullptr;
}

bool Animator::CreateControllerEvaluation(RuntimeAnimatorController& controller)
{
    // Both pointers are borrowed from the controller, and DestroyEvaluationRecords does not free
    // them.
    m_Evaluation.controllerConstant = controller.GetControllerConstant();
    m_Evaluation.clipBindings = controller.GetClipBindings();
    // Without a binding set the animator stays listed with its avatar half.
    if (m_Evaluation.controllerConstant == nullptr || m_Evaluation.clipBindings == nullptr)
        return true;
    const kinetra::AvatarConstant& avatar = *m_Evaluation.avatarConstant;
    const kinetra::ControllerConstant& constant = *m_Evaluation.controllerConstant;
    // The optimized form also needs the skeleton binding, which is why the avatar half must have
    // succeeded before this.
    m_Evaluation.sceneBinding = m_HasTransformHierarchy
                                    ? BindAnimatorScene(*m_Evaluation.clipBindings, *m_Evaluation.root, avatar,
                                                        constant, m_AllowConstantClipSamplingOptimization, m_Allocator)
                                    : BindAnimatorSceneOptimized(*m_Evaluation.clipBindings, *m_Evaluation.root, avatar,
                                                                 constant, *m_Evaluation.skeletonBinding,
                                                                 m_AllowConstantClipSamplingOptimization, m_Allocator);
    if (m_Evaluation.sceneBinding == nullptr || m_Evaluation.sceneBinding->valueSet == nullptr)
        return false;
    const AnimatorValueSet& values = *m_Evaluation.sceneBinding->valueSet;
    const bool humanoid = IsHuman();
    const kinetra::ControllerClipBindings* clips = m_Evaluation.clipBindings->clipBindings;
    // Any one of the three reasons is enough. A non-human avatar with bone index -1 and clips
    // without motion curves asks for no motion memory; index 0 alone already does.
    const bool motionNeeded =
        humanoid || avatar.m_RootMotionBoneIndex != -1 || (clips != nullptr && clips->hasMotionCurves);
    kinetra::ControllerMemory* memory =
        kinetra::CreateControllerMemory(constant, *values.values, motionNeeded, humanoid, m_Allocator);
    if (memory == nullptr)
        return false;
    // From here HasEvaluationMemory answers true. If the workspace records are refused afterwards,
    // the clear in CreateEvaluationData takes that back.
    m_Evaluation.memory->m_ControllerMemory = memory;
    // Each layer starts from the default values, so blending never begins with unset ones.
    for (kinetra::BlendingState& layer : memory->m_BlendingStateArray)
        kinetra::CopyAllValues(*values.defaults, *layer.m_DynamicValuesBlending);
    // A binding set without clip bindings needs no workspace and still counts as success.
    return clips == nullptr || CreateControllerWorkspaceRecords(constant, *clips, values);
}

bool Animator::CreateControllerWorkspaceRecords(const kinetra::ControllerConstant& constant,
                                                const kinetra::ControllerClipBindings& clips,
                                                const AnimatorValueSet& values)
{
    AnimatorEvaluationData& data = m_Evaluation;
    // The results go straight into m_Evaluation and are checked together below; whichever were
    // granted are freed from there if another was refused.
    data.workspace = kinetra::CreateControllerWorkspace(constant, *values.values,
                                                        kinetra::GetBlendSourceCapacity(constant), m_Allocator);
    data.samples = kinetra::CreateClipSampleStateSet(clips, false, m_Allocator);
    data.output = kinetra::MakeValueArray(*values.values, m_Allocator);
    data.clipConstants =
        kinetra::NewArrayInArena<const kinetra::ClipMuscleConstant*>(m_Allocator, clips.clipCount, nullptr);
    // With no clips a null constant array is no failure, as there is nothing to hold.
    if (data.workspace == nullptr || data.samples == nullptr || data.output == nullptr ||
        (clips.clipCount != 0 && data.clipConstants == nullptr))
        return false;
    // Poses are made only when the avatar has a skeleton but the object has no transform hierarchy
    // to hold the pose.
    if (const kinetra::Skeleton* skeleton = data.avatarConstant->m_AvatarSkeleton.Get();
        skeleton != nullptr && !m_HasTransformHierarchy)
    {
        data.localPose = kinetra::CreateSkeletonPose(*skeleton, m_Allocator);
        data.globalPose = kinetra::CreateSkeletonPose(*skeleton, m_Allocator);
        if (data.localPose == nullptr || data.globalPose == nullptr)
            return false;
    }
    data.clipCount = clips.clipCount;
    // The array holds borrowed pointers to the clips' constants, so freeing it leaves the
    // constants alone.
    for (uint32_t c = 0; c < clips.clipCount; ++c)
        data.clipConstants[c] = clips.clips[c].clipConstant;
    // The output holds the defaults until an evaluation writes to it.
    kinetra::CopyAllValues(*values.defaults, *data.output);
    return true;
}

void Animator::ClearEvaluationData()
{
    // Sent while the records still exist, and also when nothing was bound.
    InvokeEvent(kEvaluationClearedEvent);
    // Has to be read before the records are destroyed, since that resets both pointers.
    const bool wasBound = m_Evaluation.memory != nullptr || m_Evaluation.skeletonBinding != nullptr;
    DestroyEvaluationRecords();
    m_ControllerLink.Unlink();
    m_AvatarLink.Unlink();
    DestroyBehaviourInstances();
    // Frames of this binding have its layout; none may be restored into another.
    m_Recorder.Clear();
    // Clearing an unbound animator leaves the number alone.
    if (wasBound)
        ++m_BindingGeneration;
}

void Animator::DestroyEvaluationRecords()
{
    AnimatorEvaluationData& data = m_Evaluation;
    kinetra::DestroyClipSampleStateSet(data.samples, m_Allocator);
    kinetra::DestroyControllerWorkspace(data.workspace, m_Allocator);
    if (data.output != nullptr)
        kinetra::FreeValueArray(data.output, m_Allocator);
    kinetra::DeallocateIfAny(m_Allocator, data.clipConstants);
    for (kinetra::SkeletonPose* pose : {data.localPose, data.globalPose})
        if (pose != nullptr)
            kinetra::DestroySkeletonPose(pose, m_Allocator);
    if (IAnimation* module = GetIAnimation(); module != nullptr && data.localPose != nullptr)
        static_cast<KinetraAnimation*>(module)->RemovePose(GetInstanceID());
    // The watches are taken off through the binding, so this must come before it is destroyed; the
    // same goes for the skeleton binding below.
    if (data.sceneBinding != nullptr)
        UnwatchBoundObjects(*data.sceneBinding);
    DestroyAnimatorSceneBinding(data.sceneBinding, m_Allocator);
    if (data.skeletonBinding != nullptr)
        UnwatchSkeletonTransforms(*data.skeletonBinding);
    DestroySkeletonTransformBinding(data.skeletonBinding, m_Allocator);
    kinetra::DestroyAvatarMemory(data.memory, data.memoryBlobSize, m_Allocator);
    if (data.ownsAvatarConstant)
        m_Allocator.Deallocate(const_cast<kinetra::AvatarConstant*>(data.avatarConstant));
    // Puts every field back to its default, so a second call finds no record to free and the
    // borrowed pointers are forgotten.
    data = AnimatorEvaluationData{};
}

bool Animator::EnsureEvaluationData()
{
    if (!HasEvaluationMemory())
        CreateEvaluationData();
    // Still false after an attempt when the object is inactive, memory was refused, or the
    // controller has no constant or binding set.
    return HasEvaluationMemory();
}

bool Animator::HasEvaluationMemory() const
{
    // The avatar memory alone is not enough: a binding with only its avatar half counts as missing
    // here.
    return m_Evaluation.memory != nullptr && !m_Evaluation.memory->m_ControllerMemory.IsNull();
}

bool Animator::IsHuman() const
{
    const kinetra::AvatarConstant* avatar = m_Evaluation.avatarConstant;
    const kinetra::Human* human = avatar != nullptr ? avatar->m_Human.Get() : nullptr;
    // A human record without nodes does not make the avatar human. The answer comes from the bound
    // constant, so it is false before the avatar half is made.
    return human != nullptr && kinetra::HumanNodeCount(*human) > 0;
}

namespace
{
// A script behaviour whose class is not marked as shared between animators;
// null for anything else.
MonoBehaviour* UnsharedScriptBehaviour(int32_t instanceID)
{
    auto* behaviour = DynamicObjectCast<MonoBehaviour>(InstanceIDToObject(instanceID));
    if (behaviour == nullptr || behaviour->GetClass() == nullptr)
        return nullptr;
    const ScriptingManager* scripting = GetScriptingManager();
    const ScriptingClassPtr shared =
        scripting != nullptr ? scripting->GetCommonClasses().sharedBetweenAnimatorsAttribute : nullptr;
    // Without a scripting manager or the attribute class nothing counts as shared, and every
    // script behaviour is returned.
    return shared != nullptr && ScriptingClassHasAttribute(behaviour->GetClass(), shared) ? nullptr : behaviour;
}
}  // namespace

void Animator::CreateBehaviourInstances(RuntimeAnimatorController& controller)
{
    m_MultiThreadedStateMachine = controller.GetMultiThreadedStateMachine();
    auto* owner = DynamicObjectCast<AnimatorController>(&controller);
    // Other kinds of controller supply no behaviours here, though their threading setting has been
    // taken over above.
    if (owner == nullptr)
        return;
    for (const PPtr<MonoBehaviour>& listed : owner->GetStateMachineBehaviours())
    {
        int32_t instanceID = listed.GetInstanceID();
        if (MonoBehaviour* behaviour = UnsharedScriptBehaviour(instanceID))
        {
            auto* clone = DynamicObjectCast<MonoBehaviour>(CloneObject(*behaviour));
            // A failed clone is recorded as 0 rather than skipped, so that entry i still stands
            // for the controller's behaviour i. Shared behaviours keep their own ID and are used
            // directly.
            instanceID = clone != nullptr ? clone->GetInstanceID() : 0;
            if (clone != nullptr)
                clone->SetHideFlags(kBehaviourInstanceHideFlags);
        }
        m_BehaviourInstances.push_back(instanceID);
    }
}

void Animator::DestroyBehaviourInstances()
{
    // The test that chose what to clone now chooses what to destroy: a clone has its original's
    // class, while a shared behaviour gives null and is left to its other users.
    for (int32_t instanceID : m_BehaviourInstances)
        if (MonoBehaviour* clone = UnsharedScriptBehaviour(instanceID))
            DestroySingleObject(clone);
    m_BehaviourInstances.clear();
}

const StateMachineBehaviourVectorDescription* Animator::GetBehaviourDescription() const
{
    const auto* controller = DynamicObjectCast<AnimatorController>(GetRuntimeAnimatorController());
    // The pointer leads into the controller itself, so it must not be kept beyond the controller's
    // life.
    return controller != nullptr ? &controller->GetStateMachineBehaviourDescription() : nullptr;
}

// The call below needs its leading colons: inside the class the plain name would find this member
// instead of the free function.
void Animator::SendStateMachineMessage(uint32_t fullPathID, uint32_t message)
{
    BehaviourSenderContext context;
    context.Init(*this);
    ::SendStateMachineMessage(context, fullPathID, message);
}
