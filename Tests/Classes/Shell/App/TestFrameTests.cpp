// The test frame on a 64 x 64 headless screen: each part's pixels where the
// layout puts them, the textured quad's texels, the batched squares drawn as
// one dynamic batch, and the frame written as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <png.h>

#include "Classes/Shell/App/FramePng.h"
#include "Classes/Shell/App/TestFrame.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Platform/EGLContext/ScreenSurfaceGLES.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/FileSystem/FileSystem.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderGlobals.h"
#include "Runtime/Support/FastPropertyName.h"

namespace
{
constexpr int kSize = 64;

class TestFrameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "moxel-test-frame-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        m_Folder = pattern;
        SetCachesFolderPath(m_Folder.c_str());
        CleanupPropertyNames();
        InitializePropertyNames();
        // The frame's meshes are engine objects.
        ExecuteStaticInitializations();
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<Mesh>();
        Object::RunClassRegistration();
        SetHeadlessScreenSize(kSize, kSize);
        ASSERT_TRUE(CreateMasterGLESContext(kRenderingAPIOpenGLES3));
        GfxDevice* device = CreateGfxDeviceGLES(kGLESLevel30);
        ASSERT_NE(nullptr, device);
        SetGfxDevice(device);
        CreateTextureIdMap();
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        DestroyTextureIdMap();
        DestroyMasterGLESContext();
        SetHeadlessScreenSize(kDefaultScreenWidth, kDefaultScreenHeight);
        CleanupPropertyNames();
        SetCachesFolderPath(nullptr);
        ExecuteStaticCleanups();
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    // RGBA of the pixel at (u, v) in 0..1 of the screen.
    uint32_t PixelAt(float u, float v) const
    {
        const int x = static_cast<int>(u * kSize);
        const int y = static_cast<int>(v * kSize);
        const uint8_t* p = &m_Pixels[(static_cast<size_t>(y) * kSize + x) * 4];
        return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
               static_cast<uint32_t>(p[2]) << 8 | p[3];
    }

    std::string m_Folder;
    std::vector<uint8_t> m_Pixels = std::vector<uint8_t>(kSize * kSize * 4);
};

constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kGreen = 0x00FF00FFu;
constexpr uint32_t kBlue = 0x0000FFFFu;
constexpr uint32_t kBlack = 0x000000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kMagenta = 0xFF00FFFFu;
constexpr uint32_t kYellow = 0xFFFF00FFu;
constexpr uint32_t kCyan = 0x00FFFFFFu;
}  // namespace

TEST_F(TestFrameTest, EachPartLandsWhereTheLayoutSays)
{
    GfxDevice& device = GetGfxDevice();
    device.ResetFrameStats();
    ASSERT_TRUE(DrawTestFrame());
    ASSERT_TRUE(device.CaptureScreenshot(0, 0, kSize, kSize, m_Pixels.data()));

    using L = TestFrameLayout;
    EXPECT_EQ(kRed, PixelAt(L::kTriangleCentre[0], L::kTriangleCentre[1]));
    EXPECT_EQ(kGreen, PixelAt(L::kQuadCentre[0], L::kQuadCentre[1]));
    for (int i = 0; i < L::kBatchedSquares; ++i)
    {
        const float u = L::kSquaresStart + L::kSquaresStep * i;
        EXPECT_EQ(kBlue, PixelAt(u, L::kSquaresRow)) << i;
        // Between the squares the background shows.
        EXPECT_EQ(kBlack, PixelAt(u + L::kSquaresStep / 2, L::kSquaresRow)) << i;
    }
    // Every texel of the nearest-filtered checkerboard, at its centre.
    for (int row = 0; row < L::kCheckerTexels; ++row)
        for (int column = 0; column < L::kCheckerTexels; ++column)
            EXPECT_EQ(L::IsWhiteTexel(column, row) ? kWhite : kMagenta,
                      PixelAt(L::TexelCentre(0, column), L::TexelCentre(1, row)))
                << "texel " << column << ", " << row;
    // The panel: its triangle sub-mesh near the right angle, its quad sub-mesh's middle, the gap between.
    EXPECT_EQ(kYellow, PixelAt(L::kPanelTriangleLeft + 0.03f, L::kPanelRow - 0.03f));
    EXPECT_EQ(kCyan, PixelAt((L::kPanelQuadLeft + L::kPanelQuadRight) / 2, L::kPanelRow));
    EXPECT_EQ(kBlack, PixelAt((L::kPanelTriangleRight + L::kPanelQuadLeft) / 2, L::kPanelRow));
    // Outside the triangle's hypotenuse, the middle, and the corner beside the textured quad.
    EXPECT_EQ(kBlack, PixelAt(0.4f, 0.4f));
    EXPECT_EQ(kBlack, PixelAt(0.5f, 0.5f));
    EXPECT_EQ(kBlack, PixelAt(0.02f, 0.98f));

    const GfxDeviceStats::FrameCounters& counters = device.GetFrameStats().counters;
    EXPECT_EQ(1, counters.dynamicBatches.calls);
    EXPECT_EQ(L::kBatchedSquares, counters.dynamicBatches.objects);
    // The triangle, the quad, the batch, the panel's two sub-meshes and the textured quad.
    EXPECT_EQ(6, counters.drawCalls);

    const std::string png = m_Folder + "/test-frame.png";
    ASSERT_TRUE(WriteFramePng(png, kSize, kSize, m_Pixels.data()));
    EXPECT_GT(std::filesystem::file_size(png), 0u);
}

// A room-shader stand-in drawing its colour, and the error shader's magenta.
constexpr char kRoomColorShader[] = "Shader \"Pellmora/Room\" { Properties { _Color (\"C\", Color) = (1, 1, 1, 1) }"
                                    " SubShader { Pass { Program \"vp\" { SubProgram \"gles3 \" { \"!!GLES3\n"
                                    "#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\n"
                                    "uniform highp mat4 glstate_matrix_mvp;\n"
                                    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
                                    "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\n"
                                    "uniform mediump vec4 _Color;\nout vec4 color;\n"
                                    "void main() { color = _Color; }\n#endif\n\" } } } } }";
constexpr char kMagentaShader[] = "Shader \"Hidden/InternalErrorShader\" { SubShader { Pass { Program \"vp\" {"
                                  " SubProgram \"gles3 \" { \"!!GLES3\n"
                                  "#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\n"
                                  "uniform highp mat4 glstate_matrix_mvp;\n"
                                  "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
                                  "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nout vec4 color;\n"
                                  "void main() { color = vec4(1.0, 0.0, 1.0, 1.0); }\n#endif\n\" } } } } }";

Shader* ShaderFromText(const char* text)
{
    Shader* shader = ProduceObject<Shader>();
    shader->SetTextAndRefresh(TextAsset::ScriptString(text));
    return shader;
}

// The frame with the shader classes registered before the classes are run.
class MaterialTestFrameTest : public TestFrameTest
{
protected:
    void SetUp() override
    {
        RegisterClassCallbacksOf<TextAsset>();
        RegisterClassCallbacksOf<Shader>();
        RegisterClassCallbacksOf<Material>();
        TestFrameTest::SetUp();
    }
};

// The room's materials draw their colours through their own passes, in name
// order, and the material whose shader cannot run draws the error shader's magenta.
TEST_F(MaterialTestFrameTest, MaterialQuadsDrawThroughTheMaterialsPasses)
{
    InitializeShaderGlobals();
    Shader::InstallBuildServices(true);
    Shader::SetBuiltinShaderLoader([](const char*) { return ShaderFromText(kMagentaShader); });
    Shader* room = ShaderFromText(kRoomColorShader);
    Material* second = Material::CreateMaterial(room, 0);
    second->SetName("Wall");
    second->SetColor(GetPropertyNameIndex("_Color"), ColorRGBAf{0.0f, 1.0f, 1.0f, 1.0f});
    Material* first = Material::CreateMaterial(room, 0);
    first->SetName("Floor");
    first->SetColor(GetPropertyNameIndex("_Color"), ColorRGBAf{1.0f, 1.0f, 0.0f, 1.0f});

    ASSERT_TRUE(DrawTestFrame());
    ASSERT_TRUE(GetGfxDevice().CaptureScreenshot(0, 0, kSize, kSize, m_Pixels.data()));
    using L = TestFrameLayout;
    EXPECT_EQ(kYellow, PixelAt(L::MaterialQuadCentre(0, 0), L::MaterialQuadCentre(1, 0)));
    EXPECT_EQ(kCyan, PixelAt(L::MaterialQuadCentre(0, 1), L::MaterialQuadCentre(1, 1)));
    EXPECT_EQ(kMagenta, PixelAt(L::MaterialQuadCentre(0, 2), L::MaterialQuadCentre(1, 2)));
    EXPECT_EQ(kBlack, PixelAt(L::MaterialQuadCentre(0, 3), L::MaterialQuadCentre(1, 3)));

    for (int classID : {Material::kClassID, Shader::kClassID})
    {
        DynamicArray<Object*> objects;
        Object::FindAllDerivedObjectsArray(classID, objects, false);
        for (Object* object : objects)
            DestroySingleObject(object);
    }
    Shader::Shutdown();
    Shader::SetBuiltinShaderLoader(nullptr);
    CleanupShaderGlobals();
}

// The engine's screenshot reads the finished frame back through the device
// and its writer thread stores it as RGB, the screen's top row first.
TEST_F(TestFrameTest, AScreenshotOfTheFrameIsWrittenThroughTheDevicesReadback)
{
    // The persistent data folder is found through the file system.
    const bool ownFileSystem = GetFileSystem() == nullptr;
    if (ownFileSystem)
        CreateFileSystem();
    SetDocumentsFolderPath(m_Folder.c_str());
    GetRenderManager().SetWindowRect(RenderWindowRect{0, 0, kSize, kSize});
    ASSERT_TRUE(DrawTestFrame());
    ASSERT_TRUE(RequestScreenshot("frame.png", 1));
    CaptureScreenshotNow();
    WaitForScreenshotWriter();
    GetRenderManager().SetWindowRect(RenderWindowRect{});
    SetDocumentsFolderPath(nullptr);
    if (ownFileSystem)
        DestroyFileSystem();

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (m_Folder + "/frame.png").c_str()));
    EXPECT_EQ(0u, image.format & PNG_FORMAT_FLAG_ALPHA);
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> file(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, file.data(), 0, nullptr));
    ASSERT_EQ(static_cast<uint32_t>(kSize), image.width);
    // The file's rows run top to bottom, the readback's bottom to top.
    for (int y = 0; y < kSize; ++y)
        std::copy_n(&file[static_cast<size_t>(kSize - 1 - y) * kSize * 4], kSize * 4,
                    &m_Pixels[static_cast<size_t>(y) * kSize * 4]);
    using L = TestFrameLayout;
    EXPECT_EQ(kRed, PixelAt(L::kTriangleCentre[0], L::kTriangleCentre[1]));
    EXPECT_EQ(kGreen, PixelAt(L::kQuadCentre[0], L::kQuadCentre[1]));
    EXPECT_EQ(kWhite, PixelAt(L::TexelCentre(0, 0), L::TexelCentre(1, 0)));
    EXPECT_EQ(kMagenta, PixelAt(L::TexelCentre(0, 1), L::TexelCentre(1, 0)));
    EXPECT_EQ(kBlack, PixelAt(0.5f, 0.5f));
}
