// Animation: the legacy animation component, which holds one state per clip
// (known by name and length), plays and cross-fades them by name on layers,
// queues copies of them to start when the others have finished, advances
// their times and fades by the time it is given (each frame while it is
// active and enabled, AnimationManager.h) and records what sampling applies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Objects/Behaviour.h"

class Animation : public Behaviour
{
    DECLARE_OBJECT_CLASS(Animation, Behaviour, 111, false)
public:
    // Play modes; 1 is the queued play that Play(name, mode) also accepts.
    static constexpr int32_t kStopSameLayer = 0;
    static constexpr int32_t kPlayQueued = 1;
    static constexpr int32_t kStopAllBit = 4;
    // Queue modes: every value but this one starts the copy at once.
    static constexpr int32_t kCompleteOthers = 0;

    static constexpr char kQueuedCloneSuffix[] = " - Queued Clone";

    // A state's values at the last Sample.
    struct SampledState
    {
        std::string name;
        float time;
        float weight;
    };

    Animation(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~Animation() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // While active, the animation manager advances the component each frame.
    void AddToManager() override;
    void RemoveFromManager() override;
    // Leaves the animation manager on the main thread, since the destructor
    // may run on the deletion thread.
    void CleanupBeforeDestroy() override;

    // The state of a clip: a new state at the end of the list, or the
    // existing one of that name.
    AnimationState& AddClipState(const std::string& name, float length, int32_t clipWrapMode);
    // The clip Play() plays; empty for none.
    void SetDefaultClip(const std::string& name) { m_DefaultClip = name; }

    // A mode of 1 queues the state after the others without fade; any other
    // cross-fades to it over 0 seconds with that mode. False (logged) for a
    // name without a state.
    bool Play(const std::string& name, int32_t mode);
    // Fades the state in and the others of its layer (all layers with
    // StopAll) out. A name without a state is logged and changes nothing.
    void CrossFade(const std::string& name, float fadeLength, int32_t mode);
    // A copy of the state named "<name> - Queued Clone" that waits until the
    // other states have finished (CompleteOthers) or fades in at once. Null
    // (logged) for a name without a state.
    AnimationState* CrossFadeQueued(const std::string& name, float fadeLength, int32_t queueMode, int32_t mode);
    AnimationState* PlayQueued(const std::string& name, int32_t queueMode, int32_t mode)
    {
        return CrossFadeQueued(name, 0.0f, queueMode, mode);
    }
    // False without a default clip, and (logged) when it has no state here.
    bool PlayDefaultAnimation(int32_t mode);

    // The named state, or a queued copy of it, is playing.
    bool IsPlaying(const std::string& name) const;
    bool IsPlaying() const;
    // The state of exactly that name, or null.
    AnimationState* GetState(const std::string& name) const;
    // The index must lie in 0 .. GetStateCount() - 1.
    AnimationState& GetStateAtIndex(int32_t index) const { return *m_States[static_cast<size_t>(index)]; }
    int32_t GetStateCount() const { return static_cast<int32_t>(m_States.size()); }

    // Stops every state and empties the queue; queued copies go.
    void Stop();
    // Records every playing state's shown time and weight.
    void Sample();
    const std::vector<SampledState>& GetLastSample() const { return m_LastSample; }

    // Advances the states, starts the first waiting copy once nothing else
    // plays, and drops the copies that have finished.
    void UpdateAnimation(float deltaTime);

private:
    struct QueuedState
    {
        AnimationState* state;
        float fadeLength;
        int32_t mode;
    };

    AnimationState* FindStateOrReport(const std::string& name) const;
    void CrossFadeState(AnimationState& state, float fadeLength, int32_t mode);
    bool IsWaitingInQueue(const AnimationState& state) const;
    void StartNextQueuedState();
    void RemoveFinishedCopies();

    std::vector<AnimationState*> m_States;
    std::vector<QueuedState> m_Queue;
    std::vector<SampledState> m_LastSample;
    std::string m_DefaultClip;
};
