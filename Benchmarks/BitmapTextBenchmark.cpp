// The bitmap font's text on a 2,000-character paragraph, English (DejaVu
// Sans) and Thai (TLWG Loma), both at 26 pixels with the glyph metrics and
// kerning FreeType gives: UIFont.Print into reused buffers beside a plain
// loop that fills the same quads from a flat glyph array indexed by code
// (the same kerning pairs, the same colour) and beside FreeType's own glyph
// loop over the same text; WrapText to 400 pixels beside the plain loop's
// greedy line breaking over the flat array. Floor row: the buffer appends
// alone, the quads copied from a prepared array.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <string>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Managed/Toolkit/Core/BetterList.h"
#include "Managed/Toolkit/Widgets/UIFont.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "ScriptingBenchmarkStartup.h"

namespace
{
using MoxelEngine::Color32;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using ostrac::Ref;
using toolkit::BetterList;
using toolkit::UIFont;

// Em size in pixels. Besides setting the face's size, it is the divisor that turns pixels into
// text units, so 26 pixels of height come out as 1.0.
constexpr int kPixelSize = 26;
constexpr int kParagraphLength = 2000;
// In pixels. BM_FlatWrap compares it with pixel advances directly, while BM_UIFontWrap divides it
// by kPixelSize first.
constexpr int kWrapWidth = 400;
// Holds the 32 by 32 grid of 32-pixel cells in which Face places glyphs. No texture is drawn; the
// side only scales the UVs.
constexpr int kTextureSide = 1024;
constexpr char kLatinFace[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr char kThaiFace[] = "/usr/share/fonts/truetype/tlwg/Loma.ttf";
constexpr Color32 kColour{255, 240, 200, 255};

// Codes the fonts hold: printable ASCII and the Thai block.
std::vector<char16_t> FontCodes()
{
    std::vector<char16_t> codes;
    // 95 codes here and 91 in the Thai loop make 186 at most. Every code must stay below 0x0E5C,
    // the size Face gives the flat array it indexes with them.
    for (char16_t c = u' '; c <= u'~'; ++c)
        codes.push_back(c);
    for (char16_t c = 0x0E01; c <= 0x0E5B; ++c)
        codes.push_back(c);
    return codes;
}

// One kerning pair, stored with the right-hand glyph: previous is the character to its left and
// amount is in whole pixels.
struct Kern
{
    char16_t previous;
    int32_t amount;
};

struct FlatGlyph
{
    // Stays false for the gaps in the code range and for codes the face lacks, so an entry must be
    // tested before its numbers are used.
    bool present = false;
    int32_t x = 0, y = 0, width = 0, height = 0, offsetX = 0, offsetY = 0, advance = 0;
    std::vector<Kern> kerning;
};

// One face at the benchmark's size, turned into both a UIFont and the flat array.
struct Face
{
    // Opens the face, then works in three passes over the codes: metrics into the flat array,
    // kerning into the same array, and a copy of both into the UIFont. Because the UIFont is
    // filled from the flat array, both sides of the comparison lay out the same numbers.
    explicit Face(const char* path)
    {
        // The calls run in this order and stop at the first failure. A null face is then the mark
        // of failure that Usable tests; font stays unset and flat stays empty.
        if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, path, 0, &face) != 0 ||
            FT_Set_Pixel_Sizes(face, 0, kPixelSize) != 0)
        {
            std::fprintf(stderr, "The face %s could not be opened\n", path);
            face = nullptr;
            return;
        }
        font = ostrac::New<UIFont>();
        toolkit::BMFont& data = *font->bmFont();
        data.set_charSize(kPixelSize);
        data.set_texWidth(kTextureSide);
        data.set_texHeight(kTextureSide);
        // FreeType's metrics are 26.6 fixed point, 64 units to the pixel, so a shift by 6 gives
        // whole pixels: 1600 becomes 25.
        const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
        const std::vector<char16_t> codes = FontCodes();
        // One past the last Thai code, 3,676 entries, so a character code is its own index with no
        // lookup.
        flat.resize(0x0E5C);
        int slot = 0;
        for (const char16_t code : codes)
        {
            const FT_UInt index = FT_Get_Char_Index(face, code);
            // Index 0 is FreeType's answer for a character the face does not hold. Skipping here
            // leaves present false and uses up no cell, since slot moves on only at the end of the
            // loop body.
            if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0)
                continue;
            const FT_Glyph_Metrics& metrics = face->glyph->metrics;
            FlatGlyph& glyph = flat[code];
            glyph.present = true;
            // Slot 33 lands at x 32, y 32. With at most 186 glyphs the last row starts at y 160,
            // well inside the texture.
            glyph.x = (slot % 32) * 32;
            glyph.y = (slot / 32) * 32;
            // The shift rounds down, also for negative values: a width of 100 units is 1 pixel,
            // and a left bearing of -32 units becomes -1.
            glyph.width = static_cast<int32_t>(metrics.width >> 6);
            glyph.height = static_cast<int32_t>(metrics.height >> 6);
            glyph.offsetX = static_cast<int32_t>(metrics.horiBearingX >> 6);
            // FreeType measures the bearing up from the baseline, while offsetY runs down from the
            // top of the line. An ascender of 25 and a bearing of 19 give 6.
            glyph.offsetY = ascender - static_cast<int32_t>(metrics.horiBearingY >> 6);
            glyph.advance = static_cast<int32_t>(face->glyph->advance.x >> 6);
            ++slot;
        }
        // A pass of its own, because the test on previous needs present to be settled for all
        // codes, including those that come later in the list.
        for (const char16_t code : codes)
        {
            if (!flat[code].present)
                continue;
            for (const char16_t previous : codes)
            {
                FT_Vector kern{};
                // FT_Get_Kerning takes the left glyph first. Pairs that come to zero whole pixels
                // are left out, which keeps the lists short; KerningOf returns 0 for a pair it
                // does not find, so the result is the same.
                if (!flat[previous].present ||
                    FT_Get_Kerning(face, FT_Get_Char_Index(face, previous), FT_Get_Char_Index(face, code),
                                   FT_KERNING_DEFAULT, &kern) != 0 ||
                    (kern.x >> 6) == 0)
                    continue;
                flat[code].kerning.push_back({previous, static_cast<int32_t>(kern.x >> 6)});
            }
        }
        // Copies only the glyphs that were loaded, so a code missing from the flat array is not
        // added to the UIFont either.
        for (const char16_t code : codes)
        {
            const FlatGlyph& source = flat[code];
            if (!source.present)
                continue;
            toolkit::BMGlyph& glyph = *data.GetGlyph(code, true);
            glyph.x = source.x;
            glyph.y = source.y;
            glyph.width = source.width;
            glyph.height = source.height;
            glyph.offsetX = source.offsetX;
            glyph.offsetY = source.offsetY;
            glyph.advance = source.advance;
            for (const Kern& kern : source.kerning)
                glyph.SetKerning(kern.previous, kern.amount);
        }
    }
    // The face goes before the library, because FT_Done_FreeType also destroys the faces still
    // open in it.
    ~Face()
    {
        if (face != nullptr)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
    }

    // Null means the face has no such glyph. The size test comes first, so codes past the Thai
    // block, or any code when the face failed to open, do not index the array.
    const FlatGlyph* Glyph(char16_t code) const
    {
        return code < flat.size() && flat[code].present ? &flat[code] : nullptr;
    }
    // A linear scan over the right-hand glyph's pairs. The codes are distinct, so a previous
    // character appears at most once and the first match is the answer.
    static int32_t KerningOf(const FlatGlyph& glyph, char16_t previous)
    {
        for (const Kern& kern : glyph.kerning)
        {
            if (kern.previous == previous)
                return kern.amount;
        }
        return 0;
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    Ref<UIFont> font;
    std::vector<FlatGlyph> flat;
};

// Words of the script repeated with spaces to the paragraph's length.
std::u16string Paragraph(const std::vector<std::u16string>& words)
{
    std::u16string text;
    // Appends whole words until the length is reached or passed, so words must not be empty.
    for (size_t i = 0; text.size() < kParagraphLength; ++i)
    {
        text += words[i % words.size()];
        text += u' ';
    }
    // Cuts the overshoot, even inside a word. The English list is 91 characters a round with its
    // spaces; 22 rounds give 2,002, so the text ends in "jamme".
    text.resize(kParagraphLength);
    return text;
}

// Contains pairs such as AV, To and Wy, which fonts commonly kern, so the kerning lists have
// something to match.
const std::vector<std::u16string> kEnglishWords = {u"The",     u"bookstore", u"opens",   u"at",      u"nine;",
                                                   u"readers", u"wait",      u"by",      u"shelves", u"AVAST,",
                                                   u"Tom",     u"Wyatt",     u"quickly", u"fixed",   u"jammed"};
// Thai words of consonants, vowels and the marks above and below them.
const std::vector<std::u16string> kThaiWords = {
    u"\u0E23\u0E49\u0E32\u0E19\u0E2B\u0E19\u0E31\u0E07\u0E2A\u0E37\u0E2D", u"\u0E40\u0E1B\u0E34\u0E14",
    u"\u0E17\u0E38\u0E01\u0E27\u0E31\u0E19", u"\u0E1C\u0E39\u0E49\u0E2D\u0E48\u0E32\u0E19",
    u"\u0E23\u0E2D\u0E04\u0E2D\u0E22\u0E17\u0E35\u0E48\u0E0A\u0E31\u0E49\u0E19"};

struct Environment
{
    Environment()
    {
        // Must come before the faces, whose constructor creates a managed UIFont.
        StartScriptingForBenchmark();
        latin = new Face(kLatinFace);
        thai = new Face(kThaiFace);
        english = Paragraph(kEnglishWords);
        thaiText = Paragraph(kThaiWords);
    }

    Face* latin = nullptr;
    Face* thai = nullptr;
    std::u16string english;
    std::u16string thaiText;
};

Environment& Env()
{
    // Built on the first call, which a benchmark makes before its timed loop, and shared by all
    // later ones. It is held by pointer and not deleted, so no Face destructor runs at exit.
    static Environment* environment = new Environment();
    return *environment;
}

// The script number is the benchmark's argument: 0 selects DejaVu Sans with the English text, any
// other value Loma with the Thai.
const Face& FaceFor(int script) { return script == 0 ? *Env().latin : *Env().thai; }
const std::u16string& TextFor(int script) { return script == 0 ? Env().english : Env().thaiText; }
const char* ScriptName(int script) { return script == 0 ? "English" : "Thai"; }

// The three lists grow in step, so index i in each describes the same vertex, and four entries
// make one quad.
struct Buffers
{
    BetterList<Vector3> verts;
    BetterList<Vector2> uvs;
    BetterList<Color32> cols;

    void Clear()
    {
        verts.Clear();
        uvs.Clear();
        cols.Clear();
    }
    // Corners go right top, right bottom, left bottom, left top. Positions and UVs must keep the
    // same order or the glyph image would be twisted on its quad.
    void Quad(float left, float right, float top, float bottom, float uLeft, float uRight, float vTop, float vBottom)
    {
        verts.Add(Vector3(right, top, 0.0f));
        verts.Add(Vector3(right, bottom, 0.0f));
        verts.Add(Vector3(left, bottom, 0.0f));
        verts.Add(Vector3(left, top, 0.0f));
        uvs.Add(Vector2(uRight, vTop));
        uvs.Add(Vector2(uRight, vBottom));
        uvs.Add(Vector2(uLeft, vBottom));
        uvs.Add(Vector2(uLeft, vTop));
        for (int k = 0; k < 4; ++k)
            cols.Add(kColour);
    }
};

// Has to be asked before the face's font or FreeType handle is used. On false the caller returns
// at once, and the row is reported as skipped with the message.
bool Usable(benchmark::State& state, const Face& face)
{
    if (face.face != nullptr)
        return true;
    state.SkipWithError("the face is not installed");
    return false;
}

void BM_UIFontPrint(benchmark::State& state)
{
    const Face& face = FaceFor(static_cast<int>(state.range(0)));
    if (!Usable(state, face))
        return;
    const std::u16string& units = TextFor(static_cast<int>(state.range(0)));
    // The managed string is made once outside the loop, so the conversion is not timed.
    const Ref<ostrac::String> text = ostrac::String::CreateUtf16(units.data(), static_cast<int32_t>(units.size()));
    Buffers buffers;
    for (auto _ : state)
    {
        buffers.Clear();
        face.font->Print(text, kColour, buffers.verts, buffers.uvs, buffers.cols, false, UIFont::SymbolStyle::None,
                         UIFont::Alignment::Left, 0);
        benchmark::DoNotOptimize(buffers.verts.buffer.begin());
    }
    state.SetLabel(ScriptName(static_cast<int>(state.range(0))));
    // Each pass clears the lists first, so after the loop they hold one paragraph's vertices, not
    // the sum of all passes.
    state.counters["quads"] = static_cast<double>(buffers.verts.size / 4);
}

// The same quads from the flat array, with the same kerning scan.
void BM_FlatPrint(benchmark::State& state)
{
    const Face& face = FaceFor(static_cast<int>(state.range(0)));
    if (!Usable(state, face))
        return;
    const std::u16string& text = TextFor(static_cast<int>(state.range(0)));
    // Turns pixels into text units: 13 pixels become 0.5.
    const float scale = 1.0f / kPixelSize;
    const float texel = 1.0f / kTextureSide;
    Buffers buffers;
    for (auto _ : state)
    {
        buffers.Clear();
        // The pen stays in whole pixels and is scaled only when a quad is written, so rounding
        // does not build up over 2,000 characters.
        int32_t x = 0;
        char16_t previous = 0;
        for (const char16_t c : text)
        {
            const FlatGlyph* glyph = face.Glyph(c);
            // A character without a glyph takes no width and leaves previous alone, so the next
            // one kerns against the last glyph that was found.
            if (glyph == nullptr)
                continue;
            // Applied before the quad is placed, because the adjustment moves this glyph as well
            // as those after it.
            if (previous != 0)
                x += Face::KerningOf(*glyph, previous);
            previous = c;
            // A space moves the pen but writes no quad. It has already become previous, so a pair
            // of space and letter can still kern.
            if (c == u' ')
            {
                x += glyph->advance;
                continue;
            }
            const float left = scale * static_cast<float>(x + glyph->offsetX);
            // Y grows upwards from the top of the line, so an offset of 6 pixels down becomes
            // -6/26, about -0.23.
            const float top = -scale * static_cast<float>(glyph->offsetY);
            const float uLeft = texel * static_cast<float>(glyph->x);
            // V runs from the bottom of the texture while cell rows count from the top: y 32 gives
            // 1 - 32/1024 = 0.96875.
            const float vTop = 1.0f - texel * static_cast<float>(glyph->y);
            buffers.Quad(left, left + scale * static_cast<float>(glyph->width), top,
                         top - scale * static_cast<float>(glyph->height), uLeft,
                         uLeft + texel * static_cast<float>(glyph->width), vTop,
                         vTop - texel * static_cast<float>(glyph->height));
            x += glyph->advance;
        }
        benchmark::DoNotOptimize(buffers.verts.buffer.begin());
    }
    state.SetLabel(ScriptName(static_cast<int>(state.range(0))));
}

// FreeType's own loop: glyph index, outline metrics, pen advance and kerning.
void BM_FreeTypeLoop(benchmark::State& state)
{
    const Face& face = FaceFor(static_cast<int>(state.range(0)));
    if (!Usable(state, face))
        return;
    const std::u16string& text = TextFor(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // Kept in FreeType's 26.6 units, since kerning and advances both come in them; nothing
        // here rounds to pixels.
        FT_Pos pen = 0;
        FT_UInt previous = 0;
        for (const char16_t c : text)
        {
            const FT_UInt index = FT_Get_Char_Index(face.face, c);
            if (previous != 0 && index != 0)
            {
                FT_Vector kern{};
                // The result need not be checked: kern starts at zero, so a failed call leaves the
                // pen where it was.
                FT_Get_Kerning(face.face, previous, index, FT_KERNING_DEFAULT, &kern);
                pen += kern.x;
            }
            // Each load overwrites the one glyph slot of the face, so the advance has to be read
            // before the next load. A character the face lacks loads glyph 0 and adds that glyph's
            // advance.
            if (FT_Load_Glyph(face.face, index, FT_LOAD_NO_BITMAP) == 0)
                pen += face.face->glyph->advance.x;
            previous = index;
        }
        benchmark::DoNotOptimize(pen);
    }
    state.SetLabel(ScriptName(static_cast<int>(state.range(0))));
}

// Floor: the appends alone, from quads printed once.
void BM_BufferAppends(benchmark::State& state)
{
    const Face& face = FaceFor(static_cast<int>(state.range(0)));
    if (!Usable(state, face))
        return;
    const std::u16string& units = TextFor(static_cast<int>(state.range(0)));
    Buffers prepared;
    face.font->Print(ostrac::String::CreateUtf16(units.data(), static_cast<int32_t>(units.size())), kColour,
                     prepared.verts, prepared.uvs, prepared.cols, false, UIFont::SymbolStyle::None,
                     UIFont::Alignment::Left, 0);
    Buffers buffers;
    for (auto _ : state)
    {
        buffers.Clear();
        // One index serves all three lists, which relies on Print having added as many UVs and
        // colours as vertices.
        for (int32_t i = 0; i < prepared.verts.size; ++i)
        {
            buffers.verts.Add(prepared.verts[i]);
            buffers.uvs.Add(prepared.uvs[i]);
            buffers.cols.Add(prepared.cols[i]);
        }
        benchmark::DoNotOptimize(buffers.verts.buffer.begin());
    }
    state.SetLabel(ScriptName(static_cast<int>(state.range(0))));
}

void BM_UIFontWrap(benchmark::State& state)
{
    const Face& face = FaceFor(static_cast<int>(state.range(0)));
    if (!Usable(state, face))
        return;
    const std::u16string& units = TextFor(static_cast<int>(state.range(0)));
    const Ref<ostrac::String> text = ostrac::String::CreateUtf16(units.data(), static_cast<int32_t>(units.size()));
    // WrapText is given its width in text units: 400/26, about 15.4.
    const float width = static_cast<float>(kWrapWidth) / kPixelSize;
    for (auto _ : state)
        benchmark::DoNotOptimize(face.font->WrapText(text, width, 0).Get());
    state.SetLabel(ScriptName(static_cast<int>(state.range(0))));
}

// Greedy breaking over the flat array: at the last space that fits, else
// before the character that overflows, into one string.
void BM_FlatWrap(benchmark::State& state)
{
    const Face& face = FaceFor(static_cast<int>(state.range(0)));
    if (!Usable(state, face))
        return;
    const std::u16string& text = TextFor(static_cast<int>(state.range(0)));
    std::u16string out;
    for (auto _ : state)
    {
        out.clear();
        int32_t x = 0;
        size_t lineStart = 0;
        size_t lastSpace = std::u16string::npos;
        char16_t previous = 0;
        for (size_t i = 0; i < text.size(); ++i)
        {
            const char16_t c = text[i];
            const FlatGlyph* glyph = face.Glyph(c);
            // Takes no width but is not lost from the output, since lines are copied as whole
            // ranges of the text.
            if (glyph == nullptr)
                continue;
            int32_t cost = glyph->advance + (previous != 0 ? Face::KerningOf(*glyph, previous) : 0);
            if (c == u' ')
                lastSpace = i;
            // The second condition keeps at least one character on each line; without it a glyph
            // wider than the limit would break before itself again and again.
            if (x + cost > kWrapWidth && i > lineStart)
            {
                // A space at the very start of the line does not count, as breaking there would
                // give an empty line. In "ab cd" overflowing at the d, lastSpace is 2, so "ab" is
                // written and the next line starts at index 3.
                const size_t end = lastSpace != std::u16string::npos && lastSpace > lineStart ? lastSpace : i;
                out.append(text, lineStart, end - lineStart);
                out.push_back(u'\n');
                // The space broken at is replaced by the newline, whereas a break inside a word
                // drops nothing.
                lineStart = end == lastSpace ? end + 1 : end;
                // The old space now lies before lineStart and must not be chosen again.
                lastSpace = std::u16string::npos;
                x = 0;
                // The characters between the break and i move down to the new line, so their
                // advances are counted again there.
                for (size_t k = lineStart; k < i; ++k)
                    x += face.Glyph(text[k]) != nullptr ? face.Glyph(text[k])->advance : 0;
                cost = glyph->advance;
            }
            x += cost;
            previous = c;
        }
        // The last line has no overflow to end it and is written here without a newline. If
        // nothing is left, lineStart equals the length and the append adds nothing.
        out.append(text, lineStart, std::u16string::npos);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(ScriptName(static_cast<int>(state.range(0))));
}

// The argument becomes part of the reported name, as in BM_UIFontPrint/0, and main builds the same
// names for its ratios.
BENCHMARK(BM_UIFontPrint)->Arg(0)->Arg(1);
BENCHMARK(BM_FlatPrint)->Arg(0)->Arg(1);
BENCHMARK(BM_FreeTypeLoop)->Arg(0)->Arg(1);
BENCHMARK(BM_BufferAppends)->Arg(0)->Arg(1);
BENCHMARK(BM_UIFontWrap)->Arg(0)->Arg(1);
BENCHMARK(BM_FlatWrap)->Arg(0)->Arg(1);
}  // namespace

int main(int argc, char** argv)
{
    std::vector<RatioReporter::Pair> pairs;
    for (const char* script : {"0", "1"})
    {
        // Holds the label of either script, "Thai" when the argument is 1.
        const std::string english = script[0] == '0' ? "English" : "Thai";
        // Joins name and argument as Google Benchmark does. A benchmark renamed or given other
        // arguments must be changed here too.
        const auto row = [script](const char* name) { return std::string(name) + "/" + script; };
        pairs.push_back(
            {english + " Print / flat print (goal at most 1.5)", row("BM_UIFontPrint"), row("BM_FlatPrint")});
        pairs.push_back(
            {english + " Print / FreeType's loop (goal at most 1)", row("BM_UIFontPrint"), row("BM_FreeTypeLoop")});
        pairs.push_back(
            {english + " floor: buffer appends / flat print", row("BM_BufferAppends"), row("BM_FlatPrint")});
        pairs.push_back(
            {english + " WrapText / flat greedy wrap (goal at most 2)", row("BM_UIFontWrap"), row("BM_FlatWrap")});
    }
    return RatioReporter::RunAll(argc, argv, pairs);
}
