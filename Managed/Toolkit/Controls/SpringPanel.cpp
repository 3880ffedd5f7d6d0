/*
 * Each Update takes one real-time step: it moves the transform, shifts the clip range against it,
 * refreshes the scrollbars and, on arrival, calls the listeners last. Begin clears the threshold
 * of a disabled spring, and Update takes that 0 as the sign to measure the distance anew.
 */
#include "Managed/Toolkit/Controls/SpringPanel.h"

#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/SpringStart.h"
#include "Managed/Toolkit/Controls/UIDraggablePanel.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Tools/WispMath.h"

namespace toolkit
{
void SpringPanel::Start()
{
    mPanel = GetComponent<UIPanel>();
    mDrag = GetComponent<UIDraggablePanel>();
    mTrans = transform();
}

void SpringPanel::Update()
{
    const float delta = UpdateRealTimeDelta();
    if (!Alive(mTrans))
        Start();
    // Fixed from the distance at the first step: 200 units away gives a threshold of 1.
    if (mThreshold == 0.0f)
        mThreshold = Vector3::Distance(mTrans->localPosition(), target) * kArrivalShare;
    const Vector3 before = mTrans->localPosition();
    Vector3 after = Vector3::Lerp(before, target, WispMath::SpringLerp(strength, delta));
    bool finished = false;
    // Equality counts as arrival, so a spring that starts on its target, with distance and
    // threshold both 0, finishes at once.
    if (mThreshold >= Vector3::Distance(after, target))
    {
        after = target;
        set_enabled(false);
        finished = true;
    }
    mTrans->set_localPosition(after);
    if (Alive(mPanel))
    {
        // Measured after the snap, so the clip range also follows the final jump: 10 to the right
        // takes 10 off its x.
        const Vector3 moved = after - before;
        Vector4 cr = mPanel->clipRange();
        cr.x -= moved.x;
        cr.y -= moved.y;
        mPanel->set_clipRange(cr);
    }
    if (Alive(mDrag))
        mDrag->UpdateScrollbars(false);
    if (finished && onFinished)
        onFinished->Invoke();
}

Ref<SpringPanel> SpringPanel::Begin(GameObject* go, const Vector3& pos, float strength)
{
    return BeginSpring<SpringPanel>(go, pos, strength, kBadTargetError);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::SpringPanel::OnFinished, ostrac::MulticastDelegate, "SpringPanel/OnFinished")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
OSTRAC_GAME_CLASS(toolkit::SpringPanel, toolkit::IgnoreTimeScale) { OSTRAC_FIELDS(target, strength, onFinished); }
