// The layout group's child collection, placement steps, marking and
// registration.
#include "Managed/EngineUI/LayoutGroup.h"

#include "Managed/Engine/ComponentAttributes.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/ComponentListPool.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/LayoutRebuilder.h"
#include "Managed/EngineUI/PooledObject.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
// Gives layout groups their shared steps for one rebuild. The horizontal calculation collects the
// children taking part and clears the tracker; a derived group then stores its totals through
// SetLayoutInputForAxis, which the width and height getters report. In the control passes the
// group can find its starting point with GetStartOffset and place children with SetChildAlongAxis,
// which records them in m_Tracker. Changes to the group only mark the layout tree, and the work
// waits for the rebuilder.
ostrac::Ref<RectTransform> LayoutGroup::rectTransform()
{
    if (!m_Rect)
        m_Rect = GetComponent<RectTransform>();
    return m_Rect;
}

ostrac::Ref<RectOffset> LayoutGroup::padding()
{
    if (!m_Padding)
        m_Padding = RectOffset::Create();
    return m_Padding;
}

bool LayoutGroup::TakesPart(RectTransform* child)
{
    if (!child->gameObject()->activeInHierarchy())
        return false;
    // The first ignorer decides, whether it is enabled or not.
    PooledObject<ComponentListPool::List> components(ComponentListPool::Pool());
    child->GetComponents<Component>(ostrac::Ref<ComponentListPool::List>(components.Get()));
    for (int32_t i = 0; i < components->Count(); ++i)
        if (auto* ignorer = dynamic_cast<ILayoutIgnorer*>((*components)[i].Get()))
            return !ignorer->ignoreLayout();
    return true;
}

void LayoutGroup::CalculateLayoutInputHorizontal()
{
    // The list is refilled in child order on each horizontal calculation, so the vertical steps of
    // the same rebuild see the same children.
    m_RectChildren->Clear();
    RectTransform* rect = rectTransform().Get();
    for (int32_t i = 0; i < rect->childCount(); ++i)
    {
        // The cast gives null for a child that is not a RectTransform, and such a child is
        // skipped.
        ostrac::Ref<RectTransform> child = ostrac::As<RectTransform>(rect->GetChild(i).Get());
        if (child && TakesPart(child.Get()))
            m_RectChildren->Add(child);
    }
    // Releases children driven by the previous rebuild, including those that no longer take part;
    // placing a child adds it again.
    m_Tracker.Clear();
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis)
{
    m_TotalMinSize[axis] = totalMin;
    m_TotalPreferredSize[axis] = totalPreferred;
    m_TotalFlexibleSize[axis] = totalFlexible;
}

float LayoutGroup::PaddingAlong(int32_t axis)
{
    return static_cast<float>(axis == 0 ? padding()->horizontal() : padding()->vertical());
}

float LayoutGroup::GetStartOffset(int32_t axis, float requiredSpaceWithoutPadding)
{
    const float requiredSpace = requiredSpaceWithoutPadding + PaddingAlong(axis);
    // Negative when the content is larger than the rectangle; a centred group then starts before
    // its leading padding and overflows at both ends.
    const float surplusSpace = rectTransform()->rect().size()[axis] - requiredSpace;
    const int32_t anchor = static_cast<int32_t>(m_ChildAlignment);
    // The alignment value is read as a 3 by 3 grid, column by remainder and row by quotient. Value
    // 5 gives column 2, a factor of 1.0, and row 1, a factor of 0.5.
    const float alignmentOnAxis = static_cast<float>(axis == 0 ? anchor % 3 : anchor / 3) * 0.5f;
    const float leadingPadding = static_cast<float>(axis == 0 ? padding()->left() : padding()->top());
    // With a width of 300, content of 200, padding of 10 left and 20 right and a factor of 0.5,
    // the surplus is 70 and the start is 10 + 35 = 45.
    return leadingPadding + surplusSpace * alignmentOnAxis;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int32_t axis, float position, float size)
{
    if (child == nullptr)
        return;
    // Covers both axes even though one call places the child along a single axis.
    m_Tracker.Add(this, child, kDrivenByGroup);
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, position,
                                         size);
}

bool LayoutGroup::isRootLayoutGroup()
{
    ostrac::Ref<RectTransform> parent = ostrac::As<RectTransform>(transform()->parent().Get());
    // A null parent counts as having no group, so a group at the top is a root.
    return !LayoutRebuilder::ValidLayoutGroup(parent.Get());
}

void LayoutGroup::OnEnable()
{
    UIBehaviour::OnEnable();
    SetDirty();
}

void LayoutGroup::OnDisable()
{
    m_Tracker.Clear();
    // Marks without SetDirty, whose IsActive() test could drop the request while the group is
    // being disabled.
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform().Get());
    UIBehaviour::OnDisable();
}

void LayoutGroup::OnRectTransformDimensionsChange()
{
    UIBehaviour::OnRectTransformDimensionsChange();
    if (isRootLayoutGroup())
        SetDirty();
}

void LayoutGroup::SetDirty()
{
    if (!IsActive())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform().Get());
}
}  // namespace MoxelEngine::UI

MOXEL_UI_CLASS(MoxelEngine::UI::LayoutGroup, MoxelEngine::EventSystems::UIBehaviour)
{
    using MoxelEngine::SerializeField;
    // The rebuilder selects components by these declared interfaces and then casts to the C++
    // ones, so the two lists must agree.
    klass.Implements<MoxelEngine::UI::ILayoutElement>();
    klass.Implements<MoxelEngine::UI::ILayoutGroup>();
    klass.Attribute<MoxelEngine::RequireComponent, MoxelEngine::RectTransform>();
    klass.Attribute<MoxelEngine::DisallowMultipleComponent>();
    klass.Attribute<MoxelEngine::ExecuteInEditMode>();
    OSTRAC_FIELDS(m_Padding).Private().Attribute<SerializeField>();
    // Earlier data stored the alignment under its short name.
    OSTRAC_FIELDS(m_ChildAlignment)
        .Private()
        .Attribute<SerializeField>()
        .Attribute<MoxelEngine::Serialization::FormerlySerializedAsAttribute>("m_Alignment");
    // Working state that the lookup and the next calculation fill again.
    OSTRAC_FIELDS(m_Rect, m_TotalMinSize, m_TotalPreferredSize, m_TotalFlexibleSize, m_RectChildren)
        .Private()
        .NotSerialized();
}
