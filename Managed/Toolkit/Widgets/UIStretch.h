// UIStretch: scales its object to the width and/or height of a reference
// rectangle (a camera's view, a panel's area or a widget's area), every
// frame unless an animation drives it.
#pragma once

#include <cstdint>

#include "Managed/Engine/Animation.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UIPanel;
class UIRoot;
class UIWidget;

class UIStretch : public MonoBehaviour
{
public:
    enum class Style : int32_t
    {
        None = 0,
        Horizontal = 1,
        Vertical = 2,
        Both = 3,
        BasedOnHeight = 4,
    };

    Ref<Camera> uiCamera;
    Ref<UIWidget> widgetContainer;
    Ref<UIPanel> panelContainer;
    Style style = Style::None;
    Vector2 relativeSize = Vector2::one();

    void Awake();
    void Start();
    void Update();

private:
    OSTRAC_REGISTRATION_ACCESS;

    Ref<Transform> mTrans;
    Ref<UIRoot> mRoot;
    Ref<Animation> mAnim;
};
}  // namespace toolkit
