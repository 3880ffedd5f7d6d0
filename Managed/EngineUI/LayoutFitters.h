// The layout's fitters, which size their own rectangle rather than their
// children's: the layout element sizes or a width-to-height ratio.
#pragma once

#include <cstdint>

#include "Managed/Engine/DrivenRectTransformTracker.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/EngineUI/EventSystems/UIBehaviour.h"
#include "Managed/EngineUI/LayoutInterfaces.h"

namespace MoxelEngine::UI
{
// ContentSizeFitter: sizes its own rectangle to what the layout elements
// on it ask for, along each axis it is told to fit, inside the layout's
// control pass (before the groups on the same rectangle place children).
class ContentSizeFitter : public EventSystems::UIBehaviour, public ILayoutSelfController
{
public:
    enum class FitMode : int32_t
    {
        Unconstrained = 0,
        MinSize = 1,
        PreferredSize = 2,
    };

    FitMode horizontalFit() const { return m_HorizontalFit; }
    void set_horizontalFit(FitMode value);
    FitMode verticalFit() const { return m_VerticalFit; }
    void set_verticalFit(FitMode value);
    // Found when first asked.
    ostrac::Ref<RectTransform> rectTransform();

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    void OnEnable() override { SetDirty(); }
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override { SetDirty(); }

protected:
    // Marks the rectangle's layout while the fitter is active.
    void SetDirty();

private:
    OSTRAC_REGISTRATION_ACCESS;
    void HandleSelfFittingAlongAxis(int32_t axis);

    FitMode m_HorizontalFit = FitMode::Unconstrained;
    FitMode m_VerticalFit = FitMode::Unconstrained;
    ostrac::Ref<RectTransform> m_Rect;
    DrivenRectTransformTracker m_Tracker;
};

// AspectRatioFitter: keeps its own rectangle at a width-to-height ratio,
// applied at once whenever something changes rather than in the layout
// passes. A ratio that is not a positive finite number leaves the
// rectangle as it is.
class AspectRatioFitter : public EventSystems::UIBehaviour, public ILayoutSelfController
{
public:
    enum class AspectMode : int32_t
    {
        None = 0,
        WidthControlsHeight = 1,
        HeightControlsWidth = 2,
        FitInParent = 3,
        EnvelopeParent = 4,
    };

    AspectMode aspectMode() const { return m_AspectMode; }
    void set_aspectMode(AspectMode value);
    float aspectRatio() const { return m_AspectRatio; }
    // Stored as given; only a positive finite ratio is applied.
    void set_aspectRatio(float value);
    // Found when first asked.
    ostrac::Ref<RectTransform> rectTransform();

    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}

    void OnEnable() override { SetDirty(); }
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override { UpdateRect(); }

protected:
    void SetDirty();

private:
    OSTRAC_REGISTRATION_ACCESS;
    void UpdateRect();
    Vector2 GetParentSize();
    // The size delta that gives the rectangle that size along the axis with its anchors.
    float GetSizeDeltaToProduceSize(float size, int32_t axis);

    AspectMode m_AspectMode = AspectMode::None;
    float m_AspectRatio = 1.0f;
    ostrac::Ref<RectTransform> m_Rect;
    DrivenRectTransformTracker m_Tracker;
};
}  // namespace MoxelEngine::UI
