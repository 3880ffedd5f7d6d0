// The content size fitter's fitting and registration.
#include "Managed/EngineUI/ContentSizeFitter.h"

#include "Managed/Engine/ComponentAttributes.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/LayoutRebuilder.h"
#include "Managed/EngineUI/LayoutUtility.h"
#include "Managed/EngineUI/SetPropertyUtility.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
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

void ContentSizeFitter::OnDisable()
{
    m_Tracker.Clear();
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform().Get());
}

void ContentSizeFitter::SetLayoutHorizontal()
{
    m_Tracker.Clear();
    HandleSelfFittingAlongAxis(0);
}

void ContentSizeFitter::SetLayoutVertical() { HandleSelfFittingAlongAxis(1); }

void ContentSizeFitter::HandleSelfFittingAlongAxis(int32_t axis)
{
    const FitMode mode = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    if (mode == FitMode::Unconstrained)
        return;
    RectTransform* rect = rectTransform().Get();
    m_Tracker.Add(this, rect,
                  axis == 0 ? DrivenTransformProperties::SizeDeltaX : DrivenTransformProperties::SizeDeltaY);
    const float size =
        mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
    rect->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}
}  // namespace MoxelEngine::UI

MOXEL_UI_ENUM(MoxelEngine::UI::ContentSizeFitter::FitMode, "ContentSizeFitter/FitMode");
MOXEL_UI_CLASS(MoxelEngine::UI::ContentSizeFitter, MoxelEngine::EventSystems::UIBehaviour)
{
    klass.Implements<MoxelEngine::UI::ILayoutSelfController>();
    klass.Attribute<MoxelEngine::RequireComponent, MoxelEngine::RectTransform>();
    klass.Attribute<MoxelEngine::ExecuteInEditMode>();
    OSTRAC_FIELDS(m_HorizontalFit, m_VerticalFit).Private().Attribute<MoxelEngine::SerializeField>();
    OSTRAC_FIELDS(m_Rect).Private().NotSerialized();
}
