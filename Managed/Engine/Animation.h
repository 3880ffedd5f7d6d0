// MoxelEngine.Animation: the legacy animation component. It plays, cross-
// fades and queues its states by name and lists them; the overloads here
// supply the defaults (StopSameLayer, CompleteOthers, a 0.3-second fade) and
// the engine does the rest.
#pragma once

#include <cstdint>

#include "Managed/Engine/AnimationState.h"
#include "Managed/Engine/Behaviour.h"

namespace MoxelEngine
{
enum class PlayMode : int32_t
{
    StopSameLayer = 0,
    StopAll = 4,
};

// Every value but CompleteOthers starts the queued state at once.
enum class QueueMode : int32_t
{
    CompleteOthers = 0,
    PlayNow = 2,
};

class Animation : public Behaviour
{
public:
    // Steps through the component's states, asking for the count on every
    // step, so states added or removed meanwhile change where it stops.
    class Enumerator : public ostrac::Object
    {
    public:
        bool MoveNext();
        // The engine raises "Animation State out of bounds!" outside the states.
        ostrac::Ref<ostrac::Object> get_Current();
        void Reset() { m_CurrentIndex = -1; }

        ostrac::Ref<Animation> m_Outer;
        int32_t m_CurrentIndex = -1;
    };

    static constexpr float kDefaultFadeLength = 0.3f;

    bool isPlaying() const;
    // The named state, or a queued copy of it, is playing.
    bool IsPlaying(const ostrac::Ref<ostrac::String>& name) const;

    // The default clip; false without one.
    bool Play(PlayMode mode = PlayMode::StopSameLayer);
    bool Play(const ostrac::Ref<ostrac::String>& animation, PlayMode mode = PlayMode::StopSameLayer);
    void CrossFade(const ostrac::Ref<ostrac::String>& animation, float fadeLength = kDefaultFadeLength,
                   PlayMode mode = PlayMode::StopSameLayer);
    // The queued copy of the state, or null.
    ostrac::Ref<AnimationState> CrossFadeQueued(const ostrac::Ref<ostrac::String>& animation, float fadeLength = kDefaultFadeLength,
                                                QueueMode queue = QueueMode::CompleteOthers,
                                                PlayMode mode = PlayMode::StopSameLayer);
    ostrac::Ref<AnimationState> PlayQueued(const ostrac::Ref<ostrac::String>& animation, QueueMode queue = QueueMode::CompleteOthers,
                                           PlayMode mode = PlayMode::StopSameLayer);

    // this[name]: the state of exactly that name, or null.
    ostrac::Ref<AnimationState> get_Item(const ostrac::Ref<ostrac::String>& name) const { return GetState(name); }
    void Stop();
    // Applies every state once at its current time.
    void Sample();
    ostrac::Ref<Enumerator> GetEnumerator();

    ostrac::Ref<AnimationState> GetState(const ostrac::Ref<ostrac::String>& name) const;
    ostrac::Ref<AnimationState> GetStateAtIndex(int32_t index) const;
    int32_t GetStateCount() const;

private:
    bool PlayDefaultAnimation(PlayMode mode);
};
}  // namespace MoxelEngine
