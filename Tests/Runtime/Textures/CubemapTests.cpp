// Cube maps: square power-of-two faces, the cube upload with its flags and
// clamped wrapping, the refusal of data that does not hold six square
// faces, mip rebuilds per face, and the stored form with its source
// textures and the six-face check of what a file gives.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Images/ImageMipMaps.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Objects/ClassInfo.h"
#include "Runtime/Textures/SharedTextureData.h"
#include "Tests/Runtime/Objects/ObjectTransferRunner.h"
#include "Tests/Runtime/Textures/TextureTestDevice.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using CubemapTest = TextureTestFixture;

// Drives Cubemap through initialisation, upload, mip rebuilding and storage, and checks what
// m_Device recorded, what a LogCapture gathered or what the stored bytes give when read into a
// fresh object. PaintFaces gives each face its own colour, so a swapped or missing face shows as a
// wrong byte at a known offset. Where a test needs a shape the cube's own InitTexture would not
// make, it calls Texture2D::InitTexture by its qualified name and then hands the result to the
// cube's upload, rebuild or read.
constexpr char kUploadRefused[] = "GetGLWidth() != GetGLHeight() || GetImageCount() != 6";
// The two values differ only in bit 0x2, which the first upload of a texture carries and a
// repeated one does not.
constexpr uint32_t kFirstUploadFlags = 0x3;
constexpr uint32_t kLaterUploadFlags = 0x1;

// Face f's pixels all read (f * 40, 255 - f * 40, f, 255).
void PaintFaces(Cubemap& cube)
{
    const int side = cube.GetDataWidth();
    for (int face = 0; face < Cubemap::kFaceCount; ++face)
    {
        uint8_t* pixels = cube.GetImageData(face);
        // Only the top level is painted, at four bytes a pixel, so the cube must be
        // kTexFormatRGBA32. The smaller levels keep what they held until RebuildMipMap runs.
        for (int i = 0; i < side * side; ++i)
        {
            // Face 5 gives the extremes, 5 * 40 = 200 and 255 - 200 = 55, so neither cast wraps.
            const uint8_t pixel[4] = {static_cast<uint8_t>(face * 40), static_cast<uint8_t>(255 - face * 40),
                                      static_cast<uint8_t>(face), 255};
            std::memcpy(pixels + i * 4, pixel, 4);
        }
    }
}
}  // namespace

TEST_F(CubemapTest, InitTextureTakesOnlySquarePowerOfTwoFacesAndMakesSix)
{
    struct Case
    {
        int width, height;
        const char* message;
    };
    // 64 x 48 breaks both rules and pins their order: the power-of-two message is the one
    // expected, so that check has to come before the square one.
    const Case refused[] = {
        {64, 32, "Cubemap faces must be square"},
        {48, 48, "Texture has non-power of two size"},
        {64, 48, "Texture has non-power of two size"},
    };
    for (const Case& c : refused)
    {
        Cubemap& cube = MakeTexture<Cubemap>();
        LogCapture log;
        EXPECT_FALSE(cube.InitTexture(c.width, c.height, kTexFormatRGB24, Texture2D::kMipmapFlag, 1, 0)) << c.width;
        // Comparing the whole list also fails on a second message, so a refusal must stop at the
        // first rule broken.
        EXPECT_EQ((std::vector<std::string>{c.message}), log.Messages()) << c.width << " x " << c.height;
        EXPECT_EQ(nullptr, cube.GetTextureData());
    }

    Cubemap& cube = MakeTexture<Cubemap>();
    // The image count passed is 1, yet the cube must come out with six: the caller's count does
    // not decide it.
    ASSERT_TRUE(cube.InitTexture(64, 64, kTexFormatRGB24, Texture2D::kMipmapFlag, 1, 0));
    EXPECT_EQ(6, cube.GetImageCount());
    // The byte size is that of one face with its whole mip chain, not of all six together.
    EXPECT_EQ(CalculateImageSizeWithMipMaps(64, 64, kTexFormatRGB24), cube.GetImageByteSize());
    // 64, 32, 16, 8, 4, 2 and 1 make seven levels.
    EXPECT_EQ(7, cube.CountMipmaps());
    EXPECT_EQ(4, cube.GetDimension());
    // Reading from face 5 shows that the allocation reaches the last face, whose first byte still
    // holds the initial fill.
    EXPECT_EQ(0xCD, cube.GetImageData(5)[0]);
}

TEST_F(CubemapTest, TheCubeUploadSendsSixFacesAndClampsWrapping)
{
    Cubemap& cube = MakeTexture<Cubemap>();
    ASSERT_TRUE(cube.InitTexture(8, 8, kTexFormatRGBA32, Texture2D::kMipmapFlag, 6, 0));
    PaintFaces(cube);
    // Repeat is set on purpose: the clamp expected after the upload can then only come from the
    // upload itself.
    cube.SetWrapMode(kTextureWrapRepeat);
    cube.UploadTexture(false);
    // The second upload of the same texture is there for its flags, which must lack the first
    // upload's extra bit.
    cube.UploadTexture(false);

    ASSERT_EQ(2u, m_Device.cubeUploads.size());
    const TextureTestDevice::CubeUpload& first = m_Device.cubeUploads[0];
    EXPECT_EQ(cube.GetTextureID(), first.texture);
    EXPECT_EQ(cube.GetImageByteSize(), first.faceSize);
    EXPECT_EQ(8u, first.edge);
    // An edge of 8 gives the levels 8, 4, 2 and 1.
    EXPECT_EQ(4, first.mipCount);
    EXPECT_EQ(kFirstUploadFlags, first.flags);
    EXPECT_EQ(kLaterUploadFlags, m_Device.cubeUploads[1].flags);
    // Faces lie one after another, faceSize bytes apart, so this is the first red byte of face 5:
    // 5 * 40 = 200.
    EXPECT_EQ(200, first.bytes[5 * first.faceSize]) << "face 5 comes last";
    EXPECT_TRUE(m_Device.uploads.empty()) << "no 2D upload of a cube";

    EXPECT_TRUE(cube.IsUploaded());
    EXPECT_EQ(kTextureWrapClamp, cube.GetWrapMode());
    ASSERT_FALSE(m_Device.params.empty());
    // The last parameters sent count, since the device must end up clamping and not just the
    // object's own setting.
    EXPECT_EQ(kTextureWrapClamp, m_Device.params.back().wrap);
    EXPECT_EQ(&cube, Texture::FindTextureByID(cube.GetTextureID()));
    EXPECT_NE(nullptr, cube.GetTextureData()) << "a readable cube map keeps its data";
}

TEST_F(CubemapTest, TheCubeUploadIgnoresTheMasterLimitAndDropsUnreadablePixels)
{
    Texture::SetMasterTextureLimit(2, false);
    Cubemap& cube = MakeTexture<Cubemap>();
    ASSERT_TRUE(cube.InitTexture(32, 32, kTexFormatRGBA32, Texture2D::kMipmapFlag, 6, 0));
    // This has to come before the upload, which decides by it whether the pixels are kept
    // afterwards.
    cube.SetIsReadable(false);
    cube.UploadTexture(false);
    // The limit is static and would leak into other tests, so it goes back to 0 before the ASSERT
    // below can leave this one.
    Texture::SetMasterTextureLimit(0, false);
    ASSERT_EQ(1u, m_Device.cubeUploads.size());
    EXPECT_EQ(32u, m_Device.cubeUploads[0].edge);
    // 32, 16, 8, 4, 2 and 1: the full chain goes up although a limit of 2 was in force.
    EXPECT_EQ(6, m_Device.cubeUploads[0].mipCount);
    EXPECT_EQ(nullptr, cube.GetTextureData());
}

TEST_F(CubemapTest, DataWithoutSixSquareFacesIsNeverUploaded)
{
    struct Case
    {
        const char* what;
        int width, height, images;
    };
    // Each half of the logged condition is tried alone: 16 x 8 with six images breaks only the
    // equal sides, 16 x 16 with five only the count. The last case skips initialisation and leaves
    // the cube without data.
    const Case cases[] = {
        {"non-square faces", 16, 8, 6},
        {"five faces", 16, 16, 5},
        {"no data", 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        Cubemap& cube = MakeTexture<Cubemap>();
        // The 2D initialisation makes what the cube's own refuses.
        if (c.images > 0)
        {
            ASSERT_TRUE(cube.Texture2D::InitTexture(c.width, c.height, kTexFormatRGBA32, 0, c.images, 0)) << c.what;
        }
        LogCapture log;
        cube.UploadTexture(true);
        EXPECT_EQ(1u, log.Count(kUploadRefused)) << c.what;
        // The device's list spans the whole loop, so an upload from an earlier case would still
        // show here.
        EXPECT_TRUE(m_Device.cubeUploads.empty()) << c.what;
        EXPECT_FALSE(cube.IsUploaded()) << c.what;
    }
}

TEST_F(CubemapTest, MipRebuildsRunPerFaceAndRefuseCompressedOrMissingFaces)
{
    Cubemap& cube = MakeTexture<Cubemap>();
    ASSERT_TRUE(cube.InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipmapFlag, 6, 0));
    PaintFaces(cube);
    cube.RebuildMipMap();
    // Levels 0 and 1 of a 4 x 4 face take 64 + 16 = 80 bytes, so this is the offset of the 1 x 1
    // level. A flat face averages to its own colour, while a chain filtered from another face's
    // pixels would not.
    const size_t lastLevel = CalculateMipMapsSize(4, 4, kTexFormatRGBA32, 2);
    for (int face = 0; face < Cubemap::kFaceCount; ++face)
        EXPECT_EQ(face * 40, cube.GetImageData(face)[lastLevel]) << "face " << face << " keeps its own colour";

    Cubemap& compressed = MakeTexture<Cubemap>();
    ASSERT_TRUE(compressed.InitTexture(8, 8, kTexFormatDXT1, Texture2D::kMipmapFlag, 6, 0));
    // The copy spans all six faces with their chains, so the comparison below catches a refused
    // rebuild that still wrote somewhere.
    const std::vector<uint8_t> before(compressed.GetTextureData()->GetData(),
                                      compressed.GetTextureData()->GetData() + 6 * compressed.GetImageByteSize());
    {
        // The inner scope ends this capture before the five-face case opens its own.
        LogCapture log;
        compressed.RebuildMipMap();
        EXPECT_EQ((std::vector<std::string>{"Rebuilding mipmaps of compressed textures is not supported"}),
                  log.Messages());
    }
    EXPECT_EQ(0, std::memcmp(before.data(), compressed.GetTextureData()->GetData(), before.size()));

    Cubemap& fiveFaces = MakeTexture<Cubemap>();
    ASSERT_TRUE(fiveFaces.Texture2D::InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipmapFlag, 5, 0));
    LogCapture log;
    fiveFaces.RebuildMipMap();
    EXPECT_EQ((std::vector<std::string>{"Cubemap must have 6 faces"}), log.Messages());
}

TEST_F(CubemapTest, TheStoredFormKeepsFacesSettingsAndSourceTextures)
{
    Cubemap& written = MakeTexture<Cubemap>();
    EXPECT_EQ(6u, written.GetSourceTextures().size()) << "six null sources after construction";
    ASSERT_TRUE(written.InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipmapFlag, 6, 0));
    PaintFaces(written);
    written.GetSettings().m_Aniso = 4;
    // Two sources replace the six null ones, and the null second entry must survive storage, so
    // the length of the list is stored as it is and not forced to six.
    written.SetSourceTextures(Cubemap::SourceTextures{PPtr<Texture2D>(12), PPtr<Texture2D>(0)});
    const std::vector<uint8_t> stored = WriteStored(written);

    Cubemap& read = MakeTexture<Cubemap>();
    const StoredReadResult result = ReadStored(read, stored);
    EXPECT_FALSE(result.corrupted);
    // Ending exactly at the end of the data shows that reading consumes what writing produced,
    // field for field.
    EXPECT_TRUE(result.atEnd);
    ASSERT_NE(nullptr, read.GetTextureData());
    EXPECT_EQ(6, read.GetImageCount());
    EXPECT_EQ(4, read.GetAnisoLevel());
    EXPECT_EQ(0, std::memcmp(written.GetTextureData()->GetData(), read.GetTextureData()->GetData(),
                             6 * written.GetImageByteSize()));
    ASSERT_EQ(2u, read.GetSourceTextures().size());
    EXPECT_EQ(12, read.GetSourceTextures()[0].GetInstanceID());

    // A new cube starts with six null sources, so an empty list after reading proves that the
    // stored list replaces the constructed one even when it has no entries.
    written.SetSourceTextures({});
    Cubemap& withoutSources = MakeTexture<Cubemap>();
    ReadStored(withoutSources, WriteStored(written));
    EXPECT_TRUE(withoutSources.GetSourceTextures().empty());
}

TEST_F(CubemapTest, RemappingReferencesRemapsEverySourceTexture)
{
    Cubemap& cube = MakeTexture<Cubemap>();
    cube.SetSourceTextures(Cubemap::SourceTextures{PPtr<Texture2D>(12), PPtr<Texture2D>(0), PPtr<Texture2D>(14)});
    // The mapping keeps 0 and adds 100 to the rest, so 12 becomes 112 and 14 becomes 114. The null
    // in the middle shows that the walk goes on past it.
    RemapReferences(cube, [](int32_t instanceID, TransferMetaFlags) { return instanceID == 0 ? 0 : instanceID + 100; });
    ASSERT_EQ(3u, cube.GetSourceTextures().size());
    EXPECT_EQ(112, cube.GetSourceTextures()[0].GetInstanceID());
    EXPECT_EQ(0, cube.GetSourceTextures()[1].GetInstanceID());
    EXPECT_EQ(114, cube.GetSourceTextures()[2].GetInstanceID());
}

TEST_F(CubemapTest, AStoredCubeMapMustHoldExactlySixFaces)
{
    Cubemap& source = MakeTexture<Cubemap>();
    ASSERT_TRUE(source.InitTexture(4, 4, kTexFormatRGBA32, 0, 6, 0));
    // One image, one too few and one too many: only a test for exactly six refuses all three.
    for (int images : {1, 5, 7})
    {
        Cubemap& written = MakeTexture<Cubemap>();
        ASSERT_TRUE(written.Texture2D::InitTexture(4, 4, kTexFormatRGBA32, 0, images, 0));
        Cubemap& read = MakeTexture<Cubemap>();
        LogCapture log;
        const StoredReadResult result = ReadStored(read, WriteStored(written));
        // A refused cube must still consume its pixels, or whatever follows it in a stream would
        // be read from the wrong position.
        EXPECT_TRUE(result.atEnd) << images << " images: the pixels are skipped";
        EXPECT_EQ(nullptr, read.GetTextureData()) << images;
        EXPECT_EQ(1u, log.Count("has stored image data that does not match")) << images;
    }
    // The control case: the same size and format with six faces loads, so the refusals above are
    // down to the count.
    Cubemap& read = MakeTexture<Cubemap>();
    ReadStored(read, WriteStored(source));
    EXPECT_NE(nullptr, read.GetTextureData());
}

TEST_F(CubemapTest, TheRegistryAndMemorySizeAreTheClassSize)
{
    const ClassInfo* info = Object::ClassIDToClassInfo(Cubemap::kClassID);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(static_cast<int>(sizeof(Cubemap)), info->size);
    EXPECT_TRUE(Object::ClassDerivesFrom(Cubemap::kClassID, Texture2D::kClassID));
    // This cube was never initialised, so it has no pixel memory to add to the size of the object.
    EXPECT_EQ(static_cast<int64_t>(sizeof(Cubemap)), MakeTexture<Cubemap>().GetRuntimeMemorySize());
}
