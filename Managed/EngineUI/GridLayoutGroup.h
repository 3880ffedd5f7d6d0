// GridLayoutGroup: places its rectangle's children in a grid of equal
// cells, whatever the children's own layout sizes say. The number of
// columns or rows is fixed by the constraint or follows from the space the
// group has; the occupied block follows the child alignment, and the start
// corner and axis decide the order the cells fill in.
//
// Stored values it cannot use are repaired after loading: a constraint
// count below 1 reads as 1, a cell size or spacing that is not a finite
// number as 0.
#pragma once

#include <cstdint>

#include "Managed/EngineUI/LayoutGroup.h"

namespace MoxelEngine::UI
{
class GridLayoutGroup : public LayoutGroup
{
public:
    enum class Corner : int32_t
    {
        UpperLeft = 0,
        UpperRight = 1,
        LowerLeft = 2,
        LowerRight = 3,
    };
    enum class Axis : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
    };
    enum class Constraint : int32_t
    {
        Flexible = 0,
        FixedColumnCount = 1,
        FixedRowCount = 2,
    };

    Corner startCorner() const { return m_StartCorner; }
    void set_startCorner(Corner value) { SetProperty(m_StartCorner, value); }
    Axis startAxis() const { return m_StartAxis; }
    void set_startAxis(Axis value) { SetProperty(m_StartAxis, value); }
    Vector2 cellSize() const { return m_CellSize; }
    void set_cellSize(Vector2 value) { SetProperty(m_CellSize, value); }
    // x between columns, y between rows.
    Vector2 spacing() const { return m_Spacing; }
    void set_spacing(Vector2 value) { SetProperty(m_Spacing, value); }
    Constraint constraint() const { return m_Constraint; }
    void set_constraint(Constraint value) { SetProperty(m_Constraint, value); }
    int32_t constraintCount() const { return m_ConstraintCount; }
    // Stores at least 1.
    void set_constraintCount(int32_t value);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    // Gives every child the cell size.
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    // Places the children along both axes.
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

    void OnBeforeSerialize() {}
    void OnAfterDeserialize();

private:
    OSTRAC_REGISTRATION_ACCESS;
    void SetCellsAlongAxis(int32_t axis);
    // How many cells fit along the axis in that length; unlimited for a
    // cell plus spacing of 0 or less.
    int32_t CellsThatFit(int32_t axis, float length);

    Corner m_StartCorner = Corner::UpperLeft;
    Axis m_StartAxis = Axis::Horizontal;
    Vector2 m_CellSize{100.0f, 100.0f};
    Vector2 m_Spacing{0.0f, 0.0f};
    Constraint m_Constraint = Constraint::Flexible;
    int32_t m_ConstraintCount = 2;
};
}  // namespace MoxelEngine::UI
