// SpringPanel: eases a panel towards a local position, shifting its clip
// range the opposite way so the window stays on screen; it snaps onto the
// target within half a percent of the starting distance, then disables
// itself and announces the arrival.
#pragma once

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Toolkit/Controls/IgnoreTimeScale.h"

namespace toolkit
{
class UIPanel;
class UIDraggablePanel;

class SpringPanel : public IgnoreTimeScale
{
public:
    class OnFinished : public MoxelEngine::Events::TypedDelegate<OnFinished>
    {
    };

    // The share of the starting distance within which the spring arrives.
    static constexpr float kArrivalShare = 0.005f;
    static constexpr char kBadTargetError[] = "SpringPanel: the target or strength is not finite, on ";

    Vector3 target = Vector3::zero();
    float strength = 10.0f;
    Ref<OnFinished> onFinished;

    // The object's spring (added when missing) turned towards pos; a
    // running spring keeps its threshold. A target or strength that is not
    // finite is refused with an error and leaves the spring disabled.
    static Ref<SpringPanel> Begin(GameObject* go, const Vector3& pos, float strength);

    void Start();
    void Update();

private:
    OSTRAC_REGISTRATION_ACCESS;
    template <class Spring>
    friend Ref<Spring> BeginSpring(GameObject* go, const Vector3& pos, float strength, const char* badTargetError);

    Ref<UIPanel> mPanel;
    Ref<Transform> mTrans;
    float mThreshold = 0.0f;
    Ref<UIDraggablePanel> mDrag;
};
}  // namespace toolkit
