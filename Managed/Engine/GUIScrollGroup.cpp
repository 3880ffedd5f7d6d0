// GUIScrollGroup: the group rules run on the content's own range, then the
// scroll group's size is limited and scroll bars decided. When the content
// turns out taller than the room, the content is laid out again at the
// width left beside a vertical bar, since wrapped text grows taller there.
#include "Managed/Engine/GUIScrollGroup.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
// A scroll view's content may shrink to this when it can scroll.
constexpr float kScrollMinimumSize = 32.0f;
}  // namespace

// Only the top margin counts, the gap between content and bar: a fixed height of 15 and a top
// margin of 1 take 16 from the content.
float GUIScrollGroup::HorizontalBarHeight()
{
    GUIStyle& bar = Deref(horizontalScrollbar);
    return bar.fixedHeight() + static_cast<float>(Deref(bar.margin()).top());
}

float GUIScrollGroup::VerticalBarWidth()
{
    GUIStyle& bar = Deref(verticalScrollbar);
    return bar.fixedWidth() + static_cast<float>(Deref(bar.margin()).left());
}

// The group's own limits are set aside first because the base pass measures into the same two
// fields. With those cleared, calcMinWidth and calcMaxWidth come from the content; without
// horizontal scrolling the limits stay in force and the base result stands.
void GUIScrollGroup::CalcWidth()
{
    const float rememberedMin = minWidth;
    const float rememberedMax = maxWidth;
    if (allowHorizontalScroll)
    {
        minWidth = 0.0f;
        maxWidth = 0.0f;
    }
    GUILayoutGroup::CalcWidth();
    calcMinWidth = minWidth;
    calcMaxWidth = maxWidth;
    if (!allowHorizontalScroll)
        return;
    // A content minimum of 300 becomes 32, while one of 20 stays 20. A remembered minimum other
    // than zero then replaces either figure; zero counts as not set.
    if (minWidth > kScrollMinimumSize)
        minWidth = kScrollMinimumSize;
    if (rememberedMin != 0.0f)
        minWidth = rememberedMin;
    if (rememberedMax != 0.0f)
    {
        maxWidth = rememberedMax;
        stretchWidth = 0;
    }
}

// Must follow SetHorizontal, which decides needsHorizontalScrollbar.
void GUIScrollGroup::CalcHeight()
{
    const float rememberedMin = minHeight;
    const float rememberedMax = maxHeight;
    if (allowVerticalScroll)
    {
        minHeight = 0.0f;
        maxHeight = 0.0f;
    }
    GUILayoutGroup::CalcHeight();
    calcMinHeight = minHeight;
    calcMaxHeight = maxHeight;
    // The bar is added after the content range was saved, so calcMinHeight stays free of it. The
    // limit of 32 below covers content and bar together: 10 plus a bar of 16 stays 26, but 40 plus
    // 16 drops to 32.
    if (needsHorizontalScrollbar)
    {
        const float bar = HorizontalBarHeight();
        minHeight += bar;
        maxHeight += bar;
    }
    if (!allowVerticalScroll)
        return;
    if (minHeight > kScrollMinimumSize)
        minHeight = kScrollMinimumSize;
    if (rememberedMin != 0.0f)
        minHeight = rememberedMin;
    if (rememberedMax != 0.0f)
    {
        maxHeight = rememberedMax;
        stretchHeight = 0;
    }
}

void GUIScrollGroup::SetHorizontal(float x, float width)
{
    float client = width;
    if (needsVerticalScrollbar)
        client -= VerticalBarWidth();
    // With a width of 200 and a vertical bar of 16, client is 184. A content minimum of 300 then
    // brings a horizontal bar: children are placed over 300, while rect is put back to the outer
    // 200.
    if (allowHorizontalScroll && client < calcMinWidth)
    {
        needsHorizontalScrollbar = true;
        minWidth = calcMinWidth;
        maxWidth = calcMaxWidth;
        GUILayoutGroup::SetHorizontal(x, calcMinWidth);
        rect.set_width(width);
        clientWidth = calcMinWidth;
        return;
    }
    needsHorizontalScrollbar = false;
    if (allowHorizontalScroll)
    {
        minWidth = calcMinWidth;
        maxWidth = calcMaxWidth;
    }
    GUILayoutGroup::SetHorizontal(x, client);
    rect.set_width(width);
    clientWidth = client;
}

void GUIScrollGroup::SetVertical(float y, float height)
{
    float client = height;
    if (needsHorizontalScrollbar)
        client -= HorizontalBarHeight();
    if (allowVerticalScroll && client < calcMinHeight)
    {
        if (!needsHorizontalScrollbar && !needsVerticalScrollbar)
        {
            // The vertical bar takes width, so the children are placed again beside it. From 200
            // less 16 comes 184, raised to calcMinWidth if that is larger, which keeps the nested
            // SetHorizontal from asking for a horizontal bar.
            clientWidth = rect.width() - VerticalBarWidth();
            if (clientWidth < calcMinWidth)
                clientWidth = calcMinWidth;
            const float outerWidth = rect.width();
            SetHorizontal(rect.x(), clientWidth);
            // Measures again at the new width and so renews calcMinHeight, which the placement
            // below uses.
            CalcHeight();
            rect.set_width(outerWidth);
            // Set only after the nested SetHorizontal, which would otherwise subtract the bar's
            // width a second time.
            needsVerticalScrollbar = true;
        }
        const float rememberedMin = minHeight;
        const float rememberedMax = maxHeight;
        // The base must place children by the content's range; the group's own limits come back
        // right after.
        minHeight = calcMinHeight;
        maxHeight = calcMaxHeight;
        GUILayoutGroup::SetVertical(y, calcMinHeight);
        minHeight = rememberedMin;
        maxHeight = rememberedMax;
        rect.set_height(height);
        clientHeight = calcMinHeight;
        return;
    }
    if (allowVerticalScroll)
    {
        minHeight = calcMinHeight;
        maxHeight = calcMaxHeight;
    }
    GUILayoutGroup::SetVertical(y, client);
    rect.set_height(height);
    clientHeight = client;
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::GUIScrollGroup, MoxelEngine::GUILayoutGroup)
{
    OSTRAC_FIELDS(calcMinWidth, calcMaxWidth, calcMinHeight, calcMaxHeight, clientWidth, clientHeight,
                  allowHorizontalScroll, allowVerticalScroll, needsHorizontalScrollbar, needsVerticalScrollbar,
                  horizontalScrollbar, verticalScrollbar);
}
