// SpringPosition: eases its object's position towards a target with a
// spring, snapping onto it once within a thousandth of the starting
// distance, then announces the arrival and disables itself. It runs on the
// game's scaled time unless told to ignore the time scale.
#pragma once

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Toolkit/Controls/IgnoreTimeScale.h"

namespace toolkit
{
class SpringPosition : public IgnoreTimeScale
{
public:
    class OnFinished : public MoxelEngine::Events::TypedDelegate<OnFinished, SpringPosition*>
    {
    };

    // The share of the starting distance within which the spring arrives.
    static constexpr float kArrivalShare = 0.001f;
    static constexpr char kBadTargetError[] = "SpringPosition: the target or strength is not finite, on ";

    Vector3 target = Vector3::zero();
    float strength = 10.0f;
    bool worldSpace = false;
    bool ignoreTimeScale = false;
    Ref<GameObject> eventReceiver;
    Ref<String> callWhenFinished;
    Ref<OnFinished> onFinished;

    // The object's spring (added when missing) turned towards pos. A target
    // or strength that is not finite is refused: the error names the object
    // and the spring is left disabled.
    static Ref<SpringPosition> Begin(GameObject* go, const Vector3& pos, float strength);

    void Start();
    void Update();

private:
    OSTRAC_REGISTRATION_ACCESS;
    template <class Spring>
    friend Ref<Spring> BeginSpring(GameObject* go, const Vector3& pos, float strength, const char* badTargetError);

    Ref<Transform> mTrans;
    // 0 until the first step computes it.
    float mThreshold = 0.0f;
};
}  // namespace toolkit
