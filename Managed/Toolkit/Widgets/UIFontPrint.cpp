// The font's printing: a finished (already wrapped) text becomes quads in
// the widget's buffers, coloured by the colour codes in force, with symbols
// drawn as one image, glyphs of packed textures tinted by their channel,
// and each line aligned as it ends.
#include <algorithm>

#include "Managed/Toolkit/Tools/WispTools.h"
#include "Managed/Toolkit/Widgets/UIFont.h"

namespace toolkit
{
namespace
{
// How much of the colour stays, and what the selected channel gains, for a
// glyph kept in one channel of a packed texture.
constexpr float kPackedShare = 0.49f;
// For components from 0 to 1 the selected channel ends at 0.51 or more and the others at 0.49 or
// less, so the two ranges never meet. White on channel 4 gives r = 0.49 + 0.51 = 1.0 and 0.49 for
// g, b and a.
constexpr float kPackedChannelBoost = 0.51f;

Color32 PackedChannelColour(Color32 current, int32_t channel)
{
    Color c(current);
    c.r *= kPackedShare;
    c.g *= kPackedShare;
    c.b *= kPackedShare;
    c.a *= kPackedShare;
    switch (channel)
    {
        case 1:
            c.b += kPackedChannelBoost;
            break;
        case 2:
            c.g += kPackedChannelBoost;
            break;
        case 4:
            c.r += kPackedChannelBoost;
            break;
        case 8:
            c.a += kPackedChannelBoost;
            break;
        // A mask naming several channels gets no boost and comes back merely dimmed. Print keeps 0
        // and 15 away from here.
        default:
            break;
    }
    return Color32(c);
}

// Adds exactly four entries to each buffer, corners and texture coordinates in the same order:
// right top, right bottom, left bottom, left top. Align and UILabel::ApplyShadow walk the buffers
// by one vertex index, so the three must stay equally long.
void AddQuad(BetterList<Vector3>& verts, BetterList<Vector2>& uvs, BetterList<Color32>& cols, float left, float right,
             float top, float bottom, float uLeft, float uRight, float vTop, float vBottom, Color32 colour)
{
    verts.Add(Vector3(right, top, 0.0f));
    verts.Add(Vector3(right, bottom, 0.0f));
    verts.Add(Vector3(left, bottom, 0.0f));
    verts.Add(Vector3(left, top, 0.0f));
    uvs.Add(Vector2(uRight, vTop));
    uvs.Add(Vector2(uRight, vBottom));
    uvs.Add(Vector2(uLeft, vBottom));
    uvs.Add(Vector2(uLeft, vTop));
    for (int32_t k = 0; k < 4; ++k)
        cols.Add(colour);
}
}  // namespace

void UIFont::Print(const Ref<String>& text, Color32 color, BetterList<Vector3>& verts, BetterList<Vector2>& uvs,
                   BetterList<Color32>& cols, bool encoding, SymbolStyle symbolStyle, Alignment alignment,
                   int32_t lineWidth)
{
    // The resolved font prints with its own metrics and colour stack. Comparing it with this font
    // is what stops the call from repeating itself.
    UIFont* end = Resolved();
    if (end != this)
    {
        end->Print(text, color, verts, uvs, cols, encoding, symbolStyle, alignment, lineWidth);
        return;
    }
    if (!mFont || !text)
        return;
    if (!CanPrint())
    {
        Debug::LogError(String::Create(kInvalidFontError).Get(), this);
        return;
    }
    BMFont& font = *mFont;
    // The colour stack outlives a call, so it is emptied first; otherwise a code left open in one
    // text would colour the next. The base colour sits at the bottom.
    mColors->Clear();
    mColors->Add(Color(color));
    Color32 current = color;

    // Vertices are measured in font sizes, not pixels: with a charSize of 20, a glyph 10 pixels
    // wide becomes 0.5 wide. The transform's scale gives the text its final size.
    const float scale = 1.0f / static_cast<float>(font.charSize());
    int32_t indexOffset = verts.size;
    // Pixels from the top-left of the first line; y grows downward.
    int64_t x = 0, y = 0;
    int32_t previous = 0;
    const int64_t lineHeight = static_cast<int64_t>(font.charSize()) + mSpacingY;
    const Rect uv = uvRect();
    // Texture units per font texel, within the rectangle the font occupies. Glyph rows count from
    // the top while v grows upward, so rows are subtracted from yMax below.
    const float fx = uv.width() / static_cast<float>(font.texWidth());
    const float fy = uv.height() / static_cast<float>(font.texHeight());
    const int32_t length = text->GetLength();
    const char16_t* chars = text->GetChars();
    const bool symbols = encoding && symbolStyle != SymbolStyle::None && font.hasSymbols();
    // Moves the quads added since indexOffset. x is the pen position, with the spacing after the
    // last glyph included, as CalculatePrintedSize counts it too. A line without quads has nothing
    // to move.
    auto alignLine = [&] {
        if (alignment != Alignment::Left && indexOffset < verts.size)
            Align(verts, indexOffset, alignment, Mathf::RoundToInt(static_cast<float>(x)), lineWidth);
    };

    for (int32_t i = 0; i < length; ++i)
    {
        const char16_t c = chars[i];
        if (c == u'\n')
        {
            // Must come before indexOffset and x are reset, since it needs the finished line's
            // first vertex and width.
            alignLine();
            indexOffset = verts.size;
            x = 0;
            previous = 0;
            y += lineHeight;
            continue;
        }
        if (c < u' ')
        {
            previous = 0;
            continue;
        }
        if (encoding && c == u'[')
        {
            // A result of 8 moves i by 7 and the loop adds the last step. With 0 the bracket is
            // printed like any other character. previous is left alone, so kerning carries across
            // a code.
            if (const int32_t code = WispTools::ParseSymbol(text, i, mColors.Get()); code > 0)
            {
                current = Color32((*mColors)[mColors->Count() - 1]);
                i += code - 1;
                continue;
            }
        }
        // Symbols are tried before glyphs, or their sequence would be printed letter by letter.
        if (BMSymbol* symbol = symbols ? font.MatchSymbol(chars, i, length) : nullptr)
        {
            const float left = scale * static_cast<float>(x);
            const float right = left + scale * static_cast<float>(symbol->width);
            const float top = -(scale * static_cast<float>(y));
            const float bottom = top - scale * static_cast<float>(symbol->height);
            const float uLeft = uv.xMin() + fx * static_cast<float>(symbol->x);
            const float uRight = uLeft + fx * static_cast<float>(symbol->width);
            const float vTop = uv.yMax() - fy * static_cast<float>(symbol->y);
            const float vBottom = vTop - fy * static_cast<float>(symbol->height);
            x += mSpacingX + symbol->width;
            i += symbol->length() - 1;
            previous = 0;
            // An uncoloured symbol keeps the image's own colours but takes the current alpha, so
            // it fades with the text.
            const Color32 colour = symbolStyle == SymbolStyle::Colored ? current : Color32(255, 255, 255, current.a);
            AddQuad(verts, uvs, cols, left, right, top, bottom, uLeft, uRight, vTop, vBottom, colour);
            continue;
        }
        // A character the font lacks takes no room and leaves previous as it was, so the next
        // glyph is kerned against the last one found.
        const BMGlyph* glyph = font.GetGlyph(c);
        if (glyph == nullptr)
            continue;
        if (previous != 0)
            x += glyph->GetKerning(previous);
        // A space moves the pen, kerning included, but adds no quad.
        if (c == u' ')
        {
            x += mSpacingX + glyph->advance;
            previous = c;
            continue;
        }
        const float left = scale * static_cast<float>(x + glyph->offsetX);
        const float right = left + scale * static_cast<float>(glyph->width);
        const float top = -(scale * static_cast<float>(y + glyph->offsetY));
        const float bottom = top - scale * static_cast<float>(glyph->height);
        const float uLeft = uv.xMin() + fx * static_cast<float>(glyph->x);
        const float uRight = uLeft + fx * static_cast<float>(glyph->width);
        const float vTop = uv.yMax() - fy * static_cast<float>(glyph->y);
        const float vBottom = vTop - fy * static_cast<float>(glyph->height);
        x += mSpacingX + glyph->advance;
        previous = c;
        const Color32 colour =
            glyph->channel == 0 || glyph->channel == 15 ? current : PackedChannelColour(current, glyph->channel);
        AddQuad(verts, uvs, cols, left, right, top, bottom, uLeft, uRight, vTop, vBottom, colour);
    }
    // The last line has no line feed to trigger its alignment.
    alignLine();
}

void UIFont::Align(BetterList<Vector3>& verts, int32_t indexOffset, Alignment alignment, int32_t x, int32_t lineWidth)
{
    // Works in whole font pixels, then converts to vertex units. With lineWidth 100, x 60 and a
    // font size of 20, centring shifts by 20 pixels, so dx is 1.0. A line wider than lineWidth
    // would give a negative shift and stays at the left instead. The size check also keeps the
    // division below from meeting zero.
    const int32_t fontSize = size();
    if (alignment == Alignment::Left || fontSize <= 0)
        return;
    const float space = static_cast<float>(lineWidth) - static_cast<float>(x);
    const float offset = alignment == Alignment::Right ? space : space * 0.5f;
    const int32_t shift = std::max(Mathf::RoundToInt(offset), 0);
    if (shift == 0)
        return;
    const float dx = static_cast<float>(shift) / static_cast<float>(fontSize);
    for (int32_t i = indexOffset; i < verts.size; ++i)
        verts.buffer[i].x += dx;
}
}  // namespace toolkit
