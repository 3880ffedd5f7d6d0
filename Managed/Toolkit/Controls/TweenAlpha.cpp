/*
 * The tween's factor is turned into an alpha and written to the widget that Awake found.
 */
#include "Managed/Toolkit/Controls/TweenAlpha.h"

#include "Managed/Toolkit/Core/UIWidget.h"

namespace toolkit
{
// The widget is looked up only here, so one added later is not picked up.
void TweenAlpha::Awake() { mWidget = GetComponentInChildren<UIWidget>(); }

float TweenAlpha::alpha() const { return Alive(mWidget) ? mWidget->alpha() : 0.0f; }

void TweenAlpha::set_alpha(float value)
{
    if (Alive(mWidget))
        mWidget->set_alpha(value);
}

// From 1 to 0, a factor of 0.25 gives 0.75.
void TweenAlpha::OnUpdate(float factor, bool) { set_alpha(Mathf::Lerp(from, to, factor)); }

Ref<TweenAlpha> TweenAlpha::Begin(GameObject* go, float duration, float alpha)
{
    return BeginTowards<TweenAlpha>(go, duration, alpha);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::TweenAlpha, toolkit::UITweener) { OSTRAC_FIELDS(from, to); }
