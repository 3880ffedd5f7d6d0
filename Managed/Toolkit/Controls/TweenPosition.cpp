/*
 * Each step blends the two end positions and writes the result as the local position.
 */
#include "Managed/Toolkit/Controls/TweenPosition.h"

#include "Managed/Engine/Transform.h"

namespace toolkit
{
// Not clamped, so a factor above 1 carries the object past its end.
void TweenPosition::OnUpdate(float factor, bool) { set_position(from * (1.0f - factor) + to * factor); }

Ref<TweenPosition> TweenPosition::Begin(GameObject* go, float duration, const Vector3& pos)
{
    return BeginTowards<TweenPosition>(go, duration, pos);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::TweenPosition, toolkit::UITweener) { OSTRAC_FIELDS(from, to); }
