/*
 * The ends are kept as Euler angles, but each step blends them as quaternions.
 */
#include "Managed/Toolkit/Controls/TweenRotation.h"

#include "Managed/Engine/Transform.h"

namespace toolkit
{
void TweenRotation::OnUpdate(float factor, bool)
{
    set_rotation(Quaternion::Slerp(Quaternion::Euler(from), Quaternion::Euler(to), factor));
}

Ref<TweenRotation> TweenRotation::Begin(GameObject* go, float duration, const Quaternion& rot)
{
    // The ends are vectors, so the target rotation is converted to angles before it is handed on.
    return BeginTowards<TweenRotation>(go, duration, rot.eulerAngles());
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::TweenRotation, toolkit::UITweener) { OSTRAC_FIELDS(from, to); }
