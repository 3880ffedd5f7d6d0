/*
 * Watches alpha and applies each change to the widgets found at start, then moves the group
 * between its hidden, partly visible and fully visible levels. Start must record the original
 * widget alphas before the first UpdateAlpha, because later colours are computed from them.
 * Colliders and children are switched only when a level is left or entered.
 */
#include "Managed/Toolkit/Controls/UIPanelAlpha.h"

#include <algorithm>
#include <cmath>

#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/TweenColor.h"
#include "Managed/Toolkit/Core/UIWidget.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
// std::clamp would let a NaN through, and since NaN never equals itself, Update would then run the
// fade on every frame.
float UIPanelAlpha::Clamped(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

void UIPanelAlpha::Start()
{
    mColliders = GetComponentsInChildren<Collider>(true);
    mWidgets = GetComponentsInChildren<UIWidget>(true);
    if (!mWidgets || mWidgets.Length() == 0)
    {
        Debug::LogError(String::Create(kNoWidgetsError).Get(), this);
        set_enabled(false);
        return;
    }
    // Kept parallel to mWidgets: entry i belongs to widget i, even after some widgets are
    // destroyed.
    mAlpha.clear();
    for (int32_t i = 0; i < mWidgets.Length(); ++i)
        mAlpha.push_back(mWidgets[i]->alpha());
    mLastAlpha = Clamped(alpha);
    // The level is set first so that a group starting at 1 returns early from UpdateAlpha and
    // leaves colliders and colour tweens as they were.
    mLevel = mLastAlpha > kVisibleAlpha ? kFullyVisible : mLastAlpha < kHiddenAlpha ? kHidden : kPartlyVisible;
    UpdateAlpha();
}

void UIPanelAlpha::Update()
{
    alpha = Clamped(alpha);
    if (alpha == mLastAlpha)
        return;
    mLastAlpha = alpha;
    UpdateAlpha();
}

void UIPanelAlpha::SetColliders(bool state)
{
    for (int32_t i = 0; mColliders && i < mColliders.Length(); ++i)
    {
        if (Alive(mColliders[i]))
            mColliders[i]->set_enabled(state);
    }
}

// Switches the direct children only; the own object stays active, so Update can still bring the
// group back.
void UIPanelAlpha::SetChildrenActive(bool state)
{
    const Ref<Transform> own = transform();
    const int32_t count = own->childCount();
    for (int32_t i = 0; i < count; ++i)
        WispTools::SetActive(own->GetChild(i)->gameObject().Get(), state);
}

void UIPanelAlpha::UpdateAlpha()
{
    for (int32_t i = 0; mWidgets && i < mWidgets.Length(); ++i)
    {
        const Ref<UIWidget>& widget = mWidgets[i];
        if (!Alive(widget))
            continue;
        const Color c = widget->color();
        // A widget that started at 0.8 shows 0.4 when alpha is 0.5.
        widget->set_color(Color(c.r, c.g, c.b, alpha * mAlpha[static_cast<size_t>(i)]));
    }
    // Leave the current level.
    switch (mLevel)
    {
        case kFullyVisible: {
            // Returning here skips the collider work while the group stays fully visible.
            if (alpha >= kVisibleAlpha)
                return;
            // The fade owns the colours from now on.
            const ComponentArray<TweenColor> tweens = GetComponentsInChildren<TweenColor>();
            for (int32_t i = 0; tweens && i < tweens.Length(); ++i)
                tweens[i]->set_enabled(false);
            SetColliders(false);
            mLevel = kPartlyVisible;
            break;
        }
        case kHidden:
            SetChildrenActive(true);
            SetColliders(false);
            mLevel = kPartlyVisible;
            break;
        case kPartlyVisible:
            break;
        default:
            return;
    }
    // Enter the new one.
    if (alpha < kHiddenAlpha)
    {
        SetChildrenActive(false);
        mLevel = kHidden;
    }
    else if (alpha > kVisibleAlpha)
    {
        SetColliders(true);
        mLevel = kFullyVisible;
    }
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UIPanelAlpha, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(alpha); }
