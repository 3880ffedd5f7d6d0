// Screenshots through the player's capture and the real writer thread: a
// graphics device stand-in whose readback fills known pixels (each render's
// index, the column and the row), files in the persistent data folder read
// back with libpng.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Host/StandardPaths.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Textures/AnisoLimits.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/TextureFormat.h"
#include "Tests/Support/LogCapture.h"

namespace
{
constexpr char kCaptureFailed[] = "Failed to capture screen shot";
constexpr char kStoreFailed[] = "Failed to store screen shot";

// Pixel (x, y) of the n-th readback reads (n, x, y, 255).
class ReadbackStandIn : public GfxDeviceNull
{
public:
    // The source position is ignored, so the pixel values count from the corner of the area read
    // and not from the window.
    bool ReadbackImage(ImageReference& image, int, int, int width, int height, int destX, int destY) override
    {
        // Counted before the failure check, so a refused readback counts too, and the first one
        // has index 0.
        const int call = readbacks++;
        // The limits and biases are sampled here because the capture changes them only while it
        // renders; afterwards a test would see the restored values.
        anisoDuringReadbacks.push_back(GetAnisoLimits());
        if (watched != nullptr)
            biasDuringReadbacks.push_back(watched->GetMipMapBias());
        if (watchedCube != nullptr)
            cubeBiasDuringReadbacks.push_back(watchedCube->GetMipMapBias());
        // Rows are written directly into the image below, so the area has to fit inside it first.
        if (fail || !image.IsValidFor(destX + width, destY + height))
            return false;
        for (int y = 0; y < height; ++y)
        {
            uint8_t* row = image.GetRowPtr(destY + y) + static_cast<size_t>(destX) * 4;
            for (int x = 0; x < width; ++x)
            {
                // Each number is cut to one byte. The indices stay below 16, the columns below 100
                // and the rows below 50 in these tests, so none of them wraps.
                const uint8_t pixel[4] = {static_cast<uint8_t>(call), static_cast<uint8_t>(x),
                                          static_cast<uint8_t>(y), 255};
                std::copy(pixel, pixel + 4, row + static_cast<size_t>(x) * 4);
            }
        }
        return true;
    }

    int readbacks = 0;
    bool fail = false;
    std::vector<AnisoLimits> anisoDuringReadbacks;
    // Not owned. A test sets it back to null before it destroys the texture, so that no later
    // readback reads a dead object.
    const Texture* watched = nullptr;
    std::vector<float> biasDuringReadbacks;
    const Texture* watchedCube = nullptr;
    std::vector<float> cubeBiasDuringReadbacks;
};

// A decoded file with three bytes per pixel, while hasAlpha tells what the file itself contained.
struct Png
{
    int width = 0;
    int height = 0;
    bool hasAlpha = true;
    std::vector<uint8_t> rgb;

    // Pixel (x, y) counted from the top row of the file.
    const uint8_t* At(int x, int y) const { return rgb.data() + (static_cast<size_t>(y) * width + x) * 3; }
};

// Decodes with libpng's simplified interface in two steps, header first and pixels second. A file
// that is missing or is no PNG gives false.
bool ReadPng(const std::string& path, Png& png)
{
    png_image image{};
    // libpng expects the structure zeroed apart from the version, which it checks.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    png.width = static_cast<int>(image.width);
    png.height = static_cast<int>(image.height);
    // After the first step the format is still that of the file, so alpha has to be looked up
    // before the next line asks for RGB.
    png.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGB;
    png.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which is what Png::At assumes.
    return png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr) != 0;
}

class ScreenshotTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/screenshotsXXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        s_Folder = pattern;
        SetDocumentsFolderPath(s_Folder.c_str());
    }
    static void TearDownTestSuite() { std::system(("rm -rf '" + s_Folder + "'").c_str()); }

    void SetUp() override
    {
        m_Device = LabelNewObject<ReadbackStandIn>(kMemGfxDeviceId);
        SetGfxDevice(m_Device);
        // Sets the size of a plain capture: 100 by 50 pixels.
        GetRenderManager().SetWindowRect(RenderWindowRect{0, 0, 100, 50});
    }

    void TearDown() override
    {
        // The writer may still be busy when a test ends, so it is waited for before the device is
        // taken away and the folder emptied.
        WaitForScreenshotWriter();
        SetGfxDevice(nullptr);
        // The star stands outside the quotes so that the shell expands it; the folder itself stays
        // for the next test.
        std::system(("rm -rf '" + s_Folder + "'/*").c_str());
    }

    // Requests, captures and waits for the file.
    bool Capture(const char* name, int superSize)
    {
        // A refused request ends here with nothing captured. True only means that the request was
        // accepted, not that a file was stored.
        if (!RequestScreenshot(name, superSize))
            return false;
        CaptureScreenshotNow();
        WaitForScreenshotWriter();
        return true;
    }

    static std::string InFolder(const char* name) { return s_Folder + "/" + name; }

    static inline std::string s_Folder;
    ReadbackStandIn* m_Device = nullptr;
    LogCapture m_Log;
};

TEST_F(ScreenshotTest, WithNothingRequestedTheCaptureTouchesNothing)
{
    EXPECT_FALSE(IsScreenshotPending());
    CaptureScreenshotNow();
    EXPECT_EQ(0, m_Device->readbacks);
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(ScreenshotTest, ASuperSizeBelowTwoIsAPlainCaptureWrittenTopRowFirstWithoutAlpha)
{
    for (int superSize : {0, 1, -3})
    {
        // The device lives through all three rounds, so the count starts again for each.
        m_Device->readbacks = 0;
        ASSERT_TRUE(Capture("plain.png", superSize));
        EXPECT_FALSE(IsScreenshotPending());
        EXPECT_EQ(1, m_Device->readbacks) << superSize;
        Png png;
        ASSERT_TRUE(ReadPng(InFolder("plain.png"), png)) << superSize;
        EXPECT_EQ(100, png.width);
        EXPECT_EQ(50, png.height);
        EXPECT_FALSE(png.hasAlpha);
        // The file's top row is the image's last (the screen's top).
        EXPECT_EQ((std::vector<uint8_t>{0, 7, 49}), std::vector<uint8_t>(png.At(7, 0), png.At(7, 0) + 3));
        // The bottom right pixel of the file: render 0, column 99, and row 0 of the image, which
        // confirms that the rows are flipped and the columns are not.
        EXPECT_EQ((std::vector<uint8_t>{0, 99, 0}), std::vector<uint8_t>(png.At(99, 49), png.At(99, 49) + 3));
    }
    EXPECT_EQ(0u, m_Log.Count(kCaptureFailed));
}

TEST_F(ScreenshotTest, ASuperSizedCaptureInterleavesOneRenderPerSubPixel)
{
    // Values unlike the 16 and 16 used while rendering, so the check after the capture can tell
    // that they were restored.
    SetAnisoLimits(2, 8);
    ASSERT_TRUE(Capture("large.png", 2));
    // Size 2 needs one render for each of the 2 x 2 sub-pixels.
    EXPECT_EQ(4, m_Device->readbacks);
    // Every render filters at the highest level; the limits come back after.
    for (const AnisoLimits& limits : m_Device->anisoDuringReadbacks)
        EXPECT_EQ((std::pair{16, 16}), std::pair(limits.minimum, limits.maximum));
    EXPECT_EQ((std::pair{2, 8}), std::pair(GetAnisoLimits().minimum, GetAnisoLimits().maximum));
    // The limits are global and the fixture does not reset them, so later tests would otherwise
    // run with 2 and 8.
    SetAnisoLimits(1, 16);
    Png png;
    ASSERT_TRUE(ReadPng(InFolder("large.png"), png));
    ASSERT_EQ(200, png.width);
    ASSERT_EQ(100, png.height);
    // Image pixel (k n + i, j n + m) comes from render m n + i and tile pixel (k, j).
    for (int k : {0, 5, 99})
    {
        for (int j : {0, 3, 49})
        {
            for (int m = 0; m < 2; ++m)
            {
                for (int i = 0; i < 2; ++i)
                {
                    // Turns an image row into a file row, as the file is 100 rows high and starts
                    // at the top. With k = 5, j = 3, m = 1 and i = 0, image pixel (10, 7) lies in
                    // file row 92 and must read 2, 5, 3.
                    const int y = 99 - (j * 2 + m);
                    const uint8_t* pixel = png.At(k * 2 + i, y);
                    EXPECT_EQ((std::vector<uint8_t>{static_cast<uint8_t>(m * 2 + i), static_cast<uint8_t>(k),
                                                    static_cast<uint8_t>(j)}),
                              std::vector<uint8_t>(pixel, pixel + 3))
                        << k << " " << j << " " << m << " " << i;
                }
            }
        }
    }
}

TEST_F(ScreenshotTest, ASuperSizedCaptureSharpensMipMappedTexturesWhileItRenders)
{
    // This process starts the runtime without the engine's class list.
    if (Object::ClassIDToClassInfo(Texture2D::kClassID) == nullptr)
    {
        RegisterClassCallbacksOf<Texture2D>();
        Object::RunClassRegistration();
    }
    Texture2D* mipMapped = ProduceObject<Texture2D>(0, kMemTextureId);
    Texture2D* plain = ProduceObject<Texture2D>(0, kMemTextureId);
    ASSERT_NE(nullptr, mipMapped);
    ASSERT_TRUE(mipMapped->InitTexture(8, 8, kTexFormatRGBA32, Texture2D::kMipmapFlag, 1, 0));
    ASSERT_TRUE(plain->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 0));
    // A bias other than 0, so a texture that was wrongly sharpened or reset would show.
    plain->SetMipMapBias(0.5f);
    m_Device->watched = mipMapped;
    ASSERT_TRUE(Capture("sharp.png", 4));
    // One sample for each of the 4 x 4 renders, which makes sure the loop below has something to
    // check.
    ASSERT_EQ(16u, m_Device->biasDuringReadbacks.size());
    for (float bias : m_Device->biasDuringReadbacks)
        EXPECT_FLOAT_EQ(-3.0f, bias) << "1 + log2(4) levels sharper";
    EXPECT_FLOAT_EQ(0.0f, mipMapped->GetMipMapBias()) << "restored after the capture";
    EXPECT_FLOAT_EQ(0.5f, plain->GetMipMapBias()) << "textures without mipmaps keep theirs";
    // Has to come before the destruction below, since the device reads through this pointer at
    // every readback.
    m_Device->watched = nullptr;
    DestroySingleObject(mipMapped);
    DestroySingleObject(plain);
}

TEST_F(ScreenshotTest, ASuperSizedCaptureLeavesCubeMapsTheirBias)
{
    if (Object::ClassIDToClassInfo(Cubemap::kClassID) == nullptr)
    {
        RegisterClassCallbacksOf<Cubemap>();
        Object::RunClassRegistration();
    }
    Cubemap* cube = ProduceObject<Cubemap>(0, kMemTextureId);
    ASSERT_NE(nullptr, cube);
    // Given mipmaps like the sharpened 2D texture, so that only its being a cube map can explain
    // an unchanged bias.
    ASSERT_TRUE(cube->InitTexture(8, 8, kTexFormatRGBA32, Texture2D::kMipmapFlag, 6, 0));
    cube->SetMipMapBias(0.25f);
    m_Device->watchedCube = cube;
    ASSERT_TRUE(Capture("cube.png", 4));
    ASSERT_EQ(16u, m_Device->cubeBiasDuringReadbacks.size());
    for (float bias : m_Device->cubeBiasDuringReadbacks)
        EXPECT_FLOAT_EQ(0.25f, bias) << "only 2D textures are sharpened";
    EXPECT_FLOAT_EQ(0.25f, cube->GetMipMapBias());
    m_Device->watchedCube = nullptr;
    DestroySingleObject(cube);
}

TEST_F(ScreenshotTest, AFailedReadbackIsReportedAndClearsTheRequest)
{
    m_Device->fail = true;
    // The request is accepted as usual; the failure appears only when the capture reads the
    // pixels.
    ASSERT_TRUE(RequestScreenshot("failed.png", 1));
    CaptureScreenshotNow();
    EXPECT_FALSE(IsScreenshotPending());
    EXPECT_EQ(1u, m_Log.Count(kCaptureFailed));
    // A non-zero result from access means the file does not exist: the failed capture left nothing
    // behind.
    EXPECT_NE(0, access(InFolder("failed.png").c_str(), F_OK));
}

TEST_F(ScreenshotTest, ACaptureTooLargeToAddressIsRefused)
{
    struct Case
    {
        RenderWindowRect window;
        int superSize;
    };
    // The first case asks for 800000 pixels a side. In the second the float rounds up to
    // 2147483648, one more than an int holds, before it is doubled. The third has no width at all.
    for (const Case& each : {Case{{0, 0, 100000, 100000, }, 8}, Case{{0, 0, 2147483647.0f, 2, }, 2},
                             Case{{0, 0, 0, 50}, 1}})
    {
        m_Device->readbacks = 0;
        // The log is kept for the whole test, so it is emptied to let each case count its own
        // single message.
        m_Log.Clear();
        GetRenderManager().SetWindowRect(each.window);
        ASSERT_TRUE(RequestScreenshot("huge.png", each.superSize));
        CaptureScreenshotNow();
        EXPECT_FALSE(IsScreenshotPending());
        // The refusal comes before any rendering, so the device is never asked for pixels.
        EXPECT_EQ(0, m_Device->readbacks) << each.window.width;
        EXPECT_EQ(1u, m_Log.Count(kCaptureFailed)) << each.window.width;
    }
}

TEST_F(ScreenshotTest, PathsThatLeaveThePersistentDataFolderAreRefused)
{
    // A sibling whose path begins with the same characters as the data folder, so comparing the
    // leading text alone would take it for inside.
    const std::string outside = s_Folder + "-outside";
    ASSERT_EQ(0, std::system(("mkdir -p '" + outside + "'").c_str()));
    ASSERT_EQ(0, symlink(outside.c_str(), InFolder("away").c_str()));
    ASSERT_EQ(0, std::system(("mkdir -p '" + s_Folder + "/shots'").c_str()));
    const std::string elsewhere = outside + "/shot.png";
    // In order: an empty name, a climb out, a climb through an existing folder, an absolute path
    // elsewhere, a way through the link, a folder without a file name, an absolute path that
    // climbs out, and a folder that does not exist.
    for (const std::string& path : {std::string(""), std::string("../shot.png"), std::string("shots/../../shot.png"),
                                    std::string("/tmp/shot.png"), std::string("away/shot.png"), std::string("shots/"),
                                    s_Folder + "/../shot.png", std::string("missing/shot.png")})
    {
        EXPECT_FALSE(RequestScreenshot(path.c_str(), 1)) << path;
        EXPECT_FALSE(IsScreenshotPending()) << path;
    }
    EXPECT_TRUE(RequestScreenshot("shots/inside.png", 1));
    // An absolute path is accepted when it lies inside the folder. This request comes while the
    // one before is still pending, and its file is the one checked after the capture.
    EXPECT_TRUE(RequestScreenshot((s_Folder + "/shots/absolute.png").c_str(), 1));
    CaptureScreenshotNow();
    WaitForScreenshotWriter();
    EXPECT_EQ(0, access(InFolder("shots/absolute.png").c_str(), F_OK));
    // Nothing may have reached the other folder through the link.
    EXPECT_NE(0, access(elsewhere.c_str(), F_OK));
    std::system(("rm -rf '" + outside + "'").c_str());
}

TEST_F(ScreenshotTest, AFileNameThatIsALinkIsNotFollowed)
{
    const std::string target = s_Folder + "-target";
    { std::ofstream(target) << "untouched"; }
    ASSERT_EQ(0, symlink(target.c_str(), InFolder("linked.png").c_str()));

    // Both the request and the capture succeed; the link is only met when the file is stored,
    // hence the store message and not the capture one.
    ASSERT_TRUE(Capture("linked.png", 1));
    EXPECT_EQ(1u, m_Log.Count(kStoreFailed));
    std::ifstream kept(target);
    std::string text;
    kept >> text;
    EXPECT_EQ("untouched", text);
    std::remove(target.c_str());
}

TEST_F(ScreenshotTest, ASecondCaptureWaitsForTheFirstFileBeforeItsWriterStarts)
{
    // Size 4 makes the first file 400 by 200, sixteen times the pixels of the second.
    ASSERT_TRUE(RequestScreenshot("first.png", 4));
    CaptureScreenshotNow();
    ASSERT_TRUE(RequestScreenshot("second.png", 1));
    // Starts a second write while the first may still be running, so this call must not return
    // before the first file is complete.
    CaptureScreenshotNow();
    // Without waiting for the writer: the second start waited for the first file.
    Png first;
    EXPECT_TRUE(ReadPng(InFolder("first.png"), first));
    EXPECT_EQ(400, first.width);
    // Only the second file is left to wait for.
    WaitForScreenshotWriter();
    Png second;
    EXPECT_TRUE(ReadPng(InFolder("second.png"), second));
    EXPECT_EQ(100, second.width);
}
}  // namespace
