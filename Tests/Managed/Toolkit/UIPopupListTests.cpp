// The popup list through the real event camera: a single item never
// opening, the layout of three items, the direction Auto takes in each half
// of the screen, the selection highlighted at once, the keys, a tap on an
// item, the announcement's sender, the fading close, a stored selection
// announced once at Start, and the cap on the items a list opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Input/UICamera.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Tests/Managed/Toolkit/PopupFixture.h"
#include "Tests/Managed/Toolkit/ToolkitTolerances.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::KeyCode;
using MoxelEngine::Vector3;
using ostrac::Ref;
using ostrac::String;
using toolkit::UIPopupList;

class UIPopupListTest : public PopupTest
{
protected:
    UIPopupListTest() { s_Heard.clear(); }

    static void Hear(String* selection)
    {
        s_Heard.push_back(ostrac::Utf8(selection) + (UIPopupList::current ? " (current)" : ""));
    }

    static Ref<GameObject> OpenList() { return GameObject::Find(String::Create(UIPopupList::kListName)); }

    // The item labels of the open list, in item order.
    static std::vector<Ref<toolkit::UILabel>> Labels()
    {
        std::vector<Ref<toolkit::UILabel>> labels;
        const Ref<GameObject> open = OpenList();
        if (!open)
            return labels;
        auto found = open->GetComponentsInChildren<toolkit::UILabel>();
        for (int32_t i = 0; found && i < found.Length(); ++i)
            labels.push_back(found[i]);
        return labels;
    }

    void PressKey(KeyCode key)
    {
        Key(key, true);
        InputFrame();
        Key(key, false);
        InputFrame();
    }

    static inline std::vector<std::string> s_Heard;
};

TEST_F(UIPopupListTest, AListOfOneItemDoesNotOpen)
{
    const Ref<UIPopupList> list = AddList("Single", 300.0f, 500.0f, {"Only"});
    TouchFrame();
    Tap(300.0f, 500.0f);
    EXPECT_FALSE(list->isOpen());
    EXPECT_FALSE(OpenList());
}

TEST_F(UIPopupListTest, ThreeItemsStackUnderTheButtonInsideABackgroundOfTheirHeight)
{
    const Ref<UIPopupList> list = AddList("Sizes", 300.0f, 500.0f, {"Small", "Medium", "Large"});
    list->isAnimated = false;
    list->position = UIPopupList::Position::Below;
    TouchFrame();
    Tap(300.0f, 500.0f);
    ASSERT_TRUE(list->isOpen());
    const std::vector<Ref<toolkit::UILabel>> labels = Labels();
    ASSERT_EQ(3u, labels.size());
    const float expectedY[] = {-4.0f, -28.0f, -52.0f};
    for (size_t i = 0; i < labels.size(); ++i)
    {
        EXPECT_EQ(Vector3(4.0f, expectedY[i], 0.0f), labels[i]->cachedTransform()->localPosition()) << i;
        // Each item takes touches over its full share of the list.
        const Ref<MoxelEngine::BoxCollider> box = labels[i]->gameObject()->GetComponent<MoxelEngine::BoxCollider>();
        ASSERT_TRUE(box);
        EXPECT_NEAR(24.0f / 20.0f, box->size().y, kComputedTolerance);
    }
    const Ref<toolkit::UISprite> background = OpenList()->GetComponentInChildren<toolkit::UISprite>();
    ASSERT_TRUE(background);
    // As wide as the button, 76 high: 3 items of 20 and 4 paddings of 4.
    EXPECT_EQ(Vector3(kButtonWidth, 76.0f, 1.0f), background->cachedTransform()->localScale());
    // The list hangs from the button's lower left corner.
    const Vector3 corner = list->transform()->localPosition() - Vector3(kButtonWidth / 2, kButtonHeight / 2, 0.0f);
    EXPECT_EQ(corner, OpenList()->transform()->localPosition());
}

TEST_F(UIPopupListTest, AutoOpensUpwardInTheLowerHalfAndDownwardInTheUpper)
{
    const struct
    {
        const char* name;
        float screenY;
        bool above;
    } cases[] = {{"Low", 100.0f, true}, {"High", 500.0f, false}};
    for (const auto& c : cases)
    {
        const Ref<UIPopupList> list = AddList(c.name, 300.0f, c.screenY, {"One", "Two"});
        list->isAnimated = false;
        TouchFrame();
        Tap(300.0f, c.screenY);
        ASSERT_TRUE(list->isOpen()) << c.name;
        const Vector3 button = list->transform()->localPosition();
        // Two items make a list 52 high, its top at the list object's origin.
        const float top = c.above ? button.y + kButtonHeight / 2 + 52.0f : button.y - kButtonHeight / 2;
        EXPECT_NEAR(top, OpenList()->transform()->localPosition().y, kComputedTolerance) << c.name;
        list->OnSelect(false);
        Frame();
    }
}

TEST_F(UIPopupListTest, TheSelectionIsHighlightedAtOnceAndTheKeysMoveAndClose)
{
    const Ref<UIPopupList> list = AddList("Quality", 300.0f, 500.0f, {"Low", "Mid", "High"});
    list->isAnimated = false;
    TouchFrame();
    list->set_selection(String::Create("Mid"));
    Tap(300.0f, 500.0f);
    ASSERT_TRUE(list->isOpen());
    const Ref<toolkit::UISprite> highlight = OpenList()->GetComponentsInChildren<toolkit::UISprite>()[1];
    EXPECT_EQ(Vector3(4.0f - kHighlightBorder, -28.0f + kHighlightBorder, 0.0f),
              highlight->cachedTransform()->localPosition());
    // The highlight wraps the item and its own border.
    EXPECT_EQ(Vector3(kButtonWidth - 8.0f + 2 * kHighlightBorder, 20.0f + 2 * kHighlightBorder, 1.0f),
              highlight->cachedTransform()->localScale());

    PressKey(KeyCode::DownArrow);
    EXPECT_EQ("High", ostrac::Utf8(list->selection()));
    PressKey(KeyCode::DownArrow);
    EXPECT_EQ("High", ostrac::Utf8(list->selection()));
    PressKey(KeyCode::UpArrow);
    EXPECT_EQ("Mid", ostrac::Utf8(list->selection()));
    PressKey(KeyCode::Escape);
    EXPECT_FALSE(list->isOpen());
}

TEST_F(UIPopupListTest, TappingAnItemSelectsItAndNamesTheListOnlyDuringTheAnnouncement)
{
    const Ref<UIPopupList> list = AddList("Quality", 300.0f, 500.0f, {"Low", "Mid", "High"});
    list->isAnimated = false;
    list->position = UIPopupList::Position::Below;
    list->onSelectionChange = UIPopupList::OnSelectionChange::Create(&UIPopupListTest::Hear);
    TouchFrame();
    EXPECT_EQ((std::vector<std::string>{"Low (current)"}), s_Heard);
    Tap(300.0f, 500.0f);
    // The third item's middle: 20 under the button, then 52 and half an item lower.
    Tap(300.0f, 500.0f - kButtonHeight / 2 - 62.0f);
    EXPECT_EQ("High", ostrac::Utf8(list->selection()));
    EXPECT_EQ((std::vector<std::string>{"Low (current)", "High (current)"}), s_Heard);
    EXPECT_FALSE(UIPopupList::current);
}

TEST_F(UIPopupListTest, ClosingFadesTheListUnclickableAndDestroysItAfterTheAnimation)
{
    const Ref<UIPopupList> list = AddList("Quality", 300.0f, 500.0f, {"Low", "Mid", "High"});
    TouchFrame();
    Tap(300.0f, 500.0f);
    ASSERT_TRUE(list->isOpen());
    PressKey(KeyCode::Escape);
    EXPECT_FALSE(list->isOpen());
    const Ref<GameObject> closing = OpenList();
    ASSERT_TRUE(closing);
    auto colliders = closing->GetComponentsInChildren<MoxelEngine::Collider>();
    ASSERT_TRUE(colliders && colliders.Length() == 3);
    for (int32_t i = 0; i < colliders.Length(); ++i)
        EXPECT_FALSE(colliders[i]->enabled());
    // A fifth of a second later it is gone.
    for (int frame = 0; frame < 6; ++frame)
        TouchFrame();
    EXPECT_FALSE(OpenList());
}

TEST_F(UIPopupListTest, AStoredSelectionIsAnnouncedOnceAtStart)
{
    const Ref<UIPopupList> list = AddList("Quality", 300.0f, 500.0f, {"Low", "Mid", "High"});
    list->onSelectionChange = UIPopupList::OnSelectionChange::Create(&UIPopupListTest::Hear);
    // As the scene stores it.
    const Ref<String> stored = String::Create("Mid");
    const ostrac::Object* value = stored.Get();
    ostrac::ClassOf<UIPopupList>()->FindField("mSelectedItem")->SetValue(list.Get(), &value);
    TouchFrame();
    TouchFrame();
    EXPECT_EQ((std::vector<std::string>{"Mid (current)"}), s_Heard);
}

TEST_F(UIPopupListTest, AListOpensAtMostItsFirstSixtyFourItemsWithOneWarning)
{
    const Ref<UIPopupList> list = AddList("Long", 300.0f, 600.0f, {});
    list->isAnimated = false;
    for (int i = 0; i < UIPopupList::kMaxOpenItems + 6; ++i)
        list->items->Add(String::Create(("Item " + std::to_string(i)).c_str()));
    TouchFrame();
    LogCapture log;
    list->OnClick();
    EXPECT_EQ(static_cast<size_t>(UIPopupList::kMaxOpenItems), Labels().size());
    EXPECT_EQ(1u, log.Count(UIPopupList::kTooManyItemsWarning));
    EXPECT_EQ(1u, log.Count("Long"));
}
}  // namespace
