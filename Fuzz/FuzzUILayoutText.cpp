// Fuzz target: the UI library's text (with its font settings under their
// current and former names), row, column and grid groups and canvas scaler
// read from their stored fields, then repaired as loading repairs them.
// Whatever the bytes: a group's spacing and a grid's cell size and spacing
// are finite and its constraint count at least 1, so the layout passes
// never divide by 0 or place children at undefined positions. The
// selector's low two bits pick the reader, the next two the class.
#include <cmath>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzScriptFieldRead.h"
#include "Managed/EngineUI/CanvasScaler.h"
#include "Managed/EngineUI/GridLayoutGroup.h"
#include "Managed/EngineUI/HorizontalOrVerticalLayoutGroup.h"
#include "Managed/EngineUI/Text.h"
#include "Platform/ScriptRuntime/ClassOf.h"

namespace
{
using MoxelEngine::UI::GridLayoutGroup;
using MoxelEngine::UI::HorizontalLayoutGroup;
using MoxelEngine::UI::VerticalLayoutGroup;

template <class Group>
void UseRowOrColumn(Group& group)
{
    group.OnAfterDeserialize();
    FuzzCheck(std::isfinite(group.spacing()));
}

void UseGrid(GridLayoutGroup& grid)
{
    grid.OnAfterDeserialize();
    FuzzCheck(grid.constraintCount() >= 1);
    for (int32_t axis = 0; axis < 2; ++axis)
        FuzzCheck(std::isfinite(grid.cellSize()[axis]) && std::isfinite(grid.spacing()[axis]));
}

template <class T>
void UseAsRead(T&)
{}
}  // namespace

void FuzzSetUp()
{
    StartFuzzScriptFields();
    for (ostrac::Class* klass : {ostrac::ClassOf<MoxelEngine::UI::Text>(), ostrac::ClassOf<HorizontalLayoutGroup>(),
                                 ostrac::ClassOf<VerticalLayoutGroup>(), ostrac::ClassOf<GridLayoutGroup>(),
                                 ostrac::ClassOf<MoxelEngine::UI::CanvasScaler>()})
        ScriptFieldTree(klass);
}

void FuzzOneInput(const FuzzInput& input)
{
    switch ((input.selector >> 2) & 3)
    {
        case 0:
            ReadAndUse<MoxelEngine::UI::Text>(input, UseAsRead<MoxelEngine::UI::Text>);
            break;
        case 1:
            ReadAndUse<HorizontalLayoutGroup>(input, UseRowOrColumn<HorizontalLayoutGroup>);
            ReadAndUse<VerticalLayoutGroup>(input, UseRowOrColumn<VerticalLayoutGroup>);
            break;
        case 2:
            ReadAndUse<GridLayoutGroup>(input, UseGrid);
            break;
        default:
            ReadAndUse<MoxelEngine::UI::CanvasScaler>(input, UseAsRead<MoxelEngine::UI::CanvasScaler>);
            break;
    }
}
