// MoxelEngine.TextEditor: the editing state of one text field: its text
// (in a content), cursor and selection, focus, the scroll offset that keeps
// the cursor inside the field, and an undo backup. Text fields keep one per
// control as their state object.
#pragma once

#include <cstdint>

#include "Managed/Engine/GUIContent.h"
#include "Managed/Engine/GUIStyle.h"
#include "Managed/Engine/Rect.h"
#include "Managed/Engine/TouchScreenKeyboard.h"
#include "Managed/Engine/Vector2.h"

namespace MoxelEngine
{
class TextEditor : public ostrac::Object
{
public:
    TextEditor();

    // Focus: a single-line field selects all of its text, a multi-line one
    // puts the cursor at the start.
    void OnFocus();
    void OnLostFocus();
    void SelectAll();
    void SaveBackup();
    // Follows the keyboard focus and keeps the positions inside the text.
    void ClampPos();
    // Scrolls so the cursor stays inside the field.
    void UpdateScrollOffset();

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
    void ClearCursorPos();
    int32_t TextLength() const;
};
}  // namespace MoxelEngine
