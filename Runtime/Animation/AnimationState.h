// AnimationState (engine side): one named clip of an Animation component as
// it plays: its time and speed, its blend weight fading toward a target, the
// layer it belongs to and whether it is enabled. A queued copy of a state
// keeps the name of the state it was made from. Scripts hold a state through
// a managed object that this state creates once and invalidates when it goes.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Animation/AnimationWrapMode.h"
#include "Runtime/Mono/ScriptingTypes.h"

class AnimationState
{
public:
    AnimationState(std::string name, float length, int32_t clipWrapMode);
    // A queued copy of `source` under `name`, stopped, remembering the source's name.
    AnimationState(const AnimationState& source, std::string name);
    // Clears the native address of the managed object, which then equals null.
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const std::string& GetName() const { return m_Name; }
    float GetLength() const { return m_Length; }
    // The running time, which goes past the clip's end while looping.
    float GetTime() const { return m_Time; }
    void SetTime(float time);
    // The running time brought into the clip by the wrap mode.
    float GetWrappedTime() const { return m_WrappedTime; }
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }
    // 0 gives the clip's own mode back; the shown time is re-evaluated.
    void SetWrapMode(int32_t wrapMode);
    int32_t GetEffectiveWrapMode() const;
    int32_t GetLayer() const { return m_Layer; }
    void SetLayer(int32_t layer) { m_Layer = layer; }

    bool IsEnabled() const { return m_Enabled; }
    float GetWeight() const { return m_Weight; }
    float GetTargetWeight() const { return m_TargetWeight; }
    // Enables the state (rewound when it was stopped) and fades its weight to
    // 1 over fadeLength seconds; 0 sets it at once.
    void FadeIn(float fadeLength);
    // Fades the weight to 0 over fadeLength seconds and stops the state when
    // it gets there; 0 stops it at once. Nothing for a stopped state.
    void FadeOutAndStop(float fadeLength);
    // Disabled, rewound, weight 0.
    void Stop();

    // Advances an enabled state by deltaTime × speed and its fade; a state
    // that does not loop stops at its clip's end, a faded-out one stops.
    void Update(float deltaTime);

    bool IsQueuedCopy() const { return !m_SourceName.empty(); }
    // The name of the state this copy was made from; empty for a clip's own state.
    const std::string& GetSourceName() const { return m_SourceName; }

    // The managed object scripts hold for this state, null until made.
    ScriptingObjectPtr GetScriptingObject() const { return m_ScriptingObject.Get(); }
    void SetScriptingObject(ScriptingObjectRef object) { m_ScriptingObject = std::move(object); }
    // The managed object, made once and cached; null without the script class.
    ScriptingObjectRef GetOrMakeScriptingObject();

private:
    void SetWeightFade(float targetWeight, float fadeLength);
    bool ReachedClipEnd() const;

    std::string m_Name;
    std::string m_SourceName;
    float m_Length;
    int32_t m_ClipWrapMode;
    int32_t m_WrapMode = kWrapModeDefault;
    float m_Time = 0.0f;
    float m_WrappedTime = 0.0f;
    float m_Speed = 1.0f;
    float m_Weight = 0.0f;
    float m_TargetWeight = 0.0f;
    // Weight change per second toward the target; 0 while not fading.
    float m_FadeRate = 0.0f;
    int32_t m_Layer = 0;
    bool m_Enabled = false;
    bool m_StopWhenFadedOut = false;
    ScriptingObjectRef m_ScriptingObject;
};
