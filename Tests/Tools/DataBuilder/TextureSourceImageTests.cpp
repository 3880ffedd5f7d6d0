// Textures built from PNG sources: each stored format holds the source's
// pixels (bottom row first) and the chain CreateMipMap makes of them, DXT
// levels decode back to the source, the texture's other fields come from the
// text, the built file reads back, and every refused description is reported
// at its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Images/ImageEncodingPNG.h"
#include "Runtime/Images/ImageMipMaps.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureDecompression.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Tools/DataBuilder/FilledTextures.h"
#include "Tools/DataBuilder/ContentObjects.h"
#include "Tools/DataBuilder/DataFolderBuilder.h"

namespace
{
constexpr int kSourceWidth = 16;
constexpr int kSourceHeight = 8;
// DXT keeps 5-6 bits a channel of colours that are one per 4 x 4 block.
constexpr int kDXTTolerance = 8;

// One colour per 4 x 4 block, each different, with alpha varying by block,
// so a flipped or shifted conversion shows and DXT can hold it.
Image MakeSource()
{
    Image source(kSourceWidth, kSourceHeight, kTexFormatRGBA32);
    for (int y = 0; y < kSourceHeight; ++y)
    {
        for (int x = 0; x < kSourceWidth; ++x)
        {
            uint8_t* pixel = source.GetRowPtr(y) + x * 4;
            const int block = (y / 4) * (kSourceWidth / 4) + x / 4;
            pixel[0] = static_cast<uint8_t>(block * 31);
            pixel[1] = static_cast<uint8_t>(255 - block * 29);
            pixel[2] = static_cast<uint8_t>((block * 71) & 0xFF);
            pixel[3] = static_cast<uint8_t>(block % 2 == 0 ? 255 : 136 + block * 8);
        }
    }
    return source;
}

std::string TexturePart(const std::string& image, const std::string& fields = std::string())
{
    return "file: textures\nobjects:\n  - id: 1\n    class: Texture2D\n    m_Name: Source\n    image: " + image + "\n" +
           fields;
}
struct FormatCase
{
    const char* name;
    int format;
};

// A content folder holding the source as "source.png".
class TextureSourceImageTest : public ::testing::Test
{
protected:
    void SetUp() override { WriteSourcePNG(folder, "source.png", source); }

    // The source built with mipmaps in the case's format: the texture, with
    // the case's format and the source's size, or null (the failure added).
    Texture2D* BuildInFormat(std::unique_ptr<FilledTextures>& built, const FormatCase& c)
    {
        built = std::make_unique<FilledTextures>(
            TexturePart(std::string("{source: source.png, format: ") + c.name + "}"), folder.Root());
        Texture2D* texture = built->filled ? built->Texture(1) : nullptr;
        if (texture == nullptr || texture->GetTextureData() == nullptr || !texture->HasMipMaps())
        {
            ADD_FAILURE() << c.name << " is not built with its chain";
            return nullptr;
        }
        EXPECT_EQ(c.format, texture->GetTextureFormat()) << c.name;
        EXPECT_EQ(kSourceWidth, texture->GetDataWidth()) << c.name;
        EXPECT_EQ(kSourceHeight, texture->GetDataHeight()) << c.name;
        return texture;
    }

    ScratchFolder folder;
    const Image source = MakeSource();
};
}  // namespace

TEST_F(TextureSourceImageTest, UncompressedFormatsHoldTheSourceAndItsChain)
{
    const FormatCase cases[] = {{"RGBA32", kTexFormatRGBA32}, {"ARGB32", kTexFormatARGB32},
                                {"RGB24", kTexFormatRGB24},   {"ARGB4444", kTexFormatARGB4444},
                                {"RGB565", kTexFormatRGB565}, {"Alpha8", kTexFormatAlpha8}};
    for (const FormatCase& c : cases)
    {
        std::unique_ptr<FilledTextures> built;
        Texture2D* texture = BuildInFormat(built, c);
        if (texture == nullptr)
            continue;

        std::vector<uint8_t> expected(CalculateImageSizeWithMipMaps(kSourceWidth, kSourceHeight, c.format));
        ImageReference(kSourceWidth, kSourceHeight, GetRowBytesFromWidthAndFormat(kSourceWidth, c.format), c.format,
                       expected.data())
            .BlitImage(source);
        CreateMipMap(expected.data(), kSourceWidth, kSourceHeight, 1, c.format);
        ASSERT_EQ(expected.size(), texture->GetImageByteSize()) << c.name;
        const uint8_t* stored = texture->GetImageData(0);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), stored)) << c.name;
    }
}

// RGBA32 is the decoded source itself: its first row is the PNG's last.
TEST_F(TextureSourceImageTest, RGBA32LevelZeroIsTheSourceBottomRowFirst)
{
    FilledTextures built(TexturePart("{source: source.png, format: RGBA32, mipmaps: false}"), folder.Root());
    ASSERT_TRUE(built.filled);
    Texture2D* texture = built.Texture(1);
    ASSERT_NE(nullptr, texture->GetTextureData());
    EXPECT_FALSE(texture->HasMipMaps());
    ASSERT_EQ(size_t{kSourceWidth * kSourceHeight * 4}, texture->GetImageByteSize());
    EXPECT_EQ(0, std::memcmp(source.GetImageData(), texture->GetImageData(0), texture->GetImageByteSize()));
}

TEST_F(TextureSourceImageTest, DXTLevelsDecodeBackToTheSource)
{
    // DXT1 keeps no alpha.
    const FormatCase cases[] = {{"DXT1", kTexFormatDXT1}, {"DXT5", kTexFormatDXT5}};
    for (const FormatCase& c : cases)
    {
        std::unique_ptr<FilledTextures> built;
        Texture2D* texture = BuildInFormat(built, c);
        if (texture == nullptr)
            continue;
        EXPECT_EQ(CalculateImageSizeWithMipMaps(kSourceWidth, kSourceHeight, c.format), texture->GetImageByteSize());

        std::vector<uint8_t> decoded(kSourceWidth * kSourceHeight * 4);
        ASSERT_TRUE(DecompressTextureImage(c.format, kSourceWidth, kSourceHeight, texture->GetImageData(0),
                                           CalculateImageSize(kSourceWidth, kSourceHeight, c.format), kSourceWidth,
                                           kSourceHeight, decoded.data(), decoded.size()));
        int worst = 0;
        const int channels = c.format == kTexFormatDXT5 ? 4 : 3;
        for (int i = 0; i < kSourceWidth * kSourceHeight; ++i)
            for (int channel = 0; channel < channels; ++channel)
                worst = std::max(worst,
                                 std::abs(int{decoded[i * 4 + channel]} - int{source.GetImageData()[i * 4 + channel]}));
        EXPECT_LE(worst, kDXTTolerance) << c.name;

        // The last level is the average of the whole source, not untouched bytes.
        const int levels = texture->CountDataMipmaps();
        const size_t lastOffset = CalculateMipMapsSize(kSourceWidth, kSourceHeight, c.format, levels - 1);
        uint8_t lastPixel[4 * 4 * 4] = {};
        ASSERT_TRUE(DecompressTextureImage(c.format, 1, 1, texture->GetImageData(0) + lastOffset,
                                           CalculateImageSize(1, 1, c.format), 4, 4, lastPixel, sizeof(lastPixel)));
        EXPECT_NE(0xCD, lastPixel[0]) << c.name;
        EXPECT_GT(lastPixel[1], 0) << c.name;
    }
}

// The settings, colour space and readable flag come from the text, and the
// built file reads back as written (the builder's own check).
TEST_F(TextureSourceImageTest, BuiltFileKeepsTheTextsFieldsAndReadsBack)
{
    const std::string text =
        TexturePart("{source: source.png, format: RGB565, mipmaps: true}",
                    "    m_ColorSpace: 1\n    m_IsReadable: false\n"
                    "    m_TextureSettings: {m_FilterMode: 2, m_Aniso: 4, m_MipBias: -0.5, m_WrapMode: 1}\n");
    {
        FilledTextures built(text, folder.Root());
        ASSERT_TRUE(built.filled);
        Texture2D* texture = built.Texture(1);
        EXPECT_EQ(Texture::kColorSpaceSRGB, texture->GetStoredColorSpace());
        EXPECT_FALSE(texture->IsReadable());
        EXPECT_EQ(2, texture->GetFilterMode());
        EXPECT_EQ(4, texture->GetAnisoLevel());
        EXPECT_EQ(-0.5f, texture->GetMipMapBias());
        EXPECT_EQ(1, texture->GetWrapMode());
        EXPECT_NE(nullptr, texture->GetTextureData());
    }
    std::map<std::string, ContentFile> files;
    ASSERT_TRUE(AddContentPart("part.yaml", text, files));
    files.begin()->second.folder = folder.Root();
    EXPECT_TRUE(BuildContentFiles(files, folder.Path("Data")));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path("Data/textures")));
}

TEST_F(TextureSourceImageTest, RefusedDescriptionsAreReportedAtTheirPlace)
{
    folder.Write("notes.png", "not a png");
    struct Case
    {
        const char* what;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"unknown format", TexturePart("{source: source.png, format: PVRTC_RGB4}"), "'format' is one of RGBA32"},
        {"no source", TexturePart("{format: RGB24}"), "names its PNG file under 'source'"},
        {"unknown key", TexturePart("{source: source.png, format: RGB24, size: 4}"), "takes only 'source'"},
        {"not a map", TexturePart("source.png"), "'image' is {source: path"},
        {"bad mipmaps", TexturePart("{source: source.png, format: RGB24, mipmaps: many}"), "'mipmaps' is true or"},
        {"outside the folder", TexturePart("{source: ../source.png, format: RGB24}"), "not a path inside"},
        {"absolute path", TexturePart("{source: /etc/passwd, format: RGB24}"), "not a path inside"},
        {"missing file", TexturePart("{source: gone.png, format: RGB24}"), "cannot be read"},
        {"a folder", TexturePart("{source: ., format: RGB24}"), "cannot be read"},
        {"not a PNG", TexturePart("{source: notes.png, format: RGB24}"), "is not a PNG image that decodes"},
        {"size beside it", TexturePart("{source: source.png, format: RGB24}", "    m_Width: 4\n"),
         "'m_Width' comes from the texture's image"},
        {"on another class", "file: textures\nobjects:\n  - {id: 1, class: Mesh, image: {source: source.png}}\n",
         "only a Texture2D takes 'image'"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        FilledTextures built(c.text, folder.Root());
        EXPECT_FALSE(built.filled) << c.what;
        const std::vector<std::string> messages = log.Messages();
        ASSERT_EQ(1u, messages.size()) << c.what;
        EXPECT_EQ(0u, messages[0].rfind("part.yaml:", 0)) << c.what << ": " << messages[0];
        EXPECT_NE(std::string::npos, messages[0].find(c.message)) << c.what << ": " << messages[0];
    }
    // Without its folder the content has no sources at all.
    LogCapture log;
    FilledTextures built(TexturePart("{source: source.png, format: RGB24}"), std::string());
    EXPECT_FALSE(built.filled);
}

// The textures of the first scene's shared assets (the room's, the street
// tree's, the dust mote's, the sparkle sheet's and the screen images') are built in their named
// formats, each at most 256 x 256, with their whole chains.
TEST(TextureSourceImage, ContentRoomTexturesAreBuiltFromTheirSources)
{
    BuiltContentFile file("sharedassets0.assets");
    ASSERT_TRUE(file.filled);
    const std::map<std::string, int> expected = {
        {"Floor", kTexFormatDXT1},        {"Wall", kTexFormatDXT1},         {"ShelfWood", kTexFormatRGB565},
        {"BookCovers", kTexFormatRGBA32}, {"Counter", kTexFormatRGBA32},    {"ShopSign", kTexFormatDXT5},
        {"StreetTree", kTexFormatRGBA32}, {"DustMote", kTexFormatRGBA32},   {"Heart", kTexFormatRGBA32},
        {"HeartEmpty", kTexFormatRGBA32}, {"HoursPlate", kTexFormatRGBA32}, {"Sparkle", kTexFormatRGBA32},
        {"Raindrop", kTexFormatRGBA32},   {"Glint", kTexFormatRGBA32}};
    // The interface's atlases and the level's portraits, flash and
    // customers' overlays are stored here too, as drawn: no room textures.
    const std::set<std::string> kInterfaceAtlases = {
        "TitleAtlas",        "CommonAtlas",   "ShopAtlas",     "GameAtlas",     "MenuAtlas",   "SocialAtlas",       "PortraitZidi0",
        "PortraitZidi1",     "PortraitZidi2", "PortraitJill0", "PortraitJill1", "Flash",           "MoodHeart0",
        "MoodHeart1",        "MoodHeart2",    "MoodHeart3",    "MoodHeart4",    "MoodHeart5",      "Emoticon0",
        "Emoticon1",         "Emoticon2",     "Emoticon3",     "Emoticon4",     "EmoticonDisturb", "EmoticonSorry",
        "EmoticonComplaint", "SpeechBalloon"};
    std::map<std::string, int> found;
    for (const Texture2D* texture : file.Textures())
    {
        if (kInterfaceAtlases.count(texture->GetName()) != 0)
            continue;
        found[texture->GetName()] = texture->GetTextureFormat();
        EXPECT_NE(nullptr, texture->GetTextureData()) << texture->GetName();
        EXPECT_TRUE(texture->HasMipMaps()) << texture->GetName();
        EXPECT_LE(texture->GetDataWidth(), 256) << texture->GetName();
        EXPECT_LE(texture->GetDataHeight(), 256) << texture->GetName();
        EXPECT_EQ(Texture::kColorSpaceSRGB, texture->GetStoredColorSpace()) << texture->GetName();
    }
    EXPECT_EQ(expected, found);
}

// The built-in resources' textures (the font's excepted, which the font
// fills) hold RGBA32 pixels without mipmaps: the soft spot, the warning
// sign, the escape badge and the 26 skin backgrounds.
TEST(TextureSourceImage, BuiltinResourceTexturesHaveTheirPixels)
{
    constexpr size_t kWithPixels = 30;
    BuiltContentFile file("moxel default resources");
    ASSERT_TRUE(file.filled);
    size_t withPixels = 0;
    for (const Texture2D* texture : file.Textures())
    {
        if (std::string(texture->GetName()) == "Arial.ttf")
            continue;
        ++withPixels;
        EXPECT_NE(nullptr, texture->GetTextureData()) << texture->GetName();
        EXPECT_EQ(kTexFormatRGBA32, texture->GetTextureFormat()) << texture->GetName();
        EXPECT_FALSE(texture->HasMipMaps()) << texture->GetName();
    }
    EXPECT_EQ(kWithPixels, withPixels);
}
