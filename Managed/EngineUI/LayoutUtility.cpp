// The layout queries over the elements of one rectangle.
#include "Managed/EngineUI/LayoutUtility.h"

#include <algorithm>
#include <limits>

#include "Managed/Engine/Behaviour.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/EngineUI/ComponentListPool.h"
#include "Managed/EngineUI/LayoutRebuilder.h"

namespace MoxelEngine::UI
{
// Resolves a rectangle's minimum, preferred and flexible sizes from the layout elements on it. The
// axis calls pick a width or height call, and these pass a small captureless getter to
// GetLayoutProperty, where the choice between elements is made. That method gathers the elements
// into a pooled list, scans it once and keeps no state between calls, so each query scans the
// components afresh.
float LayoutUtility::GetMinSize(RectTransform* rect, int32_t axis)
{
    return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect);
}

float LayoutUtility::GetPreferredSize(RectTransform* rect, int32_t axis)
{
    return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
}

float LayoutUtility::GetFlexibleSize(RectTransform* rect, int32_t axis)
{
    return axis == 0 ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
}

float LayoutUtility::GetMinWidth(RectTransform* rect)
{
    return GetLayoutProperty(
        rect, [](ILayoutElement* e) { return e->minWidth(); }, 0.0f);
}

float LayoutUtility::GetPreferredWidth(RectTransform* rect)
{
    // Two separate scans, joined so that the preferred width does not fall below the minimum: a
    // minimum of 80 and a preferred width of 50 give 80.
    return std::max(GetLayoutProperty(
                        rect, [](ILayoutElement* e) { return e->minWidth(); }, 0.0f),
                    GetLayoutProperty(
                        rect, [](ILayoutElement* e) { return e->preferredWidth(); }, 0.0f));
}

float LayoutUtility::GetFlexibleWidth(RectTransform* rect)
{
    return GetLayoutProperty(
        rect, [](ILayoutElement* e) { return e->flexibleWidth(); }, 0.0f);
}

float LayoutUtility::GetMinHeight(RectTransform* rect)
{
    return GetLayoutProperty(
        rect, [](ILayoutElement* e) { return e->minHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredHeight(RectTransform* rect)
{
    return std::max(GetLayoutProperty(
                        rect, [](ILayoutElement* e) { return e->minHeight(); }, 0.0f),
                    GetLayoutProperty(
                        rect, [](ILayoutElement* e) { return e->preferredHeight(); }, 0.0f));
}

float LayoutUtility::GetFlexibleHeight(RectTransform* rect)
{
    return GetLayoutProperty(
        rect, [](ILayoutElement* e) { return e->flexibleHeight(); }, 0.0f);
}

float LayoutUtility::GetLayoutProperty(RectTransform* rect, LayoutProperty property, float defaultValue)
{
    // The full overload writes through its source pointer unconditionally, so it needs a real
    // place to write even when the caller has no use for the answer.
    ILayoutElement* source = nullptr;
    return GetLayoutProperty(rect, property, defaultValue, &source);
}

float LayoutUtility::GetLayoutProperty(RectTransform* rect, LayoutProperty property, float defaultValue,
                                       ILayoutElement** source)
{
    *source = nullptr;
    // This exit gives 0 whatever defaultValue is; the default applies only to a live rectangle
    // without a usable report.
    if (MoxelEngine::Object::EqualsNull(rect))
        return 0.0f;
    float value = defaultValue;
    // Starting from the lowest integer lets an element of any higher priority replace the default,
    // even with a smaller value.
    int32_t bestPriority = std::numeric_limits<int32_t>::min();
    PooledObject<ComponentListPool::List> components(ComponentListPool::Pool());
    LayoutRebuilder::GatherEnabled<ILayoutElement>(rect, components.Get());
    for (int32_t i = 0; i < components->Count(); ++i)
    {
        // The cast result is used without a test, so the scan depends on GatherEnabled listing
        // layout elements only.
        auto* element = dynamic_cast<ILayoutElement*>((*components)[i].Get());
        const int32_t priority = element->layoutPriority();
        if (priority < bestPriority)
            continue;
        // A negative report is skipped before bestPriority changes, so it does not shut out lower
        // priorities. Reports of 50 at priority 0, 30 and 40 at priority 1, and -1 at priority 2
        // give 40.
        const float reported = property(element);
        if (reported < 0.0f)
            continue;
        // An equal value of equal priority keeps the earlier element.
        if (priority > bestPriority || reported > value)
        {
            value = reported;
            bestPriority = priority;
            *source = element;
        }
    }
    return value;
}
}  // namespace MoxelEngine::UI
