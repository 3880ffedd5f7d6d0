// Animation: the legacy animation component. It holds a list of clips and
// one state per clip, plays, cross-fades and queues those states by name,
// advances them on the time manager's time from one of two update lists
// (AnimationManager.h), binds the curves of their clips by name to the game
// object's hierarchy and blends the sampled values layer by layer into the
// transforms and properties they drive (AnimationSampling.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/BoundCurve.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/PPtr.h"

class AnimationClip;
class Renderer;
class Transform;

class Animation : public Behaviour
{
    DECLARE_OBJECT_CLASS(Animation, Behaviour, 111, false)
public:
    // Play modes; 1 is the queued play that Play(name, mode) also accepts.
    static constexpr int32_t kStopSameLayer = 0;
    static constexpr int32_t kPlayQueued = 1;
    static constexpr int32_t kStopAllBit = 4;
    // Queue modes: every value but this one starts the clone at once.
    static constexpr int32_t kCompleteOthers = 0;
    // Culling types: always animate, or only while a renderer of the
    // hierarchy is visible.
    static constexpr int32_t kAlwaysAnimate = 0;
    static constexpr int32_t kBasedOnRenderers = 1;
    // At most this many states blend through the one-word masks.
    static constexpr int32_t kMaxActiveStates = 32;
    // Weights at or below this do not count as playing.
    static constexpr float kMinimumWeight = 1e-4f;

    using ClipList = std::vector<PPtr<AnimationClip>>;
    using StateList = std::vector<AnimationState*>;

    Animation(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Animation() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeFromLoad(int awakeMode) override;
    void Deactivate(int operation) override;
    // Joins the physics or the normal update list while it can animate.
    void AddToManager() override;
    void RemoveFromManager() override;
    // Leaves the update list and the renderers on the main thread, since
    // the destructor may run on the deletion thread.
    void CleanupBeforeDestroy() override;

    // The stored settings. Setting the clips drops the states, which the
    // next query builds again.
    const ClipList& GetClips() const { return m_Animations; }
    void SetClips(const ClipList& clips);
    void SetDefaultClip(AnimationClip* clip);
    int32_t GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int32_t mode) { m_WrapMode = mode; }
    bool GetPlayAutomatically() const { return m_PlayAutomatically; }
    void SetPlayAutomatically(bool play) { m_PlayAutomatically = play; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetAnimatePhysics(bool physics);
    int32_t GetCullingType() const { return m_CullingType; }
    void SetCullingType(int32_t type);

    // One state per legacy clip of the list, in order.
    void BuildAnimationStates();

    // A mode of 1 queues the state after the others without fade; any other
    // cross-fades to it over 0 seconds with that mode. False (logged) for a
    // name without a state.
    bool Play(const std::string& name, int32_t mode);
    // Fades the state in and the others of its layer (all layers with
    // StopAll) out. A name without a state is logged and changes nothing.
    void CrossFade(const std::string& name, float fadeLength, int32_t mode);
    void CrossFade(AnimationState& state, int32_t mode, bool clearQueue, float fadeLength);
    // A clone of the state named "<name> - Queued Clone" that waits until the
    // states it is queued after end (CompleteOthers) or fades in at once.
    // Null (logged) for a name without a state.
    AnimationState* QueueCrossFade(const std::string& name, float fadeLength, int32_t queueMode, int32_t mode);
    AnimationState* CrossFadeQueued(const std::string& name, float fadeLength, int32_t queueMode, int32_t mode)
    {
        return QueueCrossFade(name, fadeLength, queueMode, mode);
    }
    AnimationState* PlayQueued(const std::string& name, int32_t queueMode, int32_t mode)
    {
        return QueueCrossFade(name, 0.0f, queueMode, mode);
    }
    // False without a default clip, and (logged) when it has no state here.
    bool PlayDefaultAnimation(int32_t mode);

    // Whether any state is enabled; builds nothing.
    bool IsPlaying() const;
    // The named state, or a queued clone of it, is playing.
    bool IsPlaying(const std::string& name);
    // The state of exactly that name, or null.
    AnimationState* GetState(const std::string& name);
    // The index must lie in 0 .. GetStateCount() - 1.
    AnimationState& GetStateAtIndex(int32_t index);
    int32_t GetStateCount();
    // The states as they are, without building them.
    const StateList& GetStates() const { return m_States; }

    // Stops every state and empties the queue; waiting clones go at the
    // next update.
    void Stop();
    // Writes the playing states' blended values without advancing time.
    void Sample();

    // Advances the states to the time manager time, starts the queued
    // clones that are due, and writes the blended values.
    void UpdateAnimation(double time);
    // Whether a renderer of the hierarchy is visible; a component that
    // becomes visible in play is brought up to date at once.
    void SetVisible(bool visible);
    bool IsVisible() const { return m_Visible; }
    // The renderers whose visibility the component follows.
    const std::vector<Renderer*>& GetCullingRenderers() const { return m_CullingRenderers; }

    // Binding and blending.
    void RebuildBindings();
    void ValidateBoundCurves();
    void SampleInternal();
    bool RebuildActiveStates();
    void BlendActiveStates();
    void BlendAllStates();
    void NotifyAnimatedTransforms();
    const std::vector<BoundCurve>& GetBoundCurves() const { return m_BoundCurves; }
    // The topmost animated transforms and what their curves change.
    const std::vector<Transform*>& GetAnimatedTransforms() const { return m_AnimatedTransforms; }
    uint8_t GetTransformChangeMask() const { return m_TransformChangeMask; }

    // The update list the component is in: -1 none, 0 normal, 1 physics.
    int32_t GetUpdateListIndex() const { return m_UpdateList; }
    void SetUpdateListIndex(int32_t list) { m_UpdateList = list; }

private:
    enum DirtyFlags : uint32_t
    {
        kRebindNeeded = 1,
        kResortNeeded = 2,
    };
    struct QueuedPlay
    {
        int32_t playMode;
        float fadeLength;
        AnimationState* state;
    };

    AnimationState* FindStateOrReport(const std::string& name);
    AnimationState* CloneState(AnimationState& source);
    void EnsureStates();
    void DeleteStates();
    bool NeedsSample(const AnimationState& state) const;
    bool ProcessQueue();
    void ReleaseBoundCurves();
    void ResolveCurveIDs(Transform& root, const std::vector<CurveID>& ids);
    void SortStates();
    void CollectCullingRenderers();
    void ClearCullingRenderers();
    bool AnyRendererVisible() const;
    static void OnRendererEvent(void* userData, Object* object, int eventCode);

    PPtr<AnimationClip> m_Animation;
    ClipList m_Animations;
    int32_t m_WrapMode = 0;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    int32_t m_CullingType = kAlwaysAnimate;

    StateList m_States;
    std::vector<QueuedPlay> m_Queue;
    std::vector<BoundCurve> m_BoundCurves;
    AnimationState* m_ActiveStates[kMaxActiveStates] = {};
    int32_t m_ActiveStateCount = 0;
    std::vector<Transform*> m_AnimatedTransforms;
    uint8_t m_TransformChangeMask = 0;
    uint32_t m_DirtyMask = 0;
    std::vector<Renderer*> m_CullingRenderers;
    bool m_Visible = false;
    int32_t m_UpdateList = -1;
};

// Installs the clip hook, the update lists' player-loop hooks; removes them.
void InitializeAnimationClass();
void CleanupAnimationClass();
