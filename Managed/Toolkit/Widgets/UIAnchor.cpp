/*
 * Places the object on a reference rectangle once per frame. Update asks AnchorPoint for a point
 * in the rectangle's own space, rounds it where pixels matter, converts it to world space and
 * writes the transform if it moved. Start must have run first, since it supplies the root and the
 * fallback camera.
 */
#include "Managed/Toolkit/Widgets/UIAnchor.h"

#include "Managed/Engine/Screen.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Core/UIWidget.h"
#include "Managed/Toolkit/Tools/WispMath.h"
#include "Managed/Toolkit/Tools/WispTools.h"
#include "Managed/Toolkit/Widgets/ReferenceRect.h"
#include "Managed/Toolkit/Widgets/UIRoot.h"

namespace toolkit
{
namespace
{
// Closer than this (squared) counts as already there.
constexpr float kSamePlace = 1e-10f;
}  // namespace

void UIAnchor::Awake() { mAnim = GetComponent<Animation>(); }

void UIAnchor::Start()
{
    mRoot = WispTools::FindInParents<UIRoot>(gameObject().Get());
    mIsWindows = WispMath::UsesHalfPixelOffset();
    if (!Alive(uiCamera))
        uiCamera = WispTools::FindCameraForLayer(gameObject()->layer());
}

bool UIAnchor::AnchorPoint(Vector3& point)
{
    float ratio = 0.5f;
    // Half of the root's units per screen pixel: a manual height of 720 on a 1080 pixel screen
    // gives 1/3, so an unclipped panel reaches from -360 to 360. Without a root the units are
    // pixels.
    if (Alive(mRoot))
        ratio = static_cast<float>(mRoot->manualHeight) / static_cast<float>(Screen::height()) * 0.5f;
    const ReferenceRect reference =
        ReferenceRect::Of(panelContainer.Get(), widgetContainer.Get(), uiCamera.Get(), ratio);
    if (reference.source == ReferenceRect::Source::None)
        return false;
    const Rect& rect = reference.rect;
    const float cx = (rect.xMin() + rect.xMax()) * 0.5f;
    const float cy = (rect.yMin() + rect.yMax()) * 0.5f;
    point = Vector3(cx, cy, depthOffset);
    if (side != Side::Center)
    {
        // Each axis is chosen by itself, and the last branch takes the sides not named: the three
        // left ones for x, the three bottom ones for y.
        if (side == Side::TopRight || side == Side::Right || side == Side::BottomRight)
            point.x = rect.xMax();
        else if (side == Side::Top || side == Side::Bottom)
            point.x = cx;
        else
            point.x = rect.xMin();
        if (side == Side::TopLeft || side == Side::Top || side == Side::TopRight)
            point.y = rect.yMax();
        else if (side == Side::Left || side == Side::Right)
            point.y = cy;
        else
            point.y = rect.yMin();
    }
    point.x += relativeOffset.x * rect.width();
    point.y += relativeOffset.y * rect.height();
    return true;
}

void UIAnchor::Update()
{
    // A playing animation owns the position; writing here as well would override it.
    if (Alive(mAnim) && mAnim->enabled() && mAnim->isPlaying())
        return;
    Vector3 v;
    if (!AnchorPoint(v))
        return;
    // With neither container alive, AnchorPoint can only have succeeded through the camera, so
    // uiCamera needs no further check below.
    const bool byCamera = !Alive(panelContainer) && !Alive(widgetContainer);
    if (byCamera)
    {
        if (uiCamera->orthographic())
        {
            v.x = static_cast<float>(Mathf::RoundToInt(v.x));
            v.y = static_cast<float>(Mathf::RoundToInt(v.y));
            // Shifts the rounded point half a pixel left and up: (400, 300) becomes (399.5,
            // 300.5).
            if (halfPixelOffset && mIsWindows)
            {
                v.x -= 0.5f;
                v.y += 0.5f;
            }
        }
        v = uiCamera->ScreenToWorldPoint(v);
    }
    else
    {
        v.x = static_cast<float>(Mathf::RoundToInt(v.x));
        v.y = static_cast<float>(Mathf::RoundToInt(v.y));
        // A panel's rectangle is in the panel's own space, a widget's in its parent's. A widget
        // without a parent already has world coordinates.
        if (Alive(panelContainer))
            v = panelContainer->cachedTransform()->TransformPoint(v);
        else if (const Ref<Transform> parent = widgetContainer->cachedTransform()->parent(); Alive(parent))
            v = parent->TransformPoint(v);
    }
    const Ref<Transform> t = transform();
    if (Vector3::SqrMagnitude(t->position() - v) >= kSamePlace)
        t->set_position(v);
}
}  // namespace toolkit

OSTRAC_GAME_ENUM(toolkit::UIAnchor::Side, "UIAnchor/Side");
OSTRAC_GAME_CLASS(toolkit::UIAnchor, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(uiCamera, widgetContainer, panelContainer, side, halfPixelOffset, depthOffset, relativeOffset);
}
