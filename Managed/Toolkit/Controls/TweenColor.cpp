/*
 * Awake collects the targets once, and each OnUpdate blends the two end colours and writes the
 * result to them.
 */
#include "Managed/Toolkit/Controls/TweenColor.h"

#include "Managed/Engine/Renderer.h"
#include "Managed/Toolkit/Core/UIWidget.h"

namespace toolkit
{
void TweenColor::Awake()
{
    mWidget = GetComponentInChildren<UIWidget>();
    if (const Ref<MoxelEngine::Renderer> renderer = GetComponent<MoxelEngine::Renderer>(); Alive(renderer))
        mMat = renderer->material();
    mLight = GetComponent<MoxelEngine::Light>();
}

// Reading stops at the first target found, while set_color writes to every one present.
Color TweenColor::color() const
{
    if (Alive(mWidget))
        return mWidget->color();
    if (Alive(mLight))
        return mLight->color();
    if (Alive(mMat))
        return mMat->color();
    return Color(0.0f, 0.0f, 0.0f, 1.0f);
}

void TweenColor::set_color(const Color& value)
{
    if (Alive(mWidget))
        mWidget->set_color(value);
    if (Alive(mMat))
        mMat->set_color(value);
    if (Alive(mLight))
    {
        mLight->set_color(value);
        // The sum ignores alpha: 0.003 in each channel makes 0.009 and switches the light off,
        // 0.01 in each makes 0.03 and leaves it on.
        mLight->set_enabled(value.r + value.g + value.b > kLightOffSum);
    }
}

void TweenColor::OnUpdate(float factor, bool) { set_color(Color::Lerp(from, to, factor)); }

Ref<TweenColor> TweenColor::Begin(GameObject* go, float duration, const Color& color)
{
    return BeginTowards<TweenColor>(go, duration, color);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::TweenColor, toolkit::UITweener) { OSTRAC_FIELDS(from, to); }
