// A dynamic font's texture: its first size, where the corner packer puts
// glyphs, transposed glyphs, markup sizes and styles, the rebuild and growth
// of a full texture, the limit on its size and glyphs too large for any
// texture. Glyphs of exact sizes come from a bitmap font made for each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceResetHooks.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/TextRendering/Module/TextMesh.h"
#include "Runtime/TextRendering/Module/TextMeshGenerator.h"
#include "Runtime/TextRendering/Module/TextRenderingModule.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/TextRendering/Module/FontFixture.h"
#include "Tests/Runtime/Textures/TextureTestDevice.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Drives a dynamic font's glyph texture and watches what reaches the device. BitmapFont writes a
// font whose glyph sizes are known to the pixel, MakeDynamic loads it with an empty texture, and
// Request asks for characters. The tests then compare the font's records with the uploads that the
// test device noted. The device has to be in place before a font is made and until the last object
// is gone, which the fixture's constructor and destructor see to.
constexpr char kTextureFullError[] = "Failed to generate dynamic font texture";
constexpr int32_t kTextureFontSize = 16;

// Describes one glyph to BitmapFont. When rows are given there must be one for each pixel of
// height, each with a character for every pixel of width, since they are indexed directly.
struct BitmapGlyph
{
    char16_t code;
    int width;
    int height;
    // Rows of '#' (ink) and '.'; all ink when empty.
    std::vector<std::string> rows;
};

// A BDF font of 16 pixels whose glyphs have exactly the given sizes and an
// advance one pixel wider.
std::vector<char> BitmapFont(const std::vector<BitmapGlyph>& glyphs)
{
    // Ascent 14 and descent 2 add up to the 16 pixels of the size. The bounding box of 400 leaves
    // room for the largest glyph used here, 300 x 300.
    std::string text =
        "STARTFONT 2.1\nFONT -pellmora-bitmap-medium-r-normal--16-160-72-72-c-80-iso10646-1\n"
        "SIZE 16 72 72\nFONTBOUNDINGBOX 400 400 0 0\nSTARTPROPERTIES 4\nFAMILY_NAME \"Pellmora Bitmap\"\n"
        "PIXEL_SIZE 16\nFONT_ASCENT 14\nFONT_DESCENT 2\nENDPROPERTIES\n";
    // BDF states the number of glyphs ahead of them, so it is taken from the list and not written
    // by hand.
    text += "CHARS " + std::to_string(glyphs.size()) + "\n";
    for (const BitmapGlyph& glyph : glyphs)
    {
        // The advance is the width plus 1, so a 10-pixel glyph advances by 11. The zero offsets in
        // BBX put its lower left corner on the origin.
        text += "STARTCHAR g" + std::to_string(glyph.code) + "\nENCODING " + std::to_string(glyph.code) +
                "\nSWIDTH 500 0\nDWIDTH " + std::to_string(glyph.width + 1) + " 0\nBBX " + std::to_string(glyph.width) +
                " " + std::to_string(glyph.height) + " 0 0\nBITMAP\n";
        // Rows are padded to whole bytes: 6 pixels take 1 byte, 10 take 2 and 300 take 38.
        const int bytesPerRow = (glyph.width + 7) / 8;
        for (int row = 0; row < glyph.height; ++row)
        {
            std::vector<unsigned> bytes(static_cast<size_t>(bytesPerRow), 0);
            for (int column = 0; column < glyph.width; ++column)
            {
                const bool ink =
                    glyph.rows.empty() || glyph.rows[static_cast<size_t>(row)][static_cast<size_t>(column)] == '#';
                // The leftmost pixel is the highest bit. Column 10 falls in byte 1 as 0x80 >> 2 =
                // 0x20, and the row "##...." becomes C0.
                if (ink)
                    bytes[static_cast<size_t>(column / 8)] |= 0x80u >> (column % 8);
            }
            for (unsigned byte : bytes)
            {
                // Two hexadecimal digits and the terminating zero.
                char hex[3];
                std::snprintf(hex, sizeof(hex), "%02X", byte);
                text += hex;
            }
            text += "\n";
        }
        text += "ENDCHAR\n";
    }
    text += "ENDFONT\n";
    return std::vector<char>(text.begin(), text.end());
}

// Adds a recording device and a known texture size limit to the font fixture. Tests may lower the
// limit, which has to happen before MakeDynamic if the first texture is to obey it.
class FontTexture : public FontFixture
{
protected:
    FontTexture()
    {
        SetGfxDevice(&m_Device);
        // Saved before the limit is changed, so the destructor can undo this change and any that a
        // test makes.
        m_SavedCaps = GetDeviceCaps();
        GetDeviceCaps().maxTextureSize = 4096;
    }
    ~FontTexture() override
    {
        FlushTextMeshGenerators();
        // The base destructor would destroy these too, but it runs after this one, when the device
        // is already gone. They are destroyed here while it is still set.
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        // Leaves the base destructor an empty list, so no object is destroyed twice.
        m_Objects.clear();
        GetDeviceCaps() = m_SavedCaps;
        SetGfxDevice(nullptr);
    }

    // The texture is made first because the stored font refers to it by id. The font size equals
    // the pixel size of the bitmap font, so glyphs come out in exactly the sizes given.
    Font& MakeDynamic(const std::vector<BitmapGlyph>& glyphs)
    {
        Texture2D& texture = Make<Texture2D>();
        StoredFont stored;
        stored.m_ConvertCase = Font::kDynamicConvertCase;
        stored.m_FontData = BitmapFont(glyphs);
        stored.m_FontNames = {"Pellmora Bitmap"};
        stored.m_FontSize = static_cast<float>(kTextureFontSize);
        stored.m_Texture = PPtr<Texture>(texture.GetInstanceID());
        Font& font = Read(stored);
        // Waking the font uploads a cleared texture. Forgetting that upload lets tests count glyph
        // uploads from 0.
        m_Device.subUploads.clear();
        return font;
    }

    // Asks at size 0 and style 0, the font's own. Without markup the format changes stay empty and
    // tags count as ordinary characters.
    static bool Request(Font& font, const std::u16string& text, bool markup = false)
    {
        FormatChanges changes;
        if (markup)
            ParseFormatChanges(text.data(), text.size(), changes);
        return font.RequestCharactersInTexture(text.data(), static_cast<int32_t>(text.size()), 0, 0, changes);
    }

    // Solid squares under consecutive codes, matching the text that Codes makes from the same
    // start and count.
    static std::vector<BitmapGlyph> Squares(char16_t first, int count, int side)
    {
        std::vector<BitmapGlyph> glyphs;
        for (int i = 0; i < count; ++i)
            glyphs.push_back({static_cast<char16_t>(first + i), side, side, {}});
        return glyphs;
    }

    static std::u16string Codes(char16_t first, int count)
    {
        std::u16string text;
        for (int i = 0; i < count; ++i)
            text.push_back(static_cast<char16_t>(first + i));
        return text;
    }

    TextureTestDevice& m_Device = *LabelNewObject<TextureTestDevice>(kMemGfxDeviceId);
    DeviceCaps m_SavedCaps;
};

TEST_F(FontTexture, ANewFontStartsWithAClearedTextureOfFourBlocks)
{
    // Built by hand because MakeDynamic discards the very upload that is checked here.
    Texture2D& texture = Make<Texture2D>();
    StoredFont stored;
    stored.m_ConvertCase = Font::kDynamicConvertCase;
    stored.m_FontData = BitmapFont({{'A', 10, 12, {}}});
    stored.m_FontNames = {"Pellmora Bitmap"};
    stored.m_Texture = PPtr<Texture>(texture.GetInstanceID());
    Font& font = Read(stored);
    // Two blocks of 128 on each side make 256 x 256.
    EXPECT_EQ(256, font.GetTextureWidth());
    EXPECT_EQ(256, font.GetTextureHeight());
    EXPECT_EQ(128, font.GetBlockSize());
    EXPECT_EQ(256, texture.GetDataWidth());
    ASSERT_FALSE(m_Device.subUploads.empty());
    const TextureTestDevice::SubUpload& clear = m_Device.subUploads.back();
    EXPECT_EQ(256, clear.width);
    EXPECT_EQ(256, clear.height);
    EXPECT_EQ(kTexFormatAlpha8, clear.format);
    EXPECT_EQ(std::vector<uint8_t>(256 * 256, 0), clear.bytes);
}

TEST_F(FontTexture, TheTexturesOwnLaterAwakeUploadsNothingOverTheGlyphs)
{
    // A texture loaded beside its font may wake after the font filled it.
    Font& font = MakeDynamic({{'A', 10, 12, {}}});
    ASSERT_TRUE(Request(font, u"A"));
    auto* texture = DynamicObjectCast<Texture2D>(font.GetTexture());
    ASSERT_NE(nullptr, texture);
    // Whole-texture uploads are recorded apart from the partial ones that carry glyphs. Emptying
    // the list here means that anything in it afterwards came from the texture's own awake and
    // would have replaced the glyph pixels.
    m_Device.uploads.clear();
    texture->AwakeFromLoad(kAwakeFromLoad);
    EXPECT_TRUE(m_Device.uploads.empty()) << "the glyphs live on the device only";
}

TEST_F(FontTexture, GlyphsArePackedFromTheBlocksCorner)
{
    Font& font = MakeDynamic({{'A', 10, 12, {}}, {'B', 10, 12, {}}, {'C', 10, 12, {}}});
    ASSERT_TRUE(Request(font, u"ABC"));
    ASSERT_EQ(3u, m_Device.subUploads.size());
    struct Place
    {
        int x, y;
    };
    // With a spacing of 1 the first glyph leaves the corners (11, 0) and (0, 13).
    const Place expected[] = {{0, 0}, {11, 0}, {0, 13}};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(expected[i].x, m_Device.subUploads[i].x) << i;
        EXPECT_EQ(expected[i].y, m_Device.subUploads[i].y) << i;
        EXPECT_EQ(10, m_Device.subUploads[i].width);
        EXPECT_EQ(12, m_Device.subUploads[i].height);
    }
    Rectf vert, uv;
    bool flipped = true;
    font.GetCharacterRenderInfo('B', 0, 0, vert, uv, flipped);
    // The rectangle starts at the glyph's far edge, 0 + 12, and has a negative height, so it runs
    // back to 0. The spacing pixel is not part of it: the width is 10, not 11.
    EXPECT_EQ((Rectf{11.0f / 256.0f, 12.0f / 256.0f, 10.0f / 256.0f, -12.0f / 256.0f}), uv);
    EXPECT_FALSE(flipped);
    EXPECT_FLOAT_EQ(11.0f, font.GetCharacterAdvance('B', 0, 0));
    EXPECT_EQ(3u, font.GetCharacterRects().size());
}

TEST_F(FontTexture, AGlyphWiderThanTallIsStoredTransposed)
{
    Font& font = MakeDynamic({{'-', 6, 2, {"##....", "......"}}});
    ASSERT_TRUE(Request(font, u"-"));
    ASSERT_EQ(1u, m_Device.subUploads.size());
    const TextureTestDevice::SubUpload& upload = m_Device.subUploads[0];
    EXPECT_EQ(2, upload.width);
    EXPECT_EQ(6, upload.height);
    // Source column i, row j lands at column 1 - j, row 5 - i.
    std::vector<uint8_t> expected(12, 0);
    // The ink is at columns 0 and 1 of row 0. They land in column 1 of rows 5 and 4, which are
    // bytes 5 * 2 + 1 = 11 and 4 * 2 + 1 = 9 of the two-pixel-wide upload.
    expected[5 * 2 + 1] = 255;
    expected[4 * 2 + 1] = 255;
    EXPECT_EQ(expected, upload.bytes);
    Rectf vert, uv;
    bool flipped = false;
    font.GetCharacterRenderInfo('-', 0, 0, vert, uv, flipped);
    EXPECT_TRUE(flipped);
    EXPECT_FLOAT_EQ(2.0f / 256.0f, uv.width);
    EXPECT_FLOAT_EQ(-6.0f / 256.0f, uv.height);
    EXPECT_FLOAT_EQ(6.0f, vert.width) << "the quad keeps the glyph's own shape";
}

TEST_F(FontTexture, ControlCodesAreNeverAddedAndMarkupSetsSizeAndStyle)
{
    Font& font = MakeDynamic({{'A', 10, 12, {}}});
    // The request succeeds although nothing is added, so line breaks and tabs in a text do not
    // make it fail.
    ASSERT_TRUE(Request(font, u"\t\n\r"));
    EXPECT_TRUE(font.GetCharacterRects().empty());

    // The same letter yields two records, since size and style are part of the key: bold at the
    // font's own size, then plain at 32.
    ASSERT_TRUE(Request(font, u"<b>A</b><size=32>A</size>", true));
    EXPECT_TRUE(font.HasCharacterInTexture('A', 0, kStyleBold));
    EXPECT_TRUE(font.HasCharacterInTexture('A', 32, kStyleDefault));
    EXPECT_FALSE(font.HasCharacterInTexture('A', 0, kStyleDefault)) << "nothing was drawn plain";
    EXPECT_FALSE(font.HasCharacterInTexture('b', 0, kStyleDefault)) << "the tags are skipped";
    EXPECT_EQ(2u, font.GetCharacterRects().size());
}

TEST_F(FontTexture, AFullTextureIsRebuiltAndGrowsItsHeightThenItsWidth)
{
    // 60-pixel squares take 61 x 61: four fit into a block of 128, sixteen into 256 x 256.
    Font& font = MakeDynamic(Squares('A', 40, 60));
    ASSERT_TRUE(Request(font, Codes('A', 16)));
    EXPECT_EQ(256, font.GetTextureHeight());
    EXPECT_EQ(16u, font.GetCharacterRects().size());

    // The seventeenth square finds no room, and the font starts over with a texture of 256 x 512,
    // which is 8 blocks or 32 squares. The sixteen known characters are asked for again with it
    // and must not appear twice.
    ASSERT_TRUE(Request(font, Codes('A', 17)));
    EXPECT_EQ(256, font.GetTextureWidth());
    EXPECT_EQ(512, font.GetTextureHeight()) << "crowded: the height doubles first";
    EXPECT_EQ(17u, font.GetCharacterRects().size()) << "each character once after the rebuild";

    // 33 is one more than those 32, which forces the next step to 512 x 512.
    ASSERT_TRUE(Request(font, Codes('A', 33)));
    EXPECT_EQ(512, font.GetTextureWidth()) << "then the width";
    EXPECT_EQ(512, font.GetTextureHeight());
    for (char16_t code = 'A'; code < 'A' + 33; ++code)
        EXPECT_TRUE(font.HasCharacterInTexture(code, 0, 0)) << static_cast<char>(code);
}

TEST_F(FontTexture, ARebuildForOneTextMeshLaysEveryTextMeshOutAgain)
{
    // Sixteen 60-pixel squares fill 256 x 256; five more rebuild it inside
    // the second mesh's layout, and the refresh lays both out again.
    Font& font = MakeDynamic(Squares('A', 40, 60));
    TextMesh& first = Make<TextMesh>();
    first.SetFont(&font);
    first.SetText("ABCDEFGHIJKLMNOP");
    TextMesh& second = Make<TextMesh>();
    second.SetFont(&font);
    second.SetText("QRSTU");
    // 16 + 5 = 21 squares fit into the 32 places of 256 x 512, so one doubling is enough.
    EXPECT_EQ(512, font.GetTextureHeight());
    for (char16_t code = 'A'; code <= 'U'; ++code)
        EXPECT_TRUE(font.HasCharacterInTexture(code, 0, 0)) << static_cast<char>(code);

    // The first mesh's quad of 'A' samples where 'A' lies since the rebuild.
    Rectf vert, uv;
    bool flipped = false;
    font.GetCharacterRenderInfo('A', 0, 0, vert, uv, flipped);
    const Mesh& mesh = *first.GetMesh();
    // A mesh has one quad more than its text has characters, here 16 + 1 and further down 5 + 1.
    // The first four vertices belong to 'A'.
    ASSERT_EQ(17 * 4, mesh.GetVertexCount());
    std::vector<Vector2f> uvs(static_cast<size_t>(mesh.GetVertexCount()));
    mesh.GetUv(0, &uvs.data()->x, 2);
    // Takes the smallest coordinates of the four corners, so the check does not depend on the
    // order of the vertices. The expected side uses a minimum as well because the rectangle's
    // height is negative.
    float left = uvs[0].x, bottom = uvs[0].y;
    for (size_t corner = 1; corner < 4; ++corner)
    {
        left = std::min(left, uvs[corner].x);
        bottom = std::min(bottom, uvs[corner].y);
    }
    EXPECT_FLOAT_EQ(std::min(uv.x, uv.x + uv.width), left);
    EXPECT_FLOAT_EQ(std::min(uv.y, uv.y + uv.height), bottom);
    EXPECT_EQ(6 * 4, second.GetMesh()->GetVertexCount());
}

TEST_F(FontTexture, ATextureBeyondTheDeviceLimitFailsEachRequestOnce)
{
    // At 256 there are only four blocks, 16 squares, and no way to grow, so the seventeenth can
    // never be placed. The message comes once for each failed request, not once for each character
    // or attempt.
    GetDeviceCaps().maxTextureSize = 256;
    Font& font = MakeDynamic(Squares('A', 20, 60));
    LogCapture log;
    EXPECT_FALSE(Request(font, Codes('A', 17)));
    EXPECT_EQ(1u, log.Count(kTextureFullError));
    EXPECT_EQ(256, font.GetTextureHeight()) << "clamped to the limit";
    EXPECT_FALSE(Request(font, Codes('A', 17)));
    EXPECT_EQ(2u, log.Count(kTextureFullError));
}

TEST_F(FontTexture, AGlyphTooLargeForAnyTextureKeepsItsAdvanceWithoutPixels)
{
    // A 300-pixel glyph cannot fit at this limit whatever is removed, so a rebuild would not help.
    // The font keeps a record with the advance 300 + 1 and an empty texture rectangle. The request
    // counts as met, and later requests find the record and neither log nor try again.
    GetDeviceCaps().maxTextureSize = 256;
    Font& font = MakeDynamic({{'A', 10, 12, {}}, {'W', 300, 300, {}}});
    LogCapture log;
    ASSERT_TRUE(Request(font, u"AW"));
    ASSERT_TRUE(Request(font, u"WAW"));
    EXPECT_EQ(1u, log.Count("too large for its texture")) << "once per font and size";
    EXPECT_EQ(0u, log.Count(kTextureFullError));
    EXPECT_EQ(256, font.GetTextureHeight()) << "no rebuild";
    EXPECT_FLOAT_EQ(301.0f, font.GetCharacterAdvance('W', 0, 0));
    Rectf vert, uv;
    bool flipped = false;
    font.GetCharacterRenderInfo('W', 0, 0, vert, uv, flipped);
    EXPECT_EQ(Rectf(), uv);
    EXPECT_EQ(1u, m_Device.subUploads.size()) << "only A was uploaded";
}

TEST_F(FontTexture, TheIndexAtAWidthCountsWholeAdvances)
{
    Font& font = MakeDynamic({{'A', 10, 12, {}}});
    const std::u16string text = u"AAA";
    EXPECT_EQ(3, font.GetCharacterIndexAtWidth(text.data(), 3, 0, 0, 100.0f)) << "all fit";
    // 15 holds one whole advance of 11 and not the 22 of two. When all characters fit, the result
    // is the length of the text, as above with 33 under 100.
    EXPECT_EQ(1, font.GetCharacterIndexAtWidth(text.data(), 3, 0, 0, 15.0f)) << "advances of 11";
    const std::u16string missing = u"AZ";
    // A character without a glyph gives -1, so callers must tell this apart from 0, where not even
    // the first character fits.
    EXPECT_EQ(-1, font.GetCharacterIndexAtWidth(missing.data(), 2, 0, 0, 100.0f)) << "no face has Z";
}

TEST_F(FontTexture, ADeviceRestoreEmptiesEveryDynamicTexture)
{
    InitializeTextRenderingModule();
    Font& font = MakeDynamic({{'A', 10, 12, {}}});
    ASSERT_TRUE(Request(font, u"A"));
    ASSERT_EQ(1u, font.GetCharacterRects().size());
    // Drops the upload of 'A', so the single one counted below is the clearing of the texture.
    m_Device.subUploads.clear();
    RunGfxDeviceRestoreHooks();
    // The glyph pixels exist only on the device and do not survive its loss. The records have to
    // go with them, or lookups would keep returning rectangles of an empty texture and the
    // characters would not be drawn again.
    EXPECT_TRUE(font.GetCharacterRects().empty());
    EXPECT_FALSE(font.HasCharacterInTexture('A', 0, 0));
    ASSERT_EQ(1u, m_Device.subUploads.size()) << "the texture is cleared";
    EXPECT_EQ(256, m_Device.subUploads[0].width);
    ASSERT_TRUE(Request(font, u"A"));
    EXPECT_EQ(0, m_Device.subUploads.back().x) << "packing starts again at the corner";
    CleanupTextRenderingModule();
}

TEST_F(FontTexture, AStaticFontNeedsNoTexture)
{
    StoredFont stored = StaticFont({MakeCharacter('A', 3.0f)});
    Font& font = Read(stored);
    // 'B' has no record, and the request still succeeds: a static font has nothing to add, so it
    // touches neither the face nor the device.
    EXPECT_TRUE(Request(font, u"AB"));
    EXPECT_TRUE(m_Device.subUploads.empty());
}
}  // namespace
