// The row and column distribution and the two groups' registration.
#include "Managed/EngineUI/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Managed/Engine/ComponentAttributes.h"
#include "Managed/Engine/Debug.h"
#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/LayoutUtility.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
// Divides a group's length among its children, one after another along its direction and each on
// its own across it. For an axis, CalcAlongAxis has to run first: it adds up or compares the
// children's sizes and hands the totals to the base class. SetChildrenAlongAxis then reads the
// totals back and turns the rectangle's actual size into child sizes and positions. Both take
// their numbers from SizesOf, so the totals and the shares agree on what force expand adds.
void HorizontalOrVerticalLayoutGroup::OnAfterDeserialize()
{
    if (std::isfinite(m_Spacing))
        return;
    // NaN or infinity would otherwise spread through the running sums into the totals and child
    // positions. A negative spacing is finite and stays.
    m_Spacing = 0.0f;
    Debug::LogError(
        (std::string(GetClass()->GetName()) + ": a stored spacing that is not a finite number reads as 0").c_str());
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::SizesOf(RectTransform* child,
                                                                                     int32_t axis) const
{
    ChildSizes sizes{LayoutUtility::GetMinSize(child, axis), LayoutUtility::GetPreferredSize(child, axis),
                     LayoutUtility::GetFlexibleSize(child, axis)};
    // Force expand only lifts a flexible size to 1: 0 becomes 1, while 3 stays 3.
    if (axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight)
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int32_t axis, bool isVertical)
{
    const float combinedPadding = PaddingAlong(axis);
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    // True when the axis runs across the group's direction: axis 0 for a column, axis 1 for a row.
    const bool alongOtherAxis = isVertical != (axis == 1);
    RectList& children = *rectChildren();
    for (int32_t i = 0; i < children.Count(); ++i)
    {
        const ChildSizes sizes = SizesOf(children[i].Get(), axis);
        if (alongOtherAxis)
        {
            // Across the direction the largest child plus padding sets the total; without children
            // the padding alone remains.
            totalMin = std::max(sizes.min + combinedPadding, totalMin);
            totalPreferred = std::max(sizes.preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(sizes.flexible, totalFlexible);
        }
        else
        {
            totalMin += sizes.min + m_Spacing;
            totalPreferred += sizes.preferred + m_Spacing;
            totalFlexible += sizes.flexible;
        }
    }
    if (!alongOtherAxis && children.Count() > 0)
    {
        // The loop added a spacing after the last child too: three children at spacing 10 added
        // 30, but only 20 lies between them.
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    // Keeps the difference of the two totals, a divisor in SetChildrenAlongAxis, from being
    // negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int32_t axis, bool isVertical)
{
    const float size = rectTransform()->rect().size()[axis];
    const bool alongOtherAxis = isVertical != (axis == 1);
    RectList& children = *rectChildren();
    if (alongOtherAxis)
    {
        const float innerSize = size - PaddingAlong(axis);
        for (int32_t i = 0; i < children.Count(); ++i)
        {
            RectTransform* child = children[i].Get();
            const ChildSizes sizes = SizesOf(child, axis);
            // Minimum first: it wins over an upper bound below it; a flexible child may take the whole size.
            const float upperBound = sizes.flexible > 0.0f ? size : sizes.preferred;
            // With an inner size of 80, a minimum of 100 gives 100, an inflexible child preferring
            // 50 gets 50, and a flexible one with a smaller minimum gets 80.
            const float childSize =
                innerSize < sizes.min ? sizes.min : (innerSize > upperBound ? upperBound : innerSize);
            SetChildAlongAxis(child, axis, GetStartOffset(axis, childSize), childSize);
        }
        return;
    }

    const float totalMin = GetTotalMinSize(axis);
    const float totalPreferred = GetTotalPreferredSize(axis);
    const float totalFlexible = GetTotalFlexibleSize(axis);
    float position = static_cast<float>(axis == 0 ? padding()->left() : padding()->top());
    // Without flexible children a smaller block follows the alignment as a whole.
    if (totalFlexible == 0.0f && totalPreferred < size)
        position = GetStartOffset(axis, totalPreferred - PaddingAlong(axis));
    float minToPreferred = 0.0f;
    // Equal totals would divide by zero. Below the total minimum the clamp yields 0, so children
    // keep their minimums and may run past the end.
    if (totalMin != totalPreferred)
        minToPreferred = Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
    float flexibleMultiplier = 0.0f;
    if (size > totalPreferred && totalFlexible > 0.0f)
        flexibleMultiplier = (size - totalPreferred) / totalFlexible;
    for (int32_t i = 0; i < children.Count(); ++i)
    {
        RectTransform* child = children[i].Get();
        const ChildSizes sizes = SizesOf(child, axis);
        // Two children of minimum 20 and preferred 60, flexible 1 and 3, without padding or
        // spacing: a size of 80 gives 40 each; 200 leaves 80 over, so they get 80 and 120.
        const float childSize =
            sizes.min + (sizes.preferred - sizes.min) * minToPreferred + sizes.flexible * flexibleMultiplier;
        SetChildAlongAxis(child, axis, position, childSize);
        position += childSize + m_Spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal()
{
    // The base step must precede the totals; the vertical pass does not repeat it, so it relies on
    // this one having run.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
}  // namespace MoxelEngine::UI

MOXEL_UI_CLASS(MoxelEngine::UI::HorizontalOrVerticalLayoutGroup, MoxelEngine::UI::LayoutGroup)
{
    klass.Implements<MoxelEngine::ISerializationCallbackReceiver>();
    OSTRAC_FIELDS(m_Spacing, m_ChildForceExpandWidth, m_ChildForceExpandHeight)
        .Private()
        .Attribute<MoxelEngine::SerializeField>();
    OSTRAC_METHOD(OnBeforeSerialize);
    OSTRAC_METHOD(OnAfterDeserialize);
}
MOXEL_UI_CLASS(MoxelEngine::UI::HorizontalLayoutGroup, MoxelEngine::UI::HorizontalOrVerticalLayoutGroup) {}
MOXEL_UI_CLASS(MoxelEngine::UI::VerticalLayoutGroup, MoxelEngine::UI::HorizontalOrVerticalLayoutGroup) {}
