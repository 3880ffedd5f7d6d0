#include "Managed/Toolkit/Controls/TweenScale.h"

#include "Managed/Engine/Transform.h"

namespace toolkit
{
void TweenScale::OnUpdate(float factor, bool)
{
    set_scale(from * (1.0f - factor) + to * factor);
    // The toolkit has no table layout, so no table is ever found above the
    // tween: the flag is cleared, as for an object without a table, and the
    // scaling goes on.
    updateTable = false;
}

Ref<TweenScale> TweenScale::Begin(GameObject* go, float duration, const Vector3& scale)
{
    return BeginTowards<TweenScale>(go, duration, scale);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::TweenScale, toolkit::UITweener) { OSTRAC_FIELDS(from, to, updateTable); }
