// GUIStyle's measuring: sizes, heights, widths and cursor positions, all
// from the same text layout that drawing uses.
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUITextLayout.h"
#include "Runtime/TextRendering/FontFace.h"

namespace
{
// The view points into the content's own string, so the content must outlive it and any layout
// made from it.
std::string_view TextOf(const GUIContent& content, const GUIStyle& style)
{
    // The empty text still lays out as one line, so an image-only style measures one line high
    // plus padding.
    if (style.imagePosition == kImageOnly)
        return {};
    return std::string_view(content.text.c_str(), content.text.size());
}

float Horizontal(const RectOffset& offset) { return static_cast<float>(offset.left + offset.right); }
float Vertical(const RectOffset& offset) { return static_cast<float>(offset.top + offset.bottom); }
}  // namespace

RectOffset& GUIStyle::GetRectOffset(int index)
{
    // The index must be 0 to 3. The result refers to the style's own member, so writing through it
    // changes the style.
    RectOffset* const offsets[kRectOffsetCount] = {&border, &margin, &padding, &overflow};
    return *offsets[index];
}

// Measuring and drawing both get their face here, which keeps their metrics the same.
FontFace& GUIStyle::GetFontFace() const { return GetBuiltinFontFace(fontSize); }

float GUIStyle::GetLineHeight() const { return GetFontFace().GetLineHeight(); }

Vector2f GUIStyle::CalcSize(const GUIContent& content) const
{
    // Wrap width 0 measures the text unwrapped even when the style wraps words.
    const GUITextLayout layout(GetFontFace(), TextOf(content, *this), 0.0f);
    Vector2f size(layout.GetWidth() + Horizontal(padding), layout.GetHeight() + Vertical(padding));
    // Zero means "not fixed". A fixed size replaces the whole measure, so padding is not added to
    // it.
    if (fixedWidth != 0.0f)
        size.x = fixedWidth;
    if (fixedHeight != 0.0f)
        size.y = fixedHeight;
    return size;
}

float GUIStyle::CalcHeight(const GUIContent& content, float width) const
{
    if (fixedHeight != 0.0f)
        return fixedHeight;
    const float wrapWidth = wordWrap ? width - Horizontal(padding) : 0.0f;
    // The layout takes 0 or less as "do not wrap", so a width eaten up by the padding becomes 1:
    // width 10 with padding 12 gives -2, then 1, and the text breaks before each word it can.
    const GUITextLayout layout(GetFontFace(), TextOf(content, *this), wordWrap && wrapWidth <= 0.0f ? 1.0f : wrapWidth);
    return layout.GetHeight() + Vertical(padding);
}

void GUIStyle::CalcMinMaxWidth(const GUIContent& content, float& minWidth, float& maxWidth) const
{
    if (fixedWidth != 0.0f)
    {
        minWidth = maxWidth = fixedWidth;
        return;
    }
    const GUITextLayout layout(GetFontFace(), TextOf(content, *this), 0.0f);
    maxWidth = layout.GetWidth() + Horizontal(padding);
    // Without wrapping the text cannot get narrower, so both widths are equal.
    minWidth = wordWrap ? layout.GetWidestWord() + Horizontal(padding) : maxWidth;
}

Vector2f GUIStyle::GetCursorPixelPosition(const Rectf& position, const GUIContent& content,
                                          int32_t cursorStringIndex) const
{
    const float wrapWidth = wordWrap ? position.width - Horizontal(padding) : 0.0f;
    const GUITextLayout layout(GetFontFace(), TextOf(content, *this), wrapWidth);
    float x = 0.0f;
    float y = 0.0f;
    layout.GetCursorPosition(cursorStringIndex, x, y);
    // The layout's position is relative to the text's top left, so the padding and content offset
    // are added, the same origin DrawText gives its inner rectangle.
    return Vector2f(position.x + static_cast<float>(padding.left) + contentOffset.x + x,
                    position.y + static_cast<float>(padding.top) + contentOffset.y + y);
}
