/*
 * Blends position, scale and rotation from a start placement to that of `to`. Both transforms are
 * read again on each step, so ends that move are followed. Begin stores the two ends before it
 * calls FinishBegin; the steps then arrive in OnUpdate.
 */
#include "Managed/Toolkit/Controls/TweenTransform.h"

#include "Managed/Engine/Transform.h"

namespace toolkit
{
void TweenTransform::OnUpdate(float factor, bool isFinished)
{
    if (!Alive(to))
        return;
    const Ref<Transform>& own = cachedTransform();
    if (!mRecorded)
    {
        // Recorded even while `from` is alive, and before this step writes anything, so a `from`
        // that dies midway leaves a start to fall back on.
        mRecorded = true;
        mPos = own->position();
        mRot = own->rotation();
        mScale = own->localScale();
    }
    const bool fromSet = Alive(from);
    const Vector3 startPos = fromSet ? from->position() : mPos;
    const Vector3 startScale = fromSet ? from->localScale() : mScale;
    const Quaternion startRot = fromSet ? from->rotation() : mRot;
    own->set_position(startPos * (1.0f - factor) + to->position() * factor);
    // Scale is blended as a local value, position and rotation in world space.
    own->set_localScale(startScale * (1.0f - factor) + to->localScale() * factor);
    own->set_rotation(Quaternion::Slerp(startRot, to->rotation(), factor));
    if (parentWhenFinished && isFinished)
        own->set_parent(to.Get());
}

Ref<TweenTransform> TweenTransform::Begin(GameObject* go, float duration, const Ref<Transform>& to)
{
    return Begin(go, duration, nullptr, to);
}

Ref<TweenTransform> TweenTransform::Begin(GameObject* go, float duration, const Ref<Transform>& from,
                                          const Ref<Transform>& to)
{
    Ref<TweenTransform> comp = UITweener::Begin<TweenTransform>(go, duration);
    comp->from = from;
    comp->to = to;
    comp->FinishBegin(duration);
    return comp;
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::TweenTransform, toolkit::UITweener) { OSTRAC_FIELDS(from, to, parentWhenFinished); }
