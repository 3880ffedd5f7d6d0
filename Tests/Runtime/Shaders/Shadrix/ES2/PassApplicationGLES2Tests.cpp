// Passes made current on a driver held to strict ES 2.0 (device level 1):
// a hand-made pass whose "!!GLES" variant is chosen for the keywords in
// force, created on first use, and draws its colour property into a small
// target; a pass built from description text, which keeps only its
// level-one variant and draws its colour property's default; every shader
// of the content built; and the description with a variant per level
// drawing the pixel it draws at level two.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Platform/EGLContext/EGLContextGLES.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/SubProgram.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Shaders/ShaderGlobals.h"
#include "Runtime/Shaders/Shadrix/ParsedShader.h"
#include "Runtime/Shaders/Shadrix/Pass.h"
#include "Runtime/Shaders/Shadrix/Program.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Shaders/Shadrix/ShaderBuild.h"
#include "Runtime/Shaders/Shadrix/ShaderErrors.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Runtime/Shaders/Shadrix/ContentShaderBuilds.h"

namespace
{
// The render target's side in pixels. The read-back takes row 8 and byte 32 of that row, a pixel
// well inside the full-target quad.
constexpr int kSize = 16;
constexpr int kRenderTextureRGBA32 = 0;

// Both variants draw the colour property: as it is without the keyword,
// with red and green swapped with it.
std::string VariantText(const char* fragmentColor)
{
    // Both stages live in one source, split by VERTEX and FRAGMENT. The fragment argument is
    // pasted in as a GLSL expression, so a swizzle such as "_Color.grba" works. Positions pass
    // through unchanged, so drawing with this text needs no matrices.
    return std::string("!!GLES#ifdef VERTEX\nattribute highp vec4 _glesVertex;\n"
                       "void main() { gl_Position = _glesVertex; }\n#endif\n"
                       "#ifdef FRAGMENT\nuniform mediump vec4 _Color;\nvoid main() { gl_FragColor = ") +
           fragmentColor + "; }\n#endif\n";
}

// GoogleTest runs SetUp once before the first test and TearDown after the last one, so the shader
// globals outlive each fixture's device and context.
class ShaderGlobalsEnvironment : public testing::Environment
{
public:
    void SetUp() override { InitializeShaderGlobals(); }
    void TearDown() override { CleanupShaderGlobals(); }
};
// Registered during static initialisation, before the tests start running. GoogleTest takes
// ownership of the object, so it must not be deleted here.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ShaderGlobalsEnvironment);

// Each test gets its own caches folder, context, device and colour target. A failed assertion in
// SetUp skips the test body but still runs TearDown, so TearDown checks how far SetUp came before
// it undoes a step.
class PassApplicationGLES2Test : public testing::Test
{
protected:
    void SetUp() override
    {
        // Read when the display is initialised, so before any context exists.
        setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1);
        // mkdtemp overwrites the six X characters in place, so it needs a writable string that
        // ends in them.
        std::string pattern = (std::filesystem::temp_directory_path() / "moxel-shader-es2-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        m_Folder = pattern;
        SetCachesFolderPath(m_Folder.c_str());
        ASSERT_TRUE(CreateMasterGLESContext(kRenderingAPIOpenGLES2));
        // Set after the assertion, so that TearDown destroys a context just when one was made.
        m_ContextMade = true;
        m_Device = CreateGfxDeviceGLES(kGLESLevel20);
        ASSERT_NE(nullptr, m_Device);
        SetGfxDevice(m_Device);
        m_TargetTexture = GfxDevice::CreateTextureID();
        m_Target = m_Device->CreateRenderColorSurface(m_TargetTexture, kSize, kSize, 1, 1, kTextureDimension2D,
                                                      kRenderTextureRGBA32, 0);
        ASSERT_NE(nullptr, m_Target);
        // The target has a colour surface and no depth surface.
        m_Device->SetRenderTargets(SingleColorTargetSetup(m_Target, nullptr));
        m_Device->SetViewport({0, 0, kSize, kSize});
    }
    void TearDown() override
    {
        // The device's resources go first, then the device, then the context they all depend on.
        if (m_Device != nullptr)
        {
            if (m_Vertices != nullptr)
                m_Device->DeleteVertexBuffer(m_Vertices);
            // The default surfaces are bound first, so the test's surface is no longer the current
            // target when it is destroyed.
            m_Device->SetRenderTargets(SingleColorTargetSetup(&GetDefaultColorSurface(), &GetDefaultDepthSurface()));
            m_Device->DestroyRenderSurface(m_Target);
            m_Device->DeleteTexture(m_TargetTexture);
            SetGfxDevice(nullptr);
        }
        if (m_ContextMade)
            DestroyMasterGLESContext();
        SetCachesFolderPath(nullptr);
        std::error_code ignored;
        // The error_code overload does not throw, so a folder that can't be removed leaves the
        // test's result alone.
        std::filesystem::remove_all(m_Folder, ignored);
    }

    // A full-target quad as a strip; the centre pixel read back.
    uint32_t DrawAndReadCentre(const VertexChannelMap& channels)
    {
        // Strip order: bottom left, bottom right, top left, top right. The two triangles share the
        // middle two corners and together fill clip space from -1 to 1.
        const float corners[4][3] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
        // Made on the first draw and reused by later draws of the same test; TearDown deletes it.
        if (m_Vertices == nullptr)
        {
            m_Vertices = m_Device->CreateVertexBuffer();
            m_Device->UpdateVertexBuffer(m_Vertices, kGfxBufferUsageStatic, kGfxBufferUpdateReplace, sizeof(corners),
                                         corners, 0);
        }
        VertexChannelsLayout layout;
        // Positions are three floats at offset 0, and the stream's stride is one row of the corner
        // array, 12 bytes. No other channel is supplied.
        layout.channels[kShaderChannelVertex] = {0, 0, kVertexFormatFloat, 3};
        VertexStreamSource stream{m_Vertices, sizeof(corners[0]), 0};
        DrawBuffersRange range;
        range.topology = kPrimitiveTriangleStrip;
        range.vertexCount = 4;
        // Without an index buffer the four vertices are drawn in the order they are stored.
        m_Device->DrawBuffers(nullptr, &stream, 1, &range, 1, m_Device->GetVertexDeclaration(layout), channels);
        Image image(kSize, kSize, kTexFormatRGBA32);
        EXPECT_TRUE(m_Device->ReadbackImage(image, 0, 0, kSize, kSize, 0, 0));
        const uint8_t* p = image.GetRowPtr(kSize / 2) + (kSize / 2) * 4;
        // Red lands in the highest byte and alpha in the lowest, so opaque red (255, 0, 0, 255)
        // reads 0xFF0000FF. The casts come before the shifts because a byte promotes to signed
        // int, where 255 << 24 does not fit.
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }

    GfxDevice* m_Device = nullptr;
    RenderSurfaceBase* m_Target = nullptr;
    TextureID m_TargetTexture = 0;
    VertexBuffer* m_Vertices = nullptr;
    std::string m_Folder;
    bool m_ContextMade = false;
};
}  // namespace

// The same pass, state key and sheet are applied twice, and the keyword set of the context is the
// one thing that changes between the two draws.
TEST_F(PassApplicationGLES2Test, TheKeywordsInForceChooseTheVariantThatDraws)
{
    Shadrix::Pass* pass = LabelNewObject<Shadrix::Pass>(kMemShaderId, Shadrix::kPassNormal);
    Shadrix::PassState& state = pass->state;
    // Each state value pairs a number with a property name index. An index of -1 means that the
    // number itself is used, so this pass takes no state from a material.
    state.blend[Shadrix::kBlendSrc] = {1.0f, -1};
    state.blend[Shadrix::kBlendSrcAlpha] = {1.0f, -1};
    state.blend[Shadrix::kBlendColorMask] = {15.0f, -1};
    state.depth[Shadrix::kDepthTest] = {8.0f, -1};
    for (int group : {Shadrix::kStencilBoth, Shadrix::kStencilFront, Shadrix::kStencilBack})
        state.stencil[group] = {8.0f, -1};
    auto* program = LabelNewObject<Shadrix::Program>(kMemShaderId, 2, kShaderStageVertex);
    const int keyword = ShaderKeywordRegistry::GetOrCreate("ES2_GREEN");
    program->AddSubProgram(
        LabelNewObject<Shadrix::SubProgram>(kMemShaderId, VariantText("_Color").c_str(), &pass->usedProperties));
    // The swizzle swaps the first two components: (1, 0, 0, 1) in the sheet comes out as (0, 1, 0,
    // 1), so the pixel tells which variant ran.
    auto* green =
        LabelNewObject<Shadrix::SubProgram>(kMemShaderId, VariantText("_Color.grba").c_str(), &pass->usedProperties);
    // Just this variant carries the keyword. The first one keeps an empty set and is the match
    // while no keyword is in force.
    green->keywords.Enable(keyword);
    program->AddSubProgram(green);
    Shadrix::AttachProgram(state, kShaderStageVertex, program);
    // Drops the creator's reference. The pass goes on using the program, so attaching it must have
    // kept a hold of its own.
    program->Release();
    ShaderPassContext& context = GetDefaultPassContext();
    // State objects have to exist under a key before a pass is applied with it; both applications
    // below use key 0.
    state.CreateStateObjects(0, nullptr, context);
    Shadrix::PropertySheet sheet;
    sheet.SetVector(GetPropertyNameIndex("_Color"), Vector4f(1, 0, 0, 1));

    const VertexChannelMap* channels = Shadrix::Pass::Apply(*pass, 0, &sheet, context, nullptr, 0);
    ASSERT_NE(nullptr, channels);
    EXPECT_EQ(0xFF0000FFu, DrawAndReadCentre(*channels));
    // The variant that was not chosen has no GPU program yet, which shows that programs are made
    // on first use and not when variants are added.
    EXPECT_EQ(nullptr, green->GetProgram());

    // The default context is shared by all tests. The keyword is switched off straight after the
    // application, ahead of the assertion, so an early return can't leave it on for a later test.
    context.keywords.Enable(keyword);
    channels = Shadrix::Pass::Apply(*pass, 0, &sheet, context, nullptr, 0);
    context.keywords.Disable(keyword);
    ASSERT_NE(nullptr, channels);
    EXPECT_EQ(0x00FF00FFu, DrawAndReadCentre(*channels));
    EXPECT_NE(nullptr, green->GetProgram());
    pass->Release();
}

TEST_F(PassApplicationGLES2Test, ABuiltDescriptionKeepsTheLevelOneVariantAndDraws)
{
    // The "gles3 " variant's text is no valid GLSL, so the build has to drop it by its level
    // before compiling. The blend is source times _Src (1) plus target times zero, which leaves
    // the colour property's default, opaque blue.
    const std::string text = "Shader \"Built/Level1\" {\n"
                             " Properties { _Color (\"Color\", Color) = (0, 0, 1, 1) _Src (\"Src\", Float) = 1 }\n"
                             " SubShader { Pass { Blend [_Src] Zero ZTest Always Cull Off\n"
                             "  Stencil { Ref 1 Comp Always Pass Replace }\n"
                             "  Program \"vp\" { SubProgram \"gles \" { \"" +
                             VariantText("_Color") +
                             "\" } SubProgram \"gles3 \" { \"!!GLES3 never compiled here\" } } } }\n"
                             " Fallback \"Hidden/Missing\"\n"
                             "}\n";
    ShaderErrors errors;
    const BuiltShader shader = BuildShaderText(text, m_Device->GetRenderer(), errors);
    ASSERT_NE(nullptr, shader) << FirstMessage(errors);
    Shadrix::Pass& pass = *shader->subShaders.at(0)->passes[0];
    const Shadrix::Program* vertex = pass.state.programs[kShaderStageVertex];
    ASSERT_NE(nullptr, vertex);
    ASSERT_EQ(1u, vertex->subPrograms.size());
    // The build has already created the surviving variant's GPU program, unlike the hand-made pass
    // above, whose variant waits for its first application.
    EXPECT_NE(nullptr, vertex->subPrograms[0]->GetProgram());

    ShaderPassContext& context = GetDefaultPassContext();
    Shadrix::PropertySheet* sheet = shader->CreatePropertySheet();
    // The key stands for the state values this sheet resolves to. The order is fixed: compute the
    // key, create the state objects for it, then apply the pass with that same key and sheet.
    const int key = pass.state.ComputeStateKey(shader->stateProperties, sheet, context);
    shader->CreateStateObjects(key, sheet, context);
    const VertexChannelMap* channels = Shadrix::Pass::Apply(pass, key, sheet, context, nullptr, 0);
    ASSERT_NE(nullptr, channels);
    EXPECT_EQ(0x0000FFFFu, DrawAndReadCentre(*channels));
    // The sheet made by CreatePropertySheet belongs to the caller, who has to release it.
    sheet->Release();
}

TEST_F(PassApplicationGLES2Test, EveryContentShaderBuildsAtLevelOne)
{
    const auto texts = ReadContentShaderTexts();
    ASSERT_FALSE(texts.empty());
    for (const auto& [file, text] : texts)
        ExpectShaderBuildsOnDevice(file, text, m_Device->GetRenderer());
}

// SetUp sets no matrices because VariantText ignores them. This shared description gets identity
// ones, which leave the quad's clip-space corners where they are.
TEST_F(PassApplicationGLES2Test, OneDescriptionDrawsTheSamePixelAtLevelOne)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    m_Device->SetProjectionMatrix(identity);
    m_Device->SetViewMatrix(identity);
    m_Device->SetWorldMatrix(identity);
    ShaderErrors errors;
    const BuiltShader shader = BuildShaderText(kBothLevelsShader, m_Device->GetRenderer(), errors);
    ASSERT_NE(nullptr, shader) << FirstMessage(errors);
    const AppliedPass pass(*shader, 0, kBothLevelsColor);
    ASSERT_NE(nullptr, pass.channels);
    // The level-two test in PassApplicationGLESTests.cpp compares with the same constant, so a new
    // value has to hold on both devices.
    EXPECT_EQ(kBothLevelsPixel, DrawAndReadCentre(*pass.channels));
}
