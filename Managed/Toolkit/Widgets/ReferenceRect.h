// The rectangle that anchors and stretches fit an object to: a clipping
// panel's area, the screen centred on a panel that does not clip, a
// widget's area in its parent's space, or a camera's pixel rectangle.
#pragma once

#include "Managed/Engine/Rect.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UIPanel;
class UIWidget;

struct ReferenceRect
{
    enum class Source
    {
        None,
        Panel,
        Widget,
        Camera,
    };

    Source source = Source::None;
    Rect rect{0.0f, 0.0f, 0.0f, 0.0f};

    // The first of panel, widget and camera that is given. screenRatio
    // scales the screen that stands for a panel that does not clip.
    static ReferenceRect Of(UIPanel* panel, UIWidget* widget, Camera* camera, float screenRatio);
};
}  // namespace toolkit
