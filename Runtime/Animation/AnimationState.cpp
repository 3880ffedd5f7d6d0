// The running time, wrap and weight fade of one animation state.
#include "Runtime/Animation/AnimationState.h"

#include <algorithm>
#include <utility>

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingObjects.h"

AnimationState::AnimationState(std::string name, float length, int32_t clipWrapMode)
    : m_Name(std::move(name)), m_Length(length), m_ClipWrapMode(clipWrapMode)
{
}

AnimationState::AnimationState(const AnimationState& source, std::string name)
    : m_Name(std::move(name)), m_SourceName(source.m_Name), m_Length(source.m_Length),
      m_ClipWrapMode(source.m_ClipWrapMode), m_WrapMode(source.m_WrapMode), m_Speed(source.m_Speed),
      m_Layer(source.m_Layer)
{
}

AnimationState::~AnimationState()
{
    if (void** slot = ScriptingObjectGetNativePointerSlot(m_ScriptingObject.Get()))
        *slot = nullptr;
}

void AnimationState::SetTime(float time)
{
    m_Time = time;
    m_WrappedTime = WrapAnimationTime(m_Time, m_Length, GetEffectiveWrapMode());
}

void AnimationState::SetWrapMode(int32_t wrapMode)
{
    m_WrapMode = wrapMode;
    SetTime(m_Time);
}

int32_t AnimationState::GetEffectiveWrapMode() const
{
    const int32_t mode = m_WrapMode != kWrapModeDefault ? m_WrapMode : m_ClipWrapMode;
    return mode != kWrapModeDefault ? mode : kWrapModeOnce;
}

void AnimationState::FadeIn(float fadeLength)
{
    if (!m_Enabled)
    {
        SetTime(0.0f);
        m_Weight = 0.0f;
        m_Enabled = true;
    }
    m_StopWhenFadedOut = false;
    SetWeightFade(1.0f, fadeLength);
}

void AnimationState::FadeOutAndStop(float fadeLength)
{
    if (!m_Enabled)
        return;
    if (fadeLength <= 0.0f)
    {
        Stop();
        return;
    }
    m_StopWhenFadedOut = true;
    SetWeightFade(0.0f, fadeLength);
}

void AnimationState::Stop()
{
    m_Enabled = false;
    m_StopWhenFadedOut = false;
    m_Weight = 0.0f;
    m_TargetWeight = 0.0f;
    m_FadeRate = 0.0f;
    SetTime(0.0f);
}

void AnimationState::SetWeightFade(float targetWeight, float fadeLength)
{
    m_TargetWeight = targetWeight;
    if (fadeLength <= 0.0f)
    {
        m_Weight = targetWeight;
        m_FadeRate = 0.0f;
        return;
    }
    // A whole fade (0 to 1) takes fadeLength seconds.
    m_FadeRate = (targetWeight >= m_Weight ? 1.0f : -1.0f) / fadeLength;
}

bool AnimationState::ReachedClipEnd() const
{
    if (GetEffectiveWrapMode() != kWrapModeOnce)
        return false;
    return m_Speed >= 0.0f ? m_Time >= m_Length : m_Time <= 0.0f;
}

void AnimationState::Update(float deltaTime)
{
    if (!m_Enabled)
        return;
    m_Time += deltaTime * m_Speed;
    if (m_FadeRate != 0.0f)
    {
        m_Weight += m_FadeRate * deltaTime;
        const bool arrived = m_FadeRate > 0.0f ? m_Weight >= m_TargetWeight : m_Weight <= m_TargetWeight;
        if (arrived)
        {
            m_Weight = m_TargetWeight;
            m_FadeRate = 0.0f;
            if (m_StopWhenFadedOut)
            {
                Stop();
                return;
            }
        }
    }
    if (ReachedClipEnd())
    {
        Stop();
        return;
    }
    m_WrappedTime = WrapAnimationTime(m_Time, m_Length, GetEffectiveWrapMode());
}

ScriptingObjectRef AnimationState::GetOrMakeScriptingObject()
{
    if (ScriptingObjectPtr cached = GetScriptingObject())
        return ScriptingObjectRef(cached);
    const ScriptingManager* manager = GetScriptingManager();
    if (manager == nullptr)
        return nullptr;
    ScriptingObjectRef made = ScriptingInstantiateObject(manager->GetCommonClasses().animationState);
    void** slot = ScriptingObjectGetNativePointerSlot(made.Get());
    if (slot == nullptr)
        return nullptr;
    *slot = this;
    m_ScriptingObject = made;
    return made;
}
