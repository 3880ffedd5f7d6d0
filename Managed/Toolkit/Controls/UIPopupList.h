// UIPopupList: a drop-down list on a button-like object. A click opens the
// items under or above the button, built on the fly from a background
// sprite, a highlight sprite and one label per item; hovering or pressing an
// item highlights it, pressing selects it, and the arrow keys and Escape
// work while it is open. The selection shows on an optional label and goes
// to a delegate and a named message. The list closes when the button loses
// the selection.
#pragma once

#include <cstdint>
#include <vector>

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/KeyCode.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"
#include "Managed/Toolkit/Widgets/UIAtlas.h"
#include "Managed/Toolkit/Widgets/UIFont.h"
#include "Managed/Toolkit/Widgets/UILabel.h"
#include "Managed/Toolkit/Widgets/UISprite.h"
#include "Platform/ScriptRuntime/List.h"

namespace toolkit
{
class Localization;
class UIPanel;

class UIPopupList : public MonoBehaviour
{
public:
    enum class Position : int32_t
    {
        Auto = 0,
        Above = 1,
        Below = 2,
    };

    class OnSelectionChange : public MoxelEngine::Events::TypedDelegate<OnSelectionChange, String*>
    {
    };

    // Seconds the opening and closing take.
    static constexpr float animSpeed = 0.15f;
    static constexpr float kHighlightSeconds = 0.1f;
    // A list holds at most this many labels and colliders; a longer one
    // belongs in a draggable panel.
    static constexpr int32_t kMaxOpenItems = 64;
    static constexpr char kTooManyItemsWarning[] = "opens only its first 64 items; the rest are left out";
    static constexpr char kDefaultFunctionName[] = "OnSelectionChange";
    static constexpr char kListName[] = "Drop-down List";

    // The list whose selection is being announced, during the announcement only.
    static Ref<UIPopupList> current;

    Ref<UIAtlas> atlas;
    Ref<UIFont> font;
    Ref<UILabel> textLabel;
    Ref<String> backgroundSprite;
    Ref<String> highlightSprite;
    Position position = Position::Auto;
    Ref<ostrac::List<Ref<String>>> items = ostrac::List<Ref<String>>::Create();
    Vector2 padding = Vector2(4.0f, 4.0f);
    float textScale = 1.0f;
    Color textColor = Color::white();
    Color backgroundColor = Color::white();
    Color highlightColor = Color(152.0f / 255.0f, 1.0f, 0.2f, 1.0f);
    bool isAnimated = true;
    bool isLocalized = false;
    Ref<GameObject> eventReceiver;
    Ref<String> functionName = String::Create(kDefaultFunctionName);
    Ref<OnSelectionChange> onSelectionChange;

    bool isOpen() const { return Alive(mChild); }
    const Ref<String>& selection() const { return mSelectedItem; }
    void set_selection(const Ref<String>& value);
    // Over the object's UIButtonKeys: while the list handles keys, the
    // button's own key navigation is off.
    bool handleEvents();
    void set_handleEvents(bool value);

    void Start();
    void OnClick();
    void OnSelect(bool isSelected);
    void OnKey(MoxelEngine::KeyCode key);
    void OnLocalize(Localization* loc);

    void OnItemHover(GameObject* go, bool isOver);
    void OnItemPress(GameObject* go, bool isPressed);
    void Highlight(UILabel* lbl, bool instant);
    void Select(UILabel* lbl, bool instant);

private:
    OSTRAC_REGISTRATION_ACCESS;

    void Open();
    void Close();
    // The text an item shows: localised when asked.
    Ref<String> Shown(const Ref<String>& item);
    // The highlight sprite's own border in pixels (left, top).
    Vector2 HighlightBorder();
    void AnimateColor(UIWidget* widget);
    void AnimatePosition(UIWidget* widget, bool placeAbove, float bottom);
    void AnimateScale(UIWidget* widget, bool placeAbove);
    void Animate(UIWidget* widget, bool placeAbove, float bottom);

    Ref<String> mSelectedItem;
    Ref<UIPanel> mPanel;
    Ref<GameObject> mChild;
    Ref<UISprite> mBackground;
    Ref<UISprite> mHighlight;
    Ref<UILabel> mHighlightedLabel;
    std::vector<Ref<UILabel>> mLabelList;
    float mBgBorder = 0.0f;
};
}  // namespace toolkit
