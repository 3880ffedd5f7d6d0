// LayoutGroup: the base of the UI's layout components (horizontal, vertical,
// grid), which size and place their rectangle's children. It collects the
// children that take part, keeps the totals it reports to its own parent
// as a layout element, and offers the placement steps the groups share.
// Changing one of its properties marks its rectangle's layout tree for a
// rebuild.
#pragma once

#include <cstdint>

#include "Managed/Engine/DrivenRectTransformTracker.h"
#include "Managed/Engine/RectOffset.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/Engine/TextAnchor.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/EngineUI/EventSystems/UIBehaviour.h"
#include "Managed/EngineUI/LayoutInterfaces.h"
#include "Managed/EngineUI/SetPropertyUtility.h"
#include "Platform/ScriptRuntime/List.h"

namespace MoxelEngine::UI
{
class LayoutGroup : public EventSystems::UIBehaviour, public ILayoutElement, public ILayoutGroup
{
public:
    using RectList = ostrac::List<ostrac::Ref<RectTransform>>;

    // Made on first use (zero on every side), so that a group can be made
    // where no engine runs. The same offset object marks nothing, nor do
    // changes made inside it.
    ostrac::Ref<RectOffset> padding();
    void set_padding(const ostrac::Ref<RectOffset>& value) { SetProperty(m_Padding, value); }
    TextAnchor childAlignment() const { return m_ChildAlignment; }
    void set_childAlignment(TextAnchor value) { SetProperty(m_ChildAlignment, value); }
    // Found when first asked.
    ostrac::Ref<RectTransform> rectTransform();
    // The children the last horizontal calculation found taking part.
    const ostrac::Ref<RectList>& rectChildren() const { return m_RectChildren; }

    // Collects the children that take part; the groups then add their totals.
    void CalculateLayoutInputHorizontal() override;
    float minWidth() override { return m_TotalMinSize.x; }
    float preferredWidth() override { return m_TotalPreferredSize.x; }
    float flexibleWidth() override { return m_TotalFlexibleSize.x; }
    float minHeight() override { return m_TotalMinSize.y; }
    float preferredHeight() override { return m_TotalPreferredSize.y; }
    float flexibleHeight() override { return m_TotalFlexibleSize.y; }
    int32_t layoutPriority() override { return 0; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDidApplyAnimationProperties() override { SetDirty(); }
    // A nested group is resized by its parent's rebuild, so only a root marks itself.
    void OnRectTransformDimensionsChange() override;
    virtual void OnTransformChildrenChanged() { SetDirty(); }

protected:
    float GetTotalMinSize(int32_t axis) const { return m_TotalMinSize[axis]; }
    float GetTotalPreferredSize(int32_t axis) const { return m_TotalPreferredSize[axis]; }
    float GetTotalFlexibleSize(int32_t axis) const { return m_TotalFlexibleSize[axis]; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis);
    // Where the first child sits along the axis for content of that size
    // (padding left out), after the padding and the alignment's share of
    // the space left over.
    float GetStartOffset(int32_t axis, float requiredSpaceWithoutPadding);
    // Places the child from the parent's left (axis 0) or top (axis 1) edge.
    void SetChildAlongAxis(RectTransform* child, int32_t axis, float position, float size);
    // Padding of both ends along the axis.
    float PaddingAlong(int32_t axis);
    // True when no enabled group on the parent lays this one out, as the
    // rebuilder's climb decides.
    bool isRootLayoutGroup();

    // Stores a value that differs from the current one and marks the group.
    template <class X> void SetProperty(ostrac::Ref<X>& currentValue, const ostrac::Ref<X>& newValue)
    {
        if (SetPropertyUtility::SetClass(currentValue, newValue))
            SetDirty();
    }
    template <class T> void SetProperty(T& currentValue, const T& newValue)
    {
        if (SetPropertyUtility::SetStruct(currentValue, newValue))
            SetDirty();
    }

    // Marks the group's layout tree for a rebuild; nothing while it is not active.
    void SetDirty();

    // What a group drives on each child it places.
    static constexpr DrivenTransformProperties kDrivenByGroup =
        static_cast<DrivenTransformProperties>(static_cast<int32_t>(DrivenTransformProperties::Anchors) |
                                               static_cast<int32_t>(DrivenTransformProperties::AnchoredPosition) |
                                               static_cast<int32_t>(DrivenTransformProperties::SizeDelta));

    DrivenRectTransformTracker m_Tracker;

private:
    OSTRAC_REGISTRATION_ACCESS;
    // Whether the child takes part: active, and no ignorer on it says to leave it out.
    static bool TakesPart(RectTransform* child);

    ostrac::Ref<RectOffset> m_Padding;
    TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;
    ostrac::Ref<RectTransform> m_Rect;
    Vector2 m_TotalMinSize{0.0f, 0.0f};
    Vector2 m_TotalPreferredSize{0.0f, 0.0f};
    Vector2 m_TotalFlexibleSize{0.0f, 0.0f};
    ostrac::Ref<RectList> m_RectChildren = RectList::Create();
};
}  // namespace MoxelEngine::UI
