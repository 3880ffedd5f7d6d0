// The fitters' sizing and registration.
#include "Managed/EngineUI/LayoutFitters.h"

#include <cmath>

#include "Managed/Engine/ComponentAttributes.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/LayoutRebuilder.h"
#include "Managed/EngineUI/LayoutUtility.h"
#include "Managed/EngineUI/SetPropertyUtility.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
// Two fitters that size their own rectangle at different moments. ContentSizeFitter only marks the
// layout when something changes; its sizing happens later, when the rebuilder's control passes
// call SetLayoutHorizontal and then SetLayoutVertical. AspectRatioFitter works at once: its
// setters, enabling and dimension changes lead straight to UpdateRect, and its layout pass methods
// are empty. Both enter the properties they drive in m_Tracker before writing them, and clear it
// when disabled.
ostrac::Ref<RectTransform> ContentSizeFitter::rectTransform()
{
    if (!m_Rect)
        m_Rect = GetComponent<RectTransform>();
    return m_Rect;
}

void ContentSizeFitter::set_horizontalFit(FitMode value)
{
    if (SetPropertyUtility::SetStruct(m_HorizontalFit, value))
        SetDirty();
}

void ContentSizeFitter::set_verticalFit(FitMode value)
{
    if (SetPropertyUtility::SetStruct(m_VerticalFit, value))
        SetDirty();
}

void ContentSizeFitter::SetDirty()
{
    if (IsActive())
        LayoutRebuilder::MarkLayoutForRebuild(rectTransform().Get());
}

// Marks directly rather than through SetDirty, which does nothing once IsActive() is false.
void ContentSizeFitter::OnDisable()
{
    m_Tracker.Clear();
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform().Get());
}

void ContentSizeFitter::SetLayoutHorizontal()
{
    // Cleared only here because the horizontal pass runs first. Clearing in the vertical pass too
    // would drop the width entry just added.
    m_Tracker.Clear();
    HandleSelfFittingAlongAxis(0);
}

void ContentSizeFitter::SetLayoutVertical() { HandleSelfFittingAlongAxis(1); }

void ContentSizeFitter::HandleSelfFittingAlongAxis(int32_t axis)
{
    const FitMode mode = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    // Leaving before the tracker is touched keeps an unconstrained axis free for others to set.
    if (mode == FitMode::Unconstrained)
        return;
    RectTransform* rect = rectTransform().Get();
    m_Tracker.Add(this, rect,
                  axis == 0 ? DrivenTransformProperties::SizeDeltaX : DrivenTransformProperties::SizeDeltaY);
    // The rebuilder's calculation pass for this axis has already run, so the elements' sizes are
    // current. Every mode that reaches this line other than MinSize takes the preferred size.
    const float size =
        mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
    // The cast relies on the Axis enum numbering the axes as this method does, 0 for horizontal
    // and 1 for vertical.
    rect->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}
}  // namespace MoxelEngine::UI

MOXEL_UI_ENUM(MoxelEngine::UI::ContentSizeFitter::FitMode, "ContentSizeFitter/FitMode");
MOXEL_UI_CLASS(MoxelEngine::UI::ContentSizeFitter, MoxelEngine::EventSystems::UIBehaviour)
{
    klass.Implements<MoxelEngine::UI::ILayoutSelfController>();
    // rectTransform() looks the component up on the same object, so the fitter depends on one
    // being there.
    klass.Attribute<MoxelEngine::RequireComponent, MoxelEngine::RectTransform>();
    klass.Attribute<MoxelEngine::ExecuteInEditMode>();
    OSTRAC_FIELDS(m_HorizontalFit, m_VerticalFit).Private().Attribute<MoxelEngine::SerializeField>();
    // Only a cached lookup, which rectTransform() fills again when it is empty.
    OSTRAC_FIELDS(m_Rect).Private().NotSerialized();
}

namespace MoxelEngine::UI
{
ostrac::Ref<RectTransform> AspectRatioFitter::rectTransform()
{
    if (!m_Rect)
        m_Rect = GetComponent<RectTransform>();
    return m_Rect;
}

void AspectRatioFitter::set_aspectMode(AspectMode value)
{
    if (SetPropertyUtility::SetStruct(m_AspectMode, value))
        SetDirty();
}

void AspectRatioFitter::set_aspectRatio(float value)
{
    if (SetPropertyUtility::SetStruct(m_AspectRatio, value))
        SetDirty();
}

// Resizes immediately instead of queuing a rebuild.
void AspectRatioFitter::SetDirty()
{
    if (IsActive())
        UpdateRect();
}

void AspectRatioFitter::OnDisable()
{
    m_Tracker.Clear();
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform().Get());
}

// Gives (0, 0) when there is no parent or the parent is not a RectTransform, so callers need no
// null test.
Vector2 AspectRatioFitter::GetParentSize()
{
    ostrac::Ref<RectTransform> parent = ostrac::As<RectTransform>(rectTransform()->parent().Get());
    return parent ? parent->rect().size() : Vector2(0.0f, 0.0f);
}

float AspectRatioFitter::GetSizeDeltaToProduceSize(float size, int32_t axis)
{
    ostrac::Ref<RectTransform> rect = rectTransform();
    // The anchors already span a share of the parent, and the delta is what remains. With a parent
    // 200 wide, anchors at 0 and 1 and a wanted size of 150, it is 150 - 200 * 1 = -50; with both
    // anchors at one point it is the size itself.
    return size - GetParentSize()[axis] * (rect->anchorMax()[axis] - rect->anchorMin()[axis]);
}

void AspectRatioFitter::UpdateRect()
{
    // Tested here as well as in SetDirty, because OnRectTransformDimensionsChange calls this
    // method directly.
    if (!IsActive())
        return;
    // Cleared before the ratio and the mode are looked at, so an unusable ratio or mode None
    // leaves nothing marked as driven.
    m_Tracker.Clear();
    // A ratio of 0, below it or not a number would give the rectangle an infinite or undefined size.
    if (!(std::isfinite(m_AspectRatio) && m_AspectRatio > 0.0f))
        return;
    RectTransform* rect = rectTransform().Get();
    switch (m_AspectMode)
    {
        case AspectMode::WidthControlsHeight:
            m_Tracker.Add(this, rect, DrivenTransformProperties::SizeDeltaY);
            // A width of 200 at ratio 2 gives a height of 100; the width stays free.
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect->rect().width() / m_AspectRatio);
            break;
        case AspectMode::HeightControlsWidth:
            m_Tracker.Add(this, rect, DrivenTransformProperties::SizeDeltaX);
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rect->rect().height() * m_AspectRatio);
            break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            // Both parent modes take over anchors, position and size together, since each of them
            // is overwritten below.
            m_Tracker.Add(this, rect,
                          static_cast<DrivenTransformProperties>(
                              static_cast<int32_t>(DrivenTransformProperties::Anchors) |
                              static_cast<int32_t>(DrivenTransformProperties::AnchoredPosition) |
                              static_cast<int32_t>(DrivenTransformProperties::SizeDelta)));
            // The anchors must be stretched before the delta is worked out, as
            // GetSizeDeltaToProduceSize reads them back.
            rect->set_anchorMin(Vector2(0.0f, 0.0f));
            rect->set_anchorMax(Vector2(1.0f, 1.0f));
            rect->set_anchoredPosition(Vector2(0.0f, 0.0f));
            // An axis left at 0 matches the parent exactly, so only the other axis is computed.
            Vector2 sizeDelta(0.0f, 0.0f);
            // For a 400 by 100 parent and ratio 2, 100 * 2 = 200 is below 400. FitInParent then
            // sets x to 200 - 400 = -200, giving 200 by 100; EnvelopeParent sets y to 200 - 100 =
            // 100, giving 400 by 200.
            const Vector2 parent = GetParentSize();
            // Wider than the ratio: a fitting rectangle takes the parent's height, an enveloping one its width.
            if ((parent.y * m_AspectRatio < parent.x) != (m_AspectMode == AspectMode::FitInParent))
                sizeDelta.y = GetSizeDeltaToProduceSize(parent.x / m_AspectRatio, 1);
            else
                sizeDelta.x = GetSizeDeltaToProduceSize(parent.y * m_AspectRatio, 0);
            rect->set_sizeDelta(sizeDelta);
            break;
        }
        default:
            break;
    }
}
}  // namespace MoxelEngine::UI

MOXEL_UI_ENUM(MoxelEngine::UI::AspectRatioFitter::AspectMode, "AspectRatioFitter/AspectMode");
MOXEL_UI_CLASS(MoxelEngine::UI::AspectRatioFitter, MoxelEngine::EventSystems::UIBehaviour)
{
    // Although its pass methods are empty, this makes ValidController accept the rectangle while
    // the fitter is enabled.
    klass.Implements<MoxelEngine::UI::ILayoutSelfController>();
    klass.Attribute<MoxelEngine::RequireComponent, MoxelEngine::RectTransform>();
    klass.Attribute<MoxelEngine::ExecuteInEditMode>();
    OSTRAC_FIELDS(m_AspectMode, m_AspectRatio).Private().Attribute<MoxelEngine::SerializeField>();
    OSTRAC_FIELDS(m_Rect).Private().NotSerialized();
}
