// What the slider and the scrollbar share: the axis and reversal of their
// direction, the moves along that axis that step their value, the flip of
// their own layout on a direction change, and the refusal of numbers that
// are not finite.
#pragma once

#include <cstdint>

#include "Managed/EngineUI/EventSystems/BaseEventData.h"
#include "Managed/EngineUI/Selectable.h"

namespace MoxelEngine::UI::AxisControls
{
// 0 (horizontal) for the first two of the four directions, 1 for the others.
template <class Direction>
int32_t AxisOf(Direction direction)
{
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
}
template <class Direction>
bool Reverses(Direction direction)
{
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

// Automatic navigation leaves the moves along the control's own axis to its value.
bool TakesMovesAlong(const Selectable& control, int32_t axis, int32_t moveAxis);
// The change a move makes to the value: along the axis with no neighbour
// that way, one step (signed by the direction); false for a move that
// navigates instead.
bool StepOfMove(Selectable& control, EventSystems::MoveDirection move, int32_t axis, bool reversed, float step,
                float& change);

// A move on an active, interactable control along its axis with no
// neighbour that way sets the value one step on; any other move navigates.
template <class Control, class SetValue>
void MoveOrNavigate(Control& control, EventSystems::AxisEventData* eventData, float step, SetValue&& setValue)
{
    if (!control.IsActive() || !control.IsInteractable())
        return control.Selectable::OnMove(eventData);
    if (eventData->moveDir == EventSystems::MoveDirection::None)
        return;
    float change = 0.0f;
    if (StepOfMove(control, eventData->moveDir, AxisOf(control.direction()), Reverses(control.direction()), step,
                   change))
        setValue(control.value() + change);
    else
        control.Selectable::OnMove(eventData);
}

// After a direction change, the control's own rectangle (and its children)
// takes the new axis, then the new reversal.
void FlipLayout(Selectable& control, int32_t oldAxis, bool oldReverse, int32_t newAxis, bool newReverse);
template <class Control>
void SetDirection(Control& control, typename Control::Direction direction, bool includeRectLayouts)
{
    const auto old = control.direction();
    control.set_direction(direction);
    if (includeRectLayouts)
        FlipLayout(control, AxisOf(old), Reverses(old), AxisOf(direction), Reverses(direction));
}
// A stored number that is not finite reads as the field's default.
float FiniteOr(float value, float fallback);
// True when the number is not finite, logged the first time `told` is false.
bool RefusesNonFinite(float input, const char* control, const char* what, Selectable& owner, bool& told);
}  // namespace MoxelEngine::UI::AxisControls
