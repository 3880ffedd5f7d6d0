// Render textures on a null device that makes plain surfaces and records
// grabs and resolves: the grab rectangle clipped to the texture, the
// viewport and projection inversion of a texture and of the back buffer
// during and outside a camera's render, and the resolve when the target
// moves away from a multisampled texture.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Tests/Runtime/Textures/TextureTestDevice.h"

namespace
{
// Drives render texture activation against a device that records calls, so a test checks what
// reached the device instead of pixels. The fixture installs that device, sets the caps the tests
// depend on and keeps the textures and cameras it produces in one list. Tests build textures with
// Make, switch targets through RenderTexture::SetActive and then read the viewport, the inversion
// flag or the recorded calls. Caps, window rectangle, current camera and active target are global
// state, so TearDown restores or clears them.
class SurfaceDevice : public TextureTestDevice
{
public:
    RenderSurfaceBase* CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int,
                                                TextureDimension, int, uint32_t) override
    {
        return Make(texture, width, height, samples, true);
    }
    RenderSurfaceBase* CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, TextureDimension,
                                                DepthBufferFormat, uint32_t) override
    {
        return Make(texture, width, height, samples, false);
    }
    // Records the pair without copying anything: a test learns that a resolve was asked for, and
    // in which direction.
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override
    {
        resolves.push_back({source, destination});
    }
    void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase*, int x, int y, int width,
                               int height) override
    {
        grabs.push_back({color, {x, y, width, height}});
    }

    // Writes the base device's flag directly. A test that turns it on turns it off again before it
    // ends.
    void SetTopLeftTargets(bool topLeft) { m_UsesTopLeftRenderTargets = topLeft; }
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override
    {
        // The name is copied into a string, so the record does not depend on how long the caller's
        // buffer lives.
        names.emplace_back(surface, name);
    }

    struct Grab
    {
        RenderSurfaceBase* color;
        RectInt rect;
    };
    // Source first, destination second, in the order of the calls.
    std::vector<std::pair<RenderSurfaceBase*, RenderSurfaceBase*>> resolves;
    std::vector<Grab> grabs;
    std::vector<std::pair<RenderSurfaceBase*, std::string>> names;

private:
    // Shared by both create overrides, which differ only in the colour flag. The surface keeps the
    // sample count it was asked for, which is how a test reads the count the texture settled on.
    static RenderSurfaceBase* Make(TextureID texture, int width, int height, int samples, bool color)
    {
        RenderSurfaceBase* surface = NewRenderSurface();
        surface->textureID = texture;
        surface->width = width;
        surface->height = height;
        surface->samples = samples;
        surface->isColor = color ? 1 : 0;
        return surface;
    }
};

class RenderTextureActivation : public testing::Test
{
protected:
    void SetUp() override
    {
        ExecuteStaticInitializations();
        // The comma expression runs inside the initialiser of a function-local static, so the
        // callbacks are registered once per process however many tests use the fixture.
        static const bool registered =
            (RegisterClassCallbacksOf<Texture2D>(), RegisterClassCallbacksOf<RenderTexture>(),
             RegisterClassCallbacksOf<Camera>(), true);
        (void)registered;
        Object::RunClassRegistration();
        Texture::InitializeClass();
        SetGfxDevice(&m_Device);
        // Copied before the edits below; TearDown writes this copy back, so later tests see the
        // caps as they were.
        m_SavedCaps = GetDeviceCaps();
        DeviceCaps& caps = GetDeviceCaps();
        caps.renderTextureCount = 1;
        caps.maxRenderTextureSize = 4096;
        caps.npotRTLevel = 2;
        caps.hasMultiSampleRT = true;
        caps.gles.maxAASamples = 4;
        // Bit n of a mask stands for n samples. Bits 1, 2 and 4 give 2 + 4 + 16 = 22, so 8 samples
        // is not on offer.
        caps.sampleMasks[0] = caps.sampleMasksSRGB[0] = (1u << 1) | (1u << 2) | (1u << 4);
        for (uint32_t& mask : caps.depthSampleMasks)
            mask = caps.sampleMasks[0];
        caps.renderTextureFormatSupported[0] = true;
        m_SavedWindow = GetRenderManager().GetWindowRect();
    }
    void TearDown() override
    {
        // The target and the camera are let go first, so neither still refers to an object when
        // the loop below destroys it. The objects in turn go while the device is still set.
        RenderTexture::SetActive(nullptr);
        GetRenderManager().SetCurrentCamera(nullptr);
        GetRenderManager().SetWindowRect(m_SavedWindow);
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        GetDeviceCaps() = m_SavedCaps;
        SetGfxDevice(nullptr);
        Texture::CleanupClass();
        ExecuteStaticCleanups();
    }
    // Reset and AwakeFromLoad come before the setters, so the size and sample count given here are
    // not overwritten by defaults. The texture stays in m_Objects for TearDown to destroy; a test
    // must not destroy it itself.
    RenderTexture& Make(int width, int height, int antiAliasing = 1)
    {
        auto* texture = ProduceObject<RenderTexture>(0, kMemTextureId);
        m_Objects.push_back(texture);
        texture->Reset();
        texture->AwakeFromLoad(4);
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetAntiAliasing(antiAliasing);
        return *texture;
    }

    // A camera over the viewport rectangle, made the render manager's current one.
    void MakeCurrentCamera(const Rectf& viewport)
    {
        auto* camera = ProduceObject<Camera>(0, kMemBaseObjectId);
        m_Objects.push_back(camera);
        camera->Reset();
        camera->SetNormalizedViewportRect(viewport);
        GetRenderManager().SetCurrentCamera(camera);
    }

    SurfaceDevice& m_Device = *LabelNewObject<SurfaceDevice>(kMemGfxDeviceId);
    std::vector<Object*> m_Objects;
    DeviceCaps m_SavedCaps;
    RenderWindowRect m_SavedWindow;
};

void ExpectRect(const RectInt& expected, const RectInt& actual)
{
    EXPECT_EQ(expected.x, actual.x);
    EXPECT_EQ(expected.y, actual.y);
    EXPECT_EQ(expected.width, actual.width);
    EXPECT_EQ(expected.height, actual.height);
}
}  // namespace

TEST_F(RenderTextureActivation, AGrabIsClippedToTheTexture)
{
    RenderTexture& texture = Make(64, 64);
    // The start at x -10 moves to 0, and the size of 100 is held to the texture's 64 on both axes.
    // The height stays 64 although the rectangle starts at y 5.
    texture.GrabFromCurrentTarget(-10, 5, 100, 100);
    ASSERT_EQ(1u, m_Device.grabs.size());
    EXPECT_EQ(texture.GetColorSurface(), m_Device.grabs[0].color);
    ExpectRect({0, 5, 64, 64}, m_Device.grabs[0].rect);
}

TEST_F(RenderTextureActivation, TheViewportFollowsTheTargetAndTheCameraRenderingNow)
{
    // Fractional sizes show that the back buffer's viewport is rounded to the nearest pixel: 300.4
    // becomes 300 and 200.6 becomes 201.
    GetRenderManager().SetWindowRect({0.0f, 0.0f, 300.4f, 200.6f});
    RenderTexture& texture = Make(128, 32);
    ASSERT_TRUE(RenderTexture::SetActive(&texture));
    ExpectRect({0, 0, 128, 32}, m_Device.GetViewport());
    EXPECT_TRUE(m_Device.GetInvertProjectionMatrix());

    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    ExpectRect({0, 0, 300, 201}, m_Device.GetViewport());
    EXPECT_FALSE(m_Device.GetInvertProjectionMatrix());

    // Half of 300.4 is 150.2 and half of 200.6 is 100.3, hence the expected start at 150 and the
    // size of 150 by 100.
    MakeCurrentCamera(Rectf{0.5f, 0.0f, 0.5f, 0.5f});
    // The back buffer is already the target. It is activated again because the camera has changed
    // since, and the viewport has to be the camera's rather than the whole window.
    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    ExpectRect({150, 0, 150, 100}, m_Device.GetViewport());

    m_Device.SetViewport({1, 2, 3, 4});
    // With this flag the viewport set just above survives the switch. Without it the texture would
    // bring its own 128 by 32, as it did at the start of the test.
    ASSERT_TRUE(RenderTexture::SetActive(&texture, 0, -1, RenderTexture::kActiveKeepViewport));
    ExpectRect({1, 2, 3, 4}, m_Device.GetViewport());
}

TEST_F(RenderTextureActivation, MovingAwayFromAMultisampledTextureResolvesIt)
{
    RenderTexture& multisampled = Make(64, 64, 4);
    RenderTexture& plain = Make(64, 64);
    // The first activation also makes the surfaces, including the separate resolve surface that
    // four samples call for.
    ASSERT_TRUE(RenderTexture::SetActive(&multisampled));
    ASSERT_NE(nullptr, multisampled.GetResolveSurface());
    EXPECT_TRUE(m_Device.resolves.empty());
    ASSERT_TRUE(RenderTexture::SetActive(&multisampled));
    EXPECT_TRUE(m_Device.resolves.empty()) << "the same target stays";
    ASSERT_TRUE(RenderTexture::SetActive(&plain));
    ASSERT_EQ(1u, m_Device.resolves.size());
    EXPECT_EQ(multisampled.GetColorSurface(), m_Device.resolves[0].first);
    EXPECT_EQ(multisampled.GetResolveSurface(), m_Device.resolves[0].second);
    // The count stays at the one resolve recorded above, because the target being left has a
    // single sample.
    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_EQ(1u, m_Device.resolves.size()) << "a single-sampled texture needs no resolve";
}

// The sample count halves until the colour format's mask (the sRGB one for
// sRGB textures) and the depth format's mask both have its bit.
TEST_F(RenderTextureActivation, SamplesHalveUntilTheFormatsMasksTakeThem)
{
    constexpr uint32_t kUpToTwo = (1u << 1) | (1u << 2);
    constexpr uint32_t kUpToFour = kUpToTwo | (1u << 4);
    // Each case asks for 8 samples, which no mask has. The first drops to 4, where both masks
    // agree; the second goes on to 2 because of the colour mask. The fourth is sRGB, so the narrow
    // plain mask is ignored and 4 stands. In the last the depth mask has only bit 1, which forces
    // a single sample.
    const struct
    {
        uint32_t colorMask;
        uint32_t srgbMask;
        uint32_t depthMask;
        bool sRGB;
        int expectedSamples;
    } cases[] = {
        {kUpToFour, kUpToFour, kUpToFour, false, 4}, {kUpToTwo, kUpToFour, kUpToFour, false, 2},
        {kUpToFour, kUpToTwo, kUpToFour, true, 2},   {kUpToTwo, kUpToFour, kUpToFour, true, 4},
        {kUpToFour, kUpToFour, 1u << 1, false, 1},
    };
    // sRGB render textures exist in linear colour space only.
    SetActiveColorSpaceQuery([] { return kActiveColorSpaceLinear; });
    DeviceCaps& caps = GetDeviceCaps();
    for (const auto& c : cases)
    {
        caps.sampleMasks[0] = c.colorMask;
        caps.sampleMasksSRGB[0] = c.srgbMask;
        // The index has to match the depth format given to the texture below, or the mask under
        // test would not be the one consulted.
        caps.depthSampleMasks[2] = c.depthMask;
        RenderTexture& texture = Make(64, 64, 8);
        texture.SetDepthFormat(2);
        texture.SetSRGB(c.sRGB);
        ASSERT_EQ(c.sRGB, texture.GetSRGB());
        ASSERT_TRUE(texture.Create());
        EXPECT_EQ(c.expectedSamples, texture.GetColorSurface()->samples) << c.colorMask << " " << c.sRGB;
        texture.Release();
    }
    // The query is global, so it is taken out again before other tests run.
    SetActiveColorSpaceQuery(nullptr);
}

TEST_F(RenderTextureActivation, BothSurfacesAreNamedAfterTheTexture)
{
    RenderTexture& texture = Make(32, 32);
    texture.SetName("Mirror");
    ASSERT_TRUE(texture.Create());
    using Named = std::pair<RenderSurfaceBase*, std::string>;
    // Comparing the whole list also fixes the order, colour before depth, and rules out any
    // further naming call.
    EXPECT_EQ((std::vector<Named>{{texture.GetColorSurface(), "Mirror"}, {texture.GetDepthSurface(), "Mirror"}}),
              m_Device.names);
    texture.Release();
}

// A device whose targets start at the top left inverts no projection for a
// render texture, keeps its viewport (a render texture's viewport is never
// flipped) and keeps texel heights.
TEST_F(RenderTextureActivation, TopLeftTargetsNeedNoInversion)
{
    // Lives on the stack while the device points at it, so the device has to let go of it before
    // the test returns.
    RenderSurfaceBase backBuffer;
    backBuffer.width = 300;
    backBuffer.height = 200;
    backBuffer.backBuffer = 1;
    m_Device.SetBackBuffer(&backBuffer, nullptr);
    m_Device.SetTopLeftTargets(true);
    RenderTexture& texture = Make(128, 32);
    ASSERT_TRUE(RenderTexture::SetActive(&texture));
    ExpectRect({0, 0, 128, 32}, m_Device.GetViewport());
    EXPECT_FALSE(m_Device.GetInvertProjectionMatrix());
    const float texelHeight = texture.GetTexEnvSource().texelSize[1];
    // Passes the orientation that the sign of the height already expresses, so the value must come
    // back unchanged.
    texture.SetUVFlipped(texelHeight < 0.0f);
    EXPECT_EQ(texelHeight, texture.GetTexEnvSource().texelSize[1]);

    // The target moves off the texture while the flag still holds, and the pointer to the local
    // surface is dropped last.
    RenderTexture::SetActive(nullptr);
    m_Device.SetTopLeftTargets(false);
    m_Device.SetBackBuffer(nullptr, nullptr);
}
