// The faces of dynamic fonts: a font's own faces from its data, fallback
// fonts' faces, installed faces by family and style, the order of the search
// for a character, and the rasterisation of one glyph with synthetic bold.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Runtime/TextRendering/Module/FontFaceCache.h"
#include "Tests/Runtime/TextRendering/Module/FontFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Reads stored fonts and asks them for glyphs to see which face serves each one. Render makes the
// font search for a face and rasterise the glyph, while Cached only looks into the font's face
// cache; together they show whether a glyph came from a face the font opened itself or from
// another font. The tests that add entries to the system font table by hand use invented family
// names, so they do not disturb real families. Glyph widths, advances and pixel values stand in
// for comparing images.
constexpr uint32_t kThaiKoKai = 0x0E01;
constexpr uint32_t kPrivateUse = 0xE000;

class FontFaces : public FontFixture
{
protected:
    // s_Builtin still points at a font after its test ends; with the loader cleared, later tests
    // cannot reach that font through it.
    ~FontFaces() override { Font::SetBuiltinFontLoader(nullptr); }

    static RenderedGlyph Render(Font& font, uint32_t code, int32_t size = 0, int32_t style = 0)
    {
        // A failed render is reported but does not stop the test, and the glyph is returned as
        // RenderGlyph left it. Size 0 stands for the font's own size.
        RenderedGlyph glyph;
        EXPECT_TRUE(font.RenderGlyph(code, size, style, glyph)) << code;
        return glyph;
    }

    static bool Cached(Font& font, const char* name, int32_t style)
    {
        FT_FaceRec_* face = nullptr;
        // A key that is found with a null face counts as not cached.
        return font.GetFaceCache().Find(FaceKey{FaceName(name), style}, face) && face != nullptr;
    }

    // Static because the loader lambda captures nothing and has to find the font by itself.
    static Font* s_Builtin;
};

Font* FontFaces::s_Builtin = nullptr;

TEST_F(FontFaces, AFontOpensItsOwnFaceAndTakesItsMetrics)
{
    StoredFont stored = DynamicFont(kDejaVuSansFile);
    // The list does not name the face's family, so that is put in front and two names result. The
    // second font below already starts with its family and keeps one name.
    stored.m_FontNames = {"Sans"};
    Font& font = Read(stored);
    ASSERT_EQ(2u, font.GetFontNames().size());
    EXPECT_EQ("DejaVu Sans", std::string(font.GetFontNames()[0].c_str())) << "the face's family comes first";
    EXPECT_TRUE(Cached(font, "DejaVu Sans", kStyleDefault));
    // DejaVu Sans: 2048 units per em, ascender 1901, height 2384, at 16 pixels.
    EXPECT_FLOAT_EQ(1901.0f * 16.0f / 2048.0f, font.GetAscent());
    // 2384 * 16 / 2048 = 18.625, so the metrics are not rounded to whole pixels.
    EXPECT_FLOAT_EQ(2384.0f * 16.0f / 2048.0f, font.GetLineSpacing());

    StoredFont withAscent = DynamicFont(kDejaVuSansFile, {"DejaVu Sans"});
    withAscent.m_Ascent = 12.0f;
    withAscent.m_LineSpacing = 20.0f;
    const Font& kept = Read(withAscent);
    EXPECT_FLOAT_EQ(12.0f, kept.GetAscent()) << "stored metrics stay";
    EXPECT_FLOAT_EQ(20.0f, kept.GetLineSpacing());
    EXPECT_EQ(1u, kept.GetFontNames().size()) << "its family is already first";
}

TEST_F(FontFaces, BytesThatAreNoFontLeaveInstalledFacesToServe)
{
    StoredFont stored;
    // DynamicFont is not used here, so the font has to be marked as dynamic by hand.
    stored.m_ConvertCase = Font::kDynamicConvertCase;
    stored.m_FontData = {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'};
    stored.m_FontNames = {"DejaVu Sans"};
    LogCapture log;
    Font& font = Read(stored);
    EXPECT_EQ(1u, log.Count("Failed to load font from memory"));
    EXPECT_GT(font.GetAscent(), 0.0f) << "the installed face gave the metrics";
    const RenderedGlyph glyph = Render(font, 'A');
    EXPECT_NE(nullptr, glyph.pixels);
}

TEST_F(FontFaces, ABoldOnlyFaceServesBothStylesWithoutSyntheticBold)
{
    StoredFont boldStored = DynamicFont(kDejaVuSansBoldFile);
    Font& bold = Read(boldStored);
    // The one bold face is entered under both styles, so a request for the default style finds it
    // too and draws the same width.
    EXPECT_TRUE(Cached(bold, "DejaVu Sans", kStyleBold));
    EXPECT_TRUE(Cached(bold, "DejaVu Sans", kStyleDefault));
    EXPECT_EQ(Render(bold, 'H', 32, kStyleDefault).width, Render(bold, 'H', 32, kStyleBold).width)
        << "a bold face is not widened again";

    StoredFont regularStored = DynamicFont(kDejaVuSansFile);
    Font& regular = Read(regularStored);
    const int32_t plain = Render(regular, 'H', 32, kStyleDefault).width;
    const int32_t widened = Render(regular, 'H', 32, kStyleBold).width;
    EXPECT_GT(widened, plain) << "a regular face is widened for bold";
    // Bold adds about a quarter of the width, with 3 pixels of play: a plain width of 24 allows 27
    // to 33.
    EXPECT_NEAR(plain * 1.25, widened, 3.0);
    EXPECT_GT(Render(regular, 'l', 32, kStyleItalic).width, Render(regular, 'l', 32, kStyleDefault).width)
        << "and slanted for italic";
}

TEST_F(FontFaces, AFallbackFontsFaceDrawsWhatTheFontLacks)
{
    StoredFont lomaStored = DynamicFont(kLomaFile);
    Font& loma = Read(lomaStored);
    ASSERT_EQ("Loma", std::string(loma.GetFontNames()[0].c_str()));

    // Loma can be reached in two ways here, as a fallback font and as an installed family by name.
    // That the family stays out of this font's cache shows that fallback fonts are searched first.
    StoredFont stored = DynamicFont(kDejaVuSansFile, {"DejaVu Sans", "Loma"});
    stored.m_FallbackFonts = {PPtr<Font>(loma.GetInstanceID())};
    Font& font = Read(stored);
    const RenderedGlyph thai = Render(font, kThaiKoKai);
    EXPECT_NE(nullptr, thai.pixels);
    EXPECT_GT(thai.advance, 0.0f);
    EXPECT_FALSE(Cached(font, "Loma", kStyleDefault)) << "the fallback's face served; nothing installed was opened";
    EXPECT_NE(nullptr, Render(font, 'A').pixels) << "the font's own face draws what it has";
}

TEST_F(FontFaces, AnInstalledFaceDrawsWhatTheFontLacks)
{
    // The same names as in the fallback test but without a fallback font, so the installed file is
    // the one source left for the Thai letter.
    StoredFont stored = DynamicFont(kDejaVuSansFile, {"DejaVu Sans", "Loma"});
    Font& font = Read(stored);
    EXPECT_NE(nullptr, Render(font, kThaiKoKai).pixels);
    EXPECT_TRUE(Cached(font, "Loma", kStyleDefault)) << "opened from the installed file";
}

TEST_F(FontFaces, TheBuiltinFontDrawsWhatNoOtherFaceHas)
{
    StoredFont lomaStored = DynamicFont(kLomaFile);
    s_Builtin = &Read(lomaStored);
    Font::SetBuiltinFontLoader([] { return s_Builtin; });
    StoredFont stored;
    stored.m_ConvertCase = Font::kDynamicConvertCase;
    // No face goes by this name and the font has no data of its own, which leaves the built-in
    // font to draw the letter.
    stored.m_FontNames = {"Pellmora Nonexistent Family"};
    Font& font = Read(stored);
    EXPECT_NE(nullptr, Render(font, kThaiKoKai).pixels);

    RenderedGlyph none;
    // A failed search leaves the glyph empty: no pixels, no width and no advance.
    EXPECT_FALSE(font.RenderGlyph(kPrivateUse, 0, 0, none)) << "no face has it, not even the built-in font's";
    EXPECT_EQ(nullptr, none.pixels);
    EXPECT_EQ(0, none.width);
    EXPECT_FLOAT_EQ(0.0f, none.advance);
}

TEST_F(FontFaces, ADerivedKeyFindsTheBoldFaceOfTheFamily)
{
    // The entry is stored under the plain family name with the bold style, while the font below
    // asks for "Pellmora Test Face Bold". The search has to split the style word off the name to
    // arrive at this key, and the face is then cached under the split key.
    AddSystemFont(FaceKey{FaceName("Pellmora Test Face"), kStyleBold},
                  SystemFontEntry{FaceName(kDejaVuSansBoldFile), 0}, "Bold");
    StoredFont stored;
    stored.m_ConvertCase = Font::kDynamicConvertCase;
    stored.m_FontNames = {"Pellmora Test Face Bold"};
    Font& font = Read(stored);
    EXPECT_NE(nullptr, Render(font, 'A').pixels);
    EXPECT_TRUE(Cached(font, "Pellmora Test Face", kStyleBold));
}

TEST_F(FontFaces, TheCanonicalStyleNameWinsBetweenTwoFacesOfOneKey)
{
    const FaceKey key{FaceName("Pellmora Twin Faces"), kStyleDefault};
    const SystemFontEntry first{FaceName("/fonts/first.ttf"), 0};
    const SystemFontEntry second{FaceName("/fonts/second.ttf"), 1};
    struct Step
    {
        const SystemFontEntry* entry;
        const char* styleName;
        const SystemFontEntry* expected;
    };
    // The rows build on each other: each one starts from the entry the row before it left, so
    // their order matters.
    const Step steps[] = {
        {&first, "Book", &first},  // a new key is entered whatever its style name
        {&second, "Oblique", &first},  // another face keeps out of it
        {&second, "Regular", &second},  // the canonical name takes it over
        {&first, "regular", &second},  // exactly: letter case counts
        {&second, "Book", &second},  // the same face again leaves it alone
    };
    for (const Step& step : steps)
    {
        AddSystemFont(key, *step.entry, step.styleName);
        const SystemFontEntry* found = FindSystemFont(key);
        ASSERT_NE(nullptr, found) << step.styleName;
        EXPECT_EQ(*step.expected, *found) << step.styleName;
    }
    const FaceKey bold{FaceName("Pellmora Twin Faces"), kStyleBoldAndItalic};
    AddSystemFont(bold, first, "Bold Italic");
    // Both faces carry the canonical name for this style, so the later one replaces the earlier:
    // among canonical names the last one added wins.
    AddSystemFont(bold, second, "Bold Italic");
    EXPECT_EQ(second, *FindSystemFont(bold));
}

TEST_F(FontFaces, InstalledFilesRegisterEachScalableFace)
{
    RegisterSystemFontFile(kDejaVuSansBoldFile);
    const SystemFontEntry* entry = FindSystemFont(FaceKey{FaceName("DejaVu Sans"), kStyleBold});
    ASSERT_NE(nullptr, entry);
    // The key came from the family and style inside the file; the entry keeps the path and the
    // face's index, so the face can be opened later.
    EXPECT_EQ(kDejaVuSansBoldFile, std::string(entry->path.c_str()));
    EXPECT_EQ(0, entry->faceIndex);
    // A file that cannot be opened has to be passed over quietly; the test only needs the call to
    // return.
    RegisterSystemFontFile("/nonexistent/font.ttf");
}

// A bitmap font of one glyph: no outlines, so FreeType gives it no units per em.
constexpr char kBitmapFont[] = R"(STARTFONT 2.1
FONT -pellmora-bitmap-medium-r-normal--8-80-75-75-c-80-iso10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 8 8 0 -2
STARTPROPERTIES 3
FAMILY_NAME "Pellmora Bitmap"
FONT_ASCENT 6
FONT_DESCENT 2
ENDPROPERTIES
CHARS 1
STARTCHAR A
ENCODING 65
SWIDTH 500 0
DWIDTH 8 0
BBX 8 8 0 -2
BITMAP
18
24
42
7E
42
42
00
00
ENDCHAR
ENDFONT
)";

TEST_F(FontFaces, AFaceWithoutOutlinesTakesItsMetricsFromItsSize)
{
    StoredFont stored;
    stored.m_ConvertCase = Font::kDynamicConvertCase;
    // The -1 drops the terminating null of the string literal, so the font data is exactly the
    // text.
    stored.m_FontData.assign(std::begin(kBitmapFont), std::end(kBitmapFont) - 1);
    stored.m_FontSize = 8.0f;
    // This stored spacing is replaced, unlike the 20 in the first test, where an ascent was stored
    // as well.
    stored.m_LineSpacing = 3.0f;
    Font& font = Read(stored);
    ASSERT_EQ("Pellmora Bitmap", std::string(font.GetFontNames()[0].c_str()));
    EXPECT_TRUE(std::isfinite(font.GetAscent())) << font.GetAscent();
    EXPECT_TRUE(std::isfinite(font.GetLineSpacing())) << font.GetLineSpacing();
    EXPECT_FLOAT_EQ(6.0f, font.GetAscent());
    // Without units per em there is nothing to scale by, so the spacing is the ascent of 6 plus
    // the descent of 2.
    EXPECT_FLOAT_EQ(8.0f, font.GetLineSpacing());
    const RenderedGlyph glyph = Render(font, 'A');
    EXPECT_NE(nullptr, glyph.pixels);
    EXPECT_FLOAT_EQ(8.0f, glyph.advance);
}

TEST_F(FontFaces, GlyphsRasteriseWithTheirModesAndSizes)
{
    StoredFont stored = DynamicFont(kDejaVuSansFile);
    stored.m_FontSize = 24.0f;
    Font& font = Read(stored);

    const RenderedGlyph space = Render(font, ' ');
    EXPECT_EQ(nullptr, space.pixels) << "a space has no ink";
    EXPECT_GT(space.advance, 0.0f);
    EXPECT_EQ(std::floor(space.advance), space.advance) << "advances are whole pixels";

    const RenderedGlyph own = Render(font, 'A', 0);
    const RenderedGlyph sized = Render(font, 'A', 24);
    EXPECT_EQ(sized.rows, own.rows) << "size 0 is the font's own";
    EXPECT_EQ(sized.width, own.width);
    EXPECT_GT(Render(font, 'A', 48).rows, own.rows);
    // The height is the row count negated, so the rectangle runs downwards: 18 rows give -18,
    // while the width stays positive.
    EXPECT_FLOAT_EQ(-static_cast<float>(own.rows), own.rect.height);
    EXPECT_FLOAT_EQ(static_cast<float>(own.width), own.rect.width);
    // Rows may be padded, so code that walks the pixels must step by the pitch and not by the
    // width.
    EXPECT_GE(own.pitch, own.width);

    StoredFont monoStored = DynamicFont(kDejaVuSansFile);
    monoStored.m_FontRenderingMode = 2;
    Font& mono = Read(monoStored);
    const RenderedGlyph twoLevels = Render(mono, 'A', 24);
    ASSERT_NE(nullptr, twoLevels.pixels);
    std::set<int> levels;
    // Collects the distinct values of the visible pixels only; stepping by the pitch leaves row
    // padding out of the set.
    for (int32_t row = 0; row < twoLevels.rows; ++row)
        for (int32_t column = 0; column < twoLevels.width; ++column)
            levels.insert(twoLevels.pixels[row * twoLevels.pitch + column]);
    EXPECT_EQ((std::set<int>{0, 255}), levels) << "two grey levels become 0 and 255";

    StoredFont unknownStored = DynamicFont(kDejaVuSansFile);
    unknownStored.m_FontRenderingMode = 7;
    Font& unknown = Read(unknownStored);
    // The capture starts after the font has been read, so the one message counted comes from
    // rendering.
    LogCapture log;
    EXPECT_NE(nullptr, Render(unknown, 'A').pixels) << "rendered unhinted";
    EXPECT_EQ(1u, log.Count("Unknown font rendering mode."));
}
}  // namespace
