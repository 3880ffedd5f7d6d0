// The text input: the hint, caret and colours; typing on platforms without
// the on-screen keyboard (the length cut, the right anchoring of a long
// single line, Return submitting or breaking a line, other submit keys);
// the validators' cases and a property over arbitrary characters; the
// saved input; and this platform's on-screen keyboard, the shell's own behind
// the engine's keyboard bindings, typed on by the host's keyboard: cut and
// validated in both places, submitting on Return and when hidden.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Keyboard/KeyboardDelegate.h"
#include "Classes/Shell/Keyboard/KeyboardShell.h"
#include "Classes/Shell/Keyboard/TouchScreenKeyboardBackend.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Core/ToolkitText.h"
#include "Managed/Toolkit/Input/UICamera.h"
#include "Managed/Toolkit/Input/UIInput.h"
#include "Managed/Toolkit/Input/UIInputSaved.h"
#include "Managed/Toolkit/Input/UIInputValidator.h"
#include "Platform/Host/HostTextInput.h"
#include "Tests/Managed/Toolkit/InputFixture.h"
#include "Tests/Managed/Toolkit/TextFixture.h"

// Hears a text input's changes and its submits.
class InputChangeRecorder : public MoxelEngine::MonoBehaviour
{
public:
    // Counts announcements, not differences in the text: a character that is cut or adds nothing
    // still counts.
    void OnInputChanged(toolkit::UIInput*) { ++changes; }
    // Keeps each submitted text in order, so a test can check both the content and that nothing
    // was submitted twice.
    void OnSubmit(ostrac::String* text) { submitted.push_back(ostrac::Utf8(text)); }
    int changes = 0;
    std::vector<std::string> submitted;
};

OSTRAC_GAME_CLASS(InputChangeRecorder, MoxelEngine::MonoBehaviour) { OSTRAC_METHOD(OnInputChanged); }

namespace
{
using MoxelEngine::Color;
using MoxelEngine::GameObject;
using MoxelEngine::KeyCode;
using MoxelEngine::Vector3;
using ostrac::Ref;
using ostrac::String;
using toolkit::UIInput;
using toolkit::UIInputValidator;
using Validation = UIInputValidator::Validation;

// What the host's keyboard sends while the shell's keyboard is up.
void HostTypes(HostTextEventKind kind, const std::string& text = {})
{
    // The shell handles the event within this call, but the text field reads the result only in
    // the next frame. Keys such as Return and delete carry no text.
    DeliverHostTextEvent(HostTextEvent{kind, text});
}
void HostTypes(const std::string& text) { HostTypes(HostTextEventKind::kText, text); }

// The label's own colour before editing, unlike any active colour a test sets, so the return of
// the hint's colour can be told apart.
const Color kHintColor(0.5f, 0.5f, 0.5f, 1.0f);

class UIInputTest : public InputTest
{
protected:
    UIInputTest()
    {
        // Drops a keyboard left by an earlier test, so each test starts with none on screen.
        KeyboardDelegate::Destroy();
        InstallTouchScreenKeyboardBackend();
        ScriptFor(ostrac::ClassOf<toolkit::UIFont>());
        ScriptFor(ostrac::ClassOf<toolkit::UILabel>());
        ScriptFor(ostrac::ClassOf<InputChangeRecorder>());
        m_Cam = AddEventCamera("UI", 10.0f);
        m_Font = Create("Font")->AddComponent<toolkit::UIFont>();
        TestFont::FillGlyphs(*m_Font->bmFont());
        m_Font->set_material(NewMaterial("Font"));
    }
    ~UIInputTest() override
    {
        // Editing ends while the input manager is still there for the input method.
        toolkit::UICamera::set_selectedObject(nullptr);
        // The shell's backend stays, as in the program: the fields release
        // their keyboard records when the scene is torn down, after this.
        KeyboardDelegate::Destroy();
        // A static that outlives the test; cleared so the next one does not begin with a field
        // that is gone.
        UIInput::current = nullptr;
    }

    // Selects the field and lets the next repaint bring the shell's keyboard up.
    static void OpenKeyboard(const Ref<UIInput>& input)
    {
        // Selecting the field only asks for the keyboard; the request takes effect in the call
        // below.
        input->set_selected(true);
        EngineApplyKeyboardRequest();
        // A failed assertion leaves only this helper, not the calling test.
        ASSERT_TRUE(KeyboardShellIsActive());
        ASSERT_TRUE(KeyboardDelegate::Existing()->textField().firstResponder);
    }
    // What the player sees in the keyboard's own one-line field.
    static std::string KeyboardField() { return KeyboardDelegate::Existing()->textField().text; }

    // A field over a label showing the hint, at x 10 with that pivot.
    template <class T = UIInput>
    Ref<T> AddField(const char* name, int32_t lineWidth = 0, int32_t maxLineCount = 1,
                    toolkit::UIWidget::Pivot pivot = toolkit::UIWidget::Pivot::Left)
    {
        const Ref<GameObject> go = AddButton(name, 300.0f, 300.0f);
        // Each call replaces m_Recorder, so it hears the field added last and starts with no
        // changes and no submits.
        m_Recorder = go->AddComponent<InputChangeRecorder>();
        const Ref<toolkit::UILabel> label = Child(go, "Label")->AddComponent<toolkit::UILabel>();
        label->set_font(m_Font);
        // Text and colour are set before the input component is added, because the input takes
        // both over from the label as its hint.
        label->set_text(String::Create("Your name"));
        label->set_color(kHintColor);
        label->set_pivot(pivot);
        label->set_lineWidth(lineWidth);
        // One line makes a single-line field, whose text scrolls and where Return adds no break; 0
        // allows any number of lines.
        label->set_maxLineCount(maxLineCount);
        label->cachedTransform()->set_localPosition(Vector3(10.0f, 0.0f, 0.0f));
        // A letter of the test font advances by half the font size, so at scale 20 it is 10 pixels
        // wide.
        label->cachedTransform()->set_localScale(Vector3(20.0f, 20.0f, 1.0f));
        return go->AddComponent<T>();
    }

    // What the label displays, with the caret or the hint, as against text(), which holds just the
    // typed characters.
    static std::string Shown(const Ref<UIInput>& input) { return ostrac::Utf8(input->label->text()); }
    // Typed as the event camera delivers it: with itself as the current camera.
    void Type(const Ref<UIInput>& input, const char* text)
    {
        // The field takes its submit keys from the current camera, so a test can change them on
        // m_Cam. It is current only during the call.
        toolkit::UICamera::current = m_Cam;
        input->Type(String::Create(text).Get());
        toolkit::UICamera::current = nullptr;
    }

    Ref<toolkit::UICamera> m_Cam;
    Ref<toolkit::UIFont> m_Font;
    Ref<InputChangeRecorder> m_Recorder;
};

TEST_F(UIInputTest, TheHintGivesWayToTheCaretAndComesBackInItsColourWhenLeftEmpty)
{
    const Ref<UIInput> input = AddField("Name");
    input->activeColor = Color(1.0f, 1.0f, 0.0f, 1.0f);
    // The field has to start, with the hint still in its label, before it is selected.
    TouchFrame();
    input->set_selected(true);
    EXPECT_EQ("|", Shown(input));
    EXPECT_EQ(input->activeColor, input->label->color());
    Type(input, "ab");
    EXPECT_EQ("ab|", Shown(input));
    // One backspace more than there are letters: on empty text it does nothing, and leaving the
    // field then brings the hint back.
    Type(input, "\b\b\b");
    input->set_selected(false);
    EXPECT_EQ("Your name", Shown(input));
    EXPECT_EQ(kHintColor, input->label->color());
}

TEST_F(UIInputTest, TypedTextIsCutToMaxCharsAndEveryCharacterIsStillAnnounced)
{
    const Ref<UIInput> input = AddField("Code");
    input->maxChars = 3;
    TouchFrame();
    input->set_selected(true);
    Type(input, "abcd");
    EXPECT_EQ("abc", ostrac::Utf8(input->text()));
    // The announcement goes out for each typed character, so the "d" that is cut counts as well.
    EXPECT_EQ(4, m_Recorder->changes);
}

TEST_F(UIInputTest, ALongSingleLineIsAnchoredOnTheRightUntilItFitsAgain)
{
    // Anchoring swaps the left side for the right and keeps the row of the pivot, so a bottom
    // pivot stays at the bottom.
    const struct
    {
        toolkit::UIWidget::Pivot start;
        toolkit::UIWidget::Pivot anchored;
    } cases[] = {
        {toolkit::UIWidget::Pivot::Left, toolkit::UIWidget::Pivot::Right},
        {toolkit::UIWidget::Pivot::BottomLeft, toolkit::UIWidget::Pivot::BottomRight},
    };
    for (const auto& c : cases)
    {
        const Ref<UIInput> input = AddField("Long", 100, 1, c.start);
        TouchFrame();
        input->set_selected(true);
        // Twenty letters of 10 pixels are twice the line.
        Type(input, "abcdefghijklmnopqrst");
        EXPECT_EQ(c.anchored, input->label->pivot());
        // The label starts at x 10 and its line is 100 wide, so its right edge is at 10 + 100 =
        // 110.
        EXPECT_EQ(110.0f, input->label->cachedTransform()->localPosition().x);
        EXPECT_EQ('|', Shown(input).back());
        // Twenty letters and the caret would be 21 characters; fewer means the start of the text
        // was cut off to keep the caret in view.
        EXPECT_LT(Shown(input).size(), 21u);
        // Leaves two letters, 20 pixels wide, which fit the line again, so both the pivot and the
        // position must return.
        Type(input, std::string(18, '\b').c_str());
        EXPECT_EQ(c.start, input->label->pivot());
        EXPECT_EQ(10.0f, input->label->cachedTransform()->localPosition().x);
        EXPECT_EQ("ab|", Shown(input));
        input->set_selected(false);
        MoxelEngine::Object::DestroyImmediate(input->gameObject());
    }
}

TEST_F(UIInputTest, ReturnSubmitsAndEndsEditingOrBreaksAMultiLineWithAControlKey)
{
    const Ref<UIInput> single = AddField("Single");
    TouchFrame();
    single->set_selected(true);
    // The submit ends the editing, so what follows the Return in the same string is dropped.
    Type(single, "hi\rignored");
    EXPECT_EQ((std::vector<std::string>{"hi"}), m_Recorder->submitted);
    EXPECT_FALSE(single->selected());
    EXPECT_FALSE(UIInput::current);

    // The limit of 0 lines makes this a multi-line field, and m_Recorder now belongs to it.
    const Ref<UIInput> multi = AddField("Multi", 0, 0);
    TouchFrame();
    multi->set_selected(true);
    Key(KeyCode::LeftControl, true);
    // The held key is seen only after an input frame, so this has to come before the Return is
    // typed.
    InputFrame();
    Type(multi, "a\rb");
    EXPECT_EQ("a\nb", ostrac::Utf8(multi->text()));
    EXPECT_TRUE(m_Recorder->submitted.empty());
    // Released so the key does not stay down for later input.
    Key(KeyCode::LeftControl, false);
}

TEST_F(UIInputTest, WithoutReturnAsASubmitKeyReturnNeverSubmitsAndAddsNothingToOneLine)
{
    m_Cam->submitKey0 = KeyCode::Tab;
    const Ref<UIInput> input = AddField("Single");
    TouchFrame();
    input->set_selected(true);
    Type(input, "a\r");
    EXPECT_EQ("a", ostrac::Utf8(input->text()));
    // The "a" and the Return are both announced, though the Return leaves the text unchanged.
    EXPECT_EQ(2, m_Recorder->changes);
    EXPECT_TRUE(m_Recorder->submitted.empty());
    EXPECT_TRUE(input->selected());
}

TEST_F(UIInputTest, EachValidatorKeepsOnlyItsCharacters)
{
    // The verdict depends on what is already there. Integer keeps a minus only in first place, so
    // "-12-3" loses the second; Float also keeps just one point. Name raises the first letter of
    // each word and the one after an apostrophe, lowers the others and drops a repeated space or
    // apostrophe: "ann  o''x" becomes "Ann O'x". Username lowers its letters and drops the
    // underscore.
    const struct
    {
        Validation logic;
        const char* typed;
        const char* kept;
    } cases[] = {
        {Validation::Integer, "-12-3", "-123"},      {Validation::Float, "-1.2.3-", "-1.23"},
        {Validation::Alphanumeric, "a-B 9!", "aB9"}, {Validation::Name, "jOHN o'NEIL", "John O'Neil"},
        {Validation::Name, "ann  o''x", "Ann O'x"},  {Validation::Username, "Ab_1", "ab1"},
    };
    for (const auto& c : cases)
    {
        const Ref<UIInput> input = AddField("Checked");
        input->gameObject()->AddComponent<UIInputValidator>()->logic = c.logic;
        TouchFrame();
        input->set_selected(true);
        Type(input, c.typed);
        EXPECT_EQ(c.kept, ostrac::Utf8(input->text())) << c.typed;
        input->set_selected(false);
        MoxelEngine::Object::DestroyImmediate(input->gameObject());
    }
}

TEST_F(UIInputTest, EveryValidatorGivesAnAcceptedCharacterOrNone)
{
    // Checks only the set of characters each validator may give; rules on position and repetition
    // are left to the table of cases above.
    const auto accepted = [](Validation logic, char16_t c) {
        const bool digit = c >= u'0' && c <= u'9';
        const bool lower = c >= u'a' && c <= u'z';
        const bool upper = c >= u'A' && c <= u'Z';
        switch (logic)
        {
            case Validation::Integer:
                return digit || c == u'-';
            case Validation::Float:
                return digit || c == u'-' || c == u'.';
            case Validation::Alphanumeric:
                return digit || lower || upper;
            case Validation::Username:
                return digit || lower;
            case Validation::Name:
                return lower || upper || c == u' ' || c == u'\'';
            case Validation::None:
                return true;
        }
        return false;
    };
    // The fixed seed gives the same characters on each run, so a failure can be repeated.
    std::mt19937 random(1337);
    std::uniform_int_distribution<int> unit(0, 0xFFFF);
    // Only one 16-bit unit in 512 is ASCII, so drawing from the whole range alone would seldom
    // reach an accepted character. Every other draw is therefore ASCII.
    std::uniform_int_distribution<int> ascii(0, 0x7F);
    for (const Validation logic :
         {Validation::Integer, Validation::Float, Validation::Alphanumeric, Validation::Username, Validation::Name})
    {
        std::u16string text;
        for (int i = 0; i < 2000; ++i)
        {
            const char16_t c = static_cast<char16_t>(i % 2 == 0 ? ascii(random) : unit(random));
            const char16_t result = UIInputValidator::Check(logic, toolkit::ToScriptString(text).Get(), c);
            // Zero means the character was refused, which is fine for any input.
            ASSERT_TRUE(result == 0 || accepted(logic, result))
                << static_cast<int>(logic) << " gave " << static_cast<int>(result) << " for " << static_cast<int>(c);
            // Accepted characters become the text for the next check, so the validators meet an
            // empty text as well as a growing one. The cap of 32 keeps the text short.
            if (result != 0 && text.size() < 32)
                text.push_back(result);
        }
    }
}

TEST_F(UIInputTest, ASavedInputShowsAtStartTheTextItHadWhenTheApplicationQuit)
{
    const Ref<String> key = String::Create("PlayerName");
    // Stored preferences outlast a run, so the key is removed here and again at the end.
    MoxelEngine::PlayerPrefs::DeleteKey(key);
    const Ref<toolkit::UIInputSaved> first = AddField<toolkit::UIInputSaved>("Saved");
    // Set before the first frame, because the saved text is looked up when the field starts.
    first->playerPrefsField = key;
    TouchFrame();
    first->set_text(String::Create("Ann"));
    // Sent by hand in place of a real quit; this is what stores the text.
    first->gameObject()->SendMessage(String::Create("OnApplicationQuit"));
    // With the first field gone, the text can reach the second one only through the preferences.
    MoxelEngine::Object::DestroyImmediate(first->gameObject());

    const Ref<toolkit::UIInputSaved> again = AddField<toolkit::UIInputSaved>("Saved");
    again->playerPrefsField = key;
    TouchFrame();
    EXPECT_EQ("Ann", ostrac::Utf8(again->text()));
    EXPECT_EQ("Ann", Shown(again));
    MoxelEngine::PlayerPrefs::DeleteKey(key);
}

TEST_F(UIInputTest, TheKeyboardsTextIsCutAndValidatedInBothPlacesAndSettles)
{
    // The three ways a text is changed: the field's own limit of 3, the general limit
    // kMaxTextLength when maxChars is 0, and a validator that alters letters without shortening
    // the text.
    const struct
    {
        int32_t maxChars;
        Validation logic;
        std::string typed;
        std::string kept;
    } cases[] = {
        {3, Validation::None, "abcdef", "abc"},
        {0, Validation::None, std::string(UIInput::kMaxTextLength + 100, 'x'),
         std::string(UIInput::kMaxTextLength, 'x')},
        {0, Validation::Name, "jOHN o'NEIL", "John O'Neil"},
    };
    for (const auto& c : cases)
    {
        const Ref<UIInput> input = AddField("Typed");
        input->maxChars = c.maxChars;
        if (c.logic != Validation::None)
            input->gameObject()->AddComponent<UIInputValidator>()->logic = c.logic;
        TouchFrame();
        OpenKeyboard(input);
        HostTypes(c.typed);
        // In this frame the field reads the keyboard's text, cuts and validates it, and writes the
        // result back, so the three checks below must agree.
        TouchFrame();
        EXPECT_EQ(c.kept, ostrac::Utf8(input->text())) << c.kept.substr(0, 12);
        EXPECT_EQ(c.kept, KeyboardShellGetText()) << c.kept.substr(0, 12);
        EXPECT_EQ(c.kept, KeyboardField()) << c.kept.substr(0, 12);
        // Both agree, so later frames leave them as they are.
        TouchFrame();
        // A result written back must come through cutting and validating unchanged, or field and
        // keyboard would go on correcting each other.
        TouchFrame();
        EXPECT_EQ(c.kept, ostrac::Utf8(input->text())) << c.kept.substr(0, 12);
        EXPECT_EQ(c.kept, KeyboardShellGetText()) << c.kept.substr(0, 12);
        input->set_selected(false);
        MoxelEngine::Object::DestroyImmediate(input->gameObject());
    }
}

TEST_F(UIInputTest, TheHostKeyboardsEditingReachesTheFieldAndItsReturnSubmits)
{
    const Ref<UIInput> input = AddField("Typed");
    TouchFrame();
    OpenKeyboard(input);
    HostTypes("Maj");
    // All three events arrive before the next frame, so the field sees only their outcome: "Maj"
    // less its last letter plus "i".
    HostTypes(HostTextEventKind::kDeleteBackward);
    HostTypes("i");
    TouchFrame();
    EXPECT_EQ("Mai|", Shown(input));
    EXPECT_TRUE(m_Recorder->submitted.empty());

    HostTypes(HostTextEventKind::kReturn);
    // The shell is done at once, while the submit waits until the field looks at the keyboard in
    // the next frame.
    EXPECT_TRUE(KeyboardShellIsDone());
    TouchFrame();
    EXPECT_EQ((std::vector<std::string>{"Mai"}), m_Recorder->submitted);
    // Done: the keyboard is no longer read, so later typing reaches nothing.
    HostTypes("x");
    TouchFrame();
    EXPECT_EQ("Mai", ostrac::Utf8(input->text()));
    // A finished keyboard submits once, however many frames follow.
    EXPECT_EQ(1u, m_Recorder->submitted.size());
}

TEST_F(UIInputTest, AFieldThatLosesTheSelectionHidesTheKeyboardAndSubmitsItsText)
{
    const Ref<UIInput> input = AddField("Typed");
    TouchFrame();
    OpenKeyboard(input);
    HostTypes("Mai");
    TouchFrame();
    EXPECT_EQ("Mai|", Shown(input));
    // Hiding the keyboard marks it as done just as Return does, so the text is submitted in the
    // next frame without the key.
    input->set_selected(false);
    EXPECT_TRUE(KeyboardShellIsDone());
    TouchFrame();
    EXPECT_EQ((std::vector<std::string>{"Mai"}), m_Recorder->submitted);
    // No caret any more, and no hint either, as the field is not empty.
    EXPECT_EQ("Mai", Shown(input));
}
}  // namespace
