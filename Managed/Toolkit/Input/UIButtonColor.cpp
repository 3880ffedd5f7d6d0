/*
 * Tweens a target between its rest, hover and pressed colours as input events arrive. Init reads
 * the rest colour into mColor in Awake, before an event can start a tween that would change it.
 * The event methods then start a TweenColor on the target, and OnDisable puts the rest colour
 * back. UIButton lets these through only while its collider is enabled and otherwise shows
 * disabledColor.
 */
#include "Managed/Toolkit/Input/UIButtonColor.h"

#include "Managed/Engine/Light.h"
#include "Managed/Engine/Renderer.h"
#include "Managed/Toolkit/Controls/TweenColor.h"
#include "Managed/Toolkit/Core/UIWidget.h"
#include "Managed/Toolkit/Input/UICamera.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
void UIButtonColor::Init()
{
    mInitDone = true;
    if (!Alive(tweenTarget))
        tweenTarget = gameObject();
    if (Ref<UIWidget> widget = tweenTarget->GetComponent<UIWidget>(); Alive(widget))
    {
        mColor = widget->color();
        return;
    }
    if (Ref<MoxelEngine::Renderer> ren = tweenTarget->GetComponent<MoxelEngine::Renderer>(); Alive(ren))
    {
        if (Ref<Material> mat = ren->material(); Alive(mat))
        {
            mColor = mat->color();
            return;
        }
    }
    if (Ref<MoxelEngine::Light> light = tweenTarget->GetComponent<MoxelEngine::Light>(); Alive(light))
    {
        mColor = light->color();
        return;
    }
    // With no colour source the behaviour disables itself, and OnPress and OnHover then return at
    // their enabled test.
    const std::string text = Utf8(WispTools::GetHierarchy(gameObject().Get())) + kNothingToColorWarning;
    Debug::LogWarning(String::Create(text.c_str()).Get(), this);
    set_enabled(false);
}

void UIButtonColor::Awake() { Init(); }

void UIButtonColor::Start()
{
    mStarted = true;
    // The call is virtual, so a UIButton whose collider is off takes its disabled colour here.
    OnEnable();
}

void UIButtonColor::OnEnable()
{
    // The pointer may have moved away while the button was disabled, so the highlight is asked for
    // again.
    if (mStarted && mHighlighted)
        OnHover(UICamera::IsHighlighted(gameObject()));
}

void UIButtonColor::OnDisable()
{
    if (!Alive(tweenTarget))
        return;
    if (Ref<TweenColor> tc = tweenTarget->GetComponent<TweenColor>(); Alive(tc))
    {
        tc->set_color(mColor);
        // Stopping the tween keeps it from carrying on and overwriting the rest colour.
        tc->set_enabled(false);
    }
}

void UIButtonColor::OnPress(bool isPressed)
{
    if (!enabled() || !Alive(tweenTarget))
        return;
    // On release the goal depends on the pointer: hover while the button is still highlighted,
    // otherwise rest.
    const Color goal = isPressed ? pressed : (UICamera::IsHighlighted(gameObject()) ? hover : mColor);
    TweenColor::Begin(tweenTarget.Get(), duration, goal);
}

void UIButtonColor::OnHover(bool isOver)
{
    if (!enabled() || !Alive(tweenTarget))
        return;
    TweenColor::Begin(tweenTarget.Get(), duration, isOver ? hover : mColor);
    mHighlighted = isOver;
}

bool UIButton::isEnabled()
{
    Ref<Collider> col = GetComponent<Collider>();
    return Alive(col) && col->enabled();
}

void UIButton::set_isEnabled(bool value)
{
    Ref<Collider> col = GetComponent<Collider>();
    if (!Alive(col) || col->enabled() == value)
        return;
    col->set_enabled(value);
    UpdateColor(value, false);
}

void UIButton::UpdateColor(bool shouldBeEnabled, bool immediate)
{
    if (!Alive(tweenTarget))
        return;
    const Color goal = shouldBeEnabled ? defaultColor() : disabledColor;
    Ref<TweenColor> tc = TweenColor::Begin(tweenTarget.Get(), kEnableSeconds, goal);
    // The immediate case jumps to the goal and stops the tween just begun, so no fade is seen.
    if (immediate && Alive(tc))
    {
        tc->set_color(goal);
        tc->set_enabled(false);
    }
}

void UIButton::OnEnable()
{
    if (isEnabled())
        UIButtonColor::OnEnable();
    else
        UpdateColor(false, true);
}

void UIButton::OnPress(bool isPressed)
{
    if (isEnabled())
        UIButtonColor::OnPress(isPressed);
}

void UIButton::OnHover(bool isOver)
{
    if (isEnabled())
        UIButtonColor::OnHover(isOver);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UIButtonColor, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(tweenTarget, hover, pressed, duration);
}

OSTRAC_GAME_CLASS(toolkit::UIButton, toolkit::UIButtonColor) { OSTRAC_FIELDS(disabledColor); }
