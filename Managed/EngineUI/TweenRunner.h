// TweenRunner: runs at most one tween at a time on its host component, as
// a coroutine of the host stepped once a frame on scaled or unscaled time.
// A new tween stops the running one; on a host whose object is inactive
// the tween's end is applied at once instead.
#pragma once

#include <algorithm>
#include <concepts>

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/MonoBehaviour.h"
#include "Managed/Engine/Time.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/WeakRef.h"

namespace MoxelEngine::UI
{
inline constexpr const char kCoroutineContainerNotConfigured[] =
    "Coroutine container not configured... did you forget to call Init?";

// What a runner steps: a value applied at a fraction of its duration.
template <class T>
concept ITweenValue = requires(T tween, float percentage)
{
    tween.TweenValue(percentage);
    {
        tween.ValidTarget()
        } -> std::convertible_to<bool>;
    {
        tween.duration
        } -> std::convertible_to<float>;
    {
        tween.ignoreTimeScale
        } -> std::convertible_to<bool>;
};

template <ITweenValue T>
class TweenRunner : public ostrac::Object
{
public:
    // The host the tweens run on. Held weakly: the host owns its runner.
    void Init(MonoBehaviour* coroutineContainer) { m_CoroutineContainer = coroutineContainer; }

    // Takes a copy of the tween; later changes to the caller's copy do not reach it.
    void StartTween(T info)
    {
        ostrac::Ref<MonoBehaviour> host = m_CoroutineContainer.Lock();
        if (MoxelEngine::Object::EqualsNull(host.Get()))
        {
            Debug::LogWarning(kCoroutineContainerNotConfigured);
            return;
        }
        if (m_Tween)
        {
            host->StopCoroutine(m_Tween);
            m_Tween = nullptr;
        }
        if (!host->gameObject()->activeInHierarchy())
        {
            info.TweenValue(1.0f);
            return;
        }
        m_Tween = Start(info);
        host->StartCoroutine(m_Tween);
    }

    // One step a frame until the duration has passed, then the end value;
    // a duration of 0 or less gives the end value at the first step.
    static ostrac::Enumerator Start(T tweenInfo)
    {
        if (!tweenInfo.ValidTarget())
            co_return;
        float elapsedTime = 0.0f;
        while (elapsedTime < tweenInfo.duration)
        {
            elapsedTime += tweenInfo.ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
            tweenInfo.TweenValue(std::clamp(elapsedTime / tweenInfo.duration, 0.0f, 1.0f));
            co_yield nullptr;
        }
        tweenInfo.TweenValue(1.0f);
    }

    static ostrac::Class* BuildGenericClass()
    {
        ostrac::Class* arguments[] = {ostrac::ClassOf<T>()};
        return Events::detail::BuildGenericClass<TweenRunner, ostrac::Object>(kUIAssemblyFileName, kUINamespace,
                                                                              "TweenRunner`1", arguments);
    }

private:
    OSTRAC_REGISTRATION_ACCESS;

    ostrac::WeakRef<MonoBehaviour> m_CoroutineContainer;
    // The last tween started; it stays after the coroutine ends, until the next start.
    ostrac::Enumerator m_Tween;
};
}  // namespace MoxelEngine::UI

template <class T>
struct ostrac::ClassDescription<MoxelEngine::UI::TweenRunner<T>>
{
    static void Describe(ClassBuilder<MoxelEngine::UI::TweenRunner<T>>&) {}
};
