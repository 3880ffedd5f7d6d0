// TextEditor's focus, backup, clamping and scrolling.
#include "Managed/Engine/TextEditor.h"

#include <algorithm>

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/GUIUtility.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
TextEditor::TextEditor() : content(GUIContent::Create()), style(GUIStyle::none()) {}

int32_t TextEditor::TextLength() const
{
    const ostrac::Ref<ostrac::String> text = content->text();
    return text ? text->GetLength() : 0;
}

void TextEditor::ClearCursorPos()
{
    hasHorizontalCursorPos = false;
    m_iAltCursorPos = -1;
}

void TextEditor::OnFocus()
{
    if (multiline)
        pos = selectPos = 0;
    else
        SelectAll();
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
    selectPos = TextLength();
    ClearCursorPos();
}

void TextEditor::SaveBackup()
{
    oldText = content->text();
    oldPos = pos;
    oldSelectPos = selectPos;
}

void TextEditor::ClampPos()
{
    const int32_t keyboardControl = GUIUtility::keyboardControl();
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

void TextEditor::UpdateScrollOffset()
{
    const Rect field(0.0f, 0.0f, position.width(), position.height());
    graphicalCursorPos = style->GetCursorPixelPosition(field, content.Get(), pos);
    const ostrac::Ref<RectOffset> padding = style->padding();
    const Rect inner = padding->Remove(position);
    const Vector2 size(style->CalcSize(content.Get()).x, style->CalcHeight(content.Get(), position.width()));
    const float left = static_cast<float>(padding->left());
    const float top = static_cast<float>(padding->top());
    if (size.x < position.width())
        scrollOffset.x = 0.0f;
    else
    {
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
    if (graphicalCursorPos.y + lineHeight > scrollOffset.y + inner.height() + top)
        scrollOffset.y = graphicalCursorPos.y - inner.height() - top + lineHeight;
    if (graphicalCursorPos.y < scrollOffset.y + top)
        scrollOffset.y = graphicalCursorPos.y - top;
    if (scrollOffset.y > 0.0f && size.y - scrollOffset.y < inner.height())
        scrollOffset.y = size.y - inner.height() - top - static_cast<float>(padding->bottom());
    if (scrollOffset.y < 0.0f)
        scrollOffset.y = 0.0f;
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::TextEditor, ostrac::Object, "TextEditor")
{
    OSTRAC_FIELD(keyboardOnScreen);
    OSTRAC_FIELD(pos);
    OSTRAC_FIELD(selectPos);
    OSTRAC_FIELD(controlID);
    OSTRAC_FIELD(content);
    OSTRAC_FIELD(style);
    OSTRAC_FIELD(position);
    OSTRAC_FIELD(multiline);
    OSTRAC_FIELD(scrollOffset);
    OSTRAC_FIELD(oldText);
}
