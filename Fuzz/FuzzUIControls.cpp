// Fuzz target: the UI library's button, toggle, toggle group, slider,
// scrollbar and scroll view read from their stored fields (the selectable's under their
// current and former names among them). Whatever the bytes, reading ends
// without a fault, the controls' settings can be read, and a group starts
// with no members. The selector's low two bits pick the reader, the rest
// the class.
#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzScriptFieldRead.h"
#include "Managed/EngineUI/Button.h"
#include "Managed/EngineUI/ScrollRect.h"
#include "Managed/EngineUI/Scrollbar.h"
#include "Managed/EngineUI/Slider.h"
#include "Managed/EngineUI/Toggle.h"
#include "Managed/EngineUI/ToggleGroup.h"
#include "Platform/ScriptRuntime/ClassOf.h"

namespace
{
using MoxelEngine::UI::Button;
using MoxelEngine::UI::Scrollbar;
using MoxelEngine::UI::ScrollRect;
using MoxelEngine::UI::Slider;
using MoxelEngine::UI::Toggle;
using MoxelEngine::UI::ToggleGroup;

// The settings a control read from the stored values.
template <class Control>
void ReadLooks(Control& control)
{
    control.colors();
    control.navigation();
    control.spriteState();
    control.animationTriggers();
}

// A slider's or a scrollbar's value as read, and one set through its rules.
void UseSlider(Slider& slider)
{
    ReadLooks(slider);
    slider.set_normalizedValue(slider.normalizedValue());
}

void UseScrollbar(Scrollbar& bar)
{
    ReadLooks(bar);
    bar.set_value(bar.value());
    bar.set_size(bar.size());
}

// Settings and the motion only: a view outside a scene has no viewport.
void UseScrollRect(ScrollRect& view)
{
    view.movementType();
    view.content();
    view.horizontalScrollbar();
    view.verticalScrollbar();
    view.onValueChanged();
    view.StopMovement();
    FuzzCheck(view.velocity().x == 0.0f && view.velocity().y == 0.0f);
}

void UseGroup(ToggleGroup& group)
{
    FuzzCheck(!group.AnyTogglesOn());
    group.SetAllTogglesOff();
}
}  // namespace

void FuzzSetUp()
{
    StartFuzzScriptFields();
    for (ostrac::Class* klass :
         {ostrac::ClassOf<Button>(), ostrac::ClassOf<Toggle>(), ostrac::ClassOf<ToggleGroup>(),
          ostrac::ClassOf<Slider>(), ostrac::ClassOf<Scrollbar>(), ostrac::ClassOf<ScrollRect>()})
        ScriptFieldTree(klass);
}

void FuzzOneInput(const FuzzInput& input)
{
    switch ((input.selector >> 2) % 6)
    {
        case 0:
            ReadAndUse<Button>(input, ReadLooks<Button>);
            break;
        case 1:
            ReadAndUse<Toggle>(input, ReadLooks<Toggle>);
            break;
        case 2:
            ReadAndUse<ToggleGroup>(input, UseGroup);
            break;
        case 3:
            ReadAndUse<Slider>(input, UseSlider);
            break;
        case 4:
            ReadAndUse<Scrollbar>(input, UseScrollbar);
            break;
        default:
            ReadAndUse<ScrollRect>(input, UseScrollRect);
            break;
    }
}
