// The video texture's sizes, padded image and edge copies, its device
// texture and UV scale, the overflow errors of its image, and the per-frame
// operations the audio module runs over every video texture.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Objects/ClassInfo.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Tests/Runtime/Video/VideoTextureTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The padded image itself: the camera texture's own GetImageBuffer reads a camera frame instead.
uint32_t* PaddedImage(BaseVideoTexture& texture) { return texture.BaseVideoTexture::GetImageBuffer(); }

// The index counts pixels of four bytes. memcpy is used because a byte vector's data should not be
// read through a uint32_t pointer. There is no range check, so callers compare the byte count
// first.
uint32_t PixelOf(const std::vector<uint8_t>& bytes, size_t index)
{
    uint32_t pixel = 0;
    std::memcpy(&pixel, bytes.data() + index * 4, 4);
    return pixel;
}

// Each case makes a fresh texture and follows a single InitVideoMemory() call through its sizes,
// its memory figure, the upload and the sampling settings.
TEST_F(VideoTextureTest, TheDeviceTextureIsAPowerOfTwoOnlyWithoutSupportAndThePaddingNeverPassesIt)
{
    struct Case
    {
        int npotLevel;
        int width, height;
        int textureWidth, textureHeight;
        int paddedWidth, paddedHeight;
        float uvX, uvY;
    };
    // Without support, 320 x 240 needs a 512 x 256 texture: the picture fills 320 / 512 = 0.625 of
    // its width and 240 / 256 = 0.9375 of its height, and the image gets one spare column and row,
    // 321 x 241. With support, all sizes stay equal and the scale is 1.
    const Case cases[] = {
        {0, 320, 240, 512, 256, 321, 241, 0.625f, 0.9375f},
        {2, 320, 240, 320, 240, 320, 240, 1.0f, 1.0f},
        {1, 320, 240, 320, 240, 320, 240, 1.0f, 1.0f},  // restricted support counts as support
        {0, 256, 100, 256, 128, 256, 101, 1.0f, 100.0f / 128.0f},  // a side at its power of two gets no padding
        {0, 1, 1, 1, 1, 1, 1, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        // Has to come before InitVideoMemory(), which picks the texture size by this level.
        SetNonPowerOfTwo(c.npotLevel);
        WebCamTexture& texture = MakeTexture<WebCamTexture>();
        // The device's records run on from case to case, and the counts below expect exactly one
        // entry each.
        m_Device.uploads.clear();
        m_Device.params.clear();
        texture.InitVideoMemory(c.width, c.height);
        const std::string label =
            std::to_string(c.width) + "x" + std::to_string(c.height) + " npot " + std::to_string(c.npotLevel);
        EXPECT_EQ(c.width, texture.GetVideoWidth()) << label;
        EXPECT_EQ(c.textureWidth, texture.GetTextureWidth()) << label;
        EXPECT_EQ(c.textureHeight, texture.GetTextureHeight()) << label;
        EXPECT_EQ(c.paddedWidth, texture.GetPaddedWidth()) << label;
        EXPECT_EQ(c.paddedHeight, texture.GetPaddedHeight()) << label;
        EXPECT_FLOAT_EQ(c.uvX, texture.GetUVScaleX()) << label;
        EXPECT_FLOAT_EQ(c.uvY, texture.GetUVScaleY()) << label;
        // Four bytes a pixel at the texture's size, not the video's: 512 x 256 x 4 = 524288 for
        // the first case.
        EXPECT_EQ(static_cast<int64_t>(c.textureWidth) * c.textureHeight * 4, texture.GetRuntimeMemorySize());
        EXPECT_TRUE(texture.DidUpdateThisFrame()) << label;

        // One full upload of the texture size, every pixel the filler, and the video sampling.
        ASSERT_EQ(1u, m_Device.uploads.size()) << label;
        const TextureTestDevice::Upload& upload = m_Device.uploads[0];
        EXPECT_EQ(texture.GetTextureID(), upload.texture);
        EXPECT_EQ(c.textureWidth, upload.width);
        EXPECT_EQ(c.textureHeight, upload.height);
        EXPECT_EQ(kTexFormatBGRA32, upload.format) << "the camera texture's format";
        EXPECT_EQ(1, upload.mipCount);
        EXPECT_EQ(3u, upload.flags);
        ASSERT_EQ(static_cast<size_t>(c.textureWidth) * c.textureHeight * 4, upload.bytes.size());
        // Checks every 97th pixel to keep the test quick. As 97 shares no factor with the widths
        // used here, the samples wander over the columns and don't stay in one.
        for (size_t pixel = 0; pixel < upload.bytes.size() / 4; pixel += 97)
            ASSERT_EQ(BaseVideoTexture::kFillPixel, PixelOf(upload.bytes, pixel)) << label << " pixel " << pixel;
        ASSERT_EQ(1u, m_Device.params.size());
        EXPECT_EQ(kTextureFilterBilinear, m_Device.params[0].filter);
        EXPECT_EQ(kTextureWrapClamp, m_Device.params[0].wrap);
        EXPECT_EQ(1, m_Device.params[0].aniso);
        EXPECT_FALSE(m_Device.params[0].hasMipMaps);
        EXPECT_EQ(&texture, Texture::FindTextureByID(texture.GetTextureID())) << "registered under its ID";
        DestroyTexture(texture);
    }
}

// Each pixel gets the value 10 * y + x, so a copied edge can be told apart from the pixel it came
// from.
TEST_F(VideoTextureTest, UploadingTheImageRepeatsItsLastRowAndColumnIntoThePadding)
{
    SetNonPowerOfTwo(0);
    WebCamTexture& texture = MakeTexture<WebCamTexture>();
    texture.InitVideoMemory(3, 2);  // texture 4 x 2: a padding column, no padding row
    ASSERT_EQ(4, texture.GetPaddedWidth());
    ASSERT_EQ(2, texture.GetPaddedHeight());
    uint32_t* image = PaddedImage(texture);
    ASSERT_NE(nullptr, image);
    // Rows are the padded width of 4 apart, not the video width of 3; the fourth column is left
    // for UploadImage() to fill.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image[y * 4 + x] = static_cast<uint32_t>(10 * y + x);
    texture.UploadImage();
    ASSERT_EQ(1u, m_Device.subUploads.size());
    const TextureTestDevice::SubUpload& upload = m_Device.subUploads[0];
    EXPECT_EQ(4, upload.width);
    EXPECT_EQ(2, upload.height);
    EXPECT_EQ(0, upload.mip);
    // Rows of four: the last column's 2 and 12 each appear twice.
    const std::vector<uint32_t> expected = {0, 1, 2, 2, 10, 11, 12, 12};
    ASSERT_EQ(expected.size() * 4, upload.bytes.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i], PixelOf(upload.bytes, i)) << "pixel " << i;

    // A padding row as well: 3 x 3 in a 4 x 4 texture.
    texture.InitVideoMemory(3, 3);
    // The image is fetched again, since the new size needs more room than the old pointer was
    // obtained for.
    image = PaddedImage(texture);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            image[y * 4 + x] = static_cast<uint32_t>(10 * y + x);
    texture.UploadImage();
    // The last row, 20 to 22, is repeated as the fourth row, and the corner takes 22, the value of
    // the last pixel of both edges.
    const std::vector<uint32_t> padded = {0, 1, 2, 2, 10, 11, 12, 12, 20, 21, 22, 22, 20, 21, 22, 22};
    // The first upload is still in the list, so the newest one is taken from the back.
    const std::vector<uint8_t>& bytes = m_Device.subUploads.back().bytes;
    ASSERT_EQ(padded.size() * 4, bytes.size());
    for (size_t i = 0; i < padded.size(); ++i)
        EXPECT_EQ(padded[i], PixelOf(bytes, i)) << "pixel " << i;
}

// Here the padded size equals the video size, so an edge copy would overwrite real picture pixels.
TEST_F(VideoTextureTest, WithFullSupportTheImageIsUploadedAsItIsWithoutEdgeCopies)
{
    SetNonPowerOfTwo(2);
    WebCamTexture& texture = MakeTexture<WebCamTexture>();
    texture.InitVideoMemory(320, 240);
    ASSERT_EQ(1u, m_Device.uploads.size()) << "the image itself, no filler";
    uint32_t* image = PaddedImage(texture);
    // x stays below 1000, so y * 1000 + x is different for every pixel and names its row and
    // column.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            image[y * 320 + x] = static_cast<uint32_t>(y * 1000 + x);
    texture.UploadImage();
    ASSERT_EQ(1u, m_Device.subUploads.size());
    const std::vector<uint8_t>& bytes = m_Device.subUploads[0].bytes;
    ASSERT_EQ(static_cast<size_t>(320) * 240 * 4, bytes.size());
    // The last pixel must hold 239319. A copied row would leave 238319 there and a copied column
    // 239318.
    EXPECT_EQ(239u * 1000 + 319, PixelOf(bytes, 239 * 320 + 319));
    EXPECT_EQ(238u * 1000 + 319, PixelOf(bytes, 238 * 320 + 319)) << "no row copied over another";
    EXPECT_EQ(239u * 1000 + 318, PixelOf(bytes, 239 * 320 + 318)) << "no column copied over another";

    // The picture comes out at its own size, whatever the stride.
    Image extracted(320, 240, kTexFormatBGRA32);
    ASSERT_TRUE(texture.ExtractImage(extracted));
    uint32_t corner = 0;
    // The row is found through GetRowPtr(), so the check holds whatever the extracted image's
    // stride; 319 * 4 is the byte offset of the last pixel in it.
    std::memcpy(&corner, extracted.GetRowPtr(239) + 319 * 4, 4);
    EXPECT_EQ(239u * 1000 + 319, corner);
}

// Each case must log exactly one message and leave neither an image nor an upload behind.
TEST_F(VideoTextureTest, AnImageWhoseSizeOverflowsLogsWhyAndMakesNoDeviceTexture)
{
    struct Case
    {
        int width, height;
        const char* error;
    };
    // INT_MAX leaves no room for anything to be added, and 65536 x 65536 is 2^32, too large for 32
    // bits. A negative width is reported with the multiplication error too.
    const Case cases[] = {
        {1, INT_MAX, "integer overflow in addition"},
        {65536, 65536, "integer overflow in multiplication"},
        {-5, 10, "integer overflow in multiplication"},  // negative
    };
    SetNonPowerOfTwo(2);
    for (const Case& c : cases)
    {
        WebCamTexture& texture = MakeTexture<WebCamTexture>();
        m_Device.uploads.clear();
        // A new capture for each case, so an earlier case's message can't be counted here.
        LogCapture log;
        texture.InitVideoMemory(c.width, c.height);
        EXPECT_EQ(std::vector<std::string>{c.error}, log.Messages()) << c.width << "x" << c.height;
        EXPECT_TRUE(m_Device.uploads.empty());
        EXPECT_EQ(nullptr, PaddedImage(texture));
        DestroyTexture(texture);
    }
}

TEST_F(VideoTextureTest, WithoutItsImageTheTextureMakesOnlyTheSamplingAndTheScale)
{
    SetNonPowerOfTwo(0);
    WebCamTexture& texture = MakeTexture<WebCamTexture>();
    // Switched off before InitVideoMemory(), which would otherwise make the image.
    texture.SetImageBufferEnabled(false);
    texture.InitVideoMemory(320, 240);
    EXPECT_EQ(nullptr, PaddedImage(texture));
    EXPECT_TRUE(m_Device.uploads.empty());
    // The sampling settings still reach the device, and the scale still comes from the sizes: 320
    // / 512 = 0.625.
    EXPECT_EQ(1u, m_Device.params.size());
    EXPECT_FLOAT_EQ(0.625f, texture.GetUVScaleX());
    Image image(4, 4, kTexFormatBGRA32);
    // With no image there is no picture to copy, so the call reports failure.
    EXPECT_FALSE(texture.ExtractImage(image));
    texture.UploadImage();
    EXPECT_TRUE(texture.DidUpdateThisFrame()) << "nothing to upload counts as done";
}

// The texture is marked as sRGB in both cases and only the rendering colour space differs, so the
// difference at the device comes from that alone.
TEST_F(VideoTextureTest, TheStoredColourSpaceReachesTheDeviceOnlyWhenRenderingInLinearSpace)
{
    struct Case
    {
        // A plain function pointer, which the lambdas in the table convert to because they capture
        // nothing.
        int32_t (*query)();
        TextureColorSpace expected;
    };
    const Case cases[] = {
        {[] { return kActiveColorSpaceLinear; }, kTextureColorSpaceSRGB},
        {[] { return kActiveColorSpaceGamma; }, kTextureColorSpaceLinear},
    };
    SetNonPowerOfTwo(0);
    for (const Case& c : cases)
    {
        SetActiveColorSpaceQuery(c.query);
        WebCamTexture& texture = MakeTexture<WebCamTexture>();
        // Set before InitVideoMemory(), so that the first upload and the sampling settings already
        // carry it; the later image upload must agree with both.
        texture.SetStoredColorSpaceNoApply(Texture::kColorSpaceSRGB);
        m_Device.uploads.clear();
        m_Device.params.clear();
        texture.InitVideoMemory(8, 8);
        texture.UploadImage();
        ASSERT_EQ(1u, m_Device.uploads.size());
        EXPECT_EQ(c.expected, m_Device.uploads[0].colorSpace);
        EXPECT_EQ(c.expected, m_Device.params[0].colorSpace);
        EXPECT_EQ(c.expected, m_Device.subUploads.back().colorSpace);
        DestroyTexture(texture);
    }
    // The query is shared by the whole program, so it is taken out before other tests run.
    SetActiveColorSpaceQuery(nullptr);
}

// The list keeps the order of construction, and each texture is listed before any video memory is
// set up for it.
TEST_F(VideoTextureTest, TexturesAreListedFromConstructionUntilTheirCleanUpWhichDeletesTheDeviceTexture)
{
    WebCamTexture& first = MakeTexture<WebCamTexture>();
    WebCamTexture& second = MakeTexture<WebCamTexture>();
    EXPECT_EQ((std::vector<BaseVideoTexture*>{&first, &second}), BaseVideoTexture::GetVideoTextures());
    // Saved first, because the texture can't be asked for its ID once it is destroyed.
    const TextureID id = first.GetTextureID();
    DestroyTexture(first);
    EXPECT_EQ(std::vector<BaseVideoTexture*>{&second}, BaseVideoTexture::GetVideoTextures());
    EXPECT_EQ(1, std::count(m_Device.deleted.begin(), m_Device.deleted.end(), id));
}

// Takes one playing and one idle texture through update, pause and stop, and ends with a module
// created without the video texture library.
TEST_F(VideoTextureTest, TheAudioModuleUpdatesOnlyPlayingTexturesAndPausesAndStopsThemAll)
{
    FakeCapture().cameras = {{"Back", false, true}};
    CreateAudioModule();
    IAudio& audio = *GetIAudio();
    WebCamTexture& playing = MakeTexture<WebCamTexture>();
    WebCamTexture& idle = MakeTexture<WebCamTexture>();
    // Setting up memory raises the idle texture's flag without playing it, so the next update has
    // something to clear.
    idle.InitVideoMemory(8, 8);
    ASSERT_TRUE(idle.DidUpdateThisFrame());
    playing.Play();
    DeliverFrame(77, 64, 48);

    audio.UpdateVideoTextures();
    EXPECT_TRUE(playing.DidUpdateThisFrame()) << "the new frame taken";
    EXPECT_FALSE(idle.DidUpdateThisFrame()) << "the flag is cleared for every texture";
    // The texture had no size of its own set here; 64 is the width of the delivered frame.
    EXPECT_EQ(64, playing.GetVideoWidth());
    audio.UpdateVideoTextures();
    EXPECT_FALSE(playing.DidUpdateThisFrame()) << "no new frame";

    audio.VideoTextureHook1();
    audio.VideoTextureHook2();
    audio.PauseVideoTextures();
    EXPECT_FALSE(playing.IsPlaying());
    EXPECT_EQ(1, FakeCapture().pauses);
    // The frame arrives while the texture is paused, so an update that ignored the pause would
    // take it and raise the flag.
    DeliverFrame(78, 64, 48);
    audio.UpdateVideoTextures();
    EXPECT_FALSE(playing.DidUpdateThisFrame()) << "a paused texture takes no frame";

    // Played again so that the stop below acts on a running texture and not on a paused one.
    playing.Play();
    audio.StopVideoTextures();
    EXPECT_FALSE(playing.IsPlaying());
    EXPECT_FALSE(playing.IsCreated());
    EXPECT_EQ(1, FakeCapture().stops);
    ReleaseAudioModule();

    // Without the video texture library the module's slots do nothing.
    BaseVideoTexture::CleanupClass();
    CreateAudioModule();
    playing.Play();
    GetIAudio()->PauseVideoTextures();
    EXPECT_TRUE(playing.IsPlaying());
    ReleaseAudioModule();
    // Puts the library back for the tests that run after this one.
    BaseVideoTexture::InitializeClass();
}

// Looks both classes up by ID and checks that each sits directly on Texture, with only the base
// marked abstract.
TEST_F(VideoTextureTest, TheBaseIsAnAbstractTextureAndTheCameraTextureIsRegisteredOnTexture)
{
    struct Case
    {
        int classID;
        const char* name;
        bool isAbstract;
    };
    // These IDs are how the classes are looked up, so a changed number fails here even if the
    // names still match.
    const Case cases[] = {{237, "BaseVideoTexture", true}, {158, "WebCamTexture", false}};
    for (const Case& c : cases)
    {
        const ClassInfo* info = Object::ClassIDToClassInfo(c.classID);
        ASSERT_NE(nullptr, info) << c.name;
        EXPECT_EQ(c.name, std::string(info->name.c_str()));
        ASSERT_NE(nullptr, info->base);
        EXPECT_EQ(Texture::kClassID, info->base->classID) << c.name;
        EXPECT_EQ(c.isAbstract, info->isAbstract) << c.name;
    }
    EXPECT_EQ(nullptr, ProduceObject<BaseVideoTexture>(0, kMemTextureId)) << "the abstract factory makes nothing";
    EXPECT_EQ(158, MakeTexture<WebCamTexture>().GetClassIDVirtual());
}

TEST(VideoTexturePowerOfTwo, SmearingTheBitsKeepsZeroAndPowersOfTwo)
{
    // A value between two powers goes up, 240 to 256 and 257 to 512, while an exact power such as
    // 256 stays. Zero gives 0 and not 1, and 1 << 30 is the largest power of two an int32_t can
    // hold.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},     {1, 1},     {2, 2},     {3, 4},
                                                 {240, 256}, {256, 256}, {257, 512}, {1 << 30, 1 << 30}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(expected, NextVideoPowerOfTwo(value)) << value;
}
}  // namespace
