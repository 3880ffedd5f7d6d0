// MoxelEngine.AnimationEvent: the checked information getters and the hash.
#include "Managed/Engine/AnimationEvent.h"

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/ValueEquality.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
constexpr char kNotFiredByAnimation[] =
    "AnimationEvent was not fired by Animation component, you shouldn't use AnimationEvent.animationState";
constexpr char kStateInfoNotFiredByAnimator[] =
    "AnimationEvent was not fired by Animator component, you shouldn't use AnimationEvent.animatorStateInfo";
constexpr char kClipInfoNotFiredByAnimator[] =
    "AnimationEvent was not fired by Animator component, you shouldn't use AnimationEvent.animatorClipInfo";

// The class library's string hash code: h × 31 + each UTF-16 unit, wrapping.
int32_t StringHashCode(const ostrac::String& text)
{
    // Unsigned arithmetic makes the wrap well defined, where signed overflow would not be. For
    // "ab" the steps are 97, then 97 × 31 + 98 = 3105.
    uint32_t hash = 0;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        hash = hash * 31u + text.GetChars()[i];
    return static_cast<int32_t>(hash);
}
}  // namespace

// Both strings start as objects, not null, so GetHash works on a fresh event. The setters still
// accept null.
AnimationEvent::AnimationEvent()
    : m_FunctionName(ostrac::String::Create("")), m_StringParameter(ostrac::String::Create(""))
{
}

ostrac::Ref<AnimationState> AnimationEvent::animationState() const
{
    // An event with NoSource, the starting value, logs here too. The call goes on after the error,
    // so the caller must expect a null state.
    if (m_Source != AnimationEventSource::Legacy)
        Debug::LogError(kNotFiredByAnimation);
    return m_StateSender;
}

AnimatorStateInfo AnimationEvent::animatorStateInfo() const
{
    // For an event the Animator didn't fire, the struct returned after the error is all zeros
    // unless something has filled it.
    if (m_Source != AnimationEventSource::Animator)
        Debug::LogError(kStateInfoNotFiredByAnimator);
    return m_AnimatorStateInfo;
}

AnimatorClipInfo AnimationEvent::animatorClipInfo() const
{
    if (m_Source != AnimationEventSource::Animator)
        Debug::LogError(kClipInfoNotFiredByAnimator);
    return m_AnimatorClipInfo;
}

int32_t AnimationEvent::GetHash() const
{
    if (!m_FunctionName)
        ostrac::Raise<ostrac::NullReferenceException>();
    const uint32_t name = static_cast<uint32_t>(StringHashCode(*m_FunctionName));
    // Added as unsigned so that it wraps. A function named "ab" gives 3105 × 33 = 102465, to which
    // the time's hash is added.
    return static_cast<int32_t>(name * 33u + static_cast<uint32_t>(FloatHash(m_Time)));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_ENUM(MoxelEngine::AnimationEventSource);
MOXEL_ENGINE_CLASS(MoxelEngine::AnimationEvent, ostrac::Object)
{
    // The list keeps the order in which the class declares its fields, the order the engine relies
    // on when it writes them.
    OSTRAC_FIELDS(m_Time, m_FunctionName, m_StringParameter, m_ObjectReferenceParameter, m_FloatParameter,
                  m_IntParameter, m_MessageOptions, m_Source, m_StateSender, m_AnimatorStateInfo, m_AnimatorClipInfo)
        .Private();
}
