// The grid's calculation and placement passes, its repairs after loading
// and its registration.
#include "Managed/EngineUI/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Managed/Engine/ComponentAttributes.h"
#include "Managed/Engine/Debug.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
namespace
{
// Lines needed for the cells at that many a line, a tiny part of a line
// not counted.
int32_t GridLinesFor(int32_t cells, int32_t perLine)
{
    // Seven cells at 3 a line give 2.333 - 0.001, rounded up to 3 lines; six give 1.999, so 2. The
    // small subtraction keeps a quotient that rounding pushed just above a whole number from
    // costing an extra line. No cells give 0.
    return static_cast<int32_t>(std::ceil(static_cast<float>(cells) / static_cast<float>(perLine) - 0.001f));
}

int32_t GridClampCount(int32_t value, int32_t lowest, int32_t highest)
{
    // A highest below the lowest can still be returned: with no cells, 3 clamped to 1 through 0
    // gives 0.
    return value < lowest ? lowest : (value > highest ? highest : value);
}

bool GridRepairNonFinite(Vector2& value)
{
    // Each axis is repaired by itself, so a usable x survives a broken y.
    bool repaired = false;
    for (int32_t axis = 0; axis < 2; ++axis)
        if (!std::isfinite(value[axis]))
        {
            value[axis] = 0.0f;
            repaired = true;
        }
    return repaired;
}
}  // namespace

// GridLinesFor divides by this count, so it may never drop below 1.
void GridLayoutGroup::set_constraintCount(int32_t value) { SetProperty(m_ConstraintCount, std::max(1, value)); }

void GridLayoutGroup::OnAfterDeserialize()
{
    // Repairs write the fields directly and restore the same floor of 1 that the setter keeps,
    // before any layout pass divides by the count.
    const bool repairedCount = m_ConstraintCount < 1;
    if (repairedCount)
        m_ConstraintCount = 1;
    // Both repairs run into their own variables first; called inside the condition below, the
    // second could be skipped by short-circuiting.
    const bool repairedCell = GridRepairNonFinite(m_CellSize);
    const bool repairedSpacing = GridRepairNonFinite(m_Spacing);
    if (repairedCount || repairedCell || repairedSpacing)
        Debug::LogError("GridLayoutGroup: a stored constraint count below 1 reads as 1, and a cell size or "
                        "spacing that is not a finite number as 0");
}

int32_t GridLayoutGroup::CellsThatFit(int32_t axis, float length)
{
    // Cells that take up no room, or a negative spacing that swallows them, would mean dividing by
    // zero or less; any number fits then.
    const float step = m_CellSize[axis] + m_Spacing[axis];
    if (step <= 0.0f)
        return std::numeric_limits<int32_t>::max();
    const float padding = PaddingAlong(axis);
    // Spacing is added to the length because n cells have only n - 1 gaps. With length 340,
    // padding 20, cells of 100 and spacing 10, 330 / 110 gives 3; at length 320 it is 310 / 110,
    // so 2. The 0.001 keeps an exact fit from rounding down.
    const double fitting = std::floor((length - padding + m_Spacing[axis] + 0.001f) / step);
    // The comparisons also send an undefined quotient to 1.
    if (!(fitting >= 1.0))
        return 1;
    // A quotient beyond the integer range is capped first, since converting it would be undefined.
    return fitting >= static_cast<double>(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                               : static_cast<int32_t>(fitting);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int32_t cells = rectChildren()->Count();
    int32_t minColumns = 1;
    // Without a fixed count the preferred shape is about square: 10 cells prefer 4 columns, while
    // the minimum stays at 1.
    int32_t preferredColumns = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<float>(cells))));
    if (m_Constraint == Constraint::FixedColumnCount)
        minColumns = preferredColumns = m_ConstraintCount;
    else if (m_Constraint == Constraint::FixedRowCount)
        minColumns = preferredColumns = GridLinesFor(cells, m_ConstraintCount);
    // A step is a cell plus its gap, and the gap after the last column is taken off again: 3
    // columns of 100 with spacing 10 and padding 20 need 20 + 330 - 10 = 340.
    const float step = m_CellSize.x + m_Spacing.x;
    const float padding = PaddingAlong(0);
    SetLayoutInputForAxis(padding + step * static_cast<float>(minColumns) - m_Spacing.x,
                          padding + step * static_cast<float>(preferredColumns) - m_Spacing.x, -1.0f, 0);
}

// Without a fixed count the rows follow from the rectangle's current width, so that width has to
// be settled before this runs. Seven cells at 2 a line give 3.5, hence 4 rows.
void GridLayoutGroup::CalculateLayoutInputVertical()
{
    const int32_t cells = rectChildren()->Count();
    int32_t rows = 0;
    if (m_Constraint == Constraint::FixedColumnCount)
        rows = GridLinesFor(cells, m_ConstraintCount);
    else if (m_Constraint == Constraint::FixedRowCount)
        rows = m_ConstraintCount;
    else
        rows = static_cast<int32_t>(
            std::ceil(static_cast<double>(cells) / CellsThatFit(0, rectTransform()->rect().width())));
    // Minimum and preferred height are the same, as the row count is already decided: 4 rows of 50
    // with spacing 5 and padding 10 take 225.
    const float space = PaddingAlong(1) + (m_CellSize.y + m_Spacing.y) * static_cast<float>(rows) - m_Spacing.y;
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int32_t axis)
{
    RectList& children = *rectChildren();
    const int32_t cells = children.Count();
    // The horizontal pass only sizes the children. Positions on both axes wait for the vertical
    // pass, because the line counts can depend on the final width and height.
    if (axis == 0)
    {
        for (int32_t i = 0; i < cells; ++i)
        {
            RectTransform* child = children[i].Get();
            m_Tracker.Add(this, child, kDrivenByGroup);
            // With both anchors on the parent's top left corner, the size delta is the child's
            // size itself and does not stretch with the parent.
            child->set_anchorMin(Vector2(0.0f, 1.0f));
            child->set_anchorMax(Vector2(0.0f, 1.0f));
            child->set_sizeDelta(m_CellSize);
        }
        return;
    }

    const Vector2 size = rectTransform()->rect().size();
    int32_t columns = 0;
    int32_t rows = 0;
    if (m_Constraint == Constraint::FixedColumnCount)
    {
        columns = m_ConstraintCount;
        rows = GridLinesFor(cells, columns);
    }
    else if (m_Constraint == Constraint::FixedRowCount)
    {
        rows = m_ConstraintCount;
        columns = GridLinesFor(cells, rows);
    }
    else
    {
        columns = CellsThatFit(0, size.x);
        rows = CellsThatFit(1, size.y);
    }

    const bool horizontalFirst = m_StartAxis != Axis::Vertical;
    // A grid of fixed rows without children has no columns; nothing is placed then.
    const int32_t perLine = std::max(1, horizontalFirst ? columns : rows);
    // Rounds up in 64 bits, because a line may hold the largest 32-bit count and the sum would
    // overflow. Seven cells at 3 a line give 9 / 3 = 3.
    const int32_t linesNeeded = static_cast<int32_t>((static_cast<int64_t>(cells) + perLine - 1) / perLine);
    // Counts only what the cells occupy, so alignment and mirroring ignore empty room. If 5
    // columns and 4 rows fit, 7 cells filled row by row use 5 columns and 2 rows, and 3 cells use
    // 3 columns and 1 row.
    const int32_t usedColumns =
        horizontalFirst ? GridClampCount(columns, 1, cells) : GridClampCount(columns, 1, linesNeeded);
    const int32_t usedRows = horizontalFirst ? GridClampCount(rows, 1, linesNeeded) : GridClampCount(rows, 1, cells);

    const Vector2 required(
        static_cast<float>(usedColumns) * m_CellSize.x + static_cast<float>(usedColumns - 1) * m_Spacing.x,
        static_cast<float>(usedRows) * m_CellSize.y + static_cast<float>(usedRows - 1) * m_Spacing.y);
    const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    // Bit 0 mirrors the columns and bit 1 the rows, so the value 3 does both; the numbering of the
    // corners must keep to this.
    const int32_t corner = static_cast<int32_t>(m_StartCorner);
    const bool fromRight = (corner & 1) != 0;
    const bool fromBottom = (corner & 2) != 0;
    for (int32_t i = 0; i < cells; ++i)
    {
        // With 3 to a line, cell 5 lands in column 2, row 1 when rows fill first, and in column 1,
        // row 2 when columns do.
        int32_t column = horizontalFirst ? i % perLine : i / perLine;
        int32_t row = horizontalFirst ? i / perLine : i % perLine;
        // Mirrored within the used columns: of 3, column 0 becomes 2, so a part-filled last row
        // starts at the right.
        if (fromRight)
            column = usedColumns - 1 - column;
        if (fromBottom)
            row = usedRows - 1 - row;
        RectTransform* child = children[i].Get();
        SetChildAlongAxis(child, 0, start.x + (m_CellSize.x + m_Spacing.x) * static_cast<float>(column), m_CellSize.x);
        SetChildAlongAxis(child, 1, start.y + (m_CellSize.y + m_Spacing.y) * static_cast<float>(row), m_CellSize.y);
    }
}
}  // namespace MoxelEngine::UI

MOXEL_UI_ENUM(MoxelEngine::UI::GridLayoutGroup::Corner, "GridLayoutGroup/Corner");
MOXEL_UI_ENUM(MoxelEngine::UI::GridLayoutGroup::Axis, "GridLayoutGroup/Axis");
MOXEL_UI_ENUM(MoxelEngine::UI::GridLayoutGroup::Constraint, "GridLayoutGroup/Constraint");
MOXEL_UI_CLASS(MoxelEngine::UI::GridLayoutGroup, MoxelEngine::UI::LayoutGroup)
{
    // Goes with the two callback methods registered below; OnAfterDeserialize is where stored
    // values are repaired.
    klass.Implements<MoxelEngine::ISerializationCallbackReceiver>();
    OSTRAC_FIELDS(m_StartCorner, m_StartAxis, m_CellSize, m_Spacing, m_Constraint, m_ConstraintCount)
        .Private()
        .Attribute<MoxelEngine::SerializeField>();
    OSTRAC_METHOD(OnBeforeSerialize);
    OSTRAC_METHOD(OnAfterDeserialize);
}
