// AnimationState (engine side): one clip of an Animation component as it
// plays: its unwrapped time and the time its wrap mode maps into the clip's
// range, its speed, blend weight and fade, its layer, the cursor through the
// clip's events and whether it is enabled. A queued clone keeps the name of
// the state it was cloned from. The component owns its states, each a heap
// record of its own; scripts hold a state through a managed object that the
// state creates once and invalidates when it goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Objects/LinkedList.h"

// The wrap modes of animation states and clips: what a state's time does
// outside its clip's range.
enum AnimationWrapMode : int32_t
{
    // A clip's "use the component's mode"; a state with it plays once and
    // fades out at the end.
    kWrapModeDefault = 0,
    // "Clamp" is another name of Once.
    kWrapModeOnce = 1,
    kWrapModeLoop = 2,
    kWrapModePingPong = 4,
    kWrapModeClampForever = 8,
};

// The time the mode shows for `time` in the range [start, end]. A time
// inside [start, end) is kept by every mode; Default and modes the engine
// does not know keep every time. Under Loop and PingPong a range of no
// length shows its start.
float WrapAnimationTime(float time, float start, float end, int32_t wrapMode);

class AnimationClip;

namespace Moxel
{
class Component;
}

class AnimationState
{
public:
    // Dirty bits the component collects: rebuild the bindings, re-sort the states.
    static constexpr int32_t kRebindDirty = 1;
    static constexpr int32_t kResortDirty = 2;
    static constexpr char kQueuedCloneSuffix[] = " - Queued Clone";

    // The curve of this state's clip that drives each of the component's
    // bound curves, or null: an AnimationCurve, AnimationCurveVec3 or
    // AnimationCurveQuaternion, which the bound curve's kind tells apart.
    // Not const: evaluating a curve keeps its segment cache in it.
    using CurveTable = std::vector<void*>;

    AnimationState();
    // Unlinks from the clip and clears the managed object's native address,
    // which then equals null.
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // A new state of the clip (which may be null) at the given time-manager time.
    void Init(const std::string& name, AnimationClip* clip, int32_t wrapMode, bool isClone, double currentTime);

    const std::string& GetName() const { return m_Name; }
    // The name of the state a queued clone was made from; empty otherwise.
    const std::string& GetSourceName() const { return m_SourceName; }
    void SetSourceName(const std::string& name) { m_SourceName = name; }
    AnimationClip* GetClip() const { return m_Clip; }
    float GetRangeStart() const { return m_RangeStart; }
    float GetRangeEnd() const { return m_RangeEnd; }
    // The end of the clip's range, not its duration.
    float GetLength() const { return m_RangeEnd; }

    double GetTime() const { return m_Time; }
    void SetTime(float time);
    float GetWrappedTime() const { return m_WrappedTime; }
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed);
    int32_t GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int32_t mode);
    // The time the wrap mode shows for `time`.
    float WrapTime(float time) const;
    int32_t GetLayer() const { return m_Layer; }
    void SetLayer(int32_t layer);

    bool IsEnabled() const { return (m_Flags & kEnabled) != 0; }
    // Enabling a disabled state starts its time from the time manager's now.
    void SetEnabled(bool enabled);
    void Stop();
    float GetWeight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = weight; }
    void FadeTo(bool stopWhenFaded, float targetWeight, float length);
    void SetWeightImmediate(bool stopWhenFaded, float weight);
    void SetFadeOutLength(float length) { m_FadeOutLength = length; }
    bool IsFading() const { return (m_Flags & kFading) != 0; }

    // Advances time and fades, firing the clip's events at the owner's game
    // object; true when a completed fade stopped the state in this call.
    bool UpdateAnimation(Moxel::Component& owner, double now);

    // The clip's curves or life changed.
    void ClipChanged(bool clipPresent);

    bool IsQueuedClone() const { return (m_Flags & kQueuedClone) != 0; }
    void SetQueuedClone() { m_Flags |= kQueuedClone; }
    bool IsCleanupPending() const { return (m_Flags & kCleanupPending) != 0; }
    void SetCleanupPending() { m_Flags |= kCleanupPending; }
    bool IsClone() const { return (m_Flags & kIsClone) != 0; }

    // Collected and cleared by the component.
    int32_t TakeDirtyMask()
    {
        const int32_t mask = m_DirtyMask;
        m_DirtyMask = 0;
        return mask;
    }
    void ClearDirtyMask() { m_DirtyMask = 0; }

    // The last sample of a state that a fade stopped: its wrapped time then
    // and its weight set aside meanwhile.
    void SwapStoppedWrappedTime() { std::swap(m_WrappedTime, m_StoppedWrappedTime); }
    void SaveWeight() { m_SavedWeight = m_Weight; }
    void RestoreWeight() { m_Weight = m_SavedWeight; }
    // Sets or clears the enabled flag alone, for that last sample.
    void SetEnabledFlag(bool enabled);

    const CurveTable& GetCurves() const { return *m_Curves; }
    // A fresh table of `count` null entries, owned by this state.
    CurveTable& ResetOwnedCurves(size_t count);
    // Shares the source's table without owning it (queued clones).
    void ShareCurves(AnimationState& source) { ReleaseCurves(), m_Curves = source.m_Curves; }
    void ReleaseCurves();

    // The managed object scripts hold for this state, null until made.
    ScriptingObjectPtr GetScriptingObject() const { return m_ScriptingObject.Get(); }
    // The managed object, made once and cached; null without the script class.
    ScriptingObjectRef GetOrMakeScriptingObject();

private:
    enum Flags : uint16_t
    {
        kEnabled = 1 << 0,
        kFading = 1 << 1,
        kStopWhenFaded = 1 << 2,
        kQueuedClone = 1 << 3,
        kOwnsCurves = 1 << 4,
        kAutoFadeOutStarted = 1 << 5,
        kCleanupPending = 1 << 6,
        kClipHasEvents = 1 << 7,
        kIsClone = 1 << 8,
    };
    enum class Cursor : uint8_t
    {
        kValid,
        kSearch,
        kExhausted,
        kHeld,
    };
    // One piece of a step for event firing: the direction, the time it
    // ends at, and the clip time `clipTime` reached at state time `stateTime`
    // (state times run backwards from it when reversed).
    struct Segment
    {
        bool forward;
        float target;
        float clipTime;
        double stateTime;
        bool reversed;
    };
    enum class Fired
    {
        kCompleted,
        kInterrupted,
    };

    void RecomputeStopTime();
    float LoopWrapped(double time) const;
    // The PingPong cycle number of a time; 0 for a range of no length.
    int32_t CycleNumber(double time) const;
    bool UpdateFading(bool immediate, float deltaTime);
    Fired FireEvents(Moxel::Component& owner, const Segment& segment, float startWrappedTime);
    // Fires segment 1 and, when it completes, sets the index and fires segment 2.
    void FireTwoSegments(Moxel::Component& owner, const Segment& first, int32_t secondIndex, const Segment& second,
                         float startWrappedTime);
    int32_t EventCount() const;
    float EventTime(int32_t index) const;
    bool UpdateFadeOut(float deltaTime);
    void LinkToClip(AnimationClip* clip);

    ScriptingObjectRef m_ScriptingObject;
    CurveTable* m_Curves;
    float m_Weight = 0.0f;
    float m_WrappedTime = 0.0f;
    double m_Time = 0.0;
    double m_LastGlobalTime = 0.0;
    int32_t m_Layer = 0;
    float m_Speed = 1.0f;
    float m_StopTime = 0.0f;
    float m_FadeOutLength = 0.0f;
    float m_FadeTarget = 0.0f;
    float m_FadeSpeed = 0.0f;
    int32_t m_WrapMode = kWrapModeDefault;
    int32_t m_EventIndex = -1;
    Cursor m_Cursor = Cursor::kSearch;
    int32_t m_DirtyMask = kRebindDirty | kResortDirty;
    float m_StoppedWrappedTime = 0.0f;
    float m_SavedWeight = 0.0f;
    float m_RangeStart = 0.0f;
    float m_RangeEnd = 0.0f;
    AnimationClip* m_Clip = nullptr;
    ListNode<AnimationState> m_ClipNode;
    uint16_t m_Flags = 0;
    std::string m_Name;
    std::string m_SourceName;
    // The table used while the state owns none.
    static CurveTable s_NoCurves;
};
