// The slider's and the scrollbar's shared direction, move and number rules.
#include "Managed/EngineUI/AxisControls.h"

#include <cmath>

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/RectTransformUtility.h"

namespace MoxelEngine::UI::AxisControls
{
// Both arguments use 0 for horizontal and 1 for vertical. Any navigation mode other than Automatic
// gives false, even for a move along the control's own axis.
bool TakesMovesAlong(const Selectable& control, int32_t axis, int32_t moveAxis)
{
    return control.navigation().m_Mode == Navigation::Mode::Automatic && axis == moveAxis;
}

bool StepOfMove(Selectable& control, EventSystems::MoveDirection move, int32_t axis, bool reversed, float step,
                float& change)
{
    using EventSystems::MoveDirection;
    // A move towards the axis's far end (right or up) raises an unreversed value.
    const float towardsEnd = reversed ? -step : step;
    // The change is written even when the result is false, so a caller may use it only after true.
    // With a step of 0.1, Right gives 0.1, or -0.1 when reversed.
    switch (move)
    {
        case MoveDirection::Left:
            change = -towardsEnd;
            // The axis is tested first, so a neighbour is looked up only for moves along the
            // control's axis.
            return axis == 0 && !control.FindSelectableOnLeft();
        case MoveDirection::Right:
            change = towardsEnd;
            return axis == 0 && !control.FindSelectableOnRight();
        case MoveDirection::Up:
            change = towardsEnd;
            return axis == 1 && !control.FindSelectableOnUp();
        case MoveDirection::Down:
            change = -towardsEnd;
            return axis == 1 && !control.FindSelectableOnDown();
        case MoveDirection::None:
            break;
    }
    return false;
}

void FlipLayout(Selectable& control, int32_t oldAxis, bool oldReverse, int32_t newAxis, bool newReverse)
{
    RectTransform* own = ostrac::As<RectTransform>(control.transform().Get()).Get();
    // The axes are swapped first because the reversal below works on the new axis. Going from
    // LeftToRight to TopToBottom runs both flips, while going to BottomToTop runs only this one.
    if (newAxis != oldAxis)
        RectTransformUtility::FlipLayoutAxes(own, true, true);
    if (newReverse != oldReverse)
        RectTransformUtility::FlipLayoutOnAxis(own, newAxis, true, true);
}

// Infinities are replaced as well as NaN.
float FiniteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

bool RefusesNonFinite(float input, const char* control, const char* what, Selectable& owner, bool& told)
{
    if (std::isfinite(input))
        return false;
    // The flag belongs to the caller, so one message appears for as long as the caller leaves it
    // set; later bad numbers are still refused, silently.
    if (!told)
    {
        told = true;
        ostrac::Ref<GameObject> go = owner.gameObject();
        // The placeholders are filled in order: control, object name, then what was refused. A
        // missing game object passes a null name instead of being dereferenced.
        Debug::LogError(MoxelString::FormatInOrder("The {} on \"{}\" refuses a {} that is not a finite number; it "
                                                   "keeps the one it has.",
                                                   ostrac::String::Create(control), go ? go->name() : nullptr,
                                                   ostrac::String::Create(what))
                            .Get(),
                        &owner);
    }
    return true;
}
}  // namespace MoxelEngine::UI::AxisControls
