// A halo drawn by the scene's halo manager on Mesa with the built-in halo
// shader and the built-in fall-off texture, onto a black target: the disc
// is brightest at its centre, fades towards its rim and leaves the corners
// outside it black.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/RenderSettings/HaloManager.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/Renderers/GLES/GLESDrawingTest.h"
#include "Tests/Runtime/Textures/BuiltinTexturesTestSupport.h"

namespace
{
std::string HaloShaderText()
{
    std::ifstream file(std::string(MOXEL_CONTENT_FOLDER) + "/Resources/Shaders/Internal-Halo.shader");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int32_t g_HaloMaterial = 0;

const VertexChannelMap* SetHaloPass(const char*, ShaderPassContext& context)
{
    Material* material = DynamicObjectCast<Material>(Object::IDToPointer(g_HaloMaterial));
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    return shader != nullptr ? material->SetPassWithShader(0, shader, context, shader->GetActiveSubShaderIndex())
                             : nullptr;
}

class HaloDrawingGLESTest : public GLESDrawingTest
{
protected:
    void SetUp() override
    {
        GLESDrawingTest::SetUp();
        ResetBuiltinTextureState();
        InitializeBuiltinTextures();
        const std::string text = HaloShaderText();
        ASSERT_FALSE(text.empty());
        g_HaloMaterial = MakeMaterial(text.c_str(), 1.0f, 1.0f, 1.0f).GetInstanceID();
        CameraServices services;
        services.setEffectShaderPass = &SetHaloPass;
        SetCameraServices(services);
        // The render settings hand the built-in fall-off to shaders.
        Texture2D* falloff = GetBuiltinHaloTexture();
        ASSERT_NE(nullptr, falloff);
        GetDefaultPassContext().properties.SetTexture(GetPropertyNameIndex("_HaloFalloff"),
                                                      &falloff->GetTexEnvSource());
    }
    void TearDown() override
    {
        GetRenderManager().SetCurrentCameraID(0);
        SetCameraServices(CameraServices());
        DestroyBuiltinTextures();
        GLESDrawingTest::TearDown();
    }
};

TEST_F(HaloDrawingGLESTest, AHaloIsBrighterAtItsCentreThanAtItsRim)
{
    RendererObject holder;
    holder.Renderer().SetEnabled(false);
    Camera& camera = MakeCamera(holder);
    GetRenderManager().SetCurrentCameraID(camera.GetInstanceID());
    HaloManager& halos = Keep(ProduceObject<HaloManager>());
    // Six units in front of the camera, well beyond its fade-out distance,
    // 0.8 units wide each way: the disc spans about pixels 6 to 58.
    halos.UpdateHalo(halos.AddHalo(), ColorRGBA32(255, 200, 100, 255), 1u, Vector3f(0.0f, 0.0f, 5.0f), 0.8f);

    m_Device->SetViewport({0, 0, kGLESDrawingSize, kGLESDrawingSize});
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    m_Device->Clear(kGfxClearColor, black, 1.0f, 0);
    m_Device->SetViewMatrix(camera.GetWorldToCameraMatrix());
    m_Device->SetProjectionMatrix(camera.GetProjectionMatrix());
    CullResults results;
    halos.RenderRenderable(results, GetDefaultPassContext());
    Image image(kGLESDrawingSize, kGLESDrawingSize, kTexFormatRGBA32);
    ASSERT_TRUE(m_Device->ReadbackImage(image, 0, 0, kGLESDrawingSize, kGLESDrawingSize, 0, 0));
    if (const char* keep = std::getenv("MOXEL_TEST_PNG_FOLDER"))
    {
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png.width = kGLESDrawingSize;
        png.height = kGLESDrawingSize;
        png.format = PNG_FORMAT_RGBA;
        const std::string path = std::string(keep) + "/halo.png";
        png_image_write_to_file(&png, path.c_str(), 0, image.GetImageData(), -kGLESDrawingSize * 4, nullptr);
    }

    auto red = [&image](int x, int y) {
        return static_cast<int>(image.GetRowPtr(y)[x * 4]);
    };
    auto green = [&image](int x, int y) {
        return static_cast<int>(image.GetRowPtr(y)[x * 4 + 1]);
    };
    const int centre = kGLESDrawingSize / 2;
    // The fall-off is 1 - r² of the distance from the middle: near 1 at the
    // centre, about 0.4 three quarters out, 0 at the rim and beyond.
    EXPECT_GE(red(centre, centre), 230);
    EXPECT_NEAR(200 * red(centre, centre) / 255, green(centre, centre), 4) << "the halo's own colour";
    const int threeQuarters = centre + 19;
    EXPECT_LT(red(threeQuarters, centre), red(centre, centre) - 80);
    EXPECT_GT(red(threeQuarters, centre), 40);
    EXPECT_LT(red(centre, threeQuarters), red(centre, centre) - 80) << "round, not only along x";
    EXPECT_LE(red(centre + 26, centre), 20) << "dark at the rim";
    ExpectPixel(image, 1, 1, Rgba{0, 0, 0, 255});
    ExpectPixel(image, kGLESDrawingSize - 2, kGLESDrawingSize - 2, Rgba{0, 0, 0, 255});
}
}  // namespace
