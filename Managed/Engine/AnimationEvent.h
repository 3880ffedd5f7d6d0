// MoxelEngine.AnimationEvent: the record the engine fills and passes to the
// script method an animation clip names. The engine writes the fields
// directly, so their order and types are fixed. Reading the state or
// animator information of an event fired by the other kind of component
// logs an error and still returns what is stored.
#pragma once

#include <cstdint>

#include "Managed/Engine/AnimationState.h"
#include "Managed/Engine/AnimatorClipInfo.h"
#include "Managed/Engine/AnimatorStateInfo.h"
#include "Managed/Engine/Object.h"
#include "Managed/Engine/SendMessageOptions.h"

namespace MoxelEngine
{
enum class AnimationEventSource : int32_t
{
    NoSource = 0,
    Legacy = 1,
    Animator = 2,
};

class AnimationEvent : public ostrac::Object
{
public:
    AnimationEvent();

    float time() const { return m_Time; }
    void set_time(float value) { m_Time = value; }
    ostrac::Ref<ostrac::String> functionName() const { return m_FunctionName; }
    void set_functionName(const ostrac::Ref<ostrac::String>& value) { m_FunctionName = value; }
    ostrac::Ref<ostrac::String> stringParameter() const { return m_StringParameter; }
    void set_stringParameter(const ostrac::Ref<ostrac::String>& value) { m_StringParameter = value; }
    // A second name for stringParameter.
    ostrac::Ref<ostrac::String> data() const { return m_StringParameter; }
    void set_data(const ostrac::Ref<ostrac::String>& value) { m_StringParameter = value; }
    float floatParameter() const { return m_FloatParameter; }
    void set_floatParameter(float value) { m_FloatParameter = value; }
    int32_t intParameter() const { return m_IntParameter; }
    void set_intParameter(int32_t value) { m_IntParameter = value; }
    ostrac::Ref<MoxelEngine::Object> objectReferenceParameter() const { return m_ObjectReferenceParameter; }
    void set_objectReferenceParameter(MoxelEngine::Object* value) { m_ObjectReferenceParameter = value; }
    SendMessageOptions messageOptions() const { return m_MessageOptions; }
    void set_messageOptions(SendMessageOptions value) { m_MessageOptions = value; }

    bool isFiredByLegacy() const { return m_Source == AnimationEventSource::Legacy; }
    bool isFiredByAnimator() const { return m_Source == AnimationEventSource::Animator; }
    ostrac::Ref<AnimationState> animationState() const;
    AnimatorStateInfo animatorStateInfo() const;
    AnimatorClipInfo animatorClipInfo() const;

    // functionName's hash code × 33 + time's, wrapping; a null function
    // name raises the null-reference exception.
    int32_t GetHash() const;

    float m_Time = 0.0f;
    ostrac::Ref<ostrac::String> m_FunctionName;
    ostrac::Ref<ostrac::String> m_StringParameter;
    ostrac::Ref<MoxelEngine::Object> m_ObjectReferenceParameter;
    float m_FloatParameter = 0.0f;
    int32_t m_IntParameter = 0;
    SendMessageOptions m_MessageOptions = SendMessageOptions::RequireReceiver;
    AnimationEventSource m_Source = AnimationEventSource::NoSource;
    ostrac::Ref<AnimationState> m_StateSender;
    AnimatorStateInfo m_AnimatorStateInfo{};
    AnimatorClipInfo m_AnimatorClipInfo{};
};
}  // namespace MoxelEngine
