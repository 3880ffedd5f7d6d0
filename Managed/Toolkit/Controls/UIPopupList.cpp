/*
 * Shows a selected item on a button and opens a list of labels to choose another. OnClick calls
 * Open, which builds a background, a highlight and one label per item under a temporary object
 * beside the button; hover, press and key handlers then go through Highlight and Select. Every new
 * choice ends in set_selection, the one place that updates the label and notifies listeners. Close
 * drops the references and destroys the temporary object, so nothing of the list survives between
 * openings.
 */
#include "Managed/Toolkit/Controls/UIPopupList.h"

#include <algorithm>
#include <string>

#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/TweenColor.h"
#include "Managed/Toolkit/Controls/TweenPosition.h"
#include "Managed/Toolkit/Controls/TweenScale.h"
#include "Managed/Toolkit/Core/ToolkitText.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Core/UpdateManager.h"
#include "Managed/Toolkit/Input/UIButtonKeys.h"
#include "Managed/Toolkit/Input/UIButtonSound.h"
#include "Managed/Toolkit/Input/UICamera.h"
#include "Managed/Toolkit/Input/UIEventListener.h"
#include "Managed/Toolkit/Tools/WispMath.h"
#include "Managed/Toolkit/Tools/WispTools.h"
#include "Managed/Toolkit/Widgets/Localization.h"

namespace toolkit
{
Ref<UIPopupList> UIPopupList::current;

// Translation affects display only; selections and notifications carry the item's original text.
Ref<String> UIPopupList::Shown(const Ref<String>& item)
{
    return isLocalized ? Localization::instance()->Get(item) : item;
}

void UIPopupList::set_selection(const Ref<String>& value)
{
    // Choosing the same item again is silent: no label update and no notification.
    if (SameText(mSelectedItem, value))
        return;
    mSelectedItem = value;
    if (Alive(textLabel))
        textLabel->set_text(Shown(value));
    // Lets a handler find out which list is calling. It is set only for the duration of the
    // callbacks and cleared below.
    current = this;
    if (onSelectionChange)
        onSelectionChange->Invoke(mSelectedItem.Get());
    if (Alive(eventReceiver) && !IsEmpty(functionName) && Application::isPlaying())
        eventReceiver->SendMessage(functionName, mSelectedItem.Get(),
                                   MoxelEngine::SendMessageOptions::DontRequireReceiver);
    current = nullptr;
}

// The list handles keys itself unless an enabled UIButtonKeys sits on the same object, so both
// never answer the same key.
bool UIPopupList::handleEvents()
{
    const Ref<UIButtonKeys> keys = GetComponent<UIButtonKeys>();
    return !Alive(keys) || !keys->enabled();
}

void UIPopupList::set_handleEvents(bool value)
{
    if (const Ref<UIButtonKeys> keys = GetComponent<UIButtonKeys>(); Alive(keys))
        keys->set_enabled(!value);
}

void UIPopupList::Start()
{
    if (!IsEmpty(mSelectedItem))
    {
        // Set again from none, so a stored selection shows and is announced once.
        const Ref<String> stored = mSelectedItem;
        // Without this, set_selection would find the text unchanged and return before showing or
        // announcing it.
        mSelectedItem = nullptr;
        set_selection(stored);
    }
    else if (items && items->Count() > 0)
    {
        set_selection((*items)[0]);
    }
}

// Opening needs an atlas, a font and at least two items, which Open then relies on without
// checking. In any other case, including a list already open, the click closes it.
void UIPopupList::OnClick()
{
    if (!isOpen() && Alive(atlas) && Alive(font) && items && items->Count() > 1)
        Open();
    else
        OnSelect(false);
}

void UIPopupList::OnSelect(bool isSelected)
{
    if (!isSelected && isOpen())
        Close();
}

void UIPopupList::OnKey(MoxelEngine::KeyCode key)
{
    using MoxelEngine::KeyCode;
    if (!enabled() || !gameObject()->activeInHierarchy() || !handleEvents())
        return;
    const auto found = std::find_if(mLabelList.begin(), mLabelList.end(),
                                    [this](const Ref<UILabel>& l) { return l.Get() == mHighlightedLabel.Get(); });
    // With nothing highlighted index is -1: Up does nothing, while Down picks entry -1 + 1 = 0. A
    // closed list has no labels, so neither arrow does anything.
    const int32_t index = found == mLabelList.end() ? -1 : static_cast<int32_t>(found - mLabelList.begin());
    if (key == KeyCode::UpArrow)
    {
        if (index > 0)
            Select(mLabelList[static_cast<size_t>(index - 1)].Get(), false);
    }
    else if (key == KeyCode::DownArrow)
    {
        if (index + 1 < static_cast<int32_t>(mLabelList.size()))
            Select(mLabelList[static_cast<size_t>(index + 1)].Get(), false);
    }
    else if (key == KeyCode::Escape)
    {
        OnSelect(false);
    }
}

void UIPopupList::OnLocalize(Localization* loc)
{
    if (isLocalized && Alive(textLabel))
        textLabel->set_text(loc->Get(mSelectedItem));
}

// Hovering only moves the highlight; the selection changes on press.
void UIPopupList::OnItemHover(GameObject* go, bool isOver)
{
    if (isOver)
        Highlight(go->GetComponent<UILabel>().Get(), false);
}

void UIPopupList::OnItemPress(GameObject* go, bool isPressed)
{
    if (isPressed)
        Select(go->GetComponent<UILabel>().Get(), true);
}

// The width of the sprite's left and top border in its atlas rectangle. With an outer xMin of 10
// and an inner xMin of 14, the x border is 4.
Vector2 UIPopupList::HighlightBorder()
{
    const Ref<UIAtlas::Sprite> sprite = Alive(mHighlight) ? mHighlight->sprite() : nullptr;
    if (!sprite)
        return Vector2::zero();
    return Vector2(sprite->inner.xMin() - sprite->outer.xMin(), sprite->inner.yMin() - sprite->outer.yMin());
}

void UIPopupList::Highlight(UILabel* lbl, bool instant)
{
    if (!Alive(mHighlight) || !Alive(lbl))
        return;
    // A label still sliding into place would leave the highlight behind.
    if (const Ref<TweenPosition> moving = lbl->GetComponent<TweenPosition>(); Alive(moving) && moving->enabled())
        return;
    mHighlightedLabel = lbl;
    const Vector2 border = HighlightBorder();
    // Shifted outwards so the sprite's border frames the text: a label at (10, -5) with a border
    // of (4, 3) puts the highlight at (6, -2).
    const Vector3 pos = lbl->cachedTransform()->localPosition() + Vector3(-border.x, border.y, 0.0f);
    if (instant || !isAnimated)
        mHighlight->cachedTransform()->set_localPosition(pos);
    else
        TweenPosition::Begin(mHighlight->gameObject().Get(), kHighlightSeconds, pos)->method =
            UITweener::Method::EaseOut;
}

// The selection goes ahead even when Highlight declines to move because the label is still
// sliding.
void UIPopupList::Select(UILabel* lbl, bool instant)
{
    Highlight(lbl, instant);
    if (!Alive(lbl))
        return;
    // The listener's parameter holds the original item, since the label's own text may be a
    // translation.
    if (const Ref<UIEventListener> listener = lbl->GetComponent<UIEventListener>(); Alive(listener))
        set_selection(As<String>(listener->parameter));
    ComponentArray<UIButtonSound> sounds = GetComponents<UIButtonSound>();
    for (int32_t i = 0; sounds && i < sounds.Length(); ++i)
    {
        if (sounds[i]->trigger == UIButtonSound::Trigger::OnClick)
            WispTools::PlaySound(sounds[i]->audioClip.Get(), sounds[i]->volume, 1.0f);
    }
}

// Builds the list in its final layout first and animates afterwards, because the animation helpers
// read the current position, colour and scale as their targets.
void UIPopupList::Open()
{
    mLabelList.clear();
    // Suspends UIButtonKeys so that the arrows move through the list; Close enables it again.
    set_handleEvents(true);
    const Ref<Transform> t = transform();
    if (!Alive(mPanel))
        mPanel = UIPanel::Find(t);
    // Measured in the parent's space, since the list is placed under that same parent.
    const Bounds bounds = WispMath::CalculateRelativeWidgetBounds(t->parent().Get(), t.Get());

    mChild = GameObject::Create(String::Create(kListName));
    mChild->set_layer(gameObject()->layer());
    const Ref<Transform> childTrans = mChild->transform();
    childTrans->set_parent(t->parent().Get());
    childTrans->set_localPosition(bounds.min());
    childTrans->set_localRotation(Quaternion::identity());
    childTrans->set_localScale(Vector3::one());

    mBackground = WispTools::AddSprite(mChild.Get(), atlas.Get(), backgroundSprite);
    mBackground->set_pivot(UIWidget::Pivot::TopLeft);
    mBackground->set_depth(WispTools::CalculateNextDepth(mPanel->gameObject().Get()));
    mBackground->set_color(backgroundColor);
    const Vector4 border = mBackground->border();
    // Kept for AnimateScale, which needs the border to work out the starting height.
    mBgBorder = border.y;
    // Raised by the top border, so the rows start counting from 0 below it.
    mBackground->cachedTransform()->set_localPosition(Vector3(0.0f, border.y, 0.0f));

    mHighlight = WispTools::AddSprite(mChild.Get(), atlas.Get(), highlightSprite);
    mHighlight->set_pivot(UIWidget::Pivot::TopLeft);
    mHighlight->set_color(highlightColor);
    const Vector2 hl = HighlightBorder();

    const float fontScale = static_cast<float>(font->size()) * textScale;
    const float inset = border.x + padding.x;
    float x = 0.0f;
    float y = -padding.y;
    const int32_t count = items->Count();
    if (count > kMaxOpenItems)
        Debug::LogWarning(
            ("UIPopupList " + ostrac::Utf8(WispTools::GetHierarchy(gameObject().Get())) + " " + kTooManyItemsWarning)
                .c_str());
    // Items past the limit get no label but stay in the items list.
    for (int32_t i = 0; i < std::min(count, kMaxOpenItems); ++i)
    {
        const Ref<String> item = (*items)[i];
        const Ref<UILabel> lbl = WispTools::AddWidget<UILabel>(mChild.Get());
        lbl->set_pivot(UIWidget::Pivot::TopLeft);
        lbl->set_font(font);
        lbl->set_text(Shown(item));
        lbl->set_color(textColor);
        lbl->cachedTransform()->set_localPosition(Vector3(inset, y, 0.0f));
        lbl->MakePixelPerfect();
        if (textScale != 1.0f)
            lbl->cachedTransform()->set_localScale(lbl->cachedTransform()->localScale() * textScale);
        // With text 20 high and a padding of 4, the labels sit at -4, -28 and -52.
        y -= fontScale + padding.y;
        x = std::max(x, lbl->relativeSize().x * fontScale);

        const Ref<UIEventListener> listener = UIEventListener::Get(lbl->gameObject().Get());
        listener->onHover = UIEventListener::BoolDelegate::Create(this, &UIPopupList::OnItemHover);
        listener->onPress = UIEventListener::BoolDelegate::Create(this, &UIPopupList::OnItemPress);
        listener->parameter = item;
        // Placed instantly, because the opening animation later takes the highlight's current
        // position as its target.
        if (SameText(mSelectedItem, item))
            Highlight(lbl.Get(), true);
        mLabelList.push_back(lbl);
    }

    // At least as wide as the button; each item takes touches over the full
    // width and its share of the padding.
    x = std::max(x, bounds.size().x - 2.0f * inset);
    for (const Ref<UILabel>& lbl : mLabelList)
    {
        const Ref<BoxCollider> box = WispTools::AddWidgetCollider(lbl->gameObject().Get());
        const Vector3 centre = box->center();
        // The collider lies in the label's scaled space, so sizes are divided by the text height.
        // For x = 100, text of 20 and a padding of 4, the box is 5 by 1.2 units, which covers 100
        // by 24 in the list.
        box->set_center(Vector3(x * 0.5f / fontScale, -0.5f, centre.z));
        box->set_size(Vector3(x / fontScale, (fontScale + padding.y) / fontScale, 1.0f));
    }
    x += 2.0f * inset;
    y -= border.y;
    // For two such rows and a border of 6, y ends at -4 - 48 - 6 = -58, so the background is 6 +
    // 58 = 64 high, reaching from 6 down to -58.
    mBackground->cachedTransform()->set_localScale(Vector3(x, border.y - y, 1.0f));
    mHighlight->cachedTransform()->set_localScale(
        Vector3(x - 2.0f * inset + 2.0f * hl.x, fontScale + 2.0f * hl.y, 1.0f));

    bool placeAbove = position == Position::Above;
    if (position == Position::Auto)
    {
        // Auto opens upwards when the button is in the lower half of the view; without a camera
        // for the layer the list opens below.
        if (const Ref<UICamera> cam = UICamera::FindCameraForLayer(gameObject()->layer()); Alive(cam))
            placeAbove = cam->cachedCamera()->WorldToViewportPoint(t->position()).y < 0.5f;
    }
    if (isAnimated)
    {
        // The level of the last row, from which the labels slide out when the list opens upwards.
        const float bottom = y + fontScale;
        Animate(mHighlight.Get(), placeAbove, bottom);
        for (const Ref<UILabel>& lbl : mLabelList)
            Animate(lbl.Get(), placeAbove, bottom);
        AnimateColor(mBackground.Get());
        AnimateScale(mBackground.Get(), placeAbove);
    }
    if (placeAbove)
        childTrans->set_localPosition(Vector3(bounds.min().x, bounds.max().y - y - border.y, bounds.min().z));
}

// Needs an open list, since mChild is used without a check; OnSelect tests for that first.
void UIPopupList::Close()
{
    mLabelList.clear();
    set_handleEvents(false);
    if (isAnimated)
    {
        // Visible but no longer clickable while it fades.
        ComponentArray<UIWidget> widgets = mChild->GetComponentsInChildren<UIWidget>();
        for (int32_t i = 0; widgets && i < widgets.Length(); ++i)
        {
            Color c = widgets[i]->color();
            c.a = 0.0f;
            TweenColor::Begin(widgets[i]->gameObject().Get(), animSpeed, c)->method = UITweener::Method::EaseOut;
        }
        ComponentArray<Collider> colliders = mChild->GetComponentsInChildren<Collider>();
        for (int32_t i = 0; colliders && i < colliders.Length(); ++i)
            colliders[i]->set_enabled(false);
        // The object has to outlive the fade, so its destruction is delayed by the same time.
        UpdateManager::AddDestroy(mChild.Get(), animSpeed);
    }
    else
    {
        WispTools::Destroy(mChild.Get());
    }
    // Cleared even while the old list still fades, so a new one can be opened without touching it.
    mBackground = nullptr;
    mHighlight = nullptr;
    mChild = nullptr;
}

// Starts fully transparent and fades in to the colour the widget has now, so that colour must be
// set beforehand.
void UIPopupList::AnimateColor(UIWidget* widget)
{
    const Color c = widget->color();
    widget->set_color(Color(c.r, c.g, c.b, 0.0f));
    TweenColor::Begin(widget->gameObject().Get(), animSpeed, c)->method = UITweener::Method::EaseOut;
}

void UIPopupList::AnimatePosition(UIWidget* widget, bool placeAbove, float bottom)
{
    const Ref<Transform> t = widget->cachedTransform();
    const Vector3 target = t->localPosition();
    // All rows start at the edge next to the button and spread out to their places; x and z do not
    // change.
    t->set_localPosition(Vector3(target.x, placeAbove ? bottom : 0.0f, target.z));
    TweenPosition::Begin(widget->gameObject().Get(), animSpeed, target)->method = UITweener::Method::EaseOut;
}

void UIPopupList::AnimateScale(UIWidget* widget, bool placeAbove)
{
    const Ref<Transform> t = widget->cachedTransform();
    // The starting height is one row plus both borders, such as 20 + 12 = 32.
    const float m = static_cast<float>(font->size()) * textScale + 2.0f * mBgBorder;
    const Vector3 scale = t->localScale();
    t->set_localScale(Vector3(scale.x, m, scale.z));
    TweenScale::Begin(widget->gameObject().Get(), animSpeed, scale)->method = UITweener::Method::EaseOut;
    if (!placeAbove)
        return;
    // Grows upward: starts low by the difference and rises with the scale.
    const Vector3 pos = t->localPosition();
    // Keeps the bottom edge fixed while the height grows. With a top at 6, a full height of 64 and
    // a start of 32, the top begins at 6 - 64 + 32 = -26, and -26 - 32 is the same -58 as at the
    // end. Both tweens need equal time and easing for this to hold on the way.
    t->set_localPosition(Vector3(pos.x, pos.y - scale.y + m, pos.z));
    TweenPosition::Begin(widget->gameObject().Get(), animSpeed, pos)->method = UITweener::Method::EaseOut;
}

void UIPopupList::Animate(UIWidget* widget, bool placeAbove, float bottom)
{
    AnimateColor(widget);
    AnimatePosition(widget, placeAbove, bottom);
}
}  // namespace toolkit

OSTRAC_GAME_ENUM(toolkit::UIPopupList::Position, "UIPopupList/Position");
OSTRAC_GAME_CLASS(toolkit::UIPopupList::OnSelectionChange, ostrac::MulticastDelegate, "UIPopupList/OnSelectionChange")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
OSTRAC_GAME_CLASS(toolkit::UIPopupList, MoxelEngine::MonoBehaviour)
{
    OSTRAC_STATIC_FIELD(current);
    // Not stored with the object: the data builder keeps the key "atlas" for
    // textures, so a scene's script hands the atlas over.
    OSTRAC_FIELDS(atlas).NotSerialized();
    OSTRAC_FIELDS(font, textLabel, backgroundSprite, highlightSprite, position, items, padding, textScale, textColor,
                  backgroundColor, highlightColor, isAnimated, isLocalized, eventReceiver, functionName,
                  onSelectionChange);
    // Private but stored, so that Start finds the saved selection and announces it.
    OSTRAC_FIELDS(mSelectedItem).Private().Attribute<MoxelEngine::SerializeField>();
    OSTRAC_METHOD(OnLocalize);
}
