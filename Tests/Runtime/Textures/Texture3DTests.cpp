// Volume and sparse textures: the volume's checks in their order, its
// levels, upload (none without 3D support), mip rebuild and stored form
// with the checks of what a file gives; the sparse texture's description.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <vector>

#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Objects/ClassInfo.h"
#include "Tests/Runtime/Objects/ObjectTransferRunner.h"
#include "Tests/Runtime/Textures/TextureTestDevice.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The constructor turns volume support on before each test body runs, because GoogleTest builds a
// new fixture object per test. A test that needs a device without it has to clear the flag itself,
// before its first upload.
class VolumeTextureTest : public TextureTestFixture
{
protected:
    VolumeTextureTest() { GetDeviceCaps().has3DTextures = true; }
};

constexpr char kNonPowerOfTwo[] = "Texture3D has non-power of two size";
constexpr char kInvalidFormat[] = "Invalid texture format for Texture3D";
constexpr char kOutOfRange[] = "Texture3D has out of range width / height / depth";
constexpr char kStoredMismatch[] = "has stored image data that does not match";
// Bit expected in the flags of an upload that creates the texture on the device. A repeated upload
// of a live texture is expected to carry 0 instead.
constexpr uint32_t kVolumeCreateFlag = 0x2;

// The stored fields, written by hand to make broken files.
struct StoredTexture3D
{
    static const char* GetTypeString() { return "Texture3D"; }
    // The order of these calls is the byte layout of the file, so it has to match what Texture3D
    // reads. The names alone do not make up for a changed order.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(width, "m_Width");
        transfer.Transfer(height, "m_Height");
        transfer.Transfer(depth, "m_Depth");
        transfer.Transfer(format, "m_Format");
        transfer.Transfer(mipMap, "m_MipMap");
        // The bool before this takes a single byte. Without the padding, the data size and all
        // that follows would sit at offsets the reader does not expect.
        transfer.Align();
        transfer.Transfer(dataSize, "m_DataSize");
        transfer.Transfer(settings, "m_TextureSettings");
        // The block count and the bytes behind it come from two separate fields, so a test can
        // make them disagree. To get a shorter block that is still well formed, change storedBytes
        // and pixels together.
        transfer.TransferTypeless(&storedBytes, "image data");
        transfer.TransferTypelessData(static_cast<int32_t>(pixels.size()), pixels.data());
    }

    std::string name = "Fog";
    // The defaults describe a valid file: 4 x 2 x 2 pixels of one byte each make 16 bytes, the
    // value held by dataSize, storedBytes and the pixel vector. A change to one side or to the
    // format needs the same change in all three to stay valid.
    int32_t width = 4, height = 2, depth = 2, format = kTexFormatAlpha8;
    bool mipMap = false;
    // Unsigned, so that a case can store a size above INT_MAX.
    uint32_t dataSize = 16;
    GLTextureSettings settings;
    int32_t storedBytes = 16;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(16, 0x3C);
};
// The sparse texture's stored fields.
struct StoredSparse
{
    static const char* GetTypeString() { return "SparseTexture"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(width, "m_Width");
        transfer.Transfer(height, "m_Height");
        transfer.Transfer(mipCount, "m_MipCount");
        transfer.Transfer(format, "m_Format");
        transfer.Transfer(colorSpace, "m_ColorSpace");
        transfer.Transfer(settings, "m_TextureSettings");
    }
    std::string name = "Terrain";
    // The size, level count and format differ from what a new sparse texture reports (one level,
    // ARGB32), so a field that was not read would show up. Color space 1 is expected back as
    // kColorSpaceSRGB.
    int32_t width = 512, height = 256, mipCount = 3, format = kTexFormatRGBA32, colorSpace = 1;
    GLTextureSettings settings;
};
}  // namespace

TEST_F(VolumeTextureTest, ASixteenCubedChainHoldsFiveLevelsOfPixels)
{
    Texture3D& volume = MakeTexture<Texture3D>();
    ASSERT_TRUE(volume.InitTexture(16, 16, 16, kTexFormatARGB32, true));
    // Each level halves all three sides, so its size falls to an eighth: 16 x 16 x 16 x 4 bytes is
    // 16384, then 8 x 8 x 8 x 4 is 2048, down to one pixel of 4 bytes.
    EXPECT_EQ(16384 + 2048 + 256 + 32 + 4, volume.GetDataSize());
    EXPECT_EQ(18724, volume.GetRuntimeMemorySize());
    EXPECT_EQ(5, volume.CountMipmaps());
    EXPECT_TRUE(volume.HasMipMap());
    EXPECT_EQ(3, volume.GetDimension());
    // 18723 is the last byte of the 18724, so the fill of new pixels has to reach the end of the
    // smallest level.
    EXPECT_EQ(0xCD, volume.GetImageData()[18723]);
    EXPECT_FLOAT_EQ(1.0f / 16.0f, volume.GetTexelSizeX());

    // A second InitTexture on the same object replaces the first chain. The three sides may differ
    // as long as each is a power of two.
    ASSERT_TRUE(volume.InitTexture(8, 4, 2, kTexFormatRGB24, false));
    EXPECT_EQ(8 * 4 * 2 * 3, volume.GetDataSize());
    EXPECT_EQ(1, volume.CountMipmaps());
}

TEST_F(VolumeTextureTest, InitTextureChecksSizeThenFormatThenRange)
{
    struct Case
    {
        int width, height, depth, format;
        const char* message;
    };
    // Rows that break two rules at once pin the order of the checks: 12 with DXT1 reports the
    // size, and 2048 with DXT1 reports the format. INT_MIN has a single bit set, so it passes as a
    // power of two and is left to the range check, while -4 has many bits set and fails the first
    // one.
    const Case cases[] = {
        {16, 16, 12, kTexFormatARGB32, kNonPowerOfTwo}, {12, 16, 16, kTexFormatDXT1, kNonPowerOfTwo},
        {-4, 16, 16, kTexFormatARGB32, kNonPowerOfTwo}, {16, 16, 16, kTexFormatDXT1, kInvalidFormat},
        {16, 16, 16, kTexFormatNone, kInvalidFormat},   {2048, 1, 1, kTexFormatDXT1, kInvalidFormat},
        {2048, 1, 1, kTexFormatAlpha8, kOutOfRange},    {1, 1, 2048, kTexFormatAlpha8, kOutOfRange},
        {INT_MIN, 1, 1, kTexFormatAlpha8, kOutOfRange},
    };
    for (const Case& c : cases)
    {
        Texture3D& volume = MakeTexture<Texture3D>();
        // A valid volume of 2 x 2 x 2 one-byte pixels comes first, so that the refused call has 8
        // bytes it could wrongly drop or resize.
        ASSERT_TRUE(volume.InitTexture(2, 2, 2, kTexFormatAlpha8, false));
        // The capture starts after the valid call, so the list compared below holds the messages
        // of the refused call alone.
        LogCapture log;
        EXPECT_FALSE(volume.InitTexture(c.width, c.height, c.depth, c.format, false)) << c.width;
        EXPECT_EQ((std::vector<std::string>{c.message}), log.Messages())
            << c.width << " x " << c.height << " x " << c.depth << " format " << c.format;
        EXPECT_EQ(8, volume.GetDataSize()) << "the old pixels stay";
    }
    Texture3D& volume = MakeTexture<Texture3D>();
    LogCapture log;
    // Each side is a power of two and not above 1024, but 2^30 pixels of 4 bytes are 2^32 bytes,
    // which a 32-bit size would wrap to 0. The test fixes the number of messages, not their text.
    EXPECT_FALSE(volume.InitTexture(1024, 1024, 1024, kTexFormatARGB32, false));
    EXPECT_EQ(1u, log.Messages().size()) << "four gigabytes do not fit one buffer";
}

TEST_F(VolumeTextureTest, UploadsKeepThePixelsAndAskForCreationOnlyOnce)
{
    Texture3D& volume = MakeTexture<Texture3D>();
    ASSERT_TRUE(volume.InitTexture(4, 4, 4, kTexFormatRGBA32, true));
    // Three routes to the device are taken in turn, and their order matters: the first creates the
    // texture, Apply updates it, and UploadToGfxDevice creates it anew although it is already
    // there.
    volume.UploadTexture(false);
    volume.Apply(false);
    volume.UploadToGfxDevice();
    ASSERT_EQ(3u, m_Device.volumeUploads.size());
    const TextureTestDevice::VolumeUpload& first = m_Device.volumeUploads[0];
    EXPECT_EQ(volume.GetTextureID(), first.texture);
    // The upload carries the whole chain, not just level 0: 256 + 32 + 4 = 292 bytes for the
    // levels of side 4, 2 and 1.
    EXPECT_EQ(static_cast<size_t>(volume.GetDataSize()), first.bytes.size());
    EXPECT_EQ(4, first.depth);
    EXPECT_EQ(3, first.mipCount);
    EXPECT_EQ(kVolumeCreateFlag, first.flags);
    EXPECT_EQ(0u, m_Device.volumeUploads[1].flags);
    EXPECT_EQ(kVolumeCreateFlag, m_Device.volumeUploads[2].flags) << "a reload recreates";
    EXPECT_TRUE(volume.IsUploaded());
    EXPECT_NE(nullptr, volume.GetImageData());
    EXPECT_EQ(&volume, Texture::FindTextureByID(volume.GetTextureID()));

    // Unloading deletes the device texture exactly once and clears the uploaded state that the
    // checks above relied on.
    volume.UnloadFromGfxDevice(false);
    EXPECT_EQ((std::vector<TextureID>{volume.GetTextureID()}), m_Device.deleted);
    EXPECT_FALSE(volume.IsUploaded());
}

TEST_F(VolumeTextureTest, WithoutThreeDimensionalTexturesNothingUploads)
{
    // This undoes the fixture's setting for one test. InitTexture still succeeds, since it only
    // needs main memory; both the direct upload and the one on awakening must then stop before the
    // device.
    GetDeviceCaps().has3DTextures = false;
    Texture3D& volume = MakeTexture<Texture3D>();
    ASSERT_TRUE(volume.InitTexture(4, 4, 4, kTexFormatRGBA32, false));
    volume.UploadTexture(true);
    volume.AwakeFromLoad(0);
    EXPECT_TRUE(m_Device.volumeUploads.empty());
    EXPECT_FALSE(volume.IsUploaded());
}

TEST_F(VolumeTextureTest, AwakeningUploadsLoadedTexturesAndMadeOnesWithPixels)
{
    Texture3D& empty = MakeTexture<Texture3D>();
    // The same mode is used for both textures, so the only difference that can decide about the
    // upload is whether InitTexture gave them pixels.
    empty.AwakeFromLoad(0x4);
    EXPECT_TRUE(m_Device.volumeUploads.empty()) << "made by code, no pixels";
    Texture3D& made = MakeTexture<Texture3D>();
    ASSERT_TRUE(made.InitTexture(2, 2, 2, kTexFormatAlpha8, false));
    made.AwakeFromLoad(0x4);
    EXPECT_EQ(1u, m_Device.volumeUploads.size());
}

TEST_F(VolumeTextureTest, MipRebuildAveragesWholeVolumes)
{
    Texture3D& volume = MakeTexture<Texture3D>();
    ASSERT_TRUE(volume.InitTexture(2, 2, 2, kTexFormatAlpha8, true));
    const uint8_t slices[8] = {0, 40, 80, 120, 160, 200, 240, 0};
    std::memcpy(volume.GetImageData(), slices, sizeof(slices));
    volume.RebuildMipMap();
    // Index 8 is the single pixel of level 1, right after the eight of level 0. The sum 840 over 8
    // is 105; the first slice alone would give 60 and the second 150, so a rebuild that averages
    // one slice is caught.
    EXPECT_EQ(105, volume.GetImageData()[8]) << "the mean of both slices' pixels";
}

TEST_F(VolumeTextureTest, BlitToImageScalesTheFirstSlice)
{
    Texture3D& volume = MakeTexture<Texture3D>();
    Image image(2, 2, kTexFormatAlpha8);
    // Without pixels the call has to return false rather than read from a null pointer.
    EXPECT_FALSE(volume.BlitToImage(image, 0));
    ASSERT_TRUE(volume.InitTexture(2, 2, 2, kTexFormatAlpha8, false));
    std::memset(volume.GetImageData(), 90, 4);
    // The slices hold different values, so a copy that took or blended in the second one would not
    // yield 90.
    std::memset(volume.GetImageData() + 4, 250, 4);
    ASSERT_TRUE(volume.BlitToImage(image, 0));
    EXPECT_EQ(90, image.GetImageData()[3]);
}

TEST_F(VolumeTextureTest, TheStoredFormRoundTripsPixelsAndSettings)
{
    Texture3D& written = MakeTexture<Texture3D>();
    ASSERT_TRUE(written.InitTexture(4, 2, 8, kTexFormatRGBA32, true));
    // 7 is odd, so the byte values repeat only after 256 steps. Pixels that were read back shifted
    // by a few bytes would not compare equal.
    for (int i = 0; i < written.GetDataSize(); ++i)
        written.GetImageData()[i] = static_cast<uint8_t>(i * 7);
    written.GetSettings().m_FilterMode = 2;
    const std::vector<uint8_t> stored = WriteStored(written);

    Texture3D& read = MakeTexture<Texture3D>();
    const StoredReadResult result = ReadStored(read, stored);
    EXPECT_FALSE(result.corrupted);
    // The reader must use up exactly what was written; a field missing on either side would leave
    // bytes over.
    EXPECT_TRUE(result.atEnd);
    EXPECT_EQ(8, read.GetDepth());
    // The count follows the longest side: depth 8 gives 8, 4, 2 and 1, although the width of 4
    // alone would give three levels.
    EXPECT_EQ(4, read.CountMipmaps());
    EXPECT_EQ(2, read.GetFilterMode());
    ASSERT_EQ(written.GetDataSize(), read.GetDataSize());
    EXPECT_EQ(0, std::memcmp(written.GetImageData(), read.GetImageData(), static_cast<size_t>(read.GetDataSize())));
    // Reading only fills the object; the upload happens on awakening. The count of 1 also shows
    // that neither writing nor reading touched the device.
    read.AwakeFromLoad(0);
    EXPECT_EQ(1u, m_Device.volumeUploads.size());
    EXPECT_NE(nullptr, read.GetImageData()) << "a read texture keeps its pixels after upload";
}

// Each case spoils a valid file in one way and expects the same outcome: no pixels, size 0, one
// message and nothing to upload.
TEST_F(VolumeTextureTest, StoredCountsThatDoNotDescribeTheLevelsLeaveNoPixels)
{
    struct Case
    {
        const char* what;
        std::function<void(StoredTexture3D&)> spoil;
    };
    const Case cases[] = {
        {"data size past the levels",
         [](StoredTexture3D& s) {
             // The levels need 16 bytes, and the block still holds 16.
             s.dataSize = 20;
         }},
        {"data size that turns negative as an int",
         [](StoredTexture3D& s) {
             // As a signed int this is -2147483632, so a plain "not larger than" comparison on
             // ints would let it through.
             s.dataSize = 0x80000010u;
         }},
        {"block count short of the levels",
         [](StoredTexture3D& s) {
             // Both counts drop together, so the file can be read to its end and only the
             // comparison with the 16 bytes of the levels can refuse it.
             s.storedBytes = 12;
             s.pixels.resize(12);
         }},
        {"mipmaps without their levels",
         [](StoredTexture3D& s) {
             // With mipmaps the levels would need 16 + 2 + 1 = 19 bytes, but the file holds only
             // those of level 0.
             s.mipMap = true;
         }},
        {"side not a power of two",
         [](StoredTexture3D& s) {
             s.width = 3;
         }},
        {"side past 1024",
         [](StoredTexture3D& s) {
             s.width = 2048;
             s.height = 1;
             s.depth = 1;
             // All counts agree with 2048 x 1 x 1 pixels of one byte, which leaves the side limit
             // as the only reason to refuse the file.
             s.dataSize = 2048;
             s.storedBytes = 2048;
             s.pixels.resize(2048);
         }},
        {"compressed format",
         [](StoredTexture3D& s) {
             s.format = kTexFormatDXT1;
         }},
        {"format 0",
         [](StoredTexture3D& s) {
             s.format = kTexFormatNone;
         }},
        {"negative depth",
         [](StoredTexture3D& s) {
             // Multiplied out, 4 x 2 x -2 is -16, so the sign has to be dealt with before the
             // product is used as a size.
             s.depth = -2;
         }},
    };
    for (const Case& c : cases)
    {
        StoredTexture3D stored;
        c.spoil(stored);
        Texture3D& volume = MakeTexture<Texture3D>();
        LogCapture log;
        ReadStored(volume, WriteStored(stored));
        EXPECT_EQ(nullptr, volume.GetImageData()) << c.what;
        EXPECT_EQ(0, volume.GetDataSize()) << c.what;
        EXPECT_EQ(1u, log.Count(kStoredMismatch)) << c.what;
        // An explicit upload of the emptied volume must not reach the device. The upload list is
        // shared by all cases, so it has to stay empty through the whole loop.
        volume.UploadTexture(true);
        EXPECT_TRUE(m_Device.volumeUploads.empty()) << c.what;
    }
    // The unspoiled file is the counter-check: it loads, so the refusals above come from the
    // spoiled fields and not from the handwritten layout.
    StoredTexture3D good;
    Texture3D& volume = MakeTexture<Texture3D>();
    ReadStored(volume, WriteStored(good));
    ASSERT_NE(nullptr, volume.GetImageData());
    EXPECT_EQ(0x3C, volume.GetImageData()[15]);
}

TEST_F(VolumeTextureTest, ASparseTextureDescribesItsLevelsAndNeverUploads)
{
    SparseTexture& sparse = MakeTexture<SparseTexture>();
    EXPECT_EQ(1, sparse.CountMipmaps());
    EXPECT_FALSE(sparse.HasMipMap());
    EXPECT_EQ(kTexFormatARGB32, sparse.GetTextureFormat());
    EXPECT_EQ(2, sparse.GetDimension());
    Image image(2, 2, kTexFormatRGBA32);
    EXPECT_FALSE(sparse.BlitToImage(image, 0));
    // Neither call may reach the device. Unloading has to cope with a texture that was never
    // created, without asking for a deletion.
    sparse.UploadToGfxDevice();
    sparse.UnloadFromGfxDevice(true);
    EXPECT_FALSE(sparse.IsCreated());
    EXPECT_TRUE(m_Device.uploads.empty());
    EXPECT_TRUE(m_Device.deleted.empty()) << "nothing was created, nothing is deleted";
}

TEST_F(VolumeTextureTest, TheSparseStoredFormCarriesTheDescription)
{
    StoredSparse stored;
    // A value set in the nested settings shows that they are read at their place, after the color
    // space.
    stored.settings.m_WrapMode = 1;
    SparseTexture& sparse = MakeTexture<SparseTexture>();
    const StoredReadResult result = ReadStored(sparse, WriteStored(stored));
    EXPECT_TRUE(result.atEnd);
    EXPECT_EQ(512, sparse.GetDataWidth());
    EXPECT_EQ(256, sparse.GetDataHeight());
    EXPECT_EQ(3, sparse.CountMipmaps());
    EXPECT_TRUE(sparse.HasMipMap());
    EXPECT_EQ(kTexFormatRGBA32, sparse.GetTextureFormat());
    EXPECT_EQ(Texture::kColorSpaceSRGB, sparse.GetStoredColorSpace());
    EXPECT_EQ(1, sparse.GetWrapMode());
    EXPECT_EQ(stored.name, sparse.GetName());
}

TEST_F(VolumeTextureTest, TheRegistryHoldsTheClassSizes)
{
    struct Case
    {
        int classID, size;
    };
    const Case cases[] = {{Texture3D::kClassID, static_cast<int>(sizeof(Texture3D))},
                          {SparseTexture::kClassID, static_cast<int>(sizeof(SparseTexture))}};
    for (const Case& c : cases)
    {
        const ClassInfo* info = Object::ClassIDToClassInfo(c.classID);
        ASSERT_NE(nullptr, info) << c.classID;
        // The registered size has to follow the real one, so adding a member to either class must
        // not leave a stale number behind.
        EXPECT_EQ(c.size, info->size) << c.classID;
        EXPECT_EQ(Texture::kClassID, info->base->classID) << c.classID;
    }
    // A new sparse texture reports the size of the object alone, with nothing added for pixels.
    EXPECT_EQ(static_cast<int64_t>(sizeof(SparseTexture)), MakeTexture<SparseTexture>().GetRuntimeMemorySize());
}
