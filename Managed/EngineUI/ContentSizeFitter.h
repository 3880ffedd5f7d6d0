// ContentSizeFitter: sizes its own rectangle to what the layout elements
// on it ask for, along each axis it is told to fit, inside the layout's
// control pass (before the groups on the same rectangle place children).
#pragma once

#include <cstdint>

#include "Managed/Engine/DrivenRectTransformTracker.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/EngineUI/EventSystems/UIBehaviour.h"
#include "Managed/EngineUI/LayoutInterfaces.h"

namespace MoxelEngine::UI
{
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
}  // namespace MoxelEngine::UI
