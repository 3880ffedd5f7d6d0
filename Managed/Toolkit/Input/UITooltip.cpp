#include "Managed/Toolkit/Input/UITooltip.h"

#include <algorithm>
#include <cmath>

#include "Managed/Engine/Input.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
Ref<UITooltip> UITooltip::mInstance;

void UITooltip::Awake() { mInstance = Ref<UITooltip>(this); }

void UITooltip::OnDestroy()
{
    if (mInstance.Get() == this)
        mInstance = nullptr;
}

void UITooltip::Start()
{
    mTrans = transform();
    mWidgets = GetComponentsInChildren<UIWidget>();
    mPos = mTrans->localPosition();
    mSize = mTrans->localScale();
    if (!Alive(uiCamera))
        uiCamera = WispTools::FindCameraForLayer(gameObject()->layer());
    SetAlpha(0.0f);
}

void UITooltip::Update()
{
    if (mCurrent == mTarget)
        return;
    mCurrent = Mathf::Lerp(mCurrent, mTarget, Time::deltaTime() * appearSpeed);
    if (std::abs(mCurrent - mTarget) < kFadeSnap)
        mCurrent = mTarget;
    SetAlpha(mCurrent * mCurrent);
    if (scalingTransitions)
    {
        Vector3 offset = mSize * kSlideShare;
        offset.y = -offset.y;
        mTrans->set_localScale(Vector3::one() * (kGrownScale - mCurrent * (kGrownScale - 1.0f)));
        mTrans->set_localPosition(Vector3::Lerp(mPos - offset, mPos, mCurrent));
    }
}

void UITooltip::SetAlpha(float val)
{
    for (int32_t i = 0; mWidgets && i < mWidgets.Length(); ++i)
    {
        const Ref<UIWidget>& widget = mWidgets[i];
        if (!Alive(widget))
            continue;
        Color c = widget->color();
        c.a = val;
        widget->set_color(c);
    }
}

void UITooltip::ShowText(const Ref<String>& tooltipText)
{
    if (Alive(mInstance))
        mInstance->SetText(tooltipText);
}

void UITooltip::SetText(const Ref<String>& tooltipText)
{
    if (!Alive(text) || !tooltipText || tooltipText->GetLength() == 0)
    {
        mTarget = 0.0f;
        return;
    }
    mTarget = 1.0f;
    text->set_text(tooltipText);
    mPos = Input::mousePosition();

    if (Alive(background))
    {
        Transform& label = *text->transform();
        const Vector3 offset = label.localPosition();
        const Vector3 textScale = label.localScale();
        const Vector2 relative = text->relativeSize();
        mSize = Vector3(relative.x * textScale.x, relative.y * textScale.y, 0.0f);
        const Vector4 border = background->border();
        mSize.x += border.x + border.z + (offset.x - border.x) * 2.0f;
        mSize.y += border.y + border.w + (-offset.y - border.y) * 2.0f;
        mSize.z = 1.0f;
        background->transform()->set_localScale(mSize);
    }

    if (Alive(uiCamera))
    {
        if (!PlaceWithCamera())
            Debug::LogWarning(String::Create(kNoPlaceWarning).Get(), this);
    }
    else
    {
        PlaceOnScreen();
    }
}

bool UITooltip::PlaceWithCamera()
{
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    const Ref<Transform> parent = mTrans->parent();
    const float parentScale = Alive(parent) ? parent->lossyScale().y : 1.0f;
    // A zero scale would also map the window's world place back to an infinite local one.
    if (!(width > 0.0f) || !(height > 0.0f) || parentScale == 0.0f || !std::isfinite(parentScale))
        return false;
    const float activeSize = uiCamera->orthographicSize() / parentScale;
    const float ratio = height * 0.5f / activeSize;
    if (!std::isfinite(ratio))
        return false;

    float x = std::clamp(mPos.x / width, 0.0f, 1.0f);
    float y = std::clamp(mPos.y / height, 0.0f, 1.0f);
    const float extentX = ratio * mSize.x / width;
    const float extentY = ratio * mSize.y / height;
    x = std::min(x, 1.0f - extentX);
    y = std::max(y, extentY);
    mTrans->set_position(uiCamera->ViewportToWorldPoint(Vector3(x, y, mPos.z)));
    mPos = mTrans->localPosition();
    mPos.x = std::round(mPos.x);
    mPos.y = std::round(mPos.y);
    mTrans->set_localPosition(mPos);
    return true;
}

void UITooltip::PlaceOnScreen()
{
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    if (mPos.x + mSize.x > width)
        mPos.x = width - mSize.x;
    if (mPos.y - mSize.y < 0.0f)
        mPos.y = mSize.y;
    mPos.x -= width * 0.5f;
    mPos.y -= height * 0.5f;
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UITooltip, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(uiCamera, text, background, appearSpeed, scalingTransitions);
    OSTRAC_STATIC_FIELD(mInstance).Private();
}
