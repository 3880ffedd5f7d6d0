// Animator: the component that plays an animator controller on its game
// object, optionally through an avatar. It stores the avatar, the
// controller, its culling and update modes and flags; bound, it holds the
// evaluation data (the avatar's constant or an empty one of its own, the
// skeleton and curve bindings of its hierarchy, its memory with the
// controller's parameters and state machines) and a recorder of that
// memory. A change of avatar, controller or clip, or deactivation, unbinds;
// the next update binds again. Scripts set its bool and trigger parameters
// by ID, with a result code, and query each layer's states. It is the
// sender of its state-machine behaviours' messages. While enabled,
// active and given a controller it is listed for update by the animator
// manager in the list its update mode picks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Animation/AvatarPlayback.h"
#include "Runtime/Animation/Kinetra/Allocators.h"
#include "Runtime/Animation/Kinetra/StateMachine.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ReferenceLink.h"
#include "Runtime/Serialize/PPtr.h"

class Avatar;
struct AnimatorStateInfo;
class Renderer;
class RuntimeAnimatorController;
class Transform;
struct AnimatorSceneBinding;
struct AnimatorValueSet;
struct ClipBindingSet;
struct SkeletonTransformBinding;

namespace kinetra
{
struct AvatarConstant;
struct AvatarMemory;
struct ClipMuscleConstant;
struct ClipSampleStateSet;
struct ControllerClipBindings;
struct ControllerConstant;
struct ControllerMemory;
struct ControllerWorkspace;
struct SkeletonPose;
struct StateMachineMemory;
struct ValueArray;
}  // namespace kinetra

// The records of one binding; all null while unbound.
struct AnimatorEvaluationData
{
    const kinetra::AvatarConstant* avatarConstant = nullptr;
    // The avatar constant is the animator's own empty one.
    bool ownsAvatarConstant = false;
    kinetra::AvatarMemory* memory = nullptr;
    // 0 while the memory is a tree of records; the flat block's size after.
    uint64_t memoryBlobSize = 0;
    const kinetra::ControllerConstant* controllerConstant = nullptr;
    ClipBindingSet* clipBindings = nullptr;
    SkeletonTransformBinding* skeletonBinding = nullptr;
    AnimatorSceneBinding* sceneBinding = nullptr;
    Transform* root = nullptr;
    // The controller half's evaluation: its scratch, a sampling state per
    // clip, the values evaluated into, and the clip constants by controller
    // clip index (null for a clip without one).
    kinetra::ControllerWorkspace* workspace = nullptr;
    kinetra::ClipSampleStateSet* samples = nullptr;
    kinetra::ValueArray* output = nullptr;
    const kinetra::ClipMuscleConstant** clipConstants = nullptr;
    uint32_t clipCount = 0;
    // Optimized mode: the avatar skeleton's pose from the output values,
    // local and in the root's space.
    kinetra::SkeletonPose* localPose = nullptr;
    kinetra::SkeletonPose* globalPose = nullptr;
};

class Animator : public Behaviour, public kinetra::IStateMachineBehaviourSender
{
    DECLARE_OBJECT_CLASS(Animator, Behaviour, 95, false)
public:
    Animator(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Animator() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void AwakeFromLoad(int awakeMode) override;
    void Deactivate(int operation) override;
    void CleanupBeforeDestroy() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Class callbacks: the message handlers and the animator manager.
    static void InitializeClass();
    static void CleanupClass();

    // Null when none is set or it is gone. Setting either unbinds; setting
    // the controller also lists the animator again.
    Avatar* GetAvatar() const;
    void SetAvatar(Avatar* avatar);
    RuntimeAnimatorController* GetRuntimeAnimatorController() const;
    void SetRuntimeAnimatorController(RuntimeAnimatorController* controller);

    // The values are stored, so fixed.
    enum CullingMode : int32_t
    {
        kCullAlwaysAnimate = 0,
        kCullUpdateTransforms = 1,
        kCullCompletely = 2,
    };
    CullingMode GetCullingMode() const { return static_cast<CullingMode>(m_CullingMode); }
    void SetCullingMode(CullingMode mode) { m_CullingMode = mode; }
    enum UpdateMode : int32_t
    {
        kUpdateNormal = 0,
        kUpdateAnimatePhysics = 1,
        kUpdateUnscaledTime = 2,
    };
    UpdateMode GetUpdateMode() const { return static_cast<UpdateMode>(m_UpdateMode); }
    // Moves a listed animator to the list of the new mode.
    void SetUpdateMode(UpdateMode mode);

    // Positions in the animator manager's lists, -1 outside; the manager
    // alone sets them.
    int32_t GetNormalListIndex() const { return m_NormalListIndex; }
    void SetNormalListIndex(int32_t index) { m_NormalListIndex = index; }
    int32_t GetPhysicsListIndex() const { return m_PhysicsListIndex; }
    void SetPhysicsListIndex(int32_t index) { m_PhysicsListIndex = index; }

    // --- Binding ---------------------------------------------------------------

    // Binds the avatar half and, with a controller that has a binding set,
    // the controller half; nothing on an inactive object. A refused
    // allocation undoes the whole binding with one warning.
    void CreateEvaluationData();
    // Unbinds; also the handler of the avatar, controller and clip changes.
    // Tells the animator's event listeners with this code first, so that
    // what maps itself onto the binding's records lets go of them.
    static constexpr int kEvaluationClearedEvent = 3;
    void ClearEvaluationData();
    // Binds when unbound; whether the animator then has evaluation memory.
    bool EnsureEvaluationData();
    // The memory exists and holds a controller memory.
    bool HasEvaluationMemory() const;
    bool HasController() const;
    bool IsHuman() const;
    const AnimatorEvaluationData& GetEvaluationData() const { return m_Evaluation; }
    // Counts bindings made and undone, so that a walk over records of one
    // binding sees that they were rebuilt.
    uint32_t GetBindingGeneration() const override { return m_BindingGeneration; }
    // The controller's state-machine behaviours as this animator runs them:
    // its own clone of each script behaviour whose class is not shared
    // between animators, the controller's own otherwise (0 for a clone that
    // is no script behaviour). Made with the binding, destroyed with it.
    const std::vector<int32_t>& GetBehaviourInstances() const override { return m_BehaviourInstances; }
    // The animator controller's description of its behaviours; null for
    // another kind of controller or none.
    const StateMachineBehaviourVectorDescription* GetBehaviourDescription() const override;
    // The messages go to the behaviours while the animator has its memory.
    bool IsValid() const override { return HasEvaluationMemory(); }
    Object* GetOwner() override { return this; }
    void SendStateMachineMessage(uint32_t fullPathID, uint32_t message) override;
    // A clone is kept out of the scene, of saving and of unloading.
    static constexpr uint32_t kBehaviourInstanceHideFlags = 61;
    bool GetMultiThreadedStateMachine() const { return m_MultiThreadedStateMachine; }

    // Bits of the transform change mask: the world position, rotation and
    // lossy scale go into the avatar transform of the bound memory.
    void OnTransformChanged(int changeMask);

    // --- Frame steps (UpdateAnimators) ------------------------------------------
    // The controller half is bound: the frame can evaluate and write it.
    bool CanEvaluate() const;
    // The time this frame evaluates: the speed times the frame's time.
    void PrepareInput(float deltaTime);
    float GetInputDeltaTime() const { return m_InputDeltaTime; }
    // The state machines with the behaviours as their message sender.
    void EvaluateStateMachinesOnMainThread();
    // The state machines (when they run without behaviours) and the layers
    // into the output values; touches only this animator's records.
    void EvaluateLayers();
    // The events of the clip ranges the layers crossed, into the scripts.
    void FireAnimationEvents();
    // The pending messages of the states' sides whose bits are in `mask`;
    // whether a behaviour method ran.
    bool FireStateMachineBehaviours(uint32_t mask);
    // Ends the first evaluation once it has advanced.
    void MoveStep();
    // The output values into the bound transforms and properties; without
    // the transform hierarchy, into the skeleton's pose, which skins the
    // animator's meshes and places its exposed transforms.
    void WriteAnimatedValues();
    // Clears the avatar memory's first evaluation once time has passed.
    void FinishFrame(float deltaTime);

    // --- Visibility -------------------------------------------------------------

    // Culling mode 0 is always visible; otherwise the animator follows the
    // renderers under it, and without any it is never visible.
    void RefreshVisibility();
    bool IsVisible() const { return m_Visible; }
    // Becoming visible in a frame with time passing updates the animator
    // at once, so that it is not drawn in a stale pose.
    void SetVisible(bool visible);
    size_t GetRendererCount() const { return m_Renderers.size(); }
    // A renderer added under the animator joins its renderers.
    void OnDidAddComponent(Object* component);

    // --- Parameters and state queries ------------------------------------------

    // The outcome of a parameter change; the values are fixed because
    // callers pass them on to ReportParameterError.
    enum ParameterStatus : int32_t
    {
        kParameterOK = 0,
        kParameterMismatchType = 1,
        kParameterDoesNotExist = 2,
        kParameterNoEvaluationMemory = 3,
        kParameterControlledByCurve = 4,
        kParameterPlayingBack = 5,
    };
    ParameterStatus SetBoolParameter(int32_t id, bool value);
    ParameterStatus SetTrigger(int32_t id) { return SetBoolParameter(id, true); }
    ParameterStatus ResetTrigger(int32_t id) { return SetBoolParameter(id, false); }
    // Warns about a failed change of the named parameter; statuses without
    // a message warn about nothing.
    void ReportParameterError(int32_t status, const std::string& parameterName) const;
    // The value of a bool or trigger parameter; false for any other ID.
    bool GetTrigger(int32_t id) const;

    enum StateSide : int32_t
    {
        kCurrentState = 0,
        kNextState = 1,
        kExitState = 2,
    };
    // False, `info` untouched, without evaluation memory, for a layer
    // outside the controller (with the error "Invalid Layer Index") or a
    // layer without a state machine of its own, and for a side without a
    // state (the next state outside a transition).
    bool GetStateInfo(int32_t layer, int32_t side, AnimatorStateInfo& info) const;
    // The first side whose state has the full path hash; `info` holds the
    // last side tried.
    bool FindStateInfo(int32_t layer, int32_t fullPathHash, AnimatorStateInfo& info) const;
    bool IsInTransition(int32_t layer) const;

    // --- Recorder ----------------------------------------------------------------

    enum RecorderMode : int32_t
    {
        kRecorderOff = 0,
        kRecorderPlayback = 1,
        kRecorderRecording = 2,
    };
    RecorderMode GetRecorderMode() const { return m_RecorderMode; }
    void SetRecorderMode(RecorderMode mode) { m_RecorderMode = mode; }
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }
    AvatarPlayback& GetRecorder() { return m_Recorder; }
    // Replaces a memory tree by its flat copy; false when the copy was
    // refused, which leaves the animator without memory until it binds again.
    bool TakeOwnershipOfMemory();
    // Puts the memory back into the recorded frame at or before `time`.
    void SeekPlaybackMemory(float time);
    float GetPlaybackTime() const { return m_PlaybackTime; }
    float GetPlaybackRemainder() const { return m_PlaybackRemainder; }

    // Root position and rotation curves move the root only when set.
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }
    // With the transform hierarchy, or optimized: only exposed transforms.
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    void SetHasTransformHierarchy(bool hasHierarchy) { m_HasTransformHierarchy = hasHierarchy; }
    // Constant transform curves equal to the scene are left out when set.
    bool GetAllowConstantClipSamplingOptimization() const { return m_AllowConstantClipSamplingOptimization; }
    void SetAllowConstantClipSamplingOptimization(bool allow) { m_AllowConstantClipSamplingOptimization = allow; }
    bool GetLinearVelocityBlending() const { return m_LinearVelocityBlending; }

private:
    // The avatar half: constant, memory, root and skeleton binding.
    bool CreateAvatarEvaluation(Transform& transform);
    // The controller half: curve bindings and controller memory.
    bool CreateControllerEvaluation(RuntimeAnimatorController& controller);
    // Its scratch, sampling states, output values and clip constants.
    bool CreateControllerWorkspaceRecords(const kinetra::ControllerConstant& constant,
                                          const kinetra::ControllerClipBindings& clips, const AnimatorValueSet& values);
    void DestroyEvaluationRecords();
    void WriteSkeletonPose();
    void CreateBehaviourInstances(RuntimeAnimatorController& controller);
    void DestroyBehaviourInstances();
    // Leaves the lists and joins again as the present state allows.
    void RefreshListing();
    // The state machine memory of a layer that passes the layer check.
    const kinetra::StateMachineMemory* LayerStateMachine(int32_t layer, uint32_t& machine) const;
    bool IsPlayingBack() const;
    static void OnRendererEvent(void* animator, Object* renderer, int eventCode);
    void ReleaseRenderers();

    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    int32_t m_CullingMode = kCullAlwaysAnimate;
    int32_t m_UpdateMode = kUpdateNormal;
    bool m_ApplyRootMotion = false;
    bool m_LinearVelocityBlending = false;
    bool m_HasTransformHierarchy = true;
    bool m_AllowConstantClipSamplingOptimization = true;

    int32_t m_NormalListIndex = -1;
    int32_t m_PhysicsListIndex = -1;
    kinetra::memory::KinetraAllocator m_Allocator;
    AnimatorEvaluationData m_Evaluation;
    uint32_t m_BindingGeneration = 0;
    ReferenceLink m_AvatarLink;
    ReferenceLink m_ControllerLink;
    AvatarPlayback m_Recorder;
    std::vector<int32_t> m_BehaviourInstances;
    bool m_MultiThreadedStateMachine = true;
    bool m_Visible = false;
    std::vector<Renderer*> m_Renderers;
    RecorderMode m_RecorderMode = kRecorderOff;
    float m_Speed = 1.0f;
    float m_PlaybackTime = 0.0f;
    float m_PlaybackRemainder = 0.0f;
    float m_InputDeltaTime = 0.0f;
};
