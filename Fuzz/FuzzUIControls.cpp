// Fuzz target: the UI library's button, toggle and toggle group read from
// their stored fields (the selectable's under their current and former
// names among them). Whatever the bytes, reading ends without a fault, the
// controls' settings can be read, and a group starts with no members. The
// selector's low two bits pick the reader, the next two the class.
#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzScriptFieldRead.h"
#include "Managed/EngineUI/Button.h"
#include "Managed/EngineUI/Toggle.h"
#include "Managed/EngineUI/ToggleGroup.h"
#include "Platform/ScriptRuntime/ClassOf.h"

namespace
{
using MoxelEngine::UI::Button;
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

void UseGroup(ToggleGroup& group)
{
    FuzzCheck(!group.AnyTogglesOn());
    group.SetAllTogglesOff();
}
}  // namespace

void FuzzSetUp()
{
    StartFuzzScriptFields();
    for (ostrac::Class* klass : {ostrac::ClassOf<Button>(), ostrac::ClassOf<Toggle>(), ostrac::ClassOf<ToggleGroup>()})
        ScriptFieldTree(klass);
}

void FuzzOneInput(const FuzzInput& input)
{
    switch ((input.selector >> 2) & 3)
    {
        case 0:
            ReadAndUse<Button>(input, ReadLooks<Button>);
            break;
        case 1:
            ReadAndUse<Toggle>(input, ReadLooks<Toggle>);
            break;
        default:
            ReadAndUse<ToggleGroup>(input, UseGroup);
            break;
    }
}
