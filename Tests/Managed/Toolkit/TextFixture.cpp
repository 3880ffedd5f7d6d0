/*
 * Builds a bitmap font in code. FillGlyphs sets the sizes and hands AddGlyph a running slot
 * number, which becomes a cell in a grid on the texture; NewFont puts the result into a font
 * component with its own material. The TextTest constructor makes the font and label scripts
 * before the first font.
 */
#include "TextFixture.h"

#include "Managed/Toolkit/Widgets/UILabel.h"
#include "Platform/ScriptRuntime/ClassOf.h"

using ostrac::Ref;
using toolkit::BMFont;
using toolkit::BMGlyph;
using toolkit::UIFont;

namespace
{
void AddGlyph(BMFont& data, int32_t code, int32_t slot, int32_t advance, int32_t offsetX)
{
    BMGlyph& glyph = *data.GetGlyph(code, true);
    // 200 / 10 gives 20 columns. 'A' has slot 65 - 32 = 33, so column 13 of row 1: x 130, y 12.
    constexpr int32_t kColumns = TestFont::kTexWidth / TestFont::kAdvance;
    glyph.x = (slot % kColumns) * TestFont::kAdvance;
    glyph.y = (slot / kColumns) * TestFont::kGlyphHeight;
    glyph.width = TestFont::kGlyphWidth;
    glyph.height = TestFont::kGlyphHeight;
    glyph.offsetX = offsetX;
    glyph.offsetY = TestFont::kOffsetY;
    glyph.advance = advance;
}
}  // namespace

TextTest::TextTest()
{
    ScriptFor(ostrac::ClassOf<UIFont>());
    ScriptFor(ostrac::ClassOf<toolkit::UILabel>());
    m_Font = NewFont("Test Font");
}

void TestFont::FillGlyphs(BMFont& data)
{
    data.set_charSize(kSize);
    data.set_texWidth(kTexWidth);
    data.set_texHeight(kTexHeight);
    int32_t slot = 0;
    for (int32_t c = ' '; c <= '~'; ++c)
        AddGlyph(data, c, slot++, kAdvance, kOffsetX);
    for (int32_t c = 0x0E01; c <= 0x0E2E; ++c)
        AddGlyph(data, c, slot++, kAdvance, kOffsetX);
    for (const int32_t c : {0x0E30, 0x0E32, 0x0E33, 0x0E40, 0x0E41, 0x0E42, 0x0E43, 0x0E44})
        AddGlyph(data, c, slot++, kAdvance, kOffsetX);
    // Marks: no advance, drawn back over the character before.
    for (int32_t c = 0x0E31; c <= 0x0E4E; ++c)
    {
        // The offset is -10 + 1 = -9: the pen has already moved 10 past the letter, so the mark
        // lands at the letter's own offset of 1.
        if (UIFont::IsCombiningMark(static_cast<char16_t>(c)))
            AddGlyph(data, c, slot++, 0, -kAdvance + kOffsetX);
    }
    // The pair is kept on the second letter, keyed by the one before it; the ASCII loop has
    // already made the glyph for 'V'.
    data.GetGlyph('V')->SetKerning('A', kKerningAV);
}

Ref<UIFont> TextTest::NewFont(const char* name)
{
    Ref<UIFont> font = Create(name)->AddComponent<UIFont>();
    FillGlyphs(*font->bmFont());
    font->set_material(NewMaterial(name));
    return font;
}
