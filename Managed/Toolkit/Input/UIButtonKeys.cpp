/*
 * Moves the UI selection between linked buttons in answer to keys and clicks. Each button holds
 * links to its neighbours, and Select hands the selection to a link's object if it is alive.
 */
#include "Managed/Toolkit/Input/UIButtonKeys.h"

#include "Managed/Engine/Input.h"
#include "Managed/Toolkit/Input/UICamera.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
using MoxelEngine::Input;
using MoxelEngine::KeyCode;

// Takes the selection only when no live, active object holds it, so a button does not steal it
// from one that started earlier.
void UIButtonKeys::Start()
{
    const Ref<GameObject> selected = UICamera::selectedObject();
    if (startsSelected && (!Alive(selected) || !WispTools::GetActive(selected)))
        UICamera::set_selectedObject(gameObject());
}

// The result tells whether there was a live neighbour, which lets Tab try the next link.
bool UIButtonKeys::Select(const Ref<UIButtonKeys>& neighbour)
{
    if (!Alive(neighbour))
        return false;
    UICamera::set_selectedObject(neighbour->gameObject());
    return true;
}

void UIButtonKeys::OnKey(KeyCode key)
{
    if (!enabled() || !WispTools::GetActive(gameObject()))
        return;
    switch (key)
    {
        case KeyCode::LeftArrow:
            Select(selectOnLeft);
            break;
        case KeyCode::RightArrow:
            Select(selectOnRight);
            break;
        case KeyCode::UpArrow:
            Select(selectOnUp);
            break;
        case KeyCode::DownArrow:
            Select(selectOnDown);
            break;
        case KeyCode::Tab:
            // The first live link wins. With only up and down set, Tab goes down and Shift+Tab
            // goes up.
            if (Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift))
                Select(selectOnLeft) || Select(selectOnUp) || Select(selectOnDown) || Select(selectOnRight);
            else
                Select(selectOnRight) || Select(selectOnDown) || Select(selectOnUp) || Select(selectOnLeft);
            break;
        default:
            break;
    }
}

void UIButtonKeys::OnClick()
{
    if (enabled())
        Select(selectOnClick);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UIButtonKeys, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(startsSelected, selectOnClick, selectOnUp, selectOnDown, selectOnLeft, selectOnRight);
}
