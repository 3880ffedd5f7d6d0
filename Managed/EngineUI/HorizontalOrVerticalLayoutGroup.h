// The row and column groups: HorizontalOrVerticalLayoutGroup lays its
// children out one after another along its own direction and sizes each
// of them on its own across it; HorizontalLayoutGroup and
// VerticalLayoutGroup only choose the direction.
//
// Along the direction, children get their minimum sizes while the group is
// at its total minimum, move linearly towards their preferred sizes as the
// group grows to its total preferred size, and share any space beyond that
// in proportion to their flexible sizes (at least 1 each with force
// expand). A stored spacing that is not a finite number reads as 0.
#pragma once

#include "Managed/EngineUI/LayoutGroup.h"

namespace MoxelEngine::UI
{
class HorizontalOrVerticalLayoutGroup : public LayoutGroup
{
public:
    float spacing() const { return m_Spacing; }
    void set_spacing(float value) { SetProperty(m_Spacing, value); }
    bool childForceExpandWidth() const { return m_ChildForceExpandWidth; }
    void set_childForceExpandWidth(bool value) { SetProperty(m_ChildForceExpandWidth, value); }
    bool childForceExpandHeight() const { return m_ChildForceExpandHeight; }
    void set_childForceExpandHeight(bool value) { SetProperty(m_ChildForceExpandHeight, value); }

    void OnBeforeSerialize() {}
    // Logs and repairs a spacing that is not finite.
    void OnAfterDeserialize();

protected:
    // The totals of one axis; along means the axis is the group's direction.
    void CalcAlongAxis(int32_t axis, bool isVertical);
    // Sizes and places every child along one axis.
    void SetChildrenAlongAxis(int32_t axis, bool isVertical);

private:
    OSTRAC_REGISTRATION_ACCESS;
    struct ChildSizes
    {
        float min, preferred, flexible;
    };
    ChildSizes SizesOf(RectTransform* child, int32_t axis) const;

    float m_Spacing = 0.0f;
    bool m_ChildForceExpandWidth = true;
    bool m_ChildForceExpandHeight = true;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};
}  // namespace MoxelEngine::UI
