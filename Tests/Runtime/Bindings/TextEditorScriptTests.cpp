// The text editor as a text field's state: deleting and replacing the
// selection with positions anywhere (negative ones too), copy and paste
// through the copy buffer, clamping, following the keyboard focus, and
// the scroll offset that keeps the cursor inside the field.
#include <gtest/gtest.h>

#include "GUITestFixture.h"
#include "Managed/Engine/GUI.h"
#include "Managed/Engine/GUIUtility.h"
#include "Managed/Engine/TextEditor.h"

using MoxelEngine::Rect;
using MoxelEngine::TextEditor;
using ScriptContent = MoxelEngine::GUIContent;
using ScriptStyle = MoxelEngine::GUIStyle;
using ostrac::Ref;
using ostrac::String;

namespace
{
// The editors built by Editor() carry this id. Setting the keyboard control to it gives such an
// editor the focus, and setting it to kOtherControl takes the focus away, so the two values must
// differ.
constexpr int32_t kEditorControl = 7;
constexpr int32_t kOtherControl = 8;
// The four values are all different. Together they take 9 from a field's width and 5 from its
// height, which the scroll tests count on.
constexpr int32_t kPaddingLeft = 4;
constexpr int32_t kPaddingRight = 5;
constexpr int32_t kPaddingTop = 2;
constexpr int32_t kPaddingBottom = 3;

// Copies the characters out so that expectations compare contents rather than references. A null
// text becomes "(null)", so it can't pass for an empty one.
std::u16string Units(const Ref<String>& text)
{
    return text ? std::u16string(text->GetChars(), static_cast<size_t>(text->GetLength())) : u"(null)";
}

Ref<String> Text16(const std::u16string& units) { return String::CreateUtf16(units.data(), static_cast<int32_t>(units.size())); }

class TextEditorScripts : public GUIScriptTest
{
protected:
    // The copy buffer is static state that outlives a single test. The framework builds a new
    // fixture for each test, so emptying it here keeps one test's copied text out of the next.
    TextEditorScripts() { SetClipboard(u""); }

    // Writes the positions straight into the fields without clamping, so a test can start from
    // values outside the text, such as -3 or 99. The id is set, but focus is taken only once
    // ClampPos sees that id as the keyboard control.
    static Ref<TextEditor> Editor(const std::u16string& text, int32_t pos = 0, int32_t selectPos = 0)
    {
        Ref<TextEditor> editor = ostrac::New<TextEditor>();
        editor->content->set_text(Text16(text).Get());
        editor->pos = pos;
        editor->selectPos = selectPos;
        editor->controlID = kEditorControl;
        return editor;
    }

    static std::u16string TextOf(const Ref<TextEditor>& editor) { return Units(editor->content->text()); }
    static void SetClipboard(const std::u16string& text) { MoxelEngine::GUIUtility::set_systemCopyBuffer(Text16(text).Get()); }
    static std::u16string Clipboard() { return Units(MoxelEngine::GUIUtility::systemCopyBuffer()); }

    // A style with uneven padding, so a mixed-up side shows.
    static Ref<ScriptStyle> PaddedStyle()
    {
        // A newly created style is changed here, not the shared one from none(), which other
        // editors start with.
        Ref<ScriptStyle> style = ScriptStyle::Create();
        const Ref<MoxelEngine::RectOffset> padding = style->padding();
        padding->set_left(kPaddingLeft);
        padding->set_right(kPaddingRight);
        padding->set_top(kPaddingTop);
        padding->set_bottom(kPaddingBottom);
        return style;
    }

    // Recomputes the scroll offset the way an edit leaves it to be done.
    static void Scroll(TextEditor& editor, int32_t cursor)
    {
        // Both positions move together, so there is no selection. The flag has to be raised by
        // hand because UpdateScrollOffsetIfNeeded leaves the offset alone while it is false.
        editor.pos = editor.selectPos = cursor;
        editor.m_TextHeightPotentiallyChanged = true;
        editor.UpdateScrollOffsetIfNeeded();
    }
};

TEST_F(TextEditorScripts, ANewEditorStartsEmptyWithTheEmptyStyleAndNoAltCursor)
{
    const Ref<TextEditor> editor = ostrac::New<TextEditor>();
    ASSERT_TRUE(editor->content);
    EXPECT_EQ(u"", TextOf(editor));
    // Compares addresses: a new editor refers to the very object none() returns, not to a style
    // that merely looks the same.
    EXPECT_EQ(ScriptStyle::none().Get(), editor->style.Get());
    // -1 means that no cursor is remembered; 0 would be a real position at the start of the text.
    EXPECT_EQ(-1, editor->m_iAltCursorPos);
    EXPECT_FALSE(editor->oldText);
    EXPECT_FALSE(editor->keyboardOnScreen);
    EXPECT_EQ(0, editor->pos);
    EXPECT_EQ(0, editor->selectPos);
}

TEST_F(TextEditorScripts, DeleteSelectionCutsBetweenThePositionsWhereverTheyPoint)
{
    struct Case
    {
        int32_t pos;
        int32_t selectPos;
        bool deleted;
        std::u16string text;
        int32_t cursor;
    };
    // With 4 and 1 the cut runs from the lower to the higher position, so "hel" goes, "S" and "f"
    // remain and the cursor lands on 1. With 9 and 2 the 9 counts as 5, so "elf" goes. With 7 and
    // 99 both count as 5: nothing is selected and the result is false, yet the clamped 5 is still
    // written back to both positions.
    const Case cases[] = {
        {4, 1, true, u"Sf", 1},
        {1, 4, true, u"Sf", 1},
        {2, 2, false, u"Shelf", 2},
        {0, 5, true, u"", 0},
        // Positions past the end stand for the end.
        {9, 2, true, u"Sh", 2},
        {7, 99, false, u"Shelf", 5},
        // Negative positions stand for the start.
        {-3, 2, true, u"elf", 0},
        {3, -1, true, u"lf", 0},
        {-2, -5, false, u"Shelf", 0},
    };
    for (const Case& c : cases)
    {
        const Ref<TextEditor> editor = Editor(u"Shelf", c.pos, c.selectPos);
        // Both remembered cursor values are set beforehand, so the checks below can tell a reset
        // from a value that was never there.
        editor->hasHorizontalCursorPos = true;
        editor->m_iAltCursorPos = 3;
        EXPECT_EQ(c.deleted, editor->DeleteSelection()) << c.pos << ", " << c.selectPos;
        EXPECT_EQ(c.text, TextOf(editor)) << c.pos << ", " << c.selectPos;
        EXPECT_EQ(c.cursor, editor->pos) << c.pos << ", " << c.selectPos;
        EXPECT_EQ(c.cursor, editor->selectPos) << c.pos << ", " << c.selectPos;
        EXPECT_EQ(c.deleted ? -1 : 3, editor->m_iAltCursorPos) << "only a deletion forgets the remembered cursor";
        EXPECT_EQ(!c.deleted, editor->hasHorizontalCursorPos);
    }
}

TEST_F(TextEditorScripts, ReplaceSelectionInsertsAtTheCursorOrOverTheSelection)
{
    struct Case
    {
        int32_t pos;
        int32_t selectPos;
        std::u16string text;
        int32_t cursor;
    };
    // The cursor ends behind the inserted text, at the start of the cut plus its length. For -4
    // and 1 the cut is 0 to 1, "S" goes and the cursor is 0 + 2 = 2. For 3 and 40 the cut is 3 to
    // 5, "lf" goes and the cursor is 3 + 2 = 5.
    const Case cases[] = {
        {2, 2, u"ShXYelf", 4},
        {0, 0, u"XYShelf", 2},
        {5, 5, u"ShelfXY", 7},
        {4, 1, u"SXYf", 3},
        {-4, 1, u"XYhelf", 2},
        {3, 40, u"SheXY", 5},
    };
    for (const Case& c : cases)
    {
        const Ref<TextEditor> editor = Editor(u"Shelf", c.pos, c.selectPos);
        editor->m_iAltCursorPos = 1;
        editor->ReplaceSelection(Text16(u"XY").Get());
        EXPECT_EQ(c.text, TextOf(editor)) << c.pos << ", " << c.selectPos;
        EXPECT_EQ(c.cursor, editor->pos) << c.pos << ", " << c.selectPos;
        EXPECT_EQ(c.cursor, editor->selectPos) << c.pos << ", " << c.selectPos;
        // This holds for the rows without a selection too. DeleteSelection alone would have kept
        // the remembered cursor there, so the replacement clears it itself.
        EXPECT_EQ(-1, editor->m_iAltCursorPos);
        // The flag is still up after the replacement, so the next UpdateScrollOffsetIfNeeded does
        // its work.
        EXPECT_TRUE(editor->m_TextHeightPotentiallyChanged);
    }
}

// The selection is deleted before the new text is looked at, and the deletion isn't undone when
// the null raises. A caller that catches the error is left with "Sf" and the cursor at 1.
TEST_F(TextEditorScripts, ReplacingWithANullTextRaisesAfterTheSelectionWasDeleted)
{
    const Ref<TextEditor> editor = Editor(u"Shelf", 1, 4);
    EXPECT_EQ(kNullReference, RaisedBy([&] { editor->ReplaceSelection(nullptr); }));
    EXPECT_EQ(u"Sf", TextOf(editor));
    EXPECT_EQ(1, editor->pos);
    EXPECT_EQ(1, editor->selectPos);
}

TEST_F(TextEditorScripts, PasteFlattensLineBreaksOnlyInASingleLineEditor)
{
    struct Case
    {
        bool multiline;
        std::u16string clipboard;
        std::u16string text;
    };
    // In the first row \r\n gives one blank, and \n and \r one each. "\r\r\n\n\r" splits into \r,
    // \r\n, \n and \r, hence four blanks. "\n\r" is not a pair in that order, so it gives two.
    const Case cases[] = {
        {false, u"a\r\nb\nc\rd", u"[a b c d]"},
        {true, u"a\r\nb\nc\rd", u"[a\r\nb\nc\rd]"},
        // Each pair is one blank; other runs keep one blank per break.
        {false, u"\r\r\n\n\r", u"[    ]"},
        {false, u"\n\r", u"[  ]"},
        {false, u"Rose", u"[Rose]"},
    };
    for (const Case& c : cases)
    {
        // The selection covers the two dashes, so the pasted text ends up between the brackets and
        // a missing or extra character at either end shows.
        const Ref<TextEditor> editor = Editor(u"[--]", 1, 3);
        editor->multiline = c.multiline;
        SetClipboard(c.clipboard);
        EXPECT_TRUE(editor->Paste());
        EXPECT_EQ(c.text, TextOf(editor)) << c.multiline;
        // The cursor stands just before the closing bracket: "[a b c d]" has nine characters, so
        // it is at 8.
        EXPECT_EQ(static_cast<int32_t>(c.text.size()) - 1, editor->pos);
        EXPECT_EQ(editor->pos, editor->selectPos);
        EXPECT_EQ(c.clipboard, Clipboard()) << "pasting leaves the clipboard as it was";
    }
}

// The empty buffer has to be noticed before the selection is deleted; otherwise "hel" would be
// lost with nothing put in its place. The height flag staying false shows that no edit took place.
TEST_F(TextEditorScripts, PastingAnEmptyClipboardChangesNothing)
{
    const Ref<TextEditor> editor = Editor(u"Shelf", 1, 4);
    SetClipboard(u"");
    EXPECT_FALSE(editor->Paste());
    EXPECT_EQ(u"Shelf", TextOf(editor));
    EXPECT_EQ(1, editor->pos);
    EXPECT_EQ(4, editor->selectPos);
    EXPECT_FALSE(editor->m_TextHeightPotentiallyChanged);
}

TEST_F(TextEditorScripts, CopyPutsTheSelectionOnTheClipboardInEitherOrder)
{
    struct Case
    {
        int32_t pos;
        int32_t selectPos;
        bool password;
        std::u16string clipboard;
    };
    // Positions are clamped for reading: 3 and 12 copy from 3 to 5, which is "lf", and -2 and 2
    // copy from 0 to 2, which is "Sh". With 7 and 9 both become 5, so nothing is selected and the
    // buffer isn't written.
    const Case cases[] = {
        {1, 4, false, u"hel"},
        {4, 1, false, u"hel"},
        {0, 5, false, u"Shelf"},
        {2, 2, false, u"untouched"},
        {1, 4, true, u"untouched"},
        // Stale positions copy what lies inside the text.
        {3, 12, false, u"lf"},
        {-2, 2, false, u"Sh"},
        {7, 9, false, u"untouched"},
    };
    for (const Case& c : cases)
    {
        // A known text is put in first, because an empty buffer couldn't tell "nothing was copied"
        // from "an empty text was copied".
        SetClipboard(u"untouched");
        const Ref<TextEditor> editor = Editor(u"Shelf", c.pos, c.selectPos);
        editor->isPasswordField = c.password;
        editor->Copy();
        EXPECT_EQ(c.clipboard, Clipboard()) << c.pos << ", " << c.selectPos << (c.password ? " password" : "");
        EXPECT_EQ(u"Shelf", TextOf(editor));
        // The stored positions stay as they were, even outside the text. DeleteSelection differs
        // here, as it writes the clamped values back.
        EXPECT_EQ(c.pos, editor->pos) << "copying moves nothing";
        EXPECT_EQ(c.selectPos, editor->selectPos);
    }
}

TEST_F(TextEditorScripts, ANewEditorCarriesTextToAndFromTheClipboard)
{
    const Ref<TextEditor> writer = ostrac::New<TextEditor>();
    writer->content = ScriptContent::Create(Text16(u"Middlemarch").Get());
    // A new editor has both positions at 0, and Copy would find nothing selected. OnFocus selects
    // the whole text of a single-line editor, so it must come before Copy.
    writer->OnFocus();
    writer->Copy();
    EXPECT_EQ(u"Middlemarch", Clipboard());

    const Ref<TextEditor> emptyWriter = ostrac::New<TextEditor>();
    emptyWriter->OnFocus();
    emptyWriter->Copy();
    EXPECT_EQ(u"Middlemarch", Clipboard()) << "an empty value leaves the clipboard";

    // The line break turning into a blank also shows that a new editor is single-line until told
    // otherwise.
    SetClipboard(u"Vol.\r\n2");
    const Ref<TextEditor> reader = ostrac::New<TextEditor>();
    EXPECT_TRUE(reader->Paste());
    EXPECT_EQ(u"Vol. 2", TextOf(reader));
}

TEST_F(TextEditorScripts, ClampPosKeepsBothPositionsAndTheAltCursorInsideTheText)
{
    // The keyboard is kept elsewhere on purpose. If the editor's own id had it, ClampPos would
    // also take the focus and select everything, which would hide the clamped values.
    MoxelEngine::GUIUtility::set_keyboardControl(kOtherControl);
    struct Case
    {
        int32_t pos;
        int32_t selectPos;
        int32_t altCursor;
        int32_t clampedPos;
        int32_t clampedSelectPos;
        int32_t clampedAltCursor;
    };
    // The text has five characters, so positions end up in 0 to 5: 99 becomes 5 and -3 becomes 0.
    // A remembered cursor of 9 becomes 5, but -1 stays -1 and isn't raised to 0, since it marks
    // that there is none.
    const Case cases[] = {
        {-3, 99, -1, 0, 5, -1},
        {99, -3, 9, 5, 0, 5},
        {2, 4, 3, 2, 4, 3},
        {5, 0, 5, 5, 0, 5},
    };
    for (const Case& c : cases)
    {
        const Ref<TextEditor> editor = Editor(u"Shelf", c.pos, c.selectPos);
        editor->m_iAltCursorPos = c.altCursor;
        editor->ClampPos();
        EXPECT_EQ(c.clampedPos, editor->pos) << c.pos;
        EXPECT_EQ(c.clampedSelectPos, editor->selectPos) << c.selectPos;
        EXPECT_EQ(c.clampedAltCursor, editor->m_iAltCursorPos) << c.altCursor;
        EXPECT_FALSE(editor->m_HasFocus);
    }
}

// ClampPos is where the editor notices the focus: it holds the keyboard control against controlID
// and acts when the answer differs from m_HasFocus. A single line ends with 0 and 5, a multi-line
// text with 0 and 0.
TEST_F(TextEditorScripts, GainingKeyboardFocusSelectsAllOfASingleLineAndStartsAMultiLineAtTheTop)
{
    for (const bool multiline : {false, true})
    {
        // Starting without the focus makes the later switch a real change, which is what triggers
        // the selection.
        MoxelEngine::GUIUtility::set_keyboardControl(kOtherControl);
        const Ref<TextEditor> editor = Editor(u"Shelf", 3, 3);
        editor->multiline = multiline;
        editor->m_iAltCursorPos = 2;
        editor->ClampPos();
        EXPECT_FALSE(editor->m_HasFocus);
        EXPECT_EQ(3, editor->pos) << "no focus, no move";

        MoxelEngine::GUIUtility::set_keyboardControl(kEditorControl);
        editor->ClampPos();
        EXPECT_TRUE(editor->m_HasFocus);
        EXPECT_EQ(0, editor->pos) << multiline;
        EXPECT_EQ(multiline ? 0 : 5, editor->selectPos) << multiline;
        EXPECT_EQ(multiline ? 2 : -1, editor->m_iAltCursorPos) << "selecting all forgets the remembered cursor";

        // Focus is taken once: the cursor the user moved stays.
        editor->pos = editor->selectPos = 4;
        // m_HasFocus is already true, so this call only clamps. Without that memory, each call
        // would select everything again and the user could never place the cursor.
        editor->ClampPos();
        EXPECT_EQ(4, editor->pos);
        EXPECT_EQ(4, editor->selectPos);
    }
}

TEST_F(TextEditorScripts, LosingKeyboardFocusResetsTheScrollOffsetButKeepsTheCursor)
{
    MoxelEngine::GUIUtility::set_keyboardControl(kEditorControl);
    const Ref<TextEditor> editor = Editor(u"Shelf");
    // The editor must hold the focus first, because the offset is reset on the change from focused
    // to unfocused.
    editor->ClampPos();
    ASSERT_TRUE(editor->m_HasFocus);
    editor->pos = editor->selectPos = 2;
    editor->scrollOffset = MoxelEngine::Vector2(30.0f, 12.0f);

    MoxelEngine::GUIUtility::set_keyboardControl(kOtherControl);
    editor->ClampPos();
    EXPECT_FALSE(editor->m_HasFocus);
    EXPECT_EQ(0.0f, editor->scrollOffset.x);
    EXPECT_EQ(0.0f, editor->scrollOffset.y);
    EXPECT_EQ(2, editor->pos);

    // Losing the focus cleared m_HasFocus, so this counts as a new gain and the cursor kept at 2
    // gives way to a full selection.
    MoxelEngine::GUIUtility::set_keyboardControl(kEditorControl);
    editor->ClampPos();
    EXPECT_EQ(0, editor->pos) << "focus regained selects all again";
    EXPECT_EQ(5, editor->selectPos);
}

TEST_F(TextEditorScripts, SaveBackupKeepsTheTextAndBothPositions)
{
    const Ref<TextEditor> editor = Editor(u"Shelf", 4, 1);
    editor->SaveBackup();
    // The edit comes after the backup and changes both text and positions, "hel" giving way to
    // "!", so the saved values are shown not to follow the editor.
    editor->ReplaceSelection(Text16(u"!").Get());
    EXPECT_EQ(u"Shelf", Units(editor->oldText));
    EXPECT_EQ(4, editor->oldPos);
    EXPECT_EQ(1, editor->oldSelectPos);
    EXPECT_EQ(u"S!f", TextOf(editor));
}

TEST_F(TextEditorScripts, ANullTextReadsAsEmpty)
{
    const Ref<TextEditor> editor = Editor(u"", 2, 3);
    // The content object stays and only its text is null. Both positions, 2 and 3, then lie past
    // the end of an empty text and clamp to 0.
    editor->content->set_text(nullptr);
    EXPECT_FALSE(editor->DeleteSelection());
    EXPECT_EQ(0, editor->pos);
    editor->SelectAll();
    EXPECT_EQ(0, editor->selectPos);
    SetClipboard(u"kept");
    editor->Copy();
    EXPECT_EQ(u"kept", Clipboard());
    // Inserting works without a text to insert into: "Emma" becomes the whole text and the cursor
    // moves to 4.
    editor->ReplaceSelection(Text16(u"Emma").Get());
    EXPECT_EQ(u"Emma", TextOf(editor));
    EXPECT_EQ(4, editor->pos);
}

// A content object with a null text counts as empty, but a missing content object raises from each
// of the calls below.
TEST_F(TextEditorScripts, AMissingContentOrStyleRaisesTheNullReference)
{
    const Ref<TextEditor> editor = Editor(u"Shelf", 1, 4);
    editor->content = nullptr;
    EXPECT_EQ(kNullReference, RaisedBy([&] { editor->SelectAll(); }));
    EXPECT_EQ(kNullReference, RaisedBy([&] { editor->DeleteSelection(); }));
    EXPECT_EQ(kNullReference, RaisedBy([&] { editor->Copy(); }));
    EXPECT_EQ(kNullReference, RaisedBy([&] { editor->ClampPos(); }));
    EXPECT_EQ(kNullReference, RaisedBy([&] { editor->SaveBackup(); }));

    const Ref<TextEditor> unstyled = Editor(u"Shelf", 1, 1);
    unstyled->style = nullptr;
    // Nothing is selected, so "x" goes in at 1. The missing style is met only after that, and the
    // inserted letter stays.
    EXPECT_EQ(kNullReference, RaisedBy([&] { unstyled->ReplaceSelection(Text16(u"x").Get()); }));
    EXPECT_EQ(u"Sxhelf", TextOf(unstyled)) << "the text changes before the scroll offset is asked for";
}

TEST_F(TextEditorScripts, AFocusedTextFieldWithoutAStyleRaisesInsteadOfScrolling)
{
    // With the field's own id as keyboard control, the field is handled as the focused one.
    MoxelEngine::GUIUtility::set_keyboardControl(kEditorControl);
    Send(kGUIEventRepaint);
    const Ref<ScriptContent> content = ScriptContent::Create(Text16(u"Emma").Get());
    EXPECT_EQ(kNullReference, RaisedBy([&] {
        MoxelEngine::GUI::DoTextField(Rect(0, 0, 100, 20), kEditorControl, content.Get(), false, -1, nullptr, nullptr, u'*');
    }));
    // The error leaves the caller's content with the text it came with.
    EXPECT_EQ(u"Emma", Units(content->text()));
}

TEST_F(TextEditorScripts, ATextFieldWhoseEditorLostItsContentRaisesTheNullReference)
{
    Send(kGUIEventRepaint);
    // The state object is looked up by type and control id. DoTextField works with the same object
    // for the same id, so emptying it here reaches the field drawn below.
    const auto editor = ostrac::CastTo<TextEditor>(
        MoxelEngine::GUIUtility::GetStateObject(ostrac::TypeOf<TextEditor>(), kEditorControl));
    editor->content = nullptr;
    const Ref<ScriptContent> content = ScriptContent::Create(Text16(u"Emma").Get());
    EXPECT_EQ(kNullReference, RaisedBy([&] {
        MoxelEngine::GUI::DoTextField(Rect(0, 0, 100, 20), kEditorControl, content.Get(), false, -1,
                                      MoxelEngine::GUIStyle::none().Get(), nullptr, u'*');
    }));
    // The editor belongs to the state kept under the id, not to this test, so it gets a content
    // again for whatever asks for that id next.
    editor->content = MoxelEngine::GUIContent::Create();
}

TEST_F(TextEditorScripts, TheScrollOffsetIsRecomputedOnlyWhenAnEditMayHaveMovedTheText)
{
    const Ref<TextEditor> editor = Editor(u"Shelf");
    editor->position = Rect(0, 0, 200, 40);
    // The text fits the field easily, so a recomputation would give 0 for both values. Offsets
    // other than 0 therefore show whether one took place.
    editor->scrollOffset = MoxelEngine::Vector2(25.0f, 15.0f);
    editor->UpdateScrollOffsetIfNeeded();
    EXPECT_EQ(25.0f, editor->scrollOffset.x) << "nothing asked for it";
    EXPECT_EQ(15.0f, editor->scrollOffset.y);

    editor->ReplaceSelection(Text16(u"x").Get());
    EXPECT_TRUE(editor->m_TextHeightPotentiallyChanged);
    // The offset is set again after the edit, so the zeros below can only come from the call that
    // follows.
    editor->scrollOffset = MoxelEngine::Vector2(25.0f, 15.0f);
    editor->UpdateScrollOffsetIfNeeded();
    EXPECT_FALSE(editor->m_TextHeightPotentiallyChanged);
    EXPECT_EQ(0.0f, editor->scrollOffset.x);
    EXPECT_EQ(0.0f, editor->scrollOffset.y);
}

TEST_F(TextEditorScripts, TextNarrowerThanTheFieldNeverScrollsSideways)
{
    const Ref<TextEditor> editor = Editor(u"Emma");
    editor->style = PaddedStyle();
    editor->position = Rect(10, 10, 300, 30);
    // The range includes 4, the position behind the last letter.
    for (int32_t cursor = 0; cursor <= 4; ++cursor)
    {
        // The offset is pushed away anew in each round; otherwise the rounds after the first would
        // start from the 0 they expect.
        editor->scrollOffset = MoxelEngine::Vector2(40.0f, 0.0f);
        Scroll(*editor, cursor);
        EXPECT_EQ(0.0f, editor->scrollOffset.x) << cursor;
    }
}

TEST_F(TextEditorScripts, ALongLineScrollsToKeepTheCursorBetweenThePaddings)
{
    const std::u16string title = u"The Name of the Rose and Other Stories";
    const int32_t end = static_cast<int32_t>(title.size());
    const Ref<TextEditor> editor = Editor(title);
    editor->style = PaddedStyle();
    const float fieldWidth = 60.0f;
    editor->position = Rect(10, 10, fieldWidth, 30);
    // 60 less the paddings of 4 and 5 leaves 51 for the text.
    const float innerWidth = fieldWidth - kPaddingLeft - kPaddingRight;
    // If the text fitted the field there would be nothing to scroll, and the checks below would
    // mean little, so the test stops here in that case.
    ASSERT_GT(editor->style->CalcSize(editor->content.Get()).x, fieldWidth);

    Scroll(*editor, end);
    // Taking the offset from the cursor's place in the text gives its place in view, which has to
    // be 51 when the cursor is at the end.
    EXPECT_FLOAT_EQ(innerWidth, editor->graphicalCursorPos.x - editor->scrollOffset.x)
        << "the cursor sits at the inner right edge";
    const float atEnd = editor->scrollOffset.x;
    EXPECT_GT(atEnd, 0.0f);

    // One character back is still inside the 51 units in view, so the offset stays exactly the
    // same instead of following the cursor.
    Scroll(*editor, end - 1);
    EXPECT_EQ(atEnd, editor->scrollOffset.x) << "a cursor still in view scrolls nothing";

    Scroll(*editor, 0);
    EXPECT_EQ(0.0f, editor->scrollOffset.x) << "the cursor is back at the left padding";
}

TEST_F(TextEditorScripts, ManyLinesScrollDownToTheCursorAndNoFurtherThanTheLastLine)
{
    const Ref<TextEditor> editor = Editor(u"one\ntwo\nthree\nfour\nfive\nsix");
    editor->multiline = true;
    editor->style = PaddedStyle();
    const float lineHeight = editor->style->lineHeight();
    const int32_t visibleLines = 3;
    // The paddings are added on top, so exactly three whole lines fit between them.
    editor->position = Rect(0, 0, 300, visibleLines * lineHeight + kPaddingTop + kPaddingBottom);
    // This is the position before the final "x", 26 of 27 characters, and so on the sixth line.
    const int32_t lastLine = static_cast<int32_t>(editor->content->text()->GetLength()) - 1;
    // Six lines with three in view leave three above, so the offset is three line heights.
    const float lastLineShown = (6 - visibleLines) * lineHeight;

    Scroll(*editor, lastLine);
    EXPECT_FLOAT_EQ(lastLineShown, editor->scrollOffset.y) << "the cursor's line is the bottom one in view";

    Scroll(*editor, 0);
    EXPECT_EQ(0.0f, editor->scrollOffset.y);

    // The offset starts far below the text, so this time the recomputation has to bring it back up
    // rather than down.
    editor->scrollOffset.y = 1000.0f;
    Scroll(*editor, lastLine);
    EXPECT_FLOAT_EQ(lastLineShown, editor->scrollOffset.y) << "scrolled past the end, the last line returns to the bottom";

    const Ref<TextEditor> oneLine = Editor(u"one");
    oneLine->style = editor->style;
    oneLine->position = editor->position;
    // One line in a field made for three leaves nothing to scroll, so an offset left over from a
    // longer text has to return to 0.
    oneLine->scrollOffset.y = 40.0f;
    Scroll(*oneLine, 3);
    EXPECT_EQ(0.0f, oneLine->scrollOffset.y) << "text shorter than the field";
}
}  // namespace
