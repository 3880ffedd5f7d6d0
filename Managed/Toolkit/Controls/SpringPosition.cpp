/*
 * Update reads the position, eases it one step and writes it back, then on arrival notifies and
 * disables. Begin clears the threshold only for a disabled spring, so one that is turned midway
 * still arrives by its first measure.
 */
#include "Managed/Toolkit/Controls/SpringPosition.h"

#include "Managed/Engine/SendMessageOptions.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/SpringStart.h"
#include "Managed/Toolkit/Tools/WispMath.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
void SpringPosition::Start() { mTrans = transform(); }

void SpringPosition::Update()
{
    const float delta = ignoreTimeScale ? UpdateRealTimeDelta() : Time::deltaTime();
    if (!Alive(mTrans))
        mTrans = transform();
    // The same flag picks the space for reading and for writing, so the target must be given in
    // that space too.
    Vector3 position = worldSpace ? mTrans->position() : mTrans->localPosition();
    // Starting 50 units away gives a threshold of 0.05.
    if (mThreshold == 0.0f)
        mThreshold = Vector3::Distance(position, target) * kArrivalShare;
    position = Vector3::Lerp(position, target, WispMath::SpringLerp(strength, delta));
    // Tested after the step; equality counts, so a spring already on its target arrives at once.
    const bool arrived = mThreshold >= Vector3::Distance(position, target);
    if (arrived)
        position = target;
    if (worldSpace)
        mTrans->set_position(position);
    else
        mTrans->set_localPosition(position);
    if (!arrived)
        return;
    // The final position is already written, so listeners find the object on its target. The
    // delegate is called before the message is sent.
    if (onFinished)
        onFinished->Invoke(this);
    if (Alive(eventReceiver) && callWhenFinished && callWhenFinished->GetLength() > 0)
        eventReceiver->SendMessage(callWhenFinished, this, MoxelEngine::SendMessageOptions::DontRequireReceiver);
    set_enabled(false);
}

Ref<SpringPosition> SpringPosition::Begin(GameObject* go, const Vector3& pos, float strength)
{
    return BeginSpring<SpringPosition>(go, pos, strength, kBadTargetError);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::SpringPosition::OnFinished, ostrac::MulticastDelegate, "SpringPosition/OnFinished")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
OSTRAC_GAME_CLASS(toolkit::SpringPosition, toolkit::IgnoreTimeScale)
{
    OSTRAC_FIELDS(target, strength, worldSpace, ignoreTimeScale, eventReceiver, callWhenFinished, onFinished);
}
