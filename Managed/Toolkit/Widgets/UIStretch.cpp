/*
 * Matches the object's local scale to the size of a reference rectangle. Start looks up the camera
 * and the UIRoot once; Update then measures the rectangle, converts it to the root's units and
 * writes the scale. A playing animation, style None or a missing reference leaves the scale as it
 * is.
 */
#include "Managed/Toolkit/Widgets/UIStretch.h"

#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Core/UIWidget.h"
#include "Managed/Toolkit/Tools/WispTools.h"
#include "Managed/Toolkit/Widgets/ReferenceRect.h"
#include "Managed/Toolkit/Widgets/UIRoot.h"

namespace toolkit
{
namespace
{
// Compared with a squared distance, so it stands for a change in scale of about 0.00001.
constexpr float kSameScale = 1e-10f;
constexpr float kScreenRatio = 0.5f;
}  // namespace

void UIStretch::Awake() { mAnim = GetComponent<Animation>(); }

void UIStretch::Start()
{
    if (!Alive(uiCamera))
        uiCamera = WispTools::FindCameraForLayer(gameObject()->layer());
    mRoot = WispTools::FindInParents<UIRoot>(gameObject().Get());
}

void UIStretch::Update()
{
    if (Alive(mAnim) && mAnim->isPlaying())
        return;
    if (style == Style::None)
        return;
    if (!Alive(mTrans))
        mTrans = transform();
    const ReferenceRect reference =
        ReferenceRect::Of(panelContainer.Get(), widgetContainer.Get(), uiCamera.Get(), kScreenRatio);
    if (reference.source == ReferenceRect::Source::None)
        return;
    float w = reference.rect.width();
    float h = reference.rect.height();
    if (Alive(mRoot) && mRoot->pixelSizeAdjustment() != 1.0f && h > 1.0f)
    {
        // Brings the height to the root's active height and keeps the aspect: with an active
        // height of 720, 1920 by 1440 gives k = 0.5 and becomes 960 by 720.
        const float k = static_cast<float>(mRoot->activeHeight()) / h;
        w *= k;
        h *= k;
    }
    const Vector3 current = mTrans->localScale();
    Vector3 scale = current;
    if (style == Style::BasedOnHeight)
    {
        // Both axes follow the height, so the object's proportions do not change with the
        // rectangle's width.
        scale.x = relativeSize.x * h;
        scale.y = relativeSize.y * h;
    }
    else
    {
        if (style == Style::Horizontal || style == Style::Both)
            scale.x = relativeSize.x * w;
        if (style == Style::Vertical || style == Style::Both)
            scale.y = relativeSize.y * h;
    }
    if (Vector3::SqrMagnitude(scale - current) >= kSameScale)
        mTrans->set_localScale(scale);
}
}  // namespace toolkit

OSTRAC_GAME_ENUM(toolkit::UIStretch::Style, "UIStretch/Style");
OSTRAC_GAME_CLASS(toolkit::UIStretch, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(uiCamera, widgetContainer, panelContainer, style, relativeSize);
}
