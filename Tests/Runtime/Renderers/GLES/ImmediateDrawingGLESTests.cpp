// Immediate clears and blits on Mesa: a temporary render texture of the
// pool cleared whole through the device and over a partial viewport with
// the built-in clear shader's quad, and the built-in textures drawn in a row
// into the back buffer with the blit quad. Pixels are compared with the
// textures' analytic values and the frame is written as PNG.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Renderers/ImmediateClears.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"
#include "Tests/Runtime/Shaders/Shadrix/ContentShaderBuilds.h"
#include "Tests/Runtime/Textures/BuiltinTexturesTestSupport.h"

namespace
{
// Clears and draws through the immediate-mode helpers on a real ES 3 device, then reads the pixels
// back and compares them with known colours. The fixture brings up the context, device, render
// buffer pool and built-in textures, and supplies two shaders: the clear shader, reached through
// the built-in shader loader, and a blit shader the second test sets itself. It binds no target,
// so each test binds its own before it clears. The viewport set on the device decides where a
// clear or quad lands, which makes the order of viewport, pass and draw matter.
constexpr int kTargetSize = 64;
constexpr int kCell = 32;

// Samples _MainTex at the blit quad's coordinates; with _AlphaAsGrey 1 the
// texture's alpha shows as grey (the halo is alpha only).
const char* const kBlitShader =
    "Shader \"Test/Blit\" { Properties { _MainTex (\"T\", 2D) = \"white\" {} _AlphaAsGrey (\"A\", Float) = 0 }"
    " SubShader { Pass { Cull Off ZTest Always ZWrite Off Program \"vp\" { SubProgram \"gles3 \" { \"!!GLES3\n"
    "#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\nin highp vec4 _glesMultiTexCoord0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\nout highp vec2 uv;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nuniform sampler2D _MainTex;\n"
    "uniform mediump float _AlphaAsGrey;\nin highp vec2 uv;\nout vec4 color;\n"
    "void main() { vec4 t = texture(_MainTex, uv);"
    " color = mix(vec4(t.rgb, 1.0), vec4(t.aaa, 1.0), _AlphaAsGrey); }\n#endif\n\" } } } } }";

// The built-in textures drawn, with the colour expected at each cell's centre.
struct BuiltinCell
{
    // Must equal the texture object's name exactly, since FindBuiltin compares with strcmp.
    const char* name;
    Rgb centre;
    // Passed to the blit shader as 1 or 0. The halo row needs it: its shape is in the alpha, which
    // then reads back as 255 in each colour channel at the centre.
    bool alphaAsGrey;
};
const BuiltinCell kCells[] = {
    {"MoxelWhite", {255, 255, 255}, false},     {"MoxelBlack", {0, 0, 0}, false},
    {"MoxelGrey", {127, 127, 127}, false},      {"MoxelRed", {255, 0, 0}, false},
    {"MoxelNormalMap", {127, 127, 255}, false}, {"MoxelHalo", {255, 255, 255}, true},
};
// Derived from the table, so a new row widens the frame by itself: six rows of 32 pixels give a
// frame 192 wide.
constexpr int kCellCount = static_cast<int>(sizeof(kCells) / sizeof(kCells[0]));
constexpr int kFrameWidth = kCell * kCellCount;

// The loader lambda captures nothing, so it can reach the shader only through a variable at file
// level.
Shader* g_ClearShader = nullptr;

// Goes through the IDs of the loaded Texture2D objects and returns the first with this name, or
// null when none has it. The cast relies on the query having asked for Texture2D's class ID.
Texture2D* FindBuiltin(const char* name)
{
    InstanceIDList ids;
    Object::FindAllDerivedObjectIDs(Texture2D::kClassID, &ids, false);
    for (int32_t id : ids)
    {
        Object* object = Object::IDToPointer(id);
        if (object != nullptr && std::strcmp(object->GetName(), name) == 0)
            return static_cast<Texture2D*>(object);
    }
    return nullptr;
}

class ImmediateDrawingGLESTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateMasterGLESContext(kRenderingAPIOpenGLES3));
        m_ContextMade = true;
        m_Device = CreateGfxDeviceGLES(kGLESLevel30);
        ASSERT_NE(nullptr, m_Device);
        SetGfxDevice(m_Device);
        CreateRenderBufferManager();
        InitializeBuiltinTextures();
        g_ClearShader = ProduceObject<Shader>();
        ScopedShaderGlobals::SetShaderText(*g_ClearShader,
                                           ReadContentShaderText("Resources/Shaders/Internal-Clear.shader"));
        // Answers for one name only; a request for another built-in shader gets null. The pointer
        // is read when the loader is called, not when it is installed.
        Shader::SetBuiltinShaderLoader([](const char* name) -> Shader* {
            return std::strcmp(name, "Internal-Clear.shader") == 0 ? g_ClearShader : nullptr;
        });
        m_BlitShader = ProduceObject<Shader>();
        ScopedShaderGlobals::SetShaderText(*m_BlitShader, kBlitShader);
    }

    void TearDown() override
    {
        // Either pointer is still null if SetUp stopped early. The shaders are destroyed while the
        // device and its context still exist.
        for (Shader* shader : {m_BlitShader, g_ClearShader})
            if (shader != nullptr)
                DestroySingleObject(shader);
        // Unlike m_BlitShader, this pointer outlives the fixture. Left set, it would be destroyed
        // a second time if the next test's SetUp failed before making a new shader.
        g_ClearShader = nullptr;
        Shader::SetBuiltinShaderLoader(nullptr);
        Shader::Shutdown();
        DestroyBuiltinTextures();
        DestroyRenderBufferManager();
        if (m_Device != nullptr)
        {
            m_Device->SetRenderTargets(SingleColorTargetSetup(&GetDefaultColorSurface(), &GetDefaultDepthSurface()));
            SetGfxDevice(nullptr);
        }
        if (m_ContextMade)
            DestroyMasterGLESContext();
        CreateNullGfxDevice();
    }

    // Reads from the corner at 0, 0 of whatever target is bound. A failed readback is recorded but
    // does not stop the test, so the comparisons after it still run.
    Image Read(int width, int height)
    {
        Image image(width, height, kTexFormatRGBA32);
        EXPECT_TRUE(m_Device->ReadbackImage(image, 0, 0, width, height, 0, 0));
        return image;
    }

    // A pixel takes four bytes, so x is scaled by 4 within the row. Alpha, the fourth byte, is not
    // compared.
    static void ExpectPixel(const Image& image, int x, int y, const Rgb& expected, const char* what)
    {
        const uint8_t* p = image.GetRowPtr(y) + x * 4;
        EXPECT_NEAR(expected.r, p[0], kChannelTolerance) << what << " at " << x << ", " << y;
        EXPECT_NEAR(expected.g, p[1], kChannelTolerance) << what << " at " << x << ", " << y;
        EXPECT_NEAR(expected.b, p[2], kChannelTolerance) << what << " at " << x << ", " << y;
    }

    // Row 0 of the image is the bottom of the picture: PNG rows go top first.
    static void WritePng(const Image& image, int width, int height, const std::string& name)
    {
        const std::string path = (std::filesystem::temp_directory_path() / name).string();
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png.width = static_cast<png_uint_32>(width);
        png.height = static_cast<png_uint_32>(height);
        png.format = PNG_FORMAT_RGBA;
        // A negative stride tells libpng that the buffer starts with the bottom row. For the 192
        // pixel frame it is -768 bytes.
        EXPECT_NE(0, png_image_write_to_file(&png, path.c_str(), 0, image.GetImageData(), -width * 4, nullptr));
        // The copy is made before the temporary file is removed, and is the only one that remains.
        if (const char* keep = std::getenv("MOXEL_TEST_PNG_FOLDER"))
            std::filesystem::copy_file(path, std::string(keep) + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(path);
    }

    GfxDevice* m_Device = nullptr;
    bool m_ContextMade = false;
    Shader* m_BlitShader = nullptr;
};
}  // namespace

TEST_F(ImmediateDrawingGLESTest, APartialViewportIsClearedByTheQuadAndTheWholeTargetByTheDevice)
{
    // The buffer is borrowed from the pool and goes back through ReleaseTempBuffer at the end of
    // the test.
    RenderTexture* target = GetRenderBufferManager()->GetTempBuffer(kTargetSize, kTargetSize, 0, 0, 0, 0, 1);
    ASSERT_NE(nullptr, target);
    ASSERT_TRUE(target->Create());
    m_Device->SetRenderTargets(SingleColorTargetSetup(target->GetColorSurface(), nullptr));

    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    m_Device->SetViewport({0, 0, kTargetSize, kTargetSize});
    // ClearRenderTarget takes no rectangle, so the viewport has to be set before the call. This
    // one spans the whole target, the next starts at x 16 and is 48 wide.
    ClearRenderTarget(kGfxClearColor, red, 1.0f, 0, GetDefaultPassContext());
    // The quad covers the viewport only; glClear would clear the whole target.
    m_Device->SetViewport({16, 0, kTargetSize - 16, kTargetSize});
    ClearRenderTarget(kGfxClearColor, green, 1.0f, 0, GetDefaultPassContext());
    m_Device->SetViewport({0, 0, kTargetSize, kTargetSize});

    const Image image = Read(kTargetSize, kTargetSize);
    // The bottom, middle and top rows (0, 32 and 63) show that the clears reach the full height.
    // Columns 15 and 16 lie on either side of the partial viewport's left edge, so a shift of one
    // pixel fails.
    for (int y : {0, kTargetSize / 2, kTargetSize - 1})
    {
        ExpectPixel(image, 0, y, {255, 0, 0}, "device clear");
        ExpectPixel(image, 15, y, {255, 0, 0}, "device clear");
        ExpectPixel(image, 16, y, {0, 255, 0}, "clear quad");
        ExpectPixel(image, kTargetSize - 1, y, {0, 255, 0}, "clear quad");
    }
    GetRenderBufferManager()->ReleaseTempBuffer(target);
}

TEST_F(ImmediateDrawingGLESTest, TheBuiltinTexturesBlitIntoTheBackBufferWithTheirValues)
{
    m_Device->SetRenderTargets(SingleColorTargetSetup(&GetDefaultColorSurface(), &GetDefaultDepthSurface()));
    m_Device->SetViewport({0, 0, kFrameWidth, kCell});
    // About 51, 77 and 102 in 8 bits, unlike any expected centre, so a cell that was never drawn
    // cannot pass.
    const float background[4] = {0.2f, 0.3f, 0.4f, 1.0f};
    ClearRenderTarget(kGfxClearColor | kGfxClearDepth, background, 1.0f, 0, GetDefaultPassContext());

    const int mainTex = GetPropertyNameIndex("_MainTex");
    const int alphaAsGrey = GetPropertyNameIndex("_AlphaAsGrey");
    // One sheet serves all cells, so both properties are set anew for each; otherwise a cell would
    // keep the texture or the alpha switch of the one before. It is released after the last draw.
    Shadrix::PropertySheet* sheet = m_BlitShader->CreatePropertySheet();
    ASSERT_NE(nullptr, sheet);
    for (int cell = 0; cell < kCellCount; ++cell)
    {
        Texture2D* texture = FindBuiltin(kCells[cell].name);
        ASSERT_NE(nullptr, texture) << kCells[cell].name;
        sheet->SetTexture(mainTex, &texture->GetTexEnvSource());
        sheet->SetFloat(alphaAsGrey, kCells[cell].alphaAsGrey ? 1.0f : 0.0f);
        // Confines the full-screen quad to one cell: cell 2 covers x 64 to 95.
        m_Device->SetViewport({cell * kCell, 0, kCell, kCell});
        // Declared before the projection is loaded and alive until the end of the iteration, so it
        // spans both the pass and the draw.
        DeviceMatrixScope matrices;
        LoadFullscreenOrtho(false, -1.0f, 100.0f);
        // The pass is set after the sheet is filled and the matrices are loaded, because the quad
        // is drawn with the state it applies. A null channel map means there is no usable pass,
        // and the test stops before drawing.
        const VertexChannelMap* channels =
            m_BlitShader->SetPass(m_BlitShader->GetActiveSubShaderIndex(), 0, 0, sheet, GetDefaultPassContext());
        ASSERT_NE(nullptr, channels);
        DrawBlitQuad(false, 1.0f, 1.0f);
    }
    sheet->Release();

    m_Device->SetViewport({0, 0, kFrameWidth, kCell});
    const Image frame = Read(kFrameWidth, kCell);
    // Samples the middle of each cell, for example x 176, y 16 for cell 5, where the halo is at
    // its brightest.
    for (int cell = 0; cell < kCellCount; ++cell)
        ExpectPixel(frame, cell * kCell + kCell / 2, kCell / 2, kCells[cell].centre, kCells[cell].name);
    // Failed pixel checks do not end the test, so the picture is written for a wrong frame too.
    WritePng(frame, kFrameWidth, kCell, "builtin-textures-blit.png");
}
