// TextEditor's focus, selection editing, clipboard, backup, clamping and
// scrolling.
#include "Managed/Engine/TextEditor.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/GUIUtility.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;
using ostrac::String;

// Edits the text of one field as UTF-16 units, with pos as the cursor and selectPos as the other
// end of the selection, in either order. Edits build a new string through Spliced and store it in
// the content; ReplaceSelection is the path that typing over a selection and Paste share.
// Positions may be stale between calls, so each edit clamps them first, and ClampPos does so while
// following the keyboard focus. Scrolling is worked out from the cursor's pixel position after an
// edit, or later through the height flag.
std::u16string_view UnitsOf(const String* text)
{
    if (text == nullptr)
        return {};
    // The view borrows the string's characters, so callers hold the Ref for as long as they use
    // the view.
    return std::u16string_view(text->GetChars(), static_cast<size_t>(text->GetLength()));
}

Ref<String> MakeString(std::u16string_view units)
{
    return String::CreateUtf16(units.data(), static_cast<int32_t>(units.size()));
}

// The text with its units [start, end) replaced by `insert`; the caller
// keeps start <= end inside the text.
Ref<String> Spliced(const String* text, int32_t start, int32_t end, std::u16string_view insert)
{
    // With "abcd", start 1, end 3 and insert "X", the reserve is 4 - 2 + 1 = 3 units and the
    // result "aXd". A start or end past the text would make substr throw.
    const std::u16string_view units = UnitsOf(text);
    std::u16string result;
    result.reserve(units.size() - static_cast<size_t>(end - start) + insert.size());
    result.append(units.substr(0, static_cast<size_t>(start)));
    result.append(insert);
    result.append(units.substr(static_cast<size_t>(end)));
    return MakeString(result);
}
}  // namespace

// A new editor has a content and a style from the outset, which Text and UpdateScrollOffset
// require.
TextEditor::TextEditor() : content(GUIContent::Create()), style(GUIStyle::none()) {}

Ref<String> TextEditor::Text() const
{
    // content is a public field that can be set to null, so it is checked on every read.
    if (!content)
        ostrac::Raise<ostrac::NullReferenceException>();
    return content->text();
}

int32_t TextEditor::TextLength() const { return static_cast<int32_t>(UnitsOf(Text().Get()).size()); }

void TextEditor::ClearCursorPos()
{
    hasHorizontalCursorPos = false;
    // -1 means no alternate position; ClampPos only lowers values above the length, so it survives
    // there.
    m_iAltCursorPos = -1;
}

void TextEditor::OnFocus()
{
    if (multiline)
        pos = selectPos = 0;
    else
        SelectAll();
    // Set last: if SelectAll raises for a missing content, the editor stays unfocused.
    m_HasFocus = true;
}

void TextEditor::OnLostFocus()
{
    m_HasFocus = false;
    scrollOffset = Vector2(0.0f, 0.0f);
}

void TextEditor::SelectAll()
{
    pos = 0;
    // The cursor stays at the start and the selection's other end goes to the end of the text.
    selectPos = TextLength();
    ClearCursorPos();
}

bool TextEditor::DeleteSelection()
{
    const Ref<String> text = Text();
    const int32_t length = static_cast<int32_t>(UnitsOf(text.Get()).size());
    // A stale or script-set position may be negative as well as past the end.
    pos = std::clamp(pos, 0, length);
    selectPos = std::clamp(selectPos, 0, length);
    // Even when this returns false the positions have been clamped, and ReplaceSelection relies on
    // that.
    if (pos == selectPos)
        return false;
    // The selection may run backwards: in "hello" with pos 4 and selectPos 1, units 1 to 3 go,
    // leaving "ho" with both positions at 1.
    const int32_t start = std::min(pos, selectPos);
    content->set_text(Spliced(text.Get(), start, std::max(pos, selectPos), {}).Get());
    pos = selectPos = start;
    ClearCursorPos();
    return true;
}

void TextEditor::ReplaceSelection(const Ref<String>& replace)
{
    // Runs first so that pos lies inside the text and marks the insertion point; its result does
    // not matter, as an empty selection simply inserts.
    DeleteSelection();
    if (replace == nullptr)
        ostrac::Raise<ostrac::NullReferenceException>();
    const std::u16string_view inserted = UnitsOf(replace.Get());
    // Text is read again because the deletion may have replaced the string.
    content->set_text(Spliced(Text().Get(), pos, pos, inserted).Get());
    pos += static_cast<int32_t>(inserted.size());
    selectPos = pos;
    ClearCursorPos();
    UpdateScrollOffset();
    // Makes the next UpdateScrollOffsetIfNeeded scroll once more, even though the offset was just
    // updated.
    m_TextHeightPotentiallyChanged = true;
}

void TextEditor::Copy()
{
    // Returning here leaves the clipboard as it was.
    if (selectPos == pos || isPasswordField)
        return;
    const Ref<String> text = Text();
    const std::u16string_view units = UnitsOf(text.Get());
    // Positions are only clamped at the next edit; copy what lies inside the text.
    const int32_t length = static_cast<int32_t>(units.size());
    // With 5 units, pos 3 and selectPos 9 copy units 3 and 4; pos 7 and selectPos 9 both become 5,
    // and nothing is copied.
    const int32_t start = std::clamp(std::min(pos, selectPos), 0, length);
    const int32_t end = std::clamp(std::max(pos, selectPos), 0, length);
    if (start == end)
        return;
    GUIUtility::set_systemCopyBuffer(
        MakeString(units.substr(static_cast<size_t>(start), static_cast<size_t>(end - start))).Get());
}

Ref<String> TextEditor::ReplaceNewlinesWithSpaces(String* value)
{
    std::u16string result(UnitsOf(value));
    // Compacts in place: kept never passes i, so no unit is overwritten before it is read. The six
    // units of "a\r\nb\nc" become the five of "a b c".
    size_t kept = 0;
    for (size_t i = 0; i < result.size(); ++i)
    {
        const char16_t unit = result[i];
        // A carriage return and line feed pair becomes one blank.
        if (unit == u'\r' && i + 1 < result.size() && result[i + 1] == u'\n')
            ++i;
        result[kept++] = (unit == u'\r' || unit == u'\n') ? u' ' : unit;
    }
    result.resize(kept);
    return MakeString(result);
}

bool TextEditor::Paste()
{
    Ref<String> pasted = GUIUtility::systemCopyBuffer();
    // Checked before any edit, so an empty clipboard does not delete the selection.
    if (UnitsOf(pasted.Get()).empty())
        return false;
    if (!multiline)
        pasted = ReplaceNewlinesWithSpaces(pasted.Get());
    ReplaceSelection(pasted.Get());
    return true;
}

void TextEditor::SaveBackup()
{
    // Keeping the reference is enough, because later edits store a new string and leave this one
    // unchanged.
    oldText = Text();
    oldPos = pos;
    oldSelectPos = selectPos;
}

void TextEditor::ClampPos()
{
    const int32_t keyboardControl = GUIUtility::keyboardControl();
    // Focus is settled before clamping because OnFocus moves the positions. The keyboard control
    // is read once, so at most one of the two handlers runs.
    if (m_HasFocus && controlID != keyboardControl)
        OnLostFocus();
    if (!m_HasFocus && controlID == keyboardControl)
        OnFocus();
    const int32_t length = TextLength();
    pos = std::clamp(pos, 0, length);
    selectPos = std::clamp(selectPos, 0, length);
    if (m_iAltCursorPos > length)
        m_iAltCursorPos = length;
}

void TextEditor::UpdateScrollOffsetIfNeeded()
{
    if (!m_TextHeightPotentiallyChanged)
        return;
    UpdateScrollOffset();
    // Cleared after the update, so an exception leaves the request pending.
    m_TextHeightPotentiallyChanged = false;
}

void TextEditor::UpdateScrollOffset()
{
    if (!style || !content)
        ostrac::Raise<ostrac::NullReferenceException>();
    // The rectangle starts at zero, so the field's place on screen does not enter the cursor
    // position.
    const Rect field(0.0f, 0.0f, position.width(), position.height());
    graphicalCursorPos = style->GetCursorPixelPosition(field, content.Get(), pos);
    const Ref<RectOffset> padding = style->padding();
    const Rect inner = padding->Remove(position);
    const Vector2 size(style->CalcSize(content.Get()).x, style->CalcHeight(content.Get(), position.width()));
    const float left = static_cast<float>(padding->left());
    const float top = static_cast<float>(padding->top());
    if (size.x < position.width())
        scrollOffset.x = 0.0f;
    else
    {
        // Scrolls right just enough: with an inner width of 94, cursor x 120 and offset 0, 121
        // exceeds 94 and the offset becomes 26.
        if (graphicalCursorPos.x + 1.0f > scrollOffset.x + inner.width())
            scrollOffset.x = graphicalCursorPos.x - inner.width();
        if (graphicalCursorPos.x < scrollOffset.x + left)
            scrollOffset.x = graphicalCursorPos.x - left;
    }
    if (size.y < inner.height())
    {
        scrollOffset.y = 0.0f;
        return;
    }
    const float lineHeight = style->lineHeight();
    // The whole cursor line must fit: with inner height 40, top 2, line height 15, cursor y 60 and
    // offset 0, 75 exceeds 42 and the offset becomes 33.
    if (graphicalCursorPos.y + lineHeight > scrollOffset.y + inner.height() + top)
        scrollOffset.y = graphicalCursorPos.y - inner.height() - top + lineHeight;
    if (graphicalCursorPos.y < scrollOffset.y + top)
        scrollOffset.y = graphicalCursorPos.y - top;
    if (scrollOffset.y > 0.0f && size.y - scrollOffset.y < inner.height())
        scrollOffset.y = size.y - inner.height() - top - static_cast<float>(padding->bottom());
    // The steps above can go below zero: cursor y 0 with top padding 2 gives -2.
    if (scrollOffset.y < 0.0f)
        scrollOffset.y = 0.0f;
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::TextEditor, ostrac::Object)
{
    // Follows the header's field order; the calls are split wherever access changes.
    OSTRAC_FIELDS(keyboardOnScreen, pos, selectPos, controlID, content, style, position, multiline,
                  hasHorizontalCursorPos, isPasswordField);
    OSTRAC_FIELDS(m_HasFocus).Private();
    OSTRAC_FIELDS(scrollOffset);
    OSTRAC_FIELDS(m_TextHeightPotentiallyChanged).Private();
    OSTRAC_FIELDS(graphicalCursorPos, graphicalSelectCursorPos);
    OSTRAC_FIELDS(m_MouseDragSelectsWholeWords, m_DblClickInitPos, m_DblClickSnap, m_bJustSelected, m_iAltCursorPos,
                  oldText, oldPos, oldSelectPos)
        .Private();
}
