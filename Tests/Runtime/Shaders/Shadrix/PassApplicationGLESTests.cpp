// Passes of a hand-built shader made current on a headless OpenGL ES 3.0
// device: an opaque quad and an alpha-blended one whose blend factors and
// colour mask come from material properties, then a grab pass and a pass
// that draws the grabbed picture shifted; and the passes of a description
// built from text, a programmed one whose blend and stencil values are
// material properties and a fixed-function texture stage tinted by one;
// a colour read from a uniform block at its bind index, a failed fragment
// variant taking its vertex variant with it, and the description with a
// variant per level drawing the pixel it draws at level one. Pixels are
// checked analytically and each frame is written as PNG in the test's
// temporary folder.
#include <gtest/gtest.h>

#include <png.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/EGLContext/EGLContextGLES.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Shaders/Shadrix/GrabPass.h"
#include "Runtime/Shaders/Shadrix/ParsedShader.h"
#include "Runtime/Shaders/Shadrix/ShaderBuild.h"
#include "Runtime/Shaders/Shadrix/ShaderErrors.h"
#include "Runtime/Shaders/Shadrix/SubShaderSupport.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Tests/Runtime/GfxDevice/opengles/TexturedProgramGLES.h"
#include "Tests/Runtime/Shaders/Shadrix/ContentShaderBuilds.h"
#include "Tests/Runtime/Shaders/Shadrix/ShaderModelTestSupport.h"

namespace
{
// The target's side in pixels. As a power of two it lets Clip produce exact floats: pixel 8
// becomes -0.75 and pixel 40 becomes 0.25.
constexpr int kSize = 64;
// How many pixels to the right the grabbed picture is drawn.
constexpr int kShift = 16;

// Draws _Color through the model-view-projection matrix, which SetUp makes the identity. The built
// descriptions paste this text between quotes, so it must not contain a double quote itself.
const char* const kColorProgram = "!!GLES3"
                                  "#ifdef VERTEX\n"
                                  "#version 300 es\n"
                                  "in highp vec4 _glesVertex;\n"
                                  "uniform highp mat4 glstate_matrix_mvp;\n"
                                  "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                                  "#endif\n"
                                  "#ifdef FRAGMENT\n"
                                  "#version 300 es\n"
                                  "precision mediump float;\n"
                                  "uniform mediump vec4 _Color;\n"
                                  "out vec4 color;\n"
                                  "void main() { color = _Color; }\n"
                                  "#endif\n";

// Samples _GrabTexture, the entry under which an unnamed grab publishes its copy, so a grab pass
// has to be applied before this program draws.
const char* const kGrabbedProgram =
    "!!GLES3" MOXEL_TEST_GLES3_UV_VERTEX_STAGE
    "#ifdef FRAGMENT\n"
    "#version 300 es\n"
    "precision mediump float;\n"
    "uniform sampler2D _GrabTexture;\n"
    "in highp vec2 uv;\n"
    "out vec4 color;\n"
    "void main() { color = texture(_GrabTexture, uv); }\n"
    "#endif\n";

// DrawQuad writes the offset of u, 12 bytes, as a plain number; a change to these fields has to be
// made there too.
struct QuadVertex
{
    float x, y, z;
    float u, v;
};

// Pixel coordinates to clip space.
float Clip(int pixel) { return 2.0f * static_cast<float>(pixel) / kSize - 1.0f; }

// Channels are ints, so that the difference of two of them can be negative in ExpectPixel.
struct Rgba
{
    int r, g, b, a;
};

constexpr Rgba kBlue = {0, 0, 255, 255};
constexpr Rgba kRed = {255, 0, 0, 255};
// Green at half alpha over red and over blue; the colour mask keeps alpha.
constexpr Rgba kGreenOverRed = {128, 128, 0, 255};
constexpr Rgba kGreenOverBlue = {0, 128, 128, 255};
// Half of 255 is 127.5 and may be stored as 127 or 128, so one step of difference is accepted for
// each channel.
constexpr int kTolerance = 1;

// The same bounds serve both axes, so this tests a square on the diagonal. The right bound is
// excluded: 39 is inside [8, 40) and 40 is not.
bool Inside(int x, int y, int left, int right) { return x >= left && x < right && y >= left && y < right; }

// What the two quads leave before the grab: red over [8, 40), green over [24, 56).
Rgba BeforeGrab(int x, int y)
{
    const bool red = Inside(x, y, 8, 40);
    const bool green = Inside(x, y, 24, 56);
    // Green is drawn second, so it decides first. (30, 30) lies in both squares and is green over
    // red, (50, 50) is green over blue, (10, 10) is plain red and (60, 60) keeps the blue of the
    // clear.
    if (green)
        return red ? kGreenOverRed : kGreenOverBlue;
    return red ? kRed : kBlue;
}

// Builds a pass with one variant and literal state values, so that it can be drawn without a
// material. A caller may overwrite single values with property-driven ones before the state
// objects are created.
Shadrix::Pass* ProgramPass(const char* source)
{
    Shadrix::Pass* pass = NewPass();
    Shadrix::PassState& state = pass->state;
    const Shadrix::FloatValue one{1.0f, -1};
    state.blend[Shadrix::kBlendSrc] = one;
    state.blend[Shadrix::kBlendSrcAlpha] = one;
    state.blend[Shadrix::kBlendColorMask] = {15.0f, -1};
    state.depth[Shadrix::kDepthTest] = {8.0f, -1};
    state.stencil[Shadrix::kStencilReadMask] = {255.0f, -1};
    state.stencil[Shadrix::kStencilWriteMask] = {255.0f, -1};
    for (int group : {Shadrix::kStencilBoth, Shadrix::kStencilFront, Shadrix::kStencilBack})
        state.stencil[group] = {8.0f, -1};
    auto* program = LabelNewObject<Shadrix::Program>(kMemShaderId, 1, kShaderStageVertex);
    program->AddSubProgram(LabelNewObject<Shadrix::SubProgram>(kMemShaderId, source, &pass->usedProperties));
    Shadrix::AttachProgram(state, kShaderStageVertex, program);
    // The creator's reference goes; the returned pass keeps the program through its state.
    program->Release();
    return pass;
}

// Tests run against a 64 by 64 render texture with identity matrices and a current camera. SetUp
// builds from the context upwards, and TearDown takes things down in the opposite direction,
// checking what exists since a failed SetUp still reaches it.
class PassApplicationGLESTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "moxel-shader-passes-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        m_Folder = pattern;
        SetCachesFolderPath(m_Folder.c_str());
        // Recorded before the GLES device takes the place of whatever device was current, so
        // TearDown knows whether to put a null device back.
        m_HadNullDevice = IsGfxDevice();
        ASSERT_TRUE(CreateMasterGLESContext(kRenderingAPIOpenGLES3));
        m_ContextMade = true;
        GfxDevice* device = CreateGfxDeviceGLES(kGLESLevel30);
        ASSERT_NE(nullptr, device);
        SetGfxDevice(device);
        m_Device = device;
        // Grab passes take their textures from this pool; without it an allocation fails, as the
        // named grab test shows.
        CreateRenderBufferManager();

        m_Target = ProduceObject<RenderTexture>(0, kMemTextureId);
        ASSERT_NE(nullptr, m_Target);
        m_Target->Reset();
        m_Target->SetWidth(kSize);
        m_Target->SetHeight(kSize);
        ASSERT_TRUE(m_Target->Create());
        // The colour surface is bound without a depth surface, so overlapping quads are resolved
        // by drawing order.
        device->SetRenderTargets(SingleColorTargetSetup(m_Target->GetColorSurface(), nullptr));
        device->SetActiveRenderTexture(m_Target);
        device->SetViewport({0, 0, kSize, kSize});
        // With identity matrices the positions from Clip reach the rasteriser as they are, for
        // programs that multiply by the matrix as well.
        Matrix4x4f identity;
        identity.SetIdentity();
        device->SetProjectionMatrix(identity);
        device->SetViewMatrix(identity);
        device->SetWorldMatrix(identity);

        m_Camera = ProduceObject<Camera>(0, kMemBaseObjectId);
        ASSERT_NE(nullptr, m_Camera);
        m_Camera->Reset();
        GetRenderManager().SetWindowRect({0, 0, kSize, kSize});
        GetRenderManager().SetCurrentCamera(m_Camera);
    }

    void TearDown() override
    {
        // Gives the grabbed textures back to the pool, which has to happen while the pool still
        // exists.
        GrabPass::EndOfFrame();
        // The render manager must let go of the camera before the camera is destroyed.
        GetRenderManager().SetCurrentCamera(nullptr);
        if (m_Camera != nullptr)
            DestroySingleObject(m_Camera);
        for (VertexBuffer* buffer : m_Buffers)
            m_Device->DeleteVertexBuffer(buffer);
        if (m_IndexBuffer != nullptr)
            m_Device->DeleteIndexBuffer(m_IndexBuffer);
        if (m_Target != nullptr)
        {
            // Moves the device off the test's texture before that texture is released.
            m_Device->SetRenderTargets(SingleColorTargetSetup(&GetDefaultColorSurface(), &GetDefaultDepthSurface()));
            m_Target->Release();
            DestroySingleObject(m_Target);
        }
        // The pool goes while device and context are still there, since its textures live on them.
        DestroyRenderBufferManager();
        if (m_Device != nullptr)
            SetGfxDevice(nullptr);
        if (m_ContextMade)
            DestroyMasterGLESContext();
        // The null device comes back last, after the GLES device and its context are gone.
        if (m_HadNullDevice)
            CreateNullGfxDevice();
        SetCachesFolderPath(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    // A quad over the pixel square [left, right) with texture coordinates
    // [u0, u1] across and [0, 1] up.
    void DrawQuad(const VertexChannelMap& channels, int left, int bottom, int right, int top, float u0 = 0.0f,
                  float u1 = 1.0f)
    {
        // Corners run anticlockwise from the bottom left, and the indices cut the quad along its
        // diagonal from bottom left to top right. For pixels 8 to 40 the positions run from -0.75
        // to 0.25.
        const QuadVertex vertices[4] = {{Clip(left), Clip(bottom), 0, u0, 0},
                                        {Clip(right), Clip(bottom), 0, u1, 0},
                                        {Clip(right), Clip(top), 0, u1, 1},
                                        {Clip(left), Clip(top), 0, u0, 1}};
        VertexBuffer* buffer = m_Device->CreateVertexBuffer();
        // Each quad gets its own buffer, which stays alive until TearDown, so no draw overwrites
        // the vertices of an earlier one.
        m_Buffers.push_back(buffer);
        m_Device->UpdateVertexBuffer(buffer, kGfxBufferUsageStatic, kGfxBufferUpdateReplace, sizeof(vertices), vertices,
                                     0);
        // The indices are the same for every quad, so one buffer is made on the first draw and
        // shared.
        if (m_IndexBuffer == nullptr)
        {
            const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
            m_IndexBuffer = m_Device->CreateIndexBuffer();
            m_Device->UpdateIndexBuffer(m_IndexBuffer, kGfxBufferUsageStatic, kGfxBufferUpdateReplace, sizeof(indices),
                                        indices, 0);
        }
        VertexChannelsLayout layout;
        layout.channels[kShaderChannelVertex] = {0, 0, kVertexFormatFloat, 3};
        // The texture coordinates follow the three position floats, hence offset 12.
        layout.channels[kShaderChannelTexCoord0] = {0, 12, kVertexFormatFloat, 2};
        VertexStreamSource stream{buffer, sizeof(QuadVertex), 0};
        DrawBuffersRange range;
        range.indexCount = 6;
        range.vertexCount = 4;
        m_Device->DrawBuffers(m_IndexBuffer, &stream, 1, &range, 1, m_Device->GetVertexDeclaration(layout), channels);
    }

    // Copies the whole target. Row 0 is the bottom row, so y in an image runs the same way as y in
    // DrawQuad.
    Image Read()
    {
        Image image(kSize, kSize, kTexFormatRGBA32);
        EXPECT_TRUE(m_Device->ReadbackImage(image, 0, 0, kSize, kSize, 0, 0));
        return image;
    }

    // Alpha is cleared to 1, which the expected background kBlue relies on.
    void Clear(float r, float g, float b)
    {
        const float color[4] = {r, g, b, 1.0f};
        m_Device->Clear(kGfxClearColor, color, 1.0f, 0);
    }

    GfxDevice* m_Device = nullptr;
    RenderTexture* m_Target = nullptr;
    Camera* m_Camera = nullptr;
    // Buffers of the quads drawn so far, held for deletion in TearDown.
    std::vector<VertexBuffer*> m_Buffers;
    IndexBuffer* m_IndexBuffer = nullptr;
    std::string m_Folder;
    bool m_ContextMade = false;
    bool m_HadNullDevice = false;
};

// The build's own support check, which makes each pass's texture combiners.
class SupportCheckingServices : public TestBuildServices
{
public:
    // The qualified name is needed: a plain CheckSubShaderSupport would find this member and call
    // itself without end.
    bool CheckSubShaderSupport(Shadrix::SubShader& subShader, bool& shadowPassSeen) override
    {
        return Shadrix::CheckSubShaderSupport(subShader, shadowPassSeen);
    }
};

// The assertion returns from this helper at the first channel that is off, not from the calling
// test, which goes on to its next pixel. The message names the pixel and the channel.
void ExpectPixel(const Image& image, int x, int y, const Rgba& expected, const char* what)
{
    const uint8_t* p = image.GetRowPtr(y) + x * 4;
    const int actual[4] = {p[0], p[1], p[2], p[3]};
    const int wanted[4] = {expected.r, expected.g, expected.b, expected.a};
    for (int channel = 0; channel < 4; ++channel)
        ASSERT_LE(std::abs(actual[channel] - wanted[channel]), kTolerance)
            << what << " at (" << x << ", " << y << ") channel " << channel;
}

void WritePng(const std::string& path, const Image& image)
{
    // The empty braces zero the structure, which libpng's simplified API expects before a write,
    // together with the version field.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = kSize;
    png.height = kSize;
    // Four components of 8 bits for each pixel make a row of 256 bytes. The negative stride passed
    // below tells libpng that the first row in memory is the bottom one.
    png.format = PNG_FORMAT_RGBA;
    // Rows come bottom first.
    EXPECT_NE(0, png_image_write_to_file(&png, path.c_str(), 0, image.GetImageData(), -kSize * 4, nullptr)) << path;
}
}  // namespace

// Two sheets drive one property-controlled blend state, and a grab then feeds a fourth pass. The
// picture is read before and after the grab, so the copy can be compared with what it was taken
// from.
TEST_F(PassApplicationGLESTest, OpaqueBlendedAndGrabbedPassesDrawTheirQuads)
{
    TestBuildServices services;
    const int color = GetPropertyNameIndex("_Color");
    const int srcBlend = GetPropertyNameIndex("_SrcBlend");
    const int dstBlend = GetPropertyNameIndex("_DstBlend");
    const int colorMask = GetPropertyNameIndex("_ColorMask");

    Shadrix::RuntimeShader shader;
    shader.defaults = LabelNewObject<Shadrix::PropertySheet>(kMemShaderId);
    // The shader's default sheet declares the three state properties; the material sheets below
    // are created from the shader and then override values.
    for (int declared : {srcBlend, dstBlend, colorMask})
        shader.defaults->SetFloat(declared, 1.0f);
    Shadrix::SubShader* subShader = NewSubShader(0);
    shader.subShaders.push_back(subShader);
    subShader->AddPass(ProgramPass(kColorProgram));
    Shadrix::Pass* blended = ProgramPass(kColorProgram);
    // With a property index in the second slot the value is read from the sheet, and the 0 beside
    // it is not what gets drawn with.
    blended->state.blend[Shadrix::kBlendSrc] = {0.0f, srcBlend};
    blended->state.blend[Shadrix::kBlendDst] = {0.0f, dstBlend};
    blended->state.blend[Shadrix::kBlendSrcAlpha] = {0.0f, srcBlend};
    blended->state.blend[Shadrix::kBlendDstAlpha] = {0.0f, dstBlend};
    // The colour mask is property-driven too, so glass can leave the target's alpha untouched.
    blended->state.blend[Shadrix::kBlendColorMask] = {0.0f, colorMask};
    subShader->AddPass(blended);
    subShader->AddPass(NewPass(Shadrix::kPassGrab));
    subShader->AddPass(ProgramPass(kGrabbedProgram));
    std::vector<std::string> dependencies;
    shader.LinkDependencies(dependencies, false);
    // Five state values refer to properties, but source and destination blend each appear twice,
    // so three distinct names remain.
    ASSERT_EQ(3u, shader.stateProperties.size());
    ShaderPassContext& context = GetDefaultPassContext();
    // The build's entry: key 0, resolved against the global sheet.
    for (Shadrix::Pass* pass : subShader->passes)
        pass->state.CreateStateObjects(0, nullptr, context);

    Shadrix::PropertySheet* opaque = shader.CreatePropertySheet();
    opaque->SetVector(color, Vector4f(1, 0, 0, 1));
    Shadrix::PropertySheet* glass = shader.CreatePropertySheet();
    glass->SetVector(color, Vector4f(0, 1, 0, 0.5f));
    glass->SetFloat(srcBlend, 5);    // source alpha
    glass->SetFloat(dstBlend, 10);   // one minus source alpha
    glass->SetFloat(colorMask, 14);  // red, green and blue
    // The opaque sheet keeps 1, 1, 1 for the three properties and glass has 5, 10, 14. Different
    // values have to give different keys, or the two materials would share one blend state.
    const int opaqueKey = blended->state.ComputeStateKey(shader.stateProperties, opaque, context);
    const int glassKey = blended->state.ComputeStateKey(shader.stateProperties, glass, context);
    EXPECT_NE(opaqueKey, glassKey);
    // Creates the state objects under each key; the applications below look them up by the key
    // they pass.
    shader.CreateStateObjects(opaqueKey, opaque, context);
    shader.CreateStateObjects(glassKey, glass, context);

    Clear(0, 0, 1);
    const VertexChannelMap* channels =
        Shadrix::Pass::Apply(*subShader->passes[0], opaqueKey, opaque, context, nullptr, 0);
    ASSERT_NE(nullptr, channels);
    DrawQuad(*channels, 8, 8, 40, 40);
    // Green at alpha 0.5 gives half of itself plus half of what is there: over red (128, 128, 0),
    // over blue (0, 128, 128). Alpha stays 255 because the mask leaves it out.
    channels = Shadrix::Pass::Apply(*blended, glassKey, glass, context, nullptr, 1);
    ASSERT_NE(nullptr, channels);
    DrawQuad(*channels, 24, 24, 56, 56);
    const Image before = Read();

    // A grab pass has nothing to draw with, so a null channel map is its normal result and no
    // failure. Its work is the copy made on the way.
    EXPECT_EQ(nullptr, Shadrix::Pass::Apply(*subShader->passes[2], 0, nullptr, context, nullptr, 2));
    RenderTexture* grabbed = GrabPass::GetGrabTexture(-1);
    ASSERT_NE(nullptr, grabbed);
    EXPECT_EQ(kSize, grabbed->GetWidth());
    // The copy has to be published in the context's properties, since that is where the next pass
    // finds _GrabTexture.
    EXPECT_EQ(grabbed->GetTextureID(), context.properties.FindTexEnv(GetPropertyNameIndex("_GrabTexture"))->textureID);
    channels = Shadrix::Pass::Apply(*subShader->passes[3], 0, nullptr, context, nullptr, 3);
    ASSERT_NE(nullptr, channels);
    // The quad spans columns 16 to 64 and u runs from 0 to 48/64. Pixel 16, with its centre at
    // 16.5, samples u = 0.5/64, the centre of column 0, so pixels and texels line up one to one
    // and filtering mixes nothing.
    DrawQuad(*channels, kShift, 0, kSize, kSize, 0.0f, static_cast<float>(kSize - kShift) / kSize);
    const Image after = Read();
    WritePng(m_Folder + "/shader-passes.png", after);
    // The test's folder is deleted in TearDown; this variable names a path where a copy of the
    // picture stays for viewing.
    if (const char* keep = std::getenv("MOXEL_KEEP_TEST_PNG"))
        WritePng(keep, after);

    // Every third pixel on both axes is checked, 22 by 22 points, which reaches all regions of the
    // picture.
    for (int y = 0; y < kSize; y += 3)
        for (int x = 0; x < kSize; x += 3)
        {
            ExpectPixel(before, x, y, BeforeGrab(x, y), "before the grab");
            // Columns left of the shift are not covered by the last quad. Further right the
            // expected colour comes from 16 columns to the left: (50, 50) shows what (34, 50)
            // held, green over blue.
            ExpectPixel(after, x, y, x < kShift ? BeforeGrab(x, y) : BeforeGrab(x - kShift, y), "shifted copy");
        }
    opaque->Release();
    glass->Release();
}

// A named grab is shared within a frame: the first successful application copies the target, and
// later ones reuse that texture until the end of the frame.
TEST_F(PassApplicationGLESTest, ANamedGrabFillsOneEntryOncePerFrameAfterAFailedAllocation)
{
    const int named = GetPropertyNameIndex("_NamedGrab");
    Clear(1, 0, 0);
    // No pool: the allocation fails and the name is listed without a texture.
    DestroyRenderBufferManager();
    GrabPass::Apply(named);
    EXPECT_EQ(nullptr, GrabPass::GetGrabTexture(named));
    CreateRenderBufferManager();
    // A listed name without a texture does not count as filled, so this application tries the
    // allocation again.
    GrabPass::Apply(named);
    RenderTexture* texture = GrabPass::GetGrabTexture(named);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(1, GetRenderBufferManager()->GetTempBufferCount());
    EXPECT_EQ(texture->GetTextureID(), GetDefaultPassContext().properties.FindTexEnv(named)->textureID);

    // Filled once: a later application in the frame copies nothing new.
    Clear(0, 1, 0);
    GrabPass::Apply(named);
    EXPECT_EQ(texture, GrabPass::GetGrabTexture(named));
    EXPECT_EQ(1, GetRenderBufferManager()->GetTempBufferCount());
    // Binds the grabbed texture itself for reading. The target is green by now, so red here proves
    // that the second application did not copy again.
    m_Device->SetRenderTargets(SingleColorTargetSetup(texture->GetColorSurface(), nullptr));
    Image image(kSize, kSize, kTexFormatRGBA32);
    ASSERT_TRUE(m_Device->ReadbackImage(image, 0, 0, kSize, kSize, 0, 0));
    ExpectPixel(image, 10, 10, {255, 0, 0, 255}, "the first copy");
    // Puts the test's target back, so that the grabs below copy from it and not from the grabbed
    // texture.
    m_Device->SetRenderTargets(SingleColorTargetSetup(m_Target->GetColorSurface(), nullptr));

    // The unnamed grab copies at every application, one texture at a time.
    GrabPass::Apply(-1);
    GrabPass::Apply(-1);
    // One texture for the name and one for the unnamed grab. The second unnamed application did
    // not add a third.
    EXPECT_EQ(2, GetRenderBufferManager()->GetTempBufferCount());
    GrabPass::EndOfFrame();
    EXPECT_EQ(0, GetRenderBufferManager()->GetTempBufferCount());
    EXPECT_EQ(nullptr, GrabPass::GetGrabTexture(named));
    EXPECT_EQ(nullptr, GrabPass::GetGrabTexture(-1));
}

// A programmed pass and a fixed-function pass of one description are drawn with the same sheet,
// which holds just the defaults of the property block.
TEST_F(PassApplicationGLESTest, ABuiltDescriptionDrawsItsProgramAndFixedFunctionPasses)
{
    TestBuildServices services;
    // Defaults of 1 and 0 for the blend factors make the first pass overwrite the target. The
    // second multiplies a white texture by the primary colour, which comes from _Tint, and so
    // gives plain green.
    const std::string text =
        std::string("Shader \"Built/TwoPasses\" {\n"
                    " Properties { _Color (\"Color\", Color) = (1, 0, 0, 1)\n"
                    "  _Tint (\"Tint\", Color) = (0, 1, 0, 1)\n"
                    "  _SrcBlend (\"Src\", Float) = 1 _DstBlend (\"Dst\", Float) = 0\n"
                    "  _Ref (\"Ref\", Float) = 3 _MainTex (\"Tex\", 2D) = \"white\" {} }\n"
                    " SubShader {\n"
                    "  Pass { Blend [_SrcBlend] [_DstBlend] ZTest Always Cull Off\n"
                    "   Stencil { Ref [_Ref] Comp Always Pass Replace }\n"
                    "   Program \"vp\" { SubProgram \"gles3 \" { \"") +
        kColorProgram +
        "\" } } }\n"
        "  Pass { ZTest Always Cull Off Color [_Tint] SetTexture [_MainTex] { combine texture * primary } }\n"
        " }\n"
        " Fallback \"Hidden/Missing\"\n"
        "}\n";
    ShaderErrors errors;
    const BuiltShader shader = BuildShaderText(text, m_Device->GetRenderer(), errors);
    ASSERT_NE(nullptr, shader) << FirstMessage(errors);
    ASSERT_EQ(1u, shader->subShaders.size());
    Shadrix::SubShader& subShader = *shader->subShaders[0];
    ASSERT_EQ(2, subShader.passCount);

    ShaderPassContext& context = GetDefaultPassContext();
    Shadrix::PropertySheet* sheet = shader->CreatePropertySheet();
    // The key is computed from the first pass, but it covers the shader's state properties, and
    // the second pass is applied with it as well.
    const int key = subShader.passes[0]->state.ComputeStateKey(shader->stateProperties, sheet, context);
    shader->CreateStateObjects(key, sheet, context);

    Clear(0, 0, 1);
    const VertexChannelMap* channels = Shadrix::Pass::Apply(*subShader.passes[0], key, sheet, context, nullptr, 0);
    ASSERT_NE(nullptr, channels);
    DrawQuad(*channels, 8, 8, 40, 40);
    channels = Shadrix::Pass::Apply(*subShader.passes[1], key, sheet, context, nullptr, 1);
    ASSERT_NE(nullptr, channels);
    DrawQuad(*channels, 24, 24, 56, 56);
    const Image frame = Read();
    WritePng(m_Folder + "/built-passes.png", frame);
    if (const char* keep = std::getenv("MOXEL_KEEP_BUILT_TEST_PNG"))
        WritePng(keep, frame);

    constexpr Rgba kGreen = {0, 255, 0, 255};
    for (int y = 0; y < kSize; y += 3)
        for (int x = 0; x < kSize; x += 3)
        {
            // The later square is tested first because it was drawn over the earlier one without
            // blending: (30, 30) lies in both and has to be pure green.
            const Rgba expected = Inside(x, y, 24, 56) ? kGreen : Inside(x, y, 8, 40) ? kRed : kBlue;
            ExpectPixel(frame, x, y, expected, "built passes");
        }
    sheet->Release();
}

// A colour that lives in a uniform block reaches the program through the
// device's block at the description's bind index, not as zeros; a second
// block without a bind index keeps its own index.
TEST_F(PassApplicationGLESTest, ABlockColourIsDrawnThroughItsBindIndex)
{
    TestBuildServices services;
    // Just Colors gets a bind index, 3. The offsets follow std140, where the second vec4 starts at
    // byte 16, so a wrong offset would read _Unused in place of the colour.
    const std::string text =
        "Shader \"Built/Block\" {\n"
        " Properties { _BlockColor (\"Color\", Color) = (1, 1, 0, 1) _Scale (\"Scale\", Float) = 1 }\n"
        " SubShader { Pass { ZTest Always Cull Off\n"
        "  Program \"vp\" { SubProgram \"gles3 \" {\n"
        "   ConstBuffer \"Scales\" 16 Float 0 [_Scale]\n"
        "   ConstBuffer \"Colors\" 20 Vector 0 [_Unused] Vector 16 [_BlockColor] BindCB \"Colors\" 3\n"
        "   \"!!GLES3#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\n"
        "uniform highp mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\n"
        "layout(std140) uniform Scales { float _Scale; };\n"
        "layout(std140) uniform Colors { vec4 _Unused; vec4 _BlockColor; };\n"
        "out vec4 color;\nvoid main() { color = _BlockColor * _Scale; }\n#endif\n\" } } } }\n"
        "}\n";
    ShaderErrors errors;
    const BuiltShader shader = BuildShaderText(text, m_Device->GetRenderer(), errors);
    ASSERT_NE(nullptr, shader) << FirstMessage(errors);
    Shadrix::Pass& pass = *shader->subShaders.at(0)->passes[0];
    const Shadrix::SubProgram& variant = *pass.state.programs[kShaderStageVertex]->subPrograms[0];
    ASSERT_NE(nullptr, variant.GetProgram());
    const auto& blocks = variant.GetParameters()->GetConstantBuffers();
    ASSERT_EQ(2u, blocks.size());
    // A block without a BindCB entry reports -1, so Scales is expected to do so while Colors
    // reports 3.
    for (const ConstantBufferInfo& block : blocks)
        EXPECT_EQ(block.nameID == GetPropertyNameIndex("Colors") ? 3 : -1, block.bindIndex);

    Clear(0, 0, 1);
    const AppliedPass applied(*shader, 0);
    ASSERT_NE(nullptr, applied.channels);
    DrawQuad(*applied.channels, 8, 8, 40, 40);
    const Image frame = Read();
    // Yellow needs both blocks: the colour comes from Colors and is multiplied by _Scale from the
    // other. A missing scale would turn it black.
    ExpectPixel(frame, 20, 20, {255, 255, 0, 255}, "block colour");
    ExpectPixel(frame, 50, 50, kBlue, "outside the quad");
}

// A program whose only block holds the per-draw matrix has no values to
// write, and its block is still bound where the device writes the matrix.
TEST_F(PassApplicationGLESTest, ABlockOfPerDrawMatricesAloneIsBound)
{
    // The description declares no ConstBuffer for PerDraw, so the block is known from the GLSL
    // alone.
    const std::string text = "Shader \"Built/MatrixBlock\" { SubShader { Pass { ZTest Always Cull Off\n"
                             "  Program \"vp\" { SubProgram \"gles3 \" {\n"
                             "   \"!!GLES3#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\n"
                             "layout(std140) uniform PerDraw { highp mat4 glstate_matrix_mvp; };\n"
                             "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
                             "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nout vec4 color;\n"
                             "void main() { color = vec4(1.0, 0.0, 1.0, 1.0); }\n#endif\n\" } } } } }\n";
    ShaderErrors errors;
    const BuiltShader shader = BuildShaderText(text, m_Device->GetRenderer(), errors);
    ASSERT_NE(nullptr, shader) << FirstMessage(errors);
    Clear(0, 0, 1);
    const AppliedPass applied(*shader, 0);
    ASSERT_NE(nullptr, applied.channels);
    DrawQuad(*applied.channels, 8, 8, 40, 40);
    const Image frame = Read();
    // A matrix of zeros would give each corner a w of 0 and draw nothing, leaving blue here.
    // Magenta shows that the identity matrix reached the block.
    ExpectPixel(frame, 20, 20, {255, 0, 255, 255}, "quad placed by the block's matrix");
    ExpectPixel(frame, 50, 50, kBlue, "outside the quad");
}

// The vertex and fragment variants of one keyword set exist together: a
// first fragment variant that does not compile takes its vertex variant
// with it, and the other keyword set still draws.
TEST_F(PassApplicationGLESTest, AnUnsupportedFragmentVariantStripsItsVertexVariant)
{
    const std::string good = std::string(kColorProgram);
    // The vertex stage is valid and the fragment stage calls a function that does not exist, so
    // the failure belongs to the fragment variant alone.
    const std::string broken = "!!GLES3#ifdef VERTEX\n#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n"
                               "#endif\n#ifdef FRAGMENT\n#version 300 es\nvoid main() { undeclared(); }\n#endif\n";
    // SET_A pairs a good vertex variant with the broken fragment one, and SET_B has a good text in
    // both stages.
    const std::string text = "Shader \"Built/Strip\" { Properties { _Color (\"C\", Color) = (1, 0, 0, 1) }\n"
                             " SubShader { Pass { ZTest Always Cull Off\n"
                             "  Program \"vp\" { SubProgram \"gles3 \" { Keywords { \"SET_A\" } \"" +
                             good + "\" } SubProgram \"gles3 \" { Keywords { \"SET_B\" } \"" + good +
                             "\" } }\n"
                             "  Program \"fp\" { SubProgram \"gles3 \" { Keywords { \"SET_A\" } \"" +
                             broken + "\" } SubProgram \"gles3 \" { Keywords { \"SET_B\" } \"" + good +
                             "\" } } } } }\n";
    ShaderErrors errors;
    LogCapture log;
    const BuiltShader shader = BuildShaderText(text, m_Device->GetRenderer(), errors);
    ASSERT_NE(nullptr, shader) << FirstMessage(errors);
    const Shadrix::PassState& state = shader->subShaders.at(0)->passes[0]->state;
    const int setB = ShaderKeywordRegistry::GetOrCreate("SET_B");
    // Both stages must be left with the SET_B variant. The vertex variant of SET_A has a valid
    // text, so its absence comes from losing its partner.
    for (const int stage : {kShaderStageVertex, kShaderStageFragment})
    {
        const Shadrix::Program& program = *state.programs[stage];
        ASSERT_EQ(1u, program.subPrograms.size()) << stage;
        EXPECT_TRUE(program.subPrograms[0]->keywords.IsEnabled(setB)) << stage;
    }
    // One complete keyword set is left, which is enough for the pass to count as supported.
    EXPECT_FALSE(state.unsupported);
}

// The counterpart of the ES 2.0 test: same description, colour and expected pixel, drawn on the ES
// 3.0 device.
TEST_F(PassApplicationGLESTest, OneDescriptionDrawsTheSamePixelAtLevelTwo)
{
    ShaderErrors errors;
    const BuiltShader shader = BuildShaderText(kBothLevelsShader, m_Device->GetRenderer(), errors);
    ASSERT_NE(nullptr, shader) << FirstMessage(errors);
    // The background is blue, so a draw that leaves the target untouched shows up as the clear
    // colour.
    Clear(0, 0, 1);
    const AppliedPass pass(*shader, 0, kBothLevelsColor);
    ASSERT_NE(nullptr, pass.channels);
    DrawQuad(*pass.channels, 0, 0, kSize, kSize);
    // Unpacks the constant with red in the highest byte. The cast to uint8_t keeps the low eight
    // bits after each shift, so no mask is needed.
    const Rgba expected = {uint8_t(kBothLevelsPixel >> 24), uint8_t(kBothLevelsPixel >> 16),
                           uint8_t(kBothLevelsPixel >> 8), uint8_t(kBothLevelsPixel)};
    ExpectPixel(Read(), kSize / 2, kSize / 2, expected, "colour");
}

// A fixed-function stage that combines its constant colour draws that
// colour, given as a literal or by a material property, once the support
// check has made the pass's combiners.
TEST_F(PassApplicationGLESTest, AConstantColourStageDrawsItsColour)
{
    // Both stages name a texture but combine just the constant, so the white default does not
    // enter the result. The first constant is a literal yellow, the second reads _Tint, whose
    // default is cyan.
    const std::string text = "Shader \"Built/Constant\" { Properties { _Tint (\"Tint\", Color) = (0, 1, 1, 1)"
                             " _MainTex (\"Tex\", 2D) = \"white\" {} }\n"
                             " SubShader {\n"
                             "  Pass { ZTest Always Cull Off SetTexture [_MainTex] { constantColor (1, 1, 0, 1)"
                             " combine constant } }\n"
                             "  Pass { ZTest Always Cull Off SetTexture [_MainTex] { constantColor [_Tint]"
                             " combine constant } } } }\n";
    // The build call takes no services argument, so this object is created ahead of it and stays
    // in scope through the draws.
    SupportCheckingServices services;
    ShaderErrors errors;
    const BuiltShader shader = BuildShaderText(text, m_Device->GetRenderer(), errors);
    ASSERT_NE(nullptr, shader) << FirstMessage(errors);
    Shadrix::SubShader& subShader = *shader->subShaders.at(0);
    ShaderPassContext& context = GetDefaultPassContext();
    Shadrix::PropertySheet* sheet = shader->CreatePropertySheet();
    const int key = subShader.passes[0]->state.ComputeStateKey(shader->stateProperties, sheet, context);
    shader->CreateStateObjects(key, sheet, context);
    Clear(0, 0, 1);
    const VertexChannelMap* channels = Shadrix::Pass::Apply(*subShader.passes[0], key, sheet, context, nullptr, 0);
    ASSERT_NE(nullptr, channels);
    // The two quads fill opposite quarters, [0, 32) and [32, 64) on both axes, without overlap.
    // The pixels read at 16 and 48 are their centres, so each pass is judged by itself.
    DrawQuad(*channels, 0, 0, kSize / 2, kSize / 2);
    channels = Shadrix::Pass::Apply(*subShader.passes[1], key, sheet, context, nullptr, 1);
    ASSERT_NE(nullptr, channels);
    DrawQuad(*channels, kSize / 2, kSize / 2, kSize, kSize);
    const Image frame = Read();
    ExpectPixel(frame, kSize / 4, kSize / 4, {255, 255, 0, 255}, "literal constant colour");
    ExpectPixel(frame, kSize * 3 / 4, kSize * 3 / 4, {0, 255, 255, 255}, "property constant colour");
    sheet->Release();
}
