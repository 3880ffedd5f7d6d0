// UIAnchor: keeps its object at a side, corner or the centre of a reference
// rectangle (a camera's view, a panel's area or a widget's area), offset by
// a share of the rectangle's size, every frame unless an animation moves it.
#pragma once

#include <cstdint>

#include "Managed/Engine/Animation.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UIPanel;
class UIRoot;
class UIWidget;

class UIAnchor : public MonoBehaviour
{
public:
    enum class Side : int32_t
    {
        BottomLeft = 0,
        Left = 1,
        TopLeft = 2,
        Top = 3,
        TopRight = 4,
        Right = 5,
        BottomRight = 6,
        Bottom = 7,
        Center = 8,
    };

    Ref<Camera> uiCamera;
    Ref<UIWidget> widgetContainer;
    // Takes precedence over the widget.
    Ref<UIPanel> panelContainer;
    Side side = Side::Center;
    bool halfPixelOffset = true;
    float depthOffset = 0.0f;
    // Shares of the rectangle's width and height.
    Vector2 relativeOffset = Vector2::zero();

    void Awake();
    void Start();
    void Update();

    // The point of the rectangle the object goes to, before the conversion
    // to world space; false when there is no rectangle.
    bool AnchorPoint(Vector3& point);

private:
    OSTRAC_REGISTRATION_ACCESS;

    bool mIsWindows = false;
    Ref<Animation> mAnim;
    Ref<UIRoot> mRoot;
};
}  // namespace toolkit
