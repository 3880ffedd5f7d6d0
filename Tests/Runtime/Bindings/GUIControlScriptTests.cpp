// ScriptGUI controls as script code calls them: text fields with maxLength,
// password masking and the on-screen keyboard, buttons pressed and
// released, boxes, and modal windows calling their function.
#include <gtest/gtest.h>

#include "GUITestFixture.h"
#include "Managed/Engine/GUI.h"
#include "Managed/Engine/GUIUtility.h"
#include "Managed/Engine/TextEditor.h"
#include "Runtime/IMGUI/GUIWindows.h"

using ScriptGUI = MoxelEngine::GUI;
using ScriptContent = MoxelEngine::GUIContent;
using ScriptStyle = MoxelEngine::GUIStyle;
using MoxelEngine::Rect;
using ostrac::Ref;
using ostrac::String;

namespace
{
// Each test sets the current event with Send, calls the control as a script would, and then reads
// the content, the GUI state or the list of opened keyboards. A control handles an event only
// while it is called, so every Send is followed by calling the control again. Text fields get
// fixed IDs, by which the tests find the keyboard focus and the field's TextEditor; the buttons
// get theirs from the GUI. State left by one event, such as the hot control, is what the next
// event is checked against.
constexpr char16_t kMask = u'*';
// The fields do not overlap: this one spans y 10 to 30 and the other 40 to 60, so a tap at (20,
// 15) hits only the first and one at (20, 45) only the second.
const Rect kField(10, 10, 100, 20);
const Rect kOtherField(10, 40, 100, 20);

// Lengths here count UTF-16 units, so a character outside the basic plane counts as two.
std::u16string Units(const Ref<String>& text) { return std::u16string(text->GetChars(), static_cast<size_t>(text->GetLength())); }

Ref<String> Text16(const std::u16string& units) { return String::CreateUtf16(units.data(), static_cast<int32_t>(units.size())); }

class GUIControlScripts : public GUIScriptTest
{
protected:
    // Runs one text field for the current event. The content is edited in place, so callers read
    // the result from the object they passed; a maxLength of -1 sets no limit.
    void Field(const Rect& position, int32_t id, ScriptContent* content, int32_t maxLength = -1, String* secret = nullptr)
    {
        ScriptGUI::DoTextField(position, id, content, false, maxLength, ScriptStyle::none().Get(), secret, kMask);
    }
};

TEST_F(GUIControlScripts, MaxLengthCutsTheTextWithoutSplittingASurrogatePair)
{
    struct Case
    {
        std::u16string text;
        int32_t maxLength;
        std::u16string kept;
    };
    const std::u16string book = u"\U0001F4D6";  // one character, two units
    // "Ab" and the book are four units. A plain cut at 3 would keep half of the pair, so the whole
    // character goes and two units remain. "A" and the book are exactly three units and stay
    // whole.
    const Case cases[] = {
        {u"Shelf!", 3, u"She"},
        {u"Shelf!", -1, u"Shelf!"},
        {u"Ab" + book, 3, u"Ab"},
        {u"A" + book, 3, u"A" + book},
        {u"Shelf", 0, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kept, Units(MoxelEngine::CutToMaxLength(Text16(c.text).Get(), c.maxLength))) << c.maxLength;

    // The same cut seen through the field: a repaint alone shortens the content, with no typing
    // involved.
    Send(kGUIEventRepaint);
    const Ref<ScriptContent> content = ScriptContent::Create(String::Create("Shelf!").Get());
    Field(kField, 1, content.Get(), 3);
    EXPECT_EQ(u"She", Units(content->text()));
}

TEST_F(GUIControlScripts, APasswordFieldDrawsTheMaskButKeepsItsText)
{
    Send(kGUIEventRepaint);
    // The mask replaces the text only during a repaint, one mask character for each of the four
    // letters. Under the Layout event below the same call gives the real text.
    EXPECT_EQ(u"****", Units(ScriptGUI::PasswordFieldGetStrToShow(String::Create("pass").Get(), kMask)));
    const Ref<ScriptContent> content = ScriptContent::Create(String::Create("pass").Get());
    Field(kField, 1, content.Get(), -1, String::Create("pass").Get());
    EXPECT_EQ(u"pass", Units(content->text()));
    Send(kGUIEventLayout);
    EXPECT_EQ(u"pass", Units(ScriptGUI::PasswordFieldGetStrToShow(String::Create("pass").Get(), kMask)));
}

TEST_F(GUIControlScripts, TappingASecondFieldTakesTheKeyboardFromTheFirst)
{
    const Ref<ScriptContent> first = ScriptContent::Create(String::Create("Dune").Get());
    const Ref<ScriptContent> second = ScriptContent::Create(String::Create("Emma").Get());
    Send(kGUIEventMouseDown, 20, 15);
    Field(kField, 1, first.Get());
    EXPECT_EQ(kGUIEventUsed, Current().type);
    ASSERT_EQ(1u, Keyboards().size());
    EXPECT_EQ("Dune", Keyboards()[0]->text);
    EXPECT_EQ(1, MoxelEngine::GUIUtility::keyboardControl());

    // Both fields are called for the one tap, in the order a script would draw them, so the first
    // can see a tap outside itself before the second takes the keyboard.
    Send(kGUIEventMouseDown, 20, 45);
    Field(kField, 1, first.Get());
    Field(kOtherField, 2, second.Get());
    ASSERT_EQ(2u, Keyboards().size());
    EXPECT_EQ("Emma", Keyboards()[1]->text);
    EXPECT_EQ(2, ScriptGUI::hotTextField);
    EXPECT_EQ(2, MoxelEngine::GUIUtility::keyboardControl());
    // The state object is found by type and control ID, so this is the editor that field 1 itself
    // worked with.
    const auto firstEditor = ostrac::CastTo<MoxelEngine::TextEditor>(
        MoxelEngine::GUIUtility::GetStateObject(ostrac::TypeOf<MoxelEngine::TextEditor>(), 1));
    EXPECT_FALSE(firstEditor->keyboardOnScreen) << "the first field lost its keyboard";
}

TEST_F(GUIControlScripts, AFinishedKeyboardChangesTheGUIAtTheNextRepaint)
{
    const Ref<ScriptContent> content = ScriptContent::Create(String::Create("Dune").Get());
    Send(kGUIEventMouseDown, 20, 15);
    Field(kField, 1, content.Get());
    ASSERT_EQ(1u, Keyboards().size());
    // Stands for the user typing and closing the keyboard between two events. The field learns of
    // it only when it is called again.
    Keyboards()[0]->text = "Dune Messiah";
    Keyboards()[0]->done = true;
    // Cleared so that the flag checked below can come only from the repaint.
    ScriptGUI::set_changed(false);
    Send(kGUIEventRepaint);
    Field(kField, 1, content.Get());
    EXPECT_EQ(u"Dune Messiah", Units(content->text()));
    EXPECT_TRUE(GetGUIState().changed);
    const auto editor = ostrac::CastTo<MoxelEngine::TextEditor>(
        MoxelEngine::GUIUtility::GetStateObject(ostrac::TypeOf<MoxelEngine::TextEditor>(), 1));
    EXPECT_FALSE(editor->keyboardOnScreen);
}

TEST_F(GUIControlScripts, AButtonClicksOnlyWhenReleasedOverIt)
{
    struct Case
    {
        float releaseX;
        bool clicks;
    };
    // The button is 50 wide, so a release at x 10 is over it and one at x 80 is outside.
    const Rect button(0, 0, 50, 20);
    for (const Case& c : {Case{10.0f, true}, Case{80.0f, false}})
    {
        Send(kGUIEventMouseDown, 10, 10);
        EXPECT_FALSE(ScriptGUI::Button(button, String::Create("Buy").Get(), ScriptStyle::none().Get()));
        EXPECT_NE(0, GetGUIState().hotControl) << "the button holds the mouse";
        // Cleared after the press, so the flag tells only what the release did.
        GetGUIState().changed = false;
        Send(kGUIEventMouseUp, c.releaseX, 10);
        EXPECT_EQ(c.clicks, ScriptGUI::Button(button, String::Create("Buy").Get(), ScriptStyle::none().Get())) << c.releaseX;
        // The mouse is let go and the event used up even when the release misses; otherwise the
        // button would go on holding the mouse.
        EXPECT_EQ(0, GetGUIState().hotControl);
        EXPECT_EQ(kGUIEventUsed, Current().type);
        EXPECT_EQ(c.clicks, GetGUIState().changed);
    }
}

TEST_F(GUIControlScripts, ButtonsAndLabelsNeedAStyle)
{
    EXPECT_EQ(kNullReference, RaisedBy([] { ScriptGUI::Button(Rect(0, 0, 1, 1), String::Create("x").Get(), nullptr); }));
    EXPECT_EQ(kNullReference, RaisedBy([] { ScriptGUI::Label(Rect(0, 0, 1, 1), String::Create("x").Get(), nullptr); }));
}

TEST_F(GUIControlScripts, AModalWindowRunsItsFunctionWithItsID)
{
    // Static because the function below becomes a plain function pointer and cannot capture a
    // local. It keeps its values between runs, hence the clear.
    static std::vector<int32_t> s_Calls;
    s_Calls.clear();
    ScriptGUI::set_skin(nullptr);
    const auto function = ScriptGUI::WindowFunction::Create(+[](int32_t id) { s_Calls.push_back(id); });
    const Rect shown = ScriptGUI::ModalWindow(7, Rect(20, 30, 200, 100), function.Get(), String::Create("Order").Get());
    // The function has already run when ModalWindow returns, and exactly once.
    EXPECT_EQ(std::vector<int32_t>{7}, s_Calls);
    EXPECT_EQ(20.0f, shown.x());
    EXPECT_EQ(100.0f, shown.height());
    EXPECT_EQ(200.0f, GUIWindows::GetWindowRect(7).width);
    // The window list is not part of this test object, so window 7 would otherwise stay listed.
    GUIWindows::Clear();
}

TEST_F(GUIControlScripts, RectanglesHoldTheirLeftAndTopEdgesOnly)
{
    const Rect rect(0, 0, 10, 10);
    struct Case
    {
        float x, y;
        bool inside;
    };
    // Left and top edges count, right and bottom do not: with a width of 10, x 0 and 9.99 are
    // inside and x 10 is outside. Rectangles that share an edge thus never both hold a point on
    // it.
    for (const Case& c : {Case{0, 0, true}, Case{9.99f, 5, true}, Case{10, 5, false}, Case{5, 10, false}})
        EXPECT_EQ(c.inside, rect.Contains(MoxelEngine::Vector2(c.x, c.y))) << c.x << "," << c.y;
}
}  // namespace
