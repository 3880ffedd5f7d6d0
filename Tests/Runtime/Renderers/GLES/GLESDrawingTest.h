// Drawing through a camera on Mesa's GLES context into a 64 x 64 target:
// the context, device and target of one test (with a depth buffer when the
// fixture asks for one), materials of test shaders, an orthographic camera
// over the target, and the target read back (and written as PNG) after the
// camera's cull and render loop.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/EGLContext/EGLContextGLES.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Renderers/CameraSceneDrawing.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shadrix/GrabPass.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"

constexpr int kGLESDrawingSize = 64;

struct Rgba
{
    int r, g, b, a;
};

struct Rgb
{
    int r, g, b;
};

// How far a read-back channel may be from the colour drawn, after the
// target's 8-bit rounding.
constexpr int kChannelTolerance = 2;

// A point in view units (-1 to 1) as a pixel of the target.
inline int Pixel(float unit) { return static_cast<int>((unit + 1.0f) * 0.5f * kGLESDrawingSize); }

// Vertex colour only, for both levels.
inline const char* const kVertexColorShader =
    "Shader \"Test/VertexColor\" { SubShader { Pass { Cull Off ZTest Always Program \"vp\" {"
    " SubProgram \"gles \" { \"!!GLES\n"
    "#ifdef VERTEX\nattribute vec4 _glesVertex;\nattribute vec4 _glesColor;\n"
    "uniform highp mat4 glstate_matrix_mvp;\nvarying lowp vec4 tint;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; tint = _glesColor; }\n#endif\n"
    "#ifdef FRAGMENT\nvarying lowp vec4 tint;\nvoid main() { gl_FragColor = tint; }\n#endif\n\" }"
    " SubProgram \"gles3 \" { \"!!GLES3\n"
    "#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\nin lowp vec4 _glesColor;\n"
    "uniform highp mat4 glstate_matrix_mvp;\nout lowp vec4 tint;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; tint = _glesColor; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nin lowp vec4 tint;\nout vec4 color;\n"
    "void main() { color = tint; }\n#endif\n\" } } } } }";

// A file of the game's content folder as text: the shaders the tests draw with.
inline std::string ContentText(const char* path)
{
    std::ifstream file(std::string(MOXEL_CONTENT_FOLDER) + "/" + path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class GLESDrawingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "moxel-gles-drawing-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        m_Folder = pattern;
        SetCachesFolderPath(m_Folder.c_str());
        ASSERT_TRUE(CreateMasterGLESContext(kRenderingAPIOpenGLES3));
        m_ContextMade = true;
        m_Device = CreateGfxDeviceGLES(DeviceLevel());
        ASSERT_NE(nullptr, m_Device);
        SetGfxDevice(m_Device);
        CreateRenderBufferManager();
        m_Target = ProduceObject<RenderTexture>(0, kMemTextureId);
        ASSERT_NE(nullptr, m_Target);
        m_Target->Reset();
        m_Target->SetWidth(kGLESDrawingSize);
        m_Target->SetHeight(kGLESDrawingSize);
        const int depthFormat = TargetDepthFormat();
        if (depthFormat != 0)
            m_Target->SetDepthFormat(depthFormat);
        ASSERT_TRUE(m_Target->Create());
        m_Device->SetRenderTargets(SingleColorTargetSetup(m_Target->GetColorSurface(),
                                                          depthFormat != 0 ? m_Target->GetDepthSurface() : nullptr));
        m_Device->SetActiveRenderTexture(m_Target);
        GetRenderManager().SetWindowRect({0, 0, kGLESDrawingSize, kGLESDrawingSize});
        // As the player loads shaders: with their sub-shaders per rendering path.
        Shader::InstallBuildServices(true);
    }

    void TearDown() override
    {
        Shader::InstallBuildServices(false);
        GrabPass::EndOfFrame();
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (Object* object = Object::IDToPointer(*it))
                DestroySingleObject(object);
        if (m_Target != nullptr)
        {
            m_Device->SetRenderTargets(SingleColorTargetSetup(&GetDefaultColorSurface(), &GetDefaultDepthSurface()));
            m_Target->Release();
            DestroySingleObject(m_Target);
        }
        DestroyRenderBufferManager();
        if (m_Device != nullptr)
            SetGfxDevice(nullptr);
        if (m_ContextMade)
            DestroyMasterGLESContext();
        CreateNullGfxDevice();
        SetCachesFolderPath(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    // The target's depth format; 0 for a target without depth.
    virtual int TargetDepthFormat() const { return 0; }
    // The level the device asks for on the ES 3 context.
    virtual GLESLevel DeviceLevel() const { return kGLESLevel30; }

    template <class T> T& Keep(T* object)
    {
        m_Made.push_back(object->GetInstanceID());
        return *object;
    }

    Material& MakeMaterial(const char* shaderText, float r, float g, float b)
    {
        Shader& shader = Keep(ProduceObject<Shader>());
        ScopedShaderGlobals::SetShaderText(shader, shaderText);
        return MakeMaterial(shader, r, g, b);
    }

    // Materials of one shader, as a scene's materials share theirs.
    Material& MakeMaterial(Shader& shader, float r, float g, float b)
    {
        Material& material = Keep(Material::CreateMaterial(&shader, 0));
        material.SetColor(GetPropertyNameIndex("_Color"), ColorRGBAf(r, g, b, 1.0f));
        return material;
    }

    // An orthographic camera over x and y from -1 to 1, looking down +z.
    Camera& MakeCamera(RendererObject& holder)
    {
        auto& camera = *static_cast<Camera*>(AddComponentToGameObject(holder.GameObject(), Camera::kClassID, nullptr));
        holder.GetTransform().SetLocalPosition(Vector3f(0, 0, -1));
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(1.0f);
        camera.SetClearFlags(Camera::kSolidColor);
        return camera;
    }

    Image DrawAndRead(Camera& camera, const std::string& pngName)
    {
        Renderer::ProcessPendingSceneUpdates();
        // The camera's cull and matrices, drawn by the render loop into this
        // test's target.
        m_Device->SetViewport({0, 0, kGLESDrawingSize, kGLESDrawingSize});
        const float background[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        m_Device->Clear(kGfxClearColor | kGfxClearDepth, background, 1.0f, 0);
        m_Device->SetViewMatrix(camera.GetWorldToCameraMatrix());
        m_Device->SetProjectionMatrix(camera.GetProjectionMatrix());
        CullResults results;
        camera.Cull(results);
        DrawVisibleRenderers(camera, results, GetDefaultPassContext(), 0);
        Image image(kGLESDrawingSize, kGLESDrawingSize, kTexFormatRGBA32);
        EXPECT_TRUE(m_Device->ReadbackImage(image, 0, 0, kGLESDrawingSize, kGLESDrawingSize, 0, 0));
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png.width = kGLESDrawingSize;
        png.height = kGLESDrawingSize;
        png.format = PNG_FORMAT_RGBA;
        const std::string path = m_Folder + "/" + pngName;
        EXPECT_NE(0,
                  png_image_write_to_file(&png, path.c_str(), 0, image.GetImageData(), -kGLESDrawingSize * 4, nullptr));
        if (const char* keep = std::getenv("MOXEL_TEST_PNG_FOLDER"))
            std::filesystem::copy_file(path, std::string(keep) + "/" + pngName,
                                       std::filesystem::copy_options::overwrite_existing);
        return image;
    }

    static void ExpectPixel(const Image& image, int x, int y, const Rgba& expected, int tolerance = 2)
    {
        const uint8_t* p = image.GetRowPtr(y) + x * 4;
        const int actual[4] = {p[0], p[1], p[2], p[3]};
        const int wanted[4] = {expected.r, expected.g, expected.b, expected.a};
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_LE(std::abs(actual[channel] - wanted[channel]), tolerance)
                << "at (" << x << ", " << y << ") channel " << channel;
    }

    GfxDevice* m_Device = nullptr;
    RenderTexture* m_Target = nullptr;
    std::vector<int32_t> m_Made;
    std::string m_Folder;
    bool m_ContextMade = false;
};
