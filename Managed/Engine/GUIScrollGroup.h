// MoxelEngine.GUIScrollGroup: a layout group whose content may be larger
// than its own rectangle. It keeps the content's size range apart from its
// own, and decides when a scroll bar is needed, which narrows or shortens
// the room the content is laid out in.
#pragma once

#include "Managed/Engine/GUILayoutGroup.h"

namespace MoxelEngine
{
class GUIScrollGroup : public GUILayoutGroup
{
public:
    void CalcWidth() override;
    void CalcHeight() override;
    void SetHorizontal(float x, float width) override;
    void SetVertical(float y, float height) override;

    float calcMinWidth = 0.0f;
    float calcMaxWidth = 0.0f;
    float calcMinHeight = 0.0f;
    float calcMaxHeight = 0.0f;
    float clientWidth = 0.0f;
    float clientHeight = 0.0f;
    bool allowHorizontalScroll = true;
    bool allowVerticalScroll = true;
    bool needsHorizontalScrollbar = false;
    bool needsVerticalScrollbar = false;
    ostrac::Ref<GUIStyle> horizontalScrollbar;
    ostrac::Ref<GUIStyle> verticalScrollbar;

private:
    // The room a horizontal bar takes below the content.
    float HorizontalBarHeight();
    // The room a vertical bar takes beside the content.
    float VerticalBarWidth();
};
}  // namespace MoxelEngine
