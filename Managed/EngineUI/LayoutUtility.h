// LayoutUtility: one answer per axis from the reports of every layout
// element on one rectangle. The highest priority present wins, among equal
// priorities the largest value; negative values never count, nor do
// disabled behaviours; with no usable value the default stands.
#pragma once

#include <cstdint>

#include "Managed/Engine/RectTransform.h"
#include "Managed/EngineUI/LayoutInterfaces.h"

namespace MoxelEngine::UI
{
class LayoutUtility
{
public:
    // Reads one of an element's values.
    using LayoutProperty = float (*)(ILayoutElement* element);

    // Axis 0 answers the width, any other axis the height.
    static float GetMinSize(RectTransform* rect, int32_t axis);
    static float GetPreferredSize(RectTransform* rect, int32_t axis);
    static float GetFlexibleSize(RectTransform* rect, int32_t axis);

    static float GetMinWidth(RectTransform* rect);
    // The larger of the resolved minimum and the resolved preferred width,
    // each resolved on its own, so the two may come from different elements.
    static float GetPreferredWidth(RectTransform* rect);
    static float GetFlexibleWidth(RectTransform* rect);
    static float GetMinHeight(RectTransform* rect);
    static float GetPreferredHeight(RectTransform* rect);
    static float GetFlexibleHeight(RectTransform* rect);

    // 0 for a missing or destroyed rectangle.
    static float GetLayoutProperty(RectTransform* rect, LayoutProperty property, float defaultValue);
    // Also tells the element that supplied the value: null while the default stands.
    static float GetLayoutProperty(RectTransform* rect, LayoutProperty property, float defaultValue,
                                   ILayoutElement** source);
};
}  // namespace MoxelEngine::UI
