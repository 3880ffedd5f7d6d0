/*
 * Gives the target a preset active state on click; without a live target the click does nothing.
 */
#include "Managed/Toolkit/Input/UIButtonActivate.h"

#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
void UIButtonActivate::OnClick()
{
    if (Alive(target))
        WispTools::SetActive(target.Get(), state);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UIButtonActivate, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(target, state); }
