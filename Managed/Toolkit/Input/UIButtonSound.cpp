/*
 * Each handler reduces its event and the chosen trigger to one condition, and Play sounds the clip
 * when that holds, the behaviour is enabled and the clip is alive.
 */
#include "Managed/Toolkit/Input/UIButtonSound.h"

#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
void UIButtonSound::Play(bool when)
{
    if (when && enabled() && Alive(audioClip))
        WispTools::PlaySound(audioClip.Get(), volume, pitch);
}

void UIButtonSound::OnHover(bool isOver)
{
    // The trigger holds one value, so entering and leaving cannot both sound for the same button.
    Play((isOver && trigger == Trigger::OnMouseOver) || (!isOver && trigger == Trigger::OnMouseOut));
}

void UIButtonSound::OnPress(bool isPressed)
{
    Play((isPressed && trigger == Trigger::OnPress) || (!isPressed && trigger == Trigger::OnRelease));
}

void UIButtonSound::OnClick() { Play(trigger == Trigger::OnClick); }
}  // namespace toolkit

OSTRAC_GAME_ENUM(toolkit::UIButtonSound::Trigger, "UIButtonSound/Trigger");
OSTRAC_GAME_CLASS(toolkit::UIButtonSound, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(audioClip, trigger, volume, pitch);
}
