// GUIStyle's drawing: the state's background nine-sliced by the border,
// then the text placed by the alignment inside the padding.
#include <cmath>

#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIPainter.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUITextLayout.h"
#include "Runtime/TextRendering/FontFace.h"

namespace
{
// Indices into GUIStyle::states, so the order must match that array. The on looks are the second
// half: hover is 1, hover when on is 1 + 4 = 5.
enum StateIndex
{
    kNormal = 0,
    kHover = 1,
    kActive = 2,
    kFocused = 3,
    kOnOffset = 4,
};

// The right and bottom edges are outside: x 10 with width 20 holds 10 but not 30. Two rectangles
// that touch never both contain a point on the shared edge.
bool Inside(const Rectf& rect, const Vector2f& point)
{
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}

int SelectState(const Rectf& position, int32_t controlID, bool on)
{
    const GUIState& state = GetGUIState();
    const bool mouseInside = Inside(position, state.currentEvent->mousePosition);
    int index = kNormal;
    // The order sets the priority: active, then focused, then hover. Control ID 0 is ruled out
    // first, because hotControl and keyboardControl are 0 when no control has them and a plain
    // label would look active. A hot control the mouse has left falls back to focused or normal,
    // and other controls show no hover while one holds the mouse.
    if (controlID != 0 && state.hotControl == controlID && mouseInside)
        index = kActive;
    else if (controlID != 0 && state.keyboardControl == controlID)
        index = kFocused;
    else if (mouseInside && (state.hotControl == 0 || state.hotControl == controlID) && state.enabled)
        index = kHover;
    return on ? index + kOnOffset : index;
}

// One slice of the nine: a screen span and its texel span, per axis.
struct Span
{
    // The uv values are fractions of the texture's size, not texel counts.
    float screenStart, screenSize, uvStart, uvSize;
};

void DrawBackground(IGUIPainter& painter, const Rectf& position, int32_t textureID, const RectOffset& border,
                    const ColorRGBAf& tint)
{
    int32_t width = 0;
    int32_t height = 0;
    // Also keeps the divisions by the texture size below away from zero.
    if (!painter.GetTextureSize(textureID, width, height) || width <= 0 || height <= 0)
        return;
    // Cuts one axis into low border, stretched middle and high border. With start 10, size 100,
    // borders 4 and 6 and 20 texels, the screen spans are 10 to 14, 14 to 104 and 104 to 110, and
    // the uv spans 0 to 0.2, 0.2 to 0.7 and 0.7 to 1.
    const auto spans = [](float start, float size, int32_t low, int32_t high, int32_t texels, Span out[3]) {
        // Each border gets at most half the size, so opposite borders cannot overlap in a small
        // control: size 6 with borders 4 and 6 gives 3, 0 and 3. The uv spans keep the full
        // border, which is then squeezed.
        const float lowSize = std::fmin(static_cast<float>(low), size * 0.5f);
        const float highSize = std::fmin(static_cast<float>(high), size * 0.5f);
        const float texelsF = static_cast<float>(texels);
        out[0] = {start, lowSize, 0.0f, static_cast<float>(low) / texelsF};
        out[1] = {start + lowSize, size - lowSize - highSize, static_cast<float>(low) / texelsF,
                  static_cast<float>(texels - low - high) / texelsF};
        out[2] = {start + size - highSize, highSize, static_cast<float>(texels - high) / texelsF,
                  static_cast<float>(high) / texelsF};
    };
    Span columns[3];
    Span rows[3];
    spans(position.x, position.width, border.left, border.right, width, columns);
    spans(position.y, position.height, border.top, border.bottom, height, rows);
    for (const Span& row : rows)
    {
        for (const Span& column : columns)
        {
            // Empty slices are left out; with all borders 0 only the middle one is drawn.
            if (row.screenSize <= 0.0f || column.screenSize <= 0.0f)
                continue;
            GUIQuad quad;
            quad.screen = Rectf{column.screenStart, row.screenStart, column.screenSize, row.screenSize};
            quad.uv = Rectf{column.uvStart, row.uvStart, column.uvSize, row.uvSize};
            quad.color = tint;
            quad.textureInstanceID = textureID;
            painter.DrawQuad(quad);
        }
    }
}

// Step 0 places at the start, 1 in the centre and 2 at the end. Flooring keeps the centred offset
// a whole number: room 101 and size 50 give 25. Content larger than the room gets a negative
// offset and sticks out.
float Aligned(float start, float room, float size, int32_t step)
{
    if (step == 1)
        return start + std::floor((room - size) * 0.5f);
    if (step == 2)
        return start + room - size;
    return start;
}

void DrawText(IGUIPainter& painter, const GUIStyle& style, const Rectf& position, std::string_view text,
              const ColorRGBAf& color)
{
    // The content offset moves the text box without shrinking it; only the padding reduces its
    // size.
    const Rectf inner{position.x + static_cast<float>(style.padding.left) + style.contentOffset.x,
                      position.y + static_cast<float>(style.padding.top) + style.contentOffset.y,
                      position.width - static_cast<float>(style.padding.left + style.padding.right),
                      position.height - static_cast<float>(style.padding.top + style.padding.bottom)};
    PaintGUIText(painter, style.GetFontFace(), inner, text, style.alignment, style.wordWrap, color);
}
}  // namespace

void PaintGUIText(IGUIPainter& painter, FontFace& face, const Rectf& inner, std::string_view text, int32_t alignment,
                  bool wordWrap, const ColorRGBAf& color)
{
    // No character starts at or after text.size(), so the tail colour is never used.
    PaintGUIText(painter, face, inner, text, alignment, wordWrap, color, text.size(), color);
}

void PaintGUIText(IGUIPainter& painter, FontFace& face, const Rectf& inner, std::string_view text, int32_t alignment,
                  bool wordWrap, const ColorRGBAf& color, size_t tailFrom, const ColorRGBAf& tailColor)
{
    // An empty text still lays out as one line, but there is nothing to draw for it.
    if (!face.IsOpen() || text.empty())
        return;
    const GUITextLayout layout(face, text, wordWrap ? inner.width : 0.0f);
    // The alignment is read as a cell of a three by three grid, row by row: 5 gives column 2 and
    // row 1, so right and vertically centred.
    const int32_t column = alignment % 3;
    const int32_t row = alignment / 3;
    // The whole block of lines is placed once vertically, while each line is aligned horizontally
    // by its own width.
    float lineTop = Aligned(inner.y, inner.height, layout.GetHeight(), row);
    const float atlasSize = static_cast<float>(GlyphAtlas::kSize);
    for (const GUITextLine& line : layout.GetLines())
    {
        float penX = Aligned(inner.x, inner.width, line.width, column);
        // Only the baseline is rounded; lineTop keeps its fraction, so rounding errors do not add
        // up from line to line.
        const float baseline = std::round(lineTop + face.GetAscent());
        size_t cursor = line.begin;
        while (cursor < line.end)
        {
            // Tested before NextCodePoint moves the cursor, so the character's first byte decides
            // its colour.
            const bool inTail = cursor >= tailFrom;
            const Glyph* glyph = face.GetGlyph(NextCodePoint(text, cursor));
            // The cursor has already moved on, so the loop still ends. The pen stays put, matching
            // the zero advance the layout counts for a missing glyph.
            if (glyph == nullptr)
                continue;
            const GlyphAtlasRect& texels = glyph->atlasRect;
            // A glyph without pixels draws no quad but still advances the pen below.
            if (texels.width > 0 && texels.height > 0)
            {
                GUIQuad quad;
                // The pen is rounded for placing only and keeps its fraction in penX. As y grows
                // downwards, a glyph that rises above the baseline needs a negative bearingY.
                quad.screen = Rectf{std::round(penX) + static_cast<float>(glyph->bearingX),
                                    baseline + static_cast<float>(glyph->bearingY), static_cast<float>(texels.width),
                                    static_cast<float>(texels.height)};
                quad.uv = Rectf{static_cast<float>(texels.x) / atlasSize, static_cast<float>(texels.y) / atlasSize,
                                static_cast<float>(texels.width) / atlasSize,
                                static_cast<float>(texels.height) / atlasSize};
                quad.color = inTail ? tailColor : color;
                quad.font = &face;
                painter.DrawQuad(quad);
            }
            penX += glyph->advance;
        }
        lineTop += layout.GetLineHeight();
    }
}

void GUIStyle::Draw(const Rectf& position, const GUIContent& content, int32_t controlID, bool on) const
{
    IGUIPainter* painter = GetGUIPainter();
    if (painter == nullptr)
        return;
    const GUIStyleState& state = states[SelectState(position, controlID, on)];
    const ColorRGBAf white{1.0f, 1.0f, 1.0f, 1.0f};
    // Instance ID 0 means no background. The background goes first so that the text lies on top of
    // it.
    if (state.background.instanceID != 0)
        DrawBackground(*painter, position, state.background.instanceID, border, white);
    if (imagePosition != kImageOnly)
        DrawText(*painter, *this, position, std::string_view(content.text.c_str(), content.text.size()),
                 state.textColor);
}
