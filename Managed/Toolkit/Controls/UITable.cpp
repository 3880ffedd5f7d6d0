/*
 * Lays out children in two passes: the first measures each child and grows the bounds of its
 * column and row, the second places the children from those totals. Start looks up the enclosing
 * panel and drag area when asked to and requests a layout; later ones come from direct calls or
 * the repositionNow flag. Each layout gathers the children anew, then corrects scrolling or panel
 * position, and notifies last.
 */
#include "Managed/Toolkit/Controls/UITable.h"

#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/UIDraggablePanel.h"
#include "Managed/Toolkit/Controls/UIGrid.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Tools/WispMath.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
const std::vector<Ref<Transform>>& UITable::children()
{
    if (mChildren.empty())
        mChildren = LayoutChildren(transform().Get(), sorted, hideInactive);
    return mChildren;
}

void UITable::Start()
{
    mStarted = true;
    if (keepWithinPanel)
    {
        mPanel = WispTools::FindInParents<UIPanel>(gameObject().Get());
        mDrag = WispTools::FindInParents<UIDraggablePanel>(gameObject().Get());
    }
    Reposition();
}

void UITable::LateUpdate()
{
    if (!repositionNow)
        return;
    // Cleared before the layout, so a request made by an onReposition handler survives until the
    // next late update.
    repositionNow = false;
    Reposition();
}

void UITable::RepositionVariableSize(const std::vector<Ref<Transform>>& items)
{
    const int32_t n = static_cast<int32_t>(items.size());
    // Integer division plus one covers a partial last row: 7 children in 3 columns need 3 rows; 6
    // also get 3, the last unused.
    const int32_t rows = columns > 0 ? n / columns + 1 : 1;
    const int32_t cols = columns > 0 ? columns : n;
    // Every column's and row's bounds also hold the origin.
    std::vector<Bounds> cells(static_cast<size_t>(rows * cols));
    std::vector<Bounds> colBounds(static_cast<size_t>(cols));
    std::vector<Bounds> rowBounds(static_cast<size_t>(rows));
    const auto next = [this](int32_t& x, int32_t& y) {
        if (++x >= columns && columns > 0)
        {
            x = 0;
            ++y;
        }
    };
    int32_t x = 0;
    int32_t y = 0;
    for (const Ref<Transform>& t : items)
    {
        Bounds b = WispMath::CalculateRelativeWidgetBounds(t.Get(), t.Get());
        const Vector3 scale = t->localScale();
        // The child's own scale brings its bounds into the units of localPosition.
        b.set_min(Vector3::Scale(b.min(), scale));
        b.set_max(Vector3::Scale(b.max(), scale));
        cells[static_cast<size_t>(y * cols + x)] = b;
        colBounds[static_cast<size_t>(x)].Encapsulate(b);
        rowBounds[static_cast<size_t>(y)].Encapsulate(b);
        next(x, y);
    }
    x = 0;
    y = 0;
    float xOffset = 0.0f;
    float yOffset = 0.0f;
    for (const Ref<Transform>& t : items)
    {
        const Bounds& b = cells[static_cast<size_t>(y * cols + x)];
        const Bounds& col = colBounds[static_cast<size_t>(x)];
        const Bounds& row = rowBounds[static_cast<size_t>(y)];
        Vector3 pos = t->localPosition();
        // Extents minus centre is -min, so the sum reduces to xOffset - col.min.x + padding.x:
        // children of a column line up by their origins, not by their left edges.
        pos.x = xOffset + b.extents().x - b.center().x + (b.min().x - col.min().x) + padding.x;
        pos.y = direction == Direction::Down ? -yOffset - b.extents().y - b.center().y
                                             : yOffset + b.extents().y - b.center().y;
        // Going down, a cell 20 high in a row 50 high moves by (20 - 50) * 0.5 = -15, which leaves
        // 15 above and below it.
        pos.y += (b.max().y - b.min().y - row.max().y + row.min().y) * 0.5f - padding.y;
        xOffset += col.max().x - col.min().x + padding.x * 2.0f;
        t->set_localPosition(pos);
        const int32_t rowBefore = y;
        next(x, y);
        if (y != rowBefore)
        {
            xOffset = 0.0f;
            yOffset += row.size().y + padding.y * 2.0f;
        }
    }
}

void UITable::Reposition()
{
    if (!mStarted)
    {
        repositionNow = true;
        return;
    }
    // Emptied so that children() gathers afresh; items then refers to mChildren itself, not to a
    // copy.
    mChildren.clear();
    const std::vector<Ref<Transform>>& items = children();
    if (!items.empty())
        RepositionVariableSize(items);
    if (Alive(mDrag))
    {
        mDrag->UpdateScrollbars(true);
        mDrag->RestrictWithinBounds(true);
    }
    else if (Alive(mPanel))
    {
        mPanel->ConstrainTargetToBounds(transform(), true);
    }
    if (onReposition)
        onReposition->Invoke();
}
}  // namespace toolkit

OSTRAC_GAME_ENUM(toolkit::UITable::Direction, "UITable/Direction");
OSTRAC_GAME_CLASS(toolkit::UITable::OnReposition, ostrac::MulticastDelegate, "UITable/OnReposition")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
OSTRAC_GAME_CLASS(toolkit::UITable, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(columns, direction, padding, sorted, hideInactive, repositionNow, keepWithinPanel, onReposition);
}
