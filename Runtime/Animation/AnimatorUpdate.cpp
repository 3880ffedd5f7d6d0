// The animators' frame: the evaluation phase (state machines, layers on the
// job workers, then on the main thread the clips' events, the state-machine
// behaviours and the move step) and the write phase (output values into
// the bound transforms and properties). Every loop re-checks an animator's
// evaluation memory before each of its steps, and object destruction is
// deferred while scripts run, so that a script that unbinds or destroys an
// animator of the list leaves the others' records alone.
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorManager.h"
#include "Runtime/Animation/AnimatorSceneValues.h"
#include "Runtime/Animation/Kinetra/AvatarMemory.h"
#include "Runtime/Animation/Kinetra/ControllerEvaluation.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/KinetraAnimation.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Animation/StateMachineBehaviourDispatch.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImmediateDestructionGuard.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
// Gathers what EvaluateControllerLayers reads besides the memory and the workspace. The result
// holds plain pointers into the animator's evaluation data, so it is built afresh for each call
// and not kept.
kinetra::ControllerBindings BindingsOf(const AnimatorEvaluationData& data)
{
    kinetra::ControllerBindings bindings;
    bindings.controller = data.controllerConstant;
    // CanEvaluate does not ask for clip bindings, so an animator without them still gets here and
    // passes null.
    bindings.clips = data.clipBindings != nullptr ? data.clipBindings->clipBindings : nullptr;
    if (data.sceneBinding != nullptr && data.sceneBinding->valueSet != nullptr)
    {
        bindings.animatedValues = data.sceneBinding->valueSet->values;
        bindings.defaults = data.sceneBinding->valueSet->defaults;
    }
    return bindings;
}

void EvaluateAnimatorJob(void* animator) { static_cast<Animator*>(animator)->EvaluateLayers(); }

// One job per animator that still has its evaluation memory, waited for.
void RunEvaluationJobs(const std::vector<Animator*>& animators)
{
    std::vector<JobArrayItem> jobs;
    jobs.reserve(animators.size());
    for (Animator* animator : animators)
        if (animator->CanEvaluate())
            jobs.push_back({EvaluateAnimatorJob, animator});
    if (jobs.empty())
        return;
    JobFence fence;
    ScheduleJobArray(fence, jobs.data(), static_cast<int>(jobs.size()));
    // The wait has to come before this function returns: the workers' job items live in the local
    // vector, and the caller goes on to read the workspaces the jobs fill.
    SyncJobFence(fence);
}
}  // namespace

// The test made before each step of the frame. It leaves out root, localPose, globalPose,
// skeletonBinding and clipBindings, so code that uses one of those tests it for null itself.
bool Animator::CanEvaluate() const
{
    const AnimatorEvaluationData& data = m_Evaluation;
    return HasEvaluationMemory() && data.workspace != nullptr && data.samples != nullptr && data.output != nullptr &&
           data.sceneBinding != nullptr && data.sceneBinding->valueSet != nullptr;
}

// Has to run before either evaluation path, since both take their time step from m_InputDeltaTime.
// With a speed of 2 and a delta time of 0.02 the controller advances by 0.04.
void Animator::PrepareInput(float deltaTime)
{
    m_InputDeltaTime = m_Speed * deltaTime;
    kinetra::ControllerMemory& memory = *m_Evaluation.memory->m_ControllerMemory;
    // The test uses the unscaled-by-speed delta time, so an animator with speed 0 still counts as
    // advanced once time passes. A frame with delta time 0 leaves the state at
    // kControllerNotAdvanced, which keeps FireStateMachineBehaviours silent.
    if (memory.m_FirstEval == kinetra::kControllerNotAdvanced && deltaTime != 0.0f)
        memory.m_FirstEval = kinetra::kControllerAdvancingNow;
}

void Animator::EvaluateStateMachinesOnMainThread()
{
    if (!CanEvaluate())
        return;
    kinetra::ControllerInput input;
    input.deltaTime = m_InputDeltaTime;
    // Only this path names a sender; the same evaluation run from a job in EvaluateLayers leaves
    // it at its default.
    input.sender = this;
    kinetra::EvaluateControllerStateMachines(*m_Evaluation.controllerConstant, input,
                                             *m_Evaluation.memory->m_ControllerMemory, *m_Evaluation.workspace,
                                             m_Evaluation.clipConstants, m_Evaluation.clipCount);
}

// Runs on a job worker and tests nothing itself: RunEvaluationJobs queues only animators that pass
// CanEvaluate.
void Animator::EvaluateLayers()
{
    AnimatorEvaluationData& data = m_Evaluation;
    kinetra::ControllerMemory& memory = *data.memory->m_ControllerMemory;
    // When the flag is off, the state machines were already evaluated on the main thread before
    // the jobs started. Exactly one of the two paths must run in a frame, or the controller would
    // advance twice or not at all.
    if (m_MultiThreadedStateMachine)
    {
        kinetra::ControllerInput input;
        input.deltaTime = m_InputDeltaTime;
        kinetra::EvaluateControllerStateMachines(*data.controllerConstant, input, memory, *data.workspace,
                                                 data.clipConstants, data.clipCount);
    }
    kinetra::EvaluateControllerLayers(BindingsOf(data), *data.output, memory, *data.workspace, *data.samples);
}

void Animator::FireAnimationEvents()
{
    RuntimeAnimatorController* controller = GetRuntimeAnimatorController();
    if (controller == nullptr)
        return;
    // CanEvaluate stands first in the condition because an event's script may have dropped the
    // workspace that rangeCount is read from.
    for (uint32_t r = 0; CanEvaluate() && r < m_Evaluation.workspace->rangeCount; ++r)
    {
        // Copied, not referenced: the fields are still being passed on while the clip fires
        // events, and a script run by one of them may release the workspace.
        const kinetra::ClipEventRange range = m_Evaluation.workspace->ranges[r];
        const AnimationClipList& clips = controller->GetAnimationClipList();
        if (range.clipIndex < 0 || static_cast<size_t>(range.clipIndex) >= clips.size())
            continue;
        // The clip is looked up by instance ID on each pass, and the cast gives null for an object
        // that is not an AnimationClip; such a range is skipped.
        auto* clip = DynamicObjectCast<AnimationClip>(
            InstanceIDToObject(clips[static_cast<size_t>(range.clipIndex)].GetInstanceID()));
        AnimatorStateInfo info;
        if (clip == nullptr || !clip->HasEvents() ||
            !FindStateInfo(range.layerIndex, static_cast<int32_t>(range.fullPathHash), info))
            continue;
        AnimatorClipInfo clipInfo;
        clipInfo.clip = PPtr<Object>(clip->GetInstanceID());
        clipInfo.weight = range.weight;
        clip->FireAnimationEvents(*this, info, clipInfo, range.firstEvaluation, range.speed < 0.0f, range.fromTime,
                                  range.toTime);
    }
}

// Sends the state messages selected by mask and returns whether any SendStateMessage call returned
// true. Nothing is sent before the controller has first advanced.
bool Animator::FireStateMachineBehaviours(uint32_t mask)
{
    if (m_BehaviourInstances.empty() || !HasEvaluationMemory() ||
        m_Evaluation.memory->m_ControllerMemory->m_FirstEval == kinetra::kControllerNotAdvanced)
        return false;
    BehaviourSenderContext context;
    context.Init(*this);
    bool ran = false;
    const kinetra::ControllerConstant* controller = m_Evaluation.controllerConstant;
    for (uint32_t machine = 0; CanEvaluate() && machine < m_Evaluation.workspace->stateMachineCount; ++machine)
        for (uint32_t layer = 0; CanEvaluate() && layer < controller->m_LayerArray.size(); ++layer)
        {
            // Goes machine by machine, and layers may share one. If layers 0 and 2 use machine 0
            // and layer 1 uses machine 1, the order is 0, 2, 1, and machine 0's messages go out
            // once for each of its two layers.
            if (controller->m_LayerArray[layer]->m_StateMachineIndex != machine)
                continue;
            const kinetra::StateMachineOutput& output = *m_Evaluation.workspace->outputs[machine];
            for (const kinetra::StateOutput* side : {&output.current, &output.next})
            {
                // kNoStateMessages is a marker and not a set of bits, so it is tested for before
                // the mask is applied.
                const uint32_t bits = side->messages == kinetra::kNoStateMessages ? 0 : side->messages & mask;
                AnimatorStateInfo info;
                if (bits == 0 || !CanEvaluate() ||
                    !FindStateInfo(static_cast<int32_t>(layer), static_cast<int32_t>(side->fullPathID), info))
                    continue;
                // Lowest bit first: bits of 5 send message 1, then 4. The call stays to the left
                // of || so that a message is still sent once ran is true; swapped, sending would
                // stop at the first success.
                for (uint32_t bit = 1; bit <= bits; bit <<= 1)
                    if ((bits & bit) != 0 && context.IsValid())
                        ran = SendStateMessage(context, info, static_cast<int32_t>(layer), bit) || ran;
            }
        }
    return ran;
}

void Animator::MoveStep()
{
    kinetra::ControllerMemory& memory = *m_Evaluation.memory->m_ControllerMemory;
    if (memory.m_FirstEval == kinetra::kControllerAdvancingNow)
        memory.m_FirstEval = kinetra::kControllerAdvanced;
}

void Animator::WriteAnimatedValues()
{
    const AnimatorEvaluationData& data = m_Evaluation;
    const AnimatorSceneBinding& binding = *data.sceneBinding;
    const kinetra::ValueArray& values = *data.output;
    ApplyFloatValues(binding, values);
    if (!CanEvaluate())
        return;
    // Read through data again instead of using binding and values from above, because the
    // notifications sent by ApplyFloatValues may have led to a new binding or output.
    ApplyReferenceValues(*data.sceneBinding, *data.output);
    if (!CanEvaluate())
        return;
    if (!m_HasTransformHierarchy)
    {
        WriteSkeletonPose();
        return;
    }
    if (data.root == nullptr)
        return;
    // The root comes last: ApplyTransformValues only marks changes, and ApplyRootTransformValues
    // ends by sending everything pending from the root down.
    ApplyTransformValues(*data.sceneBinding, *data.output, *data.root);
    ApplyRootTransformValues(*data.sceneBinding, *data.output, *data.root, m_ApplyRootMotion);
}

void Animator::WriteSkeletonPose()
{
    AnimatorEvaluationData& data = m_Evaluation;
    const kinetra::Skeleton* skeleton = data.avatarConstant->m_AvatarSkeleton.Get();
    if (skeleton == nullptr || data.localPose == nullptr || data.globalPose == nullptr)
        return;
    kinetra::SkeletonPose& local = *data.localPose;
    // Has to come before the animated channels. The local pose is reused between frames, so
    // without this copy a channel that is not animated would keep what was last written there.
    if (const kinetra::SkeletonPose* defaults = data.avatarConstant->m_AvatarSkeletonPose.Get())
        kinetra::CopySkeletonPose(*defaults, local);
    // The animated channels of each node over its default.
    const AnimatorValueSet& set = *data.sceneBinding->valueSet;
    const kinetra::ValueArray& values = *data.output;
    const uint32_t nodes = local.m_X.size();
    // Stops at the shorter of the two: with 60 pose nodes and a map of 50, the last 10 keep their
    // defaults.
    for (uint32_t n = 0; n < nodes && n < set.nodeCount; ++n)
    {
        const SkeletonValueIndex& index = set.skeletonMap[n];
        kinetra::math::xform& node = local.m_X[n];
        // A negative index means the channel has no animated value. It is ruled out before the
        // cast, which would turn -1 into a huge unsigned number.
        if (index.position >= 0 && static_cast<uint32_t>(index.position) < values.m_PositionValues.size())
            node.t = values.m_PositionValues[static_cast<uint32_t>(index.position)];
        if (index.rotation >= 0 && static_cast<uint32_t>(index.rotation) < values.m_QuaternionValues.size())
            node.q = values.m_QuaternionValues[static_cast<uint32_t>(index.rotation)];
        if (index.scale >= 0 && static_cast<uint32_t>(index.scale) < values.m_ScaleValues.size())
            node.s = values.m_ScaleValues[static_cast<uint32_t>(index.scale)];
    }
    // The root stands where the animator is.
    if (nodes != 0)
    {
        // Written after the loop, so it replaces any animated value of node 0, and before the
        // global pose is computed, so that every node below follows it.
        const kinetra::math::xform& avatar = data.memory->m_AvatarX;
        local.m_X[0].t = avatar.t;
        local.m_X[0].q = avatar.q;
        local.m_X[0].s = avatar.s;
    }
    kinetra::SkeletonPoseComputeGlobal(*skeleton, local, *data.globalPose);
    const kinetra::math::xform* global = data.globalPose->m_X.begin();
    if (IAnimation* module = GetIAnimation())
    {
        KinetraAnimation::Pose pose(nodes);
        for (uint32_t n = 0; n < nodes; ++n)
            pose[n].SetTRS(Vector3f(global[n].t.x, global[n].t.y, global[n].t.z),
                           NormalizeAnimatedRotation(global[n].q),
                           Vector3f(global[n].s.x, global[n].s.y, global[n].s.z));
        static_cast<KinetraAnimation*>(module)->SetPose(GetInstanceID(), std::move(pose));
    }
    if (data.skeletonBinding != nullptr)
        ApplyExposedTransformPose(*data.skeletonBinding, *data.sceneBinding, global, nodes);
    // Reached only when the global pose was computed; the early return above leaves the flag
    // false, as the evaluation phase set it.
    data.memory->m_SkeletonPoseOutputReady = true;
}

void Animator::FinishFrame(float deltaTime)
{
    // A frame with delta time 0 does not use up the first evaluation. The memory is tested again
    // because writing the values may have released it.
    if (HasEvaluationMemory() && deltaTime != 0.0f)
        m_Evaluation.memory->m_FirstEval = false;
}

void UpdateAnimators(Animator* const* animators, size_t count, bool evaluate, bool write, float deltaTime,
                     float unscaledDeltaTime)
{
    // A binding made here may run script code that lists or unlists
    // animators; the manager's list may then move, so the frame walks a copy.
    const std::vector<Animator*> listed(animators, animators + count);
    ImmediateDestructionGuard deferred;
    // The delta time an animator's update mode picks.
    auto deltaTimeOf = [&](const Animator& animator) {
        // Unscaled time applies only while the world is playing; otherwise even an animator in
        // that mode gets deltaTime.
        return animator.GetUpdateMode() == Animator::kUpdateUnscaledTime && IsWorldPlaying() ? unscaledDeltaTime
                                                                                             : deltaTime;
    };
    std::vector<Animator*> selected;
    selected.reserve(count);
    if (evaluate)
    {
        for (Animator* animator : listed)
        {
            if (!animator->EnsureEvaluationData() || !animator->CanEvaluate())
                continue;
            const bool firstEvaluation = animator->GetEvaluationData().memory->m_FirstEval;
            // An animator culled completely is skipped while out of view, except for its first
            // evaluation, which gives it an initial output.
            if (animator->GetCullingMode() != Animator::kCullCompletely || firstEvaluation || animator->IsVisible())
                selected.push_back(animator);
        }
        for (Animator* animator : selected)
        {
            // Tested again because EnsureEvaluationData for a later animator may have run script
            // that released this one's memory.
            if (!animator->CanEvaluate())
                continue;
            animator->PrepareInput(deltaTimeOf(*animator));
            animator->GetEvaluationData().memory->m_SkeletonPoseOutputReady = false;
        }
        // All of these finish before any job starts, since the layer jobs read the state-machine
        // results from the same memory and workspace.
        for (Animator* animator : selected)
            if (!animator->GetMultiThreadedStateMachine())
                animator->EvaluateStateMachinesOnMainThread();
        RunEvaluationJobs(selected);
        for (Animator* animator : selected)
        {
            if (animator->CanEvaluate())
                animator->FireAnimationEvents();
            if (animator->CanEvaluate())
                animator->FireStateMachineBehaviours(kinetra::kOnStateEnter | kinetra::kOnStateExit |
                                                     kinetra::kOnStateUpdate);
        }
        for (Animator* animator : selected)
            if (animator->CanEvaluate())
                animator->MoveStep();
    }
    if (write)
    {
        selected.clear();
        // Visibility is required here whatever the culling mode, so an animator may be evaluated
        // out of view without its values being written.
        for (Animator* animator : listed)
            if (animator->EnsureEvaluationData() && animator->CanEvaluate() && animator->IsVisible())
                selected.push_back(animator);
        for (Animator* animator : selected)
        {
            // Writing an earlier animator can run script that deactivates or unbinds this one.
            if (!animator->CanEvaluate() || !animator->IsActive())
                continue;
            animator->WriteAnimatedValues();
            if (animator->CanEvaluate() && animator->GetHasTransformHierarchy() &&
                animator->GetEvaluationData().root != nullptr)
                SendPendingTransformChanges(*animator->GetEvaluationData().root);
            animator->FinishFrame(deltaTimeOf(*animator));
        }
    }
}
