// Fuzz target: text from outside through the bitmap font and the line
// reader. Selector bit 0 picks the reader (the bytes as a text asset's:
// lines and a dictionary) or the font (the bytes after a 4-byte width as
// UTF-16 text: measuring, the fitting tail, wrapping and printing); bit 1
// turns encoding on, bits 2-3 pick the symbol style, bits 4-6 the line
// count. The font is a small one of ASCII and Thai with a symbol and
// kerning, on the script runtime alone (no engine: nothing here may log). Lines never hold a break, a tail ends the text, wrapping keeps
// every unit it does not drop, and printing makes whole quads at finite
// places with finite texture coordinates.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "Fuzz/FuzzHarness.h"
#include "Managed/Toolkit/Core/BetterList.h"
#include "Managed/Toolkit/Widgets/ByteReader.h"
#include "Managed/Toolkit/Widgets/UIFont.h"
#include "Platform/ScriptRuntime/Domain.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace
{
using MoxelEngine::Color32;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using ostrac::Ref;
using ostrac::String;
using toolkit::UIFont;

constexpr int32_t kSize = 20;

Ref<UIFont> s_Font;

void AddGlyph(toolkit::BMFont& data, int32_t code, int32_t slot, int32_t advance)
{
    toolkit::BMGlyph& glyph = *data.GetGlyph(code, true);
    glyph.x = (slot % 16) * 16;
    glyph.y = (slot / 16) * 16;
    glyph.width = 12;
    glyph.height = 16;
    glyph.offsetY = 2;
    glyph.advance = advance;
    glyph.channel = slot % 5 == 0 ? 4 : 0;
}

Ref<UIFont> MakeBitmapTextFont()
{
    Ref<UIFont> font = ostrac::New<UIFont>();
    toolkit::BMFont& data = *font->bmFont();
    data.set_charSize(kSize);
    data.set_texWidth(256);
    data.set_texHeight(256);
    int32_t slot = 0;
    for (int32_t c = ' '; c <= '~'; ++c)
        AddGlyph(data, c, slot++, 10);
    for (int32_t c = 0x0E01; c <= 0x0E5B; ++c)
        // Marks with a little advance, so that a line can run out on one.
        AddGlyph(data, c, slot++, UIFont::IsCombiningMark(static_cast<char16_t>(c)) ? 1 : 10);
    data.GetGlyph('V')->SetKerning('A', -2);
    data.GetGlyph(0x0E48)->SetKerning(0x0E01, -1);
    toolkit::BMSymbol& symbol = *data.GetSymbol(String::Create(":)"), true);
    symbol.width = 14;
    symbol.height = 14;
    return font;
}

void ReadAsTextAsset(const FuzzInput& input)
{
    ostrac::Array<uint8_t> bytes = ostrac::Array<uint8_t>::Create(static_cast<int32_t>(input.size));
    if (input.size > 0)
        std::memcpy(bytes.begin(), input.bytes, input.size);
    Ref<toolkit::ByteReader> reader = ostrac::New<toolkit::ByteReader>(bytes);
    size_t lines = 0;
    for (Ref<String> line = reader->ReadLine(); line; line = reader->ReadLine())
    {
        FuzzCheck(++lines <= input.size && line->GetLength() > 0 && line->GetChars()[0] >= u' ');
        for (int32_t i = 0; i < line->GetLength(); ++i)
            FuzzCheck(line->GetChars()[i] != u'\n' && line->GetChars()[i] != u'\r');
    }
    FuzzCheck(!reader->canRead());
    const Ref<ostrac::StringDictionary> dictionary = ostrac::New<toolkit::ByteReader>(bytes)->ReadDictionary();
    for (const auto& [key, value] : dictionary->Entries())
        FuzzCheck(key && value && static_cast<size_t>(key->GetLength() + value->GetLength()) < input.size);
}

void LayOut(const FuzzInput& input)
{
    if (input.size < sizeof(float))
        return;
    const float width = FuzzRead<float>(input.bytes);
    // Copied out: the input's bytes need not be aligned for UTF-16 units.
    std::u16string units((input.size - sizeof(float)) / 2, u'\0');
    std::memcpy(units.data(), input.bytes + sizeof(float), units.size() * sizeof(char16_t));
    const Ref<String> text = String::CreateUtf16(units.data(), static_cast<int32_t>(units.size()));
    const bool encoding = (input.selector & 2) != 0;
    const auto style = static_cast<UIFont::SymbolStyle>((input.selector >> 2) % 3);
    const int32_t lines = (input.selector >> 4) & 7;

    const Vector2 size = s_Font->CalculatePrintedSize(text, encoding, style);
    FuzzCheck(std::isfinite(size.x) && std::isfinite(size.y) && size.x >= 0 && size.y >= 0);
    const Ref<String> tail = s_Font->GetEndOfLineThatFits(text, width, encoding, style);
    FuzzCheck(tail && tail->GetLength() <= text->GetLength() &&
              std::memcmp(tail->GetChars(), text->GetChars() + (text->GetLength() - tail->GetLength()),
                          static_cast<size_t>(tail->GetLength()) * sizeof(char16_t)) == 0);
    const Ref<String> wrapped = s_Font->WrapText(text, width, lines, encoding, style);
    FuzzCheck(wrapped && wrapped->GetLength() <= 2 * text->GetLength() + 1);

    toolkit::BetterList<Vector3> verts;
    toolkit::BetterList<Vector2> uvs;
    toolkit::BetterList<Color32> cols;
    s_Font->Print(wrapped, Color32(255, 255, 255, 255), verts, uvs, cols, encoding, style, UIFont::Alignment::Center,
                  static_cast<int32_t>(lines * 40));
    FuzzCheck(verts.size % 4 == 0 && uvs.size == verts.size && cols.size == verts.size);
    for (int32_t i = 0; i < verts.size; ++i)
    {
        FuzzCheck(std::isfinite(verts[i].x) && std::isfinite(verts[i].y) && verts[i].z == 0.0f);
        FuzzCheck(std::isfinite(uvs[i].x) && std::isfinite(uvs[i].y));
    }
}
}  // namespace

void FuzzSetUp()
{
    ostrac::InitializeRuntime("Fuzz Domain");
    s_Font = MakeBitmapTextFont();
}

void FuzzOneInput(const FuzzInput& input)
{
    if ((input.selector & 1) == 0)
        ReadAsTextAsset(input);
    else
        LayOut(input);
}
