// The surface glue on a recording device: the back buffer after a surface
// re-creation, cameras detached from a released display, the blit's texel
// size per API, and screenshots sized from the surface actually read.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "Classes/Shell/Engine/EngineSurfaces.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/Camera/RenderManager.h"
#include "Tests/Classes/Shell/ListedCamera.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Reads back pixels whose bytes number their position.
class ReadbackDevice : public GfxDeviceNull
{
public:
    // Writes width × height × 4 bytes with no check of its own, so the caller must have cut the
    // size to the buffer beforehand. The position of the read is ignored, and the values wrap to 0
    // after 255.
    bool CaptureScreenshot(int, int, int width, int height, uint8_t* rgba32) override
    {
        for (int index = 0; index < width * height * 4; ++index)
            rgba32[index] = static_cast<uint8_t>(index);
        return true;
    }
};

class EngineSurfacesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(LabelNewObject<ReadbackDevice>(kMemGfxDeviceId));
        CreateScreenManager();
        CreateTextureIdMap();
        SetSelectedRenderingAPI(kRenderingAPIOpenGLES3);
    }
    void TearDown() override
    {
        // The surfaces go while the device is still set, because destroying them is the engine's
        // work and may need it.
        for (RenderSurfaceBase* surface : m_Surfaces)
            EngineDestroySurface(surface);
        SetGfxDevice(nullptr);
        ReleaseScreenManager();
        DestroyTextureIdMap();
        SetSelectedRenderingAPI(kRenderingAPINone);
    }
    // Surfaces made here are destroyed by TearDown, so a test must not destroy them itself.
    RenderSurfaceBase* Dummy(bool color, uint32_t width, uint32_t height)
    {
        m_Surfaces.push_back(EngineCreateDummySurface(nullptr, color, RenderSurfaceDesc{width, height, 1, 1}));
        return m_Surfaces.back();
    }
    std::vector<RenderSurfaceBase*> m_Surfaces;
};
}  // namespace

TEST_F(EngineSurfacesTest, DummySurfacesCarryTheDescriptionAndNoMemory)
{
    RenderSurfaceBase* color = Dummy(true, 64, 32);
    EXPECT_TRUE(color->IsPlaceholder());
    EXPECT_EQ(kSurfacePlaceholder, color->flags);
    EXPECT_EQ(64, color->width);
    EXPECT_EQ(1u, color->descFlag);
    // Called directly and not through Dummy: the pointer is already in m_Surfaces, and a second
    // entry would have TearDown destroy it twice. The last value of the description, 4, is the
    // sample count checked below.
    RenderSurfaceBase* same = EngineCreateDummySurface(color, false, RenderSurfaceDesc{8, 8, 1, 4});
    EXPECT_EQ(color, same) << "an existing surface is reset in place";
    EXPECT_FALSE(same->isColor);
    EXPECT_EQ(4, same->samples);
}

TEST_F(EngineSurfacesTest, SetMainBackBufferAfterARecreationMakesTheNewSurfacesCurrent)
{
    RenderSurfaceBase* oldColor = Dummy(true, 1136, 640);
    RenderSurfaceBase* oldDepth = Dummy(false, 1136, 640);
    // The old pair has to be in place first, so that the second call is a replacement and not a
    // first setting.
    EngineSetMainBackBuffer(oldColor, oldDepth);
    RenderSurfaceBase* newColor = Dummy(true, 800, 600);
    RenderSurfaceBase* newDepth = Dummy(false, 800, 600);
    EngineSetMainBackBuffer(newColor, newDepth);
    GfxDevice& device = GetGfxDevice();
    EXPECT_EQ(newColor, device.GetBackBufferColorSurface());
    EXPECT_EQ(newDepth, device.GetBackBufferDepthSurface());
    // Replacing the back buffer must also move the active targets. Otherwise drawing would go on
    // into the old 1136 × 640 pair, which a re-creation is about to release.
    EXPECT_EQ(newColor, device.GetActiveRenderColorSurface(0));
    EXPECT_EQ(newDepth, device.GetActiveRenderDepthSurface());
    // The screen manager and the render manager's window take their size from the new colour
    // surface, 800 × 600, without a separate call to resize them.
    EXPECT_EQ(800, GetScreenManager().GetWidth());
    EXPECT_EQ(600.0f, GetRenderManager().GetWindowRect().height);
}

TEST_F(EngineSurfacesTest, ReleasingADisplayDetachesOnlyTheCamerasThatTargetIt)
{
    RenderSurfaceBase* color = Dummy(true, 16, 16);
    RenderSurfaceBase* depth = Dummy(false, 16, 16);
    RenderSurfaceBase* other = Dummy(true, 16, 16);
    // The two cameras differ in surfaces and in target texture, 7 and 9, so a release that
    // detached too many would show in the second one.
    ListedCamera onDisplay(color, depth, 7, 1);
    ListedCamera onOther(other, nullptr, 9, 2);

    EngineReleaseDisplaySurfaces(Dummy(true, 4, 4), Dummy(false, 4, 4));
    EXPECT_EQ(7, onDisplay.targets().targetTexture) << "a display no camera targets changes no camera";
    EXPECT_EQ(color, onDisplay.targets().targetColorSurface);

    EngineReleaseDisplaySurfaces(color, depth);
    EXPECT_EQ(0, onDisplay.targets().targetTexture);
    EXPECT_EQ(nullptr, onDisplay.targets().targetColorSurface);
    EXPECT_EQ(9, onOther.targets().targetTexture);
}

TEST_F(EngineSurfacesTest, TheBlitTexelHeightIsNegativeOnMetalAndPositiveOnOpenGLES)
{
    RenderSurfaceBase* source = Dummy(true, 320, 200);
    // The source carries two native names so that the result tells which was used: 77, found
    // through the texture map under ID 41, on OpenGL ES, and 5, the surface's own native texture,
    // on Metal.
    source->textureID = 41;
    source->nativeTexture = 5;
    TextureIdMapSet(41, 77);
    struct Case
    {
        int api;
        float texelHeight;
        intptr_t nativeName;
    };
    const Case cases[] = {{kRenderingAPIOpenGLES2, 1.0f / 200, 77}, {kRenderingAPIOpenGLES3, 1.0f / 200, 77},
                          {kRenderingAPIMetal, -1.0f / 200, 5}};
    for (const Case& c : cases)
    {
        SetSelectedRenderingAPI(c.api);
        EngineBlitToSystemBuffers(source, nullptr, nullptr);
        const LowerResBlitTexture& blit = GetScreenManager().GetLowerResBlitTexture();
        // For the 320 × 200 source the texel height is 1/200 = 0.005 on OpenGL ES and -0.005 on
        // Metal; the width stays 1/320 on both.
        EXPECT_FLOAT_EQ(c.texelHeight, blit.texelSize[1]) << c.api;
        EXPECT_FLOAT_EQ(1.0f / 320, blit.texelSize[0]) << c.api;
        EXPECT_EQ(320, blit.width);
        EXPECT_EQ(LowerResBlitTexture::kHideFlags, blit.hideFlags);
        EXPECT_EQ(c.nativeName, TextureIdMapFind(blit.textureID)) << c.api;
    }
}

TEST_F(EngineSurfacesTest, ScreenshotsCopyOnlyWhatFitsTheRequestAndItsBuffer)
{
    RenderSurfaceBase* color = Dummy(true, 4, 3);
    // The screenshot reads the bound target, which is 4 × 3 pixels or 48 bytes, and the expected
    // counts below follow from that size.
    EngineBindRenderTarget(color, nullptr);
    EXPECT_FALSE(EngineCaptureScreenshot()) << "nothing requested";

    struct Case
    {
        const char* name;
        int width;
        int height;
        size_t capacity;
        size_t bytesWritten;
        bool captured;
    };
    // A 2 × 2 request takes 2 × 2 × 4 = 16 bytes, and 8 × 8 is cut to the surface's 48. The two
    // huge requests have only 64 bytes of room and yield 16, as much as one row of the surface.
    // INT_MAX × INT_MAX does not fit an int, so the limit cannot be found by multiplying the sides
    // as ints.
    const Case cases[] = {
        {"smaller than the surface", 2, 2, 16, 16, true},
        {"larger than the surface", 8, 8, 256, 48, true},
        {"a size the buffer does not hold", 100000, 100000, 64, 16, true},
        {"a negative size", -2, 2, 64, 0, false},
        {"sizes whose product overflows", INT_MAX, INT_MAX, 64, 16, true},
    };
    // 0xEE is 238, and the device numbers at most 48 bytes here, from 0 to 47, so no written byte
    // can pass for an untouched one. A surface of 239 bytes or more would break the count.
    constexpr uint8_t kUntouched = 0xEE;
    for (const Case& c : cases)
    {
        LogCapture log;
        // The 32 extra bytes lie past the capacity given in the request, so an overrun lands in
        // memory the test owns and can be seen.
        std::vector<uint8_t> buffer(c.capacity + 32, kUntouched);
        EngineRequestScreenshot(ScreenshotRequest{c.width, c.height, buffer.data(), c.capacity});
        EXPECT_TRUE(EngineScreenshotPending());
        EXPECT_EQ(c.captured, EngineCaptureScreenshot()) << c.name;
        // A refused request is used up as well: the negative size leaves nothing pending for the
        // next capture.
        EXPECT_FALSE(EngineScreenshotPending());
        size_t written = 0;
        for (size_t index = 0; index < buffer.size(); ++index)
            written += buffer[index] != kUntouched ? 1 : 0;
        for (size_t index = c.capacity; index < buffer.size(); ++index)
            ASSERT_EQ(kUntouched, buffer[index]) << c.name << ": past the buffer at " << index;
        EXPECT_EQ(c.bytesWritten, written) << c.name;
        if (c.captured)
            EXPECT_EQ(0, buffer[0]) << c.name;
        else
            EXPECT_NE(std::string::npos, log.Text().find("no valid size")) << c.name;
    }
}
