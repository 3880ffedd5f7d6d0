/*
 * Swaps the sprite name on a child or assigned sprite as hover and press messages arrive.
 */
#include "Managed/Toolkit/Input/UIImageButton.h"

#include "Managed/Toolkit/Input/UICamera.h"

namespace toolkit
{
void UIImageButton::Start()
{
    // An assigned target wins; the search through the children is only the fallback.
    if (!Alive(target))
        target = GetComponentInChildren<UISprite>();
}

// No resize here: the sprite keeps the size it had when it was disabled.
void UIImageButton::OnEnable()
{
    if (Alive(target))
        target->set_spriteName(UICamera::IsHighlighted(gameObject()) ? hoverSprite : normalSprite);
}

void UIImageButton::Show(const Ref<String>& spriteName)
{
    // Messages can still arrive while the component is disabled, so the check is made here for
    // both handlers.
    if (!enabled() || !Alive(target))
        return;
    target->set_spriteName(spriteName);
    // The size follows the new sprite, so the name must be set first.
    target->MakePixelPerfect();
}

void UIImageButton::OnHover(bool isOver) { Show(isOver ? hoverSprite : normalSprite); }

void UIImageButton::OnPress(bool pressed) { Show(pressed ? pressedSprite : normalSprite); }
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UIImageButton, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(target, normalSprite, hoverSprite, pressedSprite);
}
