// MoxelEngine.TextEditor: the editing state of one text field: its text
// (in a content), cursor and selection, focus, the scroll offset that keeps
// the cursor inside the field, and an undo backup. Text fields keep one per
// control as their state object; the clipboard goes through its Copy and
// Paste.
#pragma once

#include <cstdint>

#include "Managed/Engine/GUIContent.h"
#include "Managed/Engine/GUIStyle.h"
#include "Managed/Engine/Rect.h"
#include "Managed/Engine/TouchScreenKeyboard.h"
#include "Managed/Engine/Vector2.h"

namespace MoxelEngine
{
class GUI;

class TextEditor : public ostrac::Object
{
public:
    TextEditor();

    // Focus: a single-line field selects all of its text, a multi-line one
    // puts the cursor at the start.
    void OnFocus();
    void OnLostFocus();
    void SelectAll();
    // Positions outside the text are first brought to its nearest end.
    // False when nothing was selected.
    bool DeleteSelection();
    // A null text raises after the selection was deleted.
    void ReplaceSelection(const ostrac::Ref<ostrac::String>& replace);
    // Refused for an empty selection and in a password field.
    void Copy();
    // A single-line field gets blanks for the clipboard's line breaks.
    // False for an empty clipboard.
    bool Paste();
    void SaveBackup();
    // Follows the keyboard focus and keeps the positions inside the text.
    void ClampPos();
    void UpdateScrollOffsetIfNeeded();

    ostrac::Ref<TouchScreenKeyboard> keyboardOnScreen;
    int32_t pos = 0;
    int32_t selectPos = 0;
    int32_t controlID = 0;
    ostrac::Ref<GUIContent> content;
    ostrac::Ref<GUIStyle> style;
    Rect position{0.0f, 0.0f, 0.0f, 0.0f};
    bool multiline = false;
    bool hasHorizontalCursorPos = false;
    bool isPasswordField = false;
    bool m_HasFocus = false;
    Vector2 scrollOffset{0.0f, 0.0f};
    bool m_TextHeightPotentiallyChanged = false;
    Vector2 graphicalCursorPos{0.0f, 0.0f};
    Vector2 graphicalSelectCursorPos{0.0f, 0.0f};
    bool m_MouseDragSelectsWholeWords = false;
    int32_t m_DblClickInitPos = 0;
    int32_t m_DblClickSnap = 0;
    bool m_bJustSelected = false;
    int32_t m_iAltCursorPos = -1;
    ostrac::Ref<ostrac::String> oldText;
    int32_t oldPos = 0;
    int32_t oldSelectPos = 0;

private:
    // The text field scrolls its editor on every event but layout.
    friend class GUI;

    void ClearCursorPos();
    // Scrolls so the cursor stays inside the field.
    void UpdateScrollOffset();
    static ostrac::Ref<ostrac::String> ReplaceNewlinesWithSpaces(ostrac::String* value);
    // The content's text; raises for a missing content. A null text reads
    // as empty everywhere.
    ostrac::Ref<ostrac::String> Text() const;
    int32_t TextLength() const;
};
}  // namespace MoxelEngine
