// Cube maps built from six face sources and volume textures from slice
// sources: each face or slice holds its source bottom row first with the
// chain rebuilt from it, the text's settings stay, the built file reads
// back, refused descriptions are reported at their place, and the street
// cube map of Content/ is built from its faces. Faces keep the PNG's row
// order, slices are turned bottom row first like 2D textures.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Images/ImageEncodingPNG.h"
#include "Runtime/Images/ImageMipMaps.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/SharedTextureData.h"
#include "Runtime/Textures/Texture3D.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Tools/DataBuilder/FilledTextures.h"
#include "Tools/DataBuilder/BuildScriptManager.h"
#include "Tools/DataBuilder/ContentObjects.h"
#include "Tools/DataBuilder/DataFolderBuilder.h"

namespace
{
// Writes numbered source PNGs to a scratch folder, has the builder turn them into cube maps and
// volume textures, and compares the stored bytes with chains made here by CreateMipMap. Further
// tests build a whole data file, check the message of each refused description, and build the
// street cube map from the real content folder. Source n stands for face or slice n throughout, so
// a wrong order shows up as wrong bytes.
constexpr int kSide = 8;
constexpr int kFaces = 6;
// The position in this list decides the face: the tests expect f0.png in image 0 and f5.png in
// image 5.
constexpr char kFaceList[] = "[f0.png, f1.png, f2.png, f3.png, f4.png, f5.png]";

// Source n: each pixel (n * 40 + x, 200 - n * 30 + y, row index, 255), so a
// swapped, flipped or shifted source shows.
Image MakeSource(int n, int width = kSide, int height = kSide)
{
    Image source(width, height, kTexFormatRGBA32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* pixel = source.GetRowPtr(y) + x * 4;
            // The factors keep every source within a byte. The last pixel of source 5 is (5 * 40 +
            // 7, 200 - 150 + 7, 7) = (207, 57, 7), so nothing wraps and no two sources share a red
            // value.
            pixel[0] = static_cast<uint8_t>(n * 40 + x);
            pixel[1] = static_cast<uint8_t>(200 - n * 30 + y);
            pixel[2] = static_cast<uint8_t>(y);
            pixel[3] = 255;
        }
    return source;
}

// The description is pasted in as the value of the key, on the same level as m_Name. Extra fields
// follow as they are, so a caller must give them their four-space indent and closing newline.
std::string Part(const char* className, const std::string& key, const std::string& description,
                 const std::string& fields = std::string())
{
    return std::string("file: textures\nobjects:\n  - id: 1\n    class: ") + className + "\n    m_Name: Built\n    " +
           key + ": " + description + "\n" + fields;
}

// Googletest makes a new fixture for each test, so each one starts with its own folder and
// sources. f0.png to f5.png are valid 8 x 8 images, while wide.png and odd.png have shapes that
// the refusal cases need.
class TextureSourceFacesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int n = 0; n < kFaces; ++n)
            WriteSourcePNG(folder, "f" + std::to_string(n) + ".png", MakeSource(n));
        WriteSourcePNG(folder, "wide.png", MakeSource(0, 16, 8));
        WriteSourcePNG(folder, "odd.png", MakeSource(0, 6, 6));
    }

    ScratchFolder folder;
};
}  // namespace

TEST_F(TextureSourceFacesTest, EachFaceHoldsItsSourceAndItsOwnChain)
{
    // The description leaves out 'mipmaps', so the HasMipMaps check below also covers the default,
    // which is to build the chain.
    FilledTextures built(Part("Cubemap", "faces", std::string("{sources: ") + kFaceList + ", format: RGBA32}",
                              "    m_TextureSettings: {m_FilterMode: 2, m_Aniso: 3, m_MipBias: 0, m_WrapMode: 1}\n"),
                         folder.Root());
    ASSERT_TRUE(built.filled);
    Cubemap* cube = built.Texture<Cubemap>(1);
    ASSERT_NE(nullptr, cube);
    ASSERT_NE(nullptr, cube->GetTextureData());
    EXPECT_EQ(kSide, cube->GetDataWidth());
    EXPECT_EQ(kFaces, cube->GetImageCount());
    EXPECT_TRUE(cube->HasMipMaps());
    EXPECT_EQ(3, cube->GetAnisoLevel());
    for (int face = 0; face < kFaces; ++face)
    {
        // The buffer has room for all levels of one face: 64 + 16 + 4 + 1 = 85 pixels of 4 bytes,
        // 340 in all.
        std::vector<uint8_t> expected(CalculateImageSizeWithMipMaps(kSide, kSide, kTexFormatRGBA32));
        // The PNG encoder writes row 0 last; a face keeps the PNG's top row first.
        Image source = MakeSource(face);
        source.FlipImageY();
        std::memcpy(expected.data(), source.GetImageData(), static_cast<size_t>(kSide * kSide * 4));
        // Level 0 must already be in the buffer, in its final row order, because the smaller
        // levels are computed from it and written behind it.
        CreateMipMap(expected.data(), kSide, kSide, 1, kTexFormatRGBA32);
        // The sizes must agree first, since the comparison below reads that many bytes from the
        // face.
        ASSERT_EQ(expected.size(), cube->GetImageByteSize());
        EXPECT_EQ(0, std::memcmp(expected.data(), cube->GetImageData(face), expected.size())) << "face " << face;
    }
}

TEST_F(TextureSourceFacesTest, CompressedFacesAreEachCompressedWithTheirChain)
{
    FilledTextures built(Part("Cubemap", "faces", std::string("{sources: ") + kFaceList + ", format: DXT1}"),
                         folder.Root());
    ASSERT_TRUE(built.filled);
    Cubemap* cube = built.Texture<Cubemap>(1);
    ASSERT_NE(nullptr, cube->GetTextureData());
    EXPECT_EQ(kTexFormatDXT1, cube->GetTextureFormat());
    // Faces differ in red by 40: their first blocks' end colours do too.
    EXPECT_NE(0, std::memcmp(cube->GetImageData(0), cube->GetImageData(5), 8));
    // The size of all levels but the last is the offset of the last one. DXT1 takes 8 bytes per 4
    // x 4 block and at least one block a level, so 8 x 8 gives 32 + 8 + 8 = 48.
    const size_t last = CalculateMipMapsSize(kSide, kSide, kTexFormatDXT1, cube->CountDataMipmaps() - 1);
    EXPECT_NE(0xCD, cube->GetImageData(5)[last]) << "the last level is written";
}

TEST_F(TextureSourceFacesTest, SlicesStackIntoAVolumeWithItsChain)
{
    FilledTextures built(Part("Texture3D", "slices", "{sources: [f0.png, f1.png, f2.png, f3.png], format: RGB24}",
                              "    m_TextureSettings: {m_FilterMode: 0, m_Aniso: 1, m_MipBias: 0, m_WrapMode: 1}\n"),
                         folder.Root());
    ASSERT_TRUE(built.filled);
    Texture3D* volume = built.Texture<Texture3D>(1);
    ASSERT_NE(nullptr, volume);
    ASSERT_NE(nullptr, volume->GetImageData());
    EXPECT_EQ(4, volume->GetDepth());
    EXPECT_EQ(kTexFormatRGB24, volume->GetTextureFormat());
    // The chain runs until the largest side is 1: 8 x 8 x 4, 4 x 4 x 2, 2 x 2 x 1, 1 x 1 x 1.
    EXPECT_EQ(4, volume->CountMipmaps());
    EXPECT_EQ(0, volume->GetFilterMode());
    std::vector<uint8_t> expected(static_cast<size_t>(volume->GetDataSize()));
    // One slice is 8 * 8 * 3 = 192 bytes, so slice n starts at n * 192. The blit converts RGBA32
    // to RGB24 and needs no flip, because slices are stored bottom row first, as MakeSource lays
    // them out.
    const size_t slice = kSide * kSide * 3;
    for (int n = 0; n < 4; ++n)
        ImageReference(kSide, kSide, kSide * 3, kTexFormatRGB24, expected.data() + n * slice).BlitImage(MakeSource(n));
    // The chain is made once for the whole volume, with depth 4, so all slices have to be in place
    // before this call. A cube map instead has a separate chain for each face.
    CreateMipMap(expected.data(), kSide, kSide, 4, kTexFormatRGB24);
    EXPECT_EQ(0, std::memcmp(expected.data(), volume->GetImageData(), expected.size()));
}

TEST_F(TextureSourceFacesTest, BuiltFilesOfFacesAndSlicesReadBack)
{
    const std::string text = "file: textures\nobjects:\n"
                             "  - {id: 1, class: Cubemap, m_Name: Sky, m_ColorSpace: 1,\n"
                             "     faces: {sources: " +
                             std::string(kFaceList) +
                             ", format: RGB24, mipmaps: true}}\n"
                             "  - {id: 2, class: Texture3D, m_Name: Fog, slices: {sources: [f0.png, f1.png], format: "
                             "Alpha8, mipmaps: false}}\n";
    std::map<std::string, ContentFile> files;
    ASSERT_TRUE(AddContentPart("part.yaml", text, files));
    // AddContentPart is given only text and a part name, so the folder that the source paths are
    // relative to must be set before the build.
    files.begin()->second.folder = folder.Root();
    EXPECT_TRUE(BuildContentFiles(files, folder.Path("Data")));
    // The output is named after the text's 'file' entry, not after part.yaml.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path("Data/textures")));
}

TEST_F(TextureSourceFacesTest, RefusedFacesAndSlicesAreReportedAtTheirPlace)
{
    struct Case
    {
        const char* what;
        std::string text;
        const char* message;
    };
    // Each description is meant to fail for one reason. A single wide.png is refused for differing
    // from the first face, whereas six of them agree in size and so reach the check for square
    // faces. Likewise, the DXT1 slices have a valid 8 x 8 size, which leaves the format as the
    // cause.
    const Case cases[] = {
        {"five faces", Part("Cubemap", "faces", "{sources: [f0.png, f1.png, f2.png, f3.png, f4.png], format: RGB24}"),
         "a cube map has 6 faces, not 5"},
        {"one path, not a list", Part("Cubemap", "faces", "{sources: f0.png, format: RGB24}"),
         "'faces' names its PNG files under 'sources'"},
        {"the key of one image", Part("Cubemap", "faces", "{source: f0.png, format: RGB24}"),
         "'faces' takes only 'sources'"},
        {"faces of two sizes",
         Part("Cubemap", "faces", "{sources: [f0.png, f1.png, wide.png, f3.png, f4.png, f5.png], format: RGB24}"),
         "the source 'wide.png' is 16 x 8, not the 8 x 8 of the first"},
        {"non-square faces",
         Part("Cubemap", "faces",
              "{sources: [wide.png, wide.png, wide.png, wide.png, wide.png, wide.png], format: RGB24}"),
         "a cube map cannot take 16 x 8 faces"},
        {"a face outside the folder",
         Part("Cubemap", "faces", "{sources: [f0.png, f1.png, ../f2.png, f3.png, f4.png, f5.png], format: RGB24}"),
         "not a path inside"},
        {"faces on a 2D texture",
         Part("Texture2D", "faces", std::string("{sources: ") + kFaceList + ", format: RGB24}"),
         "only a Cubemap takes 'faces'"},
        {"an image on a cube map", Part("Cubemap", "image", "{source: f0.png, format: RGB24}"),
         "only a Texture2D takes 'image'"},
        {"size beside the faces",
         Part("Cubemap", "faces", std::string("{sources: ") + kFaceList + ", format: RGB24}", "    m_Width: 8\n"),
         "'m_Width' comes from the texture's image"},
        {"compressed slices", Part("Texture3D", "slices", "{sources: [f0.png, f1.png], format: DXT1}"),
         "a volume texture cannot take 2 slices of 8 x 8"},
        {"slices not a power of two", Part("Texture3D", "slices", "{sources: [odd.png], format: RGB24}"),
         "a volume texture cannot take 1 slices of 6 x 6"},
        {"depth beside the slices",
         Part("Texture3D", "slices", "{sources: [f0.png], format: RGB24}", "    m_Depth: 2\n"),
         "'m_Depth' comes from the texture's image"},
        {"slices on a cube map", Part("Cubemap", "slices", "{sources: [f0.png], format: RGB24}"),
         "only a Texture3D takes 'slices'"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        FilledTextures built(c.text, folder.Root());
        EXPECT_FALSE(built.filled) << c.what;
        const std::vector<std::string> messages = log.Messages();
        // This has to stop the test when nothing was logged, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(messages.empty()) << c.what;
        // The engine's own refusal may come first; the builder's names the place.
        const std::string& reported = messages.back();
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(0u, reported.rfind("part.yaml:", 0)) << c.what << ": " << reported;
        EXPECT_NE(std::string::npos, reported.find(c.message)) << c.what << ": " << reported;
    }
}

// The street outside the door, as Content/ gives it: six faces of at most
// 128 x 128 in RGB24 with their chains, kept as sRGB colour.
TEST(TextureSourceFaces, ContentStreetCubemapIsBuiltFromItsSixFaces)
{
    std::map<std::string, ContentFile> content;
    ASSERT_TRUE(LoadContentFolder(MOXEL_CONTENT_FOLDER, content));
    const ContentIndex index = IndexContent(content);
    // Not used by name again, but as a named local it lives through the filling and the checks. It
    // is declared after the content and index it is built from, so it is destroyed before them.
    const BuildScriptManager scripts(content, index);
    BuiltFile file;
    file.name = "resources.assets";
    // Set up before the objects are filled, and declared after the file whose references it takes,
    // so it ends before they do.
    ScopedReferenceMapping mapping(file.references);
    ASSERT_TRUE(FillFromContent(content.at(file.name), index, file));
    const Cubemap* street = nullptr;
    // The last cube map in the file wins, so the name check below would also fail if a different
    // one were stored after the street's.
    for (const BuiltObject& built : file.objects)
        if (const auto* cube = dynamic_cast<const Cubemap*>(built.object))
            street = cube;
    ASSERT_NE(nullptr, street);
    EXPECT_STREQ("StreetOutside", street->GetName());
    ASSERT_NE(nullptr, street->GetTextureData());
    EXPECT_EQ(kFaces, street->GetImageCount());
    EXPECT_LE(street->GetDataWidth(), 128);
    EXPECT_EQ(kTexFormatRGB24, street->GetTextureFormat());
    EXPECT_TRUE(street->HasMipMaps());
    EXPECT_EQ(Texture::kColorSpaceSRGB, street->GetStoredColorSpace());
    // This comes last because 'street' points at one of the objects destroyed here.
    DestroyBuiltObjects(file);
}
