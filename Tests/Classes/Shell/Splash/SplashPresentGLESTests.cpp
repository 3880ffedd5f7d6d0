// The splash drawn into a display's system framebuffer on llvmpipe, which a
// window's present then copies out: the launch image upright and stretched
// over every shape of surface, and nothing drawn without a splash.
#include <gtest/gtest.h>

#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/Views/ShellView.h"
#include "Classes/Shell/Splash/SplashPresentGLES.h"
#include "Classes/Shell/Splash/SplashScreen.h"
#include "Tests/Classes/Shell/Display/DisplayTestSupport.h"
#include "Tests/Classes/Shell/Splash/SplashTestSupport.h"

namespace
{
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;
const uint8_t kRed[4] = {255, 0, 0, 255};
const uint8_t kBlue[4] = {0, 0, 255, 255};
const Pixel kRedPixel{255, 0, 0, 255};
const Pixel kBluePixel{0, 0, 255, 255};
const Pixel kGreenPixel{0, 255, 0, 255};

struct SurfaceShape
{
    const char* name;
    uint32_t targetWidth;
    uint32_t targetHeight;
    int samples;
};

class SplashPresentGLES : public DisplayGLESTest
{
protected:
    void SetUp() override
    {
        DisplayGLESTest::SetUp();
        GetMainViewSize(&m_PreviousViewWidth, &m_PreviousViewHeight);
        SetMainViewSize(kScreenWidth, kScreenHeight);
    }
    void TearDown() override
    {
        HideSplashScreen();
        // The main view's size is the process's: later tests find it as it was.
        SetMainViewSize(m_PreviousViewWidth, m_PreviousViewHeight);
        DisplayGLESTest::TearDown();
    }

    // What was on the screen before: a green system framebuffer.
    void FillGreen(const MoxelDisplaySurfaceGLES& record)
    {
        Dispatch().BindFramebuffer(kGLDrawFramebuffer, record.systemFramebuffer);
        Dispatch().gl.glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        Dispatch().gl.glClear(GL_COLOR_BUFFER_BIT);
    }

    ShellWindow window{ViewSize{kScreenWidth, kScreenHeight}};
    int m_PreviousViewWidth = 0;
    int m_PreviousViewHeight = 0;
};
}  // namespace

TEST_F(SplashPresentGLES, TheLaunchImageFillsTheSystemFramebufferUprightWhateverTheEngineDrawsInto)
{
    BundleFolder bundle(kAllOrientations);
    bundle.AddTwoColourImage("LaunchImage-700", 8, 8, kRed, kBlue);
    ShowSplashScreen(window);
    const SurfaceShape shapes[] = {
        {"the system framebuffer itself", 0, 0, 0},
        {"a smaller offscreen target", 160, 120, 0},
        {"a multisample buffer", 0, 0, 4},
    };
    for (const SurfaceShape& shape : shapes)
    {
        SCOPED_TRACE(shape.name);
        MoxelDisplaySurfaceGLES record =
            MakeRecord(kScreenWidth, kScreenHeight, shape.targetWidth, shape.targetHeight, shape.samples);
        Create(record);
        FillGreen(record);
        EXPECT_TRUE(DrawSplashIntoSurfaceGLES(record));
        // Rows count from the bottom in GL: the image's top half is the framebuffer's upper half.
        ExpectPixelNear(kRedPixel, ReadPixel(record.systemFramebuffer, 5, kScreenHeight - 5), 0, "top left");
        ExpectPixelNear(kRedPixel, ReadPixel(record.systemFramebuffer, kScreenWidth - 5, kScreenHeight - 5), 0,
                        "top right, the image stretched");
        ExpectPixelNear(kBluePixel, ReadPixel(record.systemFramebuffer, 5, 5), 0, "bottom left");
        ExpectPixelNear(kBluePixel, ReadPixel(record.systemFramebuffer, kScreenWidth - 5, 5), 0, "bottom right");
        Destroy(record);
    }
}

TEST_F(SplashPresentGLES, NothingIsDrawnOnceTheSplashIsGone)
{
    BundleFolder bundle(kAllOrientations);
    bundle.AddImage("LaunchImage-700", 8, 8, kRed);
    ShowSplashScreen(window);
    HideSplashScreen();
    MoxelDisplaySurfaceGLES record = MakeRecord(kScreenWidth, kScreenHeight, 0, 0, 0);
    Create(record);
    FillGreen(record);
    EXPECT_FALSE(DrawSplashIntoSurfaceGLES(record));
    ExpectPixelNear(kGreenPixel, ReadPixel(record.systemFramebuffer, 5, 5), 0, "the old content stays");
    Destroy(record);
}
