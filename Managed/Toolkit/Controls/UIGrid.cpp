/*
 * Walks the children once and gives each the next free cell, keeping its depth. Start lays out
 * immediately, and later changes are requested through repositionNow, which Update turns into a
 * single layout per frame however often it was set. LayoutChildren supplies the filtered, ordered
 * list.
 */
#include "Managed/Toolkit/Controls/UIGrid.h"

#include <algorithm>

#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/UIDraggablePanel.h"
#include "Managed/Toolkit/Tools/WispTools.h"
#include "Platform/ScriptRuntime/InvariantCompare.h"

namespace toolkit
{
std::vector<Ref<Transform>> LayoutChildren(Transform* parent, bool sorted, bool hideInactive)
{
    std::vector<Ref<Transform>> children;
    for (int32_t i = 0; i < parent->childCount(); ++i)
    {
        Ref<Transform> child = parent->GetChild(i);
        if (!Alive(child) || !Alive(child->gameObject()))
            continue;
        if (hideInactive && !WispTools::GetActive(child->gameObject()))
            continue;
        children.push_back(std::move(child));
    }
    if (sorted)
    {
        // std::sort needs a strict ordering, hence "less than 0": equal names must compare false
        // both ways.
        std::sort(children.begin(), children.end(), [](const Ref<Transform>& a, const Ref<Transform>& b) {
            return UIGrid::SortByName(a.Get(), b.Get()) < 0;
        });
    }
    return children;
}

int32_t UIGrid::SortByName(Transform* a, Transform* b)
{
    return ostrac::CompareInvariant(a->gameObject()->name().Get(), b->gameObject()->name().Get());
}

void UIGrid::Start()
{
    mStarted = true;
    Reposition();
}

void UIGrid::Update()
{
    // Cleared before the layout, so Reposition does not run again on the next frame.
    if (!repositionNow)
        return;
    repositionNow = false;
    Reposition();
}

void UIGrid::Reposition()
{
    if (!mStarted)
    {
        repositionNow = true;
        return;
    }
    int32_t x = 0;
    int32_t y = 0;
    for (const Ref<Transform>& t : LayoutChildren(transform().Get(), sorted, hideInactive))
    {
        const float depth = t->localPosition().z;
        t->set_localPosition(
            arrangement == Arrangement::Horizontal
                ? Vector3(cellWidth * static_cast<float>(x), -cellHeight * static_cast<float>(y), depth)
                : Vector3(cellWidth * static_cast<float>(y), -cellHeight * static_cast<float>(x), depth));
        // x counts along the line and y counts lines. With maxPerLine at 3 and cells of 200, the
        // fourth child lands at (0, -200) in rows or (200, 0) in columns. A maxPerLine of 0 or
        // less never wraps.
        if (++x >= maxPerLine && maxPerLine > 0)
        {
            x = 0;
            ++y;
        }
    }
    // The layout changed the contents' extent, so the panel must measure its bounds again.
    if (const Ref<UIDraggablePanel> drag = WispTools::FindInParents<UIDraggablePanel>(gameObject().Get()); Alive(drag))
        drag->UpdateScrollbars(true);
}
}  // namespace toolkit

OSTRAC_GAME_ENUM(toolkit::UIGrid::Arrangement, "UIGrid/Arrangement");
OSTRAC_GAME_CLASS(toolkit::UIGrid, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(arrangement, maxPerLine, cellWidth, cellHeight, repositionNow, sorted, hideInactive);
}
