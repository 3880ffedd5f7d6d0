// A screen image drawn by a camera's GUI layer on Mesa with the built-in GUI
// texture shader through the player's camera services: the texture shows
// as it is under the neutral tint, in exactly the pixels its inset gives,
// over the untouched background, and a tint darkens it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "Runtime/Camera/GUIElementRegistry.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Player/PlayerCameraServices.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/Renderers/GLES/GLESDrawingTest.h"
#include "Tests/Runtime/Shaders/ScopedScriptMapper.h"

namespace
{
constexpr int kTexels = 8;
constexpr int kAwakeFromCode = 4;
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kBlack{0, 0, 0};

class GUITextureDrawingGLESTest : public GLESDrawingTest
{
protected:
    void SetUp() override
    {
        GLESDrawingTest::SetUp();
        GetGUIElementRegistry().Clear();
        m_Mapper = std::make_unique<ScopedScriptMapper>();
        Shader& shader = Keep(ProduceObject<Shader>());
        const std::string text = ContentText("Resources/Shaders/Internal-GUITexture.shader");
        ASSERT_FALSE(text.empty());
        ScopedShaderGlobals::SetShaderText(shader, text.c_str());
        m_Mapper->Name(shader, "Hidden/Internal-GUITexture");
        InstallPlayerCameraServices();
        // Red on the left half, blue on the right.
        m_Texture = &Keep(CreateTexture2DFromCode(kAwakeFromCode, kMemTextureId));
        m_Texture->InitTexture(kTexels, kTexels, kTexFormatRGBA32, 0, 1, 0);
        uint8_t* pixels = m_Texture->GetImageData(0);
        for (int i = 0; i < kTexels * kTexels; ++i)
        {
            const bool left = i % kTexels < kTexels / 2;
            pixels[i * 4 + 0] = left ? 255 : 0;
            pixels[i * 4 + 1] = 0;
            pixels[i * 4 + 2] = left ? 0 : 255;
            pixels[i * 4 + 3] = 255;
        }
        m_Texture->SetFilterMode(0);
        m_Texture->Apply(false, false);
        m_Camera = &MakeCamera(m_CameraHolder);
        m_Layer =
            static_cast<GUILayer*>(AddComponentToGameObject(m_CameraHolder.GameObject(), GUILayer::kClassID, nullptr));
        m_ImageHolder.Renderer().SetEnabled(false);
        m_ImageHolder.GetTransform().SetLocalPosition(Vector3f(0.5f, 0.5f, 0.0f));
        m_ImageHolder.GetTransform().SetLocalScale(Vector3f(0.0f, 0.0f, 1.0f));
        m_Image = static_cast<GUITexture*>(
            AddComponentToGameObject(m_ImageHolder.GameObject(), GUITexture::kClassID, nullptr));
        m_Image->SetTexture(m_Texture->GetInstanceID());
        // 32 × 32 pixels centred on the 64 × 64 target: x and y 16 to 48.
        m_Image->GetPixelInset() = Rectf{-16.0f, -16.0f, 32.0f, 32.0f};
    }
    void TearDown() override
    {
        UninstallPlayerCameraServices();
        // The shared material goes with this test's shader.
        CleanupEffectShaderMaterials();
        m_Mapper.reset();
        GetGUIElementRegistry().Clear();
        GLESDrawingTest::TearDown();
    }

    Image DrawLayer()
    {
        m_Device->SetViewport({0, 0, kGLESDrawingSize, kGLESDrawingSize});
        const float background[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        m_Device->Clear(kGfxClearColor, background, 1.0f, 0);
        m_Layer->RenderGUILayer();
        Image image(kGLESDrawingSize, kGLESDrawingSize, kTexFormatRGBA32);
        EXPECT_TRUE(m_Device->ReadbackImage(image, 0, 0, kGLESDrawingSize, kGLESDrawingSize, 0, 0));
        return image;
    }

    static void ExpectColor(const Image& image, int x, int y, const Rgb& expected)
    {
        const uint8_t* p = image.GetRowPtr(y) + x * 4;
        EXPECT_NEAR(expected.r, p[0], kChannelTolerance) << "at (" << x << ", " << y << ")";
        EXPECT_NEAR(expected.g, p[1], kChannelTolerance) << "at (" << x << ", " << y << ")";
        EXPECT_NEAR(expected.b, p[2], kChannelTolerance) << "at (" << x << ", " << y << ")";
    }

    std::unique_ptr<ScopedScriptMapper> m_Mapper;
    Texture2D* m_Texture = nullptr;
    RendererObject m_CameraHolder;
    RendererObject m_ImageHolder;
    Camera* m_Camera = nullptr;
    GUILayer* m_Layer = nullptr;
    GUITexture* m_Image = nullptr;
};

TEST_F(GUITextureDrawingGLESTest, TheNeutralTintShowsTheTextureInTheInsetsPixels)
{
    const Image image = DrawLayer();
    ExpectColor(image, 16, 16, kRed);
    ExpectColor(image, 31, 47, kRed);
    ExpectColor(image, 32, 16, kBlue);
    ExpectColor(image, 47, 47, kBlue);
    // The rectangle's right and top edges are outside it.
    for (const auto& [x, y] : {std::pair{15, 30}, std::pair{48, 30}, std::pair{30, 15}, std::pair{30, 48}})
        ExpectColor(image, x, y, kBlack);
}

TEST_F(GUITextureDrawingGLESTest, ADarkerTintDarkensTheTextureAndBlendsByItsAlpha)
{
    // Red 0.25 doubled is half the texture's red; alpha 0.25 doubled blends
    // half of it over the black background.
    m_Image->SetColor(ColorRGBAf{0.25f, 0.5f, 0.5f, 0.25f});
    const Image image = DrawLayer();
    ExpectColor(image, 20, 30, Rgb{64, 0, 0});
    ExpectColor(image, 40, 30, Rgb{0, 0, 128});
}
}  // namespace
