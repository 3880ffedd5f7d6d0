// The built-in textures on the OpenGL ES device over Mesa: a material whose
// texture property is left at its "white" default samples white once the
// built-ins exist, and a 2D property with no default samples the device's
// default grey.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Shaders/ShaderGlobals.h"
#include "Runtime/Shaders/Shadrix/ParsedShader.h"
#include "Runtime/Shaders/Shadrix/ShaderBuild.h"
#include "Runtime/Shaders/Shadrix/ShaderErrors.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Tests/Runtime/Shaders/Shadrix/ContentShaderBuilds.h"
#include "Tests/Runtime/Shaders/Shadrix/ShaderModelTestSupport.h"
#include "Tests/Runtime/Textures/BuiltinTexturesTestSupport.h"
#include "Tests/Runtime/Textures/OnDevice/TextureClassesGLESTest.h"

namespace
{
// Builds a one-pass shader from text, draws it over a small render texture and reads the pixels
// back, so the centre colour tells which texture an unset `_MainTex` was bound to. The fixture
// adds the shader globals and the render target to the device made by its base class. Draw runs
// the whole path from shader text to image, and each test creates the built-in textures before
// calling it. Teardown detaches the target before destroying it and leaves the device to the base
// class, last.
constexpr int kSize = 8;

// Samples `_MainTex` (declared with the default given) at its centre.
std::string SamplingShader(const char* defaultName)
{
    // The position goes through unchanged and the texture coordinate is constant, so the quad
    // needs only clip-space corners and every pixel gets the same colour.
    return std::string("Shader \"Built/Sampling\" { Properties { _MainTex (\"Tex\", 2D) = \"") + defaultName +
           "\" {} }\n"
           " SubShader { Pass { ZTest Always Cull Off\n"
           "  Program \"vp\" { SubProgram \"gles3 \" { \"!!GLES3"
           "#ifdef VERTEX\n#version 300 es\n"
           "in highp vec4 _glesVertex;\n"
           "void main() { gl_Position = _glesVertex; }\n"
           "#endif\n"
           "#ifdef FRAGMENT\n#version 300 es\n"
           "precision mediump float;\n"
           "uniform sampler2D _MainTex;\n"
           "out vec4 color;\n"
           "void main() { color = texture(_MainTex, vec2(0.5)); }\n"
           "#endif\n\" } } } } }\n";
}

class BuiltinTexturesGLESTest : public TextureClassesGLESTest
{
protected:
    void SetUp() override
    {
        // A function-local static runs its initialiser once per process, so the class callbacks
        // are registered once however many tests use the fixture.
        static const bool registered = (RegisterClassCallbacksOf<RenderTexture>(), true);
        (void)registered;
        TextureClassesGLESTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the code below would go on with a device that may not exist.
        if (HasFatalFailure())
            return;
        InitializeShaderGlobals();
        ResetBuiltinTextureState();
        m_Target = ProduceObject<RenderTexture>(0, kMemTextureId);
        m_Target->Reset();
        m_Target->SetWidth(kSize);
        m_Target->SetHeight(kSize);
        ASSERT_TRUE(m_Target->Create());
        m_Device->SetRenderTargets(SingleColorTargetSetup(m_Target->GetColorSurface(), nullptr));
        m_Device->SetViewport({0, 0, kSize, kSize});
    }
    void TearDown() override
    {
        // The target is still null when SetUp stopped early. Otherwise the device goes back to its
        // default surfaces first, so that it does not keep rendering to surfaces about to be
        // released.
        if (m_Target != nullptr)
        {
            m_Device->SetRenderTargets(SingleColorTargetSetup(&GetDefaultColorSurface(), &GetDefaultDepthSurface()));
            m_Target->Release();
            DestroySingleObject(m_Target);
        }
        DestroyBuiltinTextures();
        CleanupShaderGlobals();
        TextureClassesGLESTest::TearDown();
    }

    // The centre pixel of a full-target quad drawn with the shader's pass.
    Image Draw(const std::string& text)
    {
        TestBuildServices services;
        ShaderErrors errors;
        const BuiltShader shader = BuildShaderText(text, m_Device->GetRenderer(), errors);
        EXPECT_NE(nullptr, shader) << FirstMessage(errors);
        Image image(kSize, kSize, kTexFormatRGBA32);
        // EXPECT_NE does not stop the function, and ASSERT cannot be used in one that returns a
        // value, hence the explicit return.
        if (shader == nullptr)
            return image;
        // Cleared to alpha 1, the target tells a quad that was never drawn from one that sampled
        // the \"black\" default, whose alpha is expected to be 0.
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        m_Device->Clear(kGfxClearColor, black, 1.0f, 0);
        Shadrix::SubShader& subShader = *shader->subShaders.at(0);
        ShaderPassContext& context = GetDefaultPassContext();
        Shadrix::PropertySheet* sheet = shader->CreatePropertySheet();
        // The key is computed from the sheet and context, state objects are created for it, and
        // only then is the pass applied with the same key, sheet and context.
        const int key = subShader.passes[0]->state.ComputeStateKey(shader->stateProperties, sheet, context);
        shader->CreateStateObjects(key, sheet, context);
        const VertexChannelMap* channels = Shadrix::Pass::Apply(*subShader.passes[0], key, sheet, context, nullptr, 0);
        EXPECT_NE(nullptr, channels);
        // Without a channel map there is nothing to feed the vertices through, so the draw is
        // skipped and the readback returns the clear colour.
        if (channels != nullptr)
        {
            m_Device->ImmediateBegin(kPrimitiveQuads, channels);
            m_Device->ImmediateVertex(-1.0f, -1.0f, 0.0f);
            m_Device->ImmediateVertex(1.0f, -1.0f, 0.0f);
            m_Device->ImmediateVertex(1.0f, 1.0f, 0.0f);
            m_Device->ImmediateVertex(-1.0f, 1.0f, 0.0f);
            m_Device->ImmediateEnd();
        }
        EXPECT_TRUE(m_Device->ReadbackImage(image, 0, 0, kSize, kSize, 0, 0));
        // The sheet was created for this draw and is released only once the pixels have been read.
        sheet->Release();
        return image;
    }

    RenderTexture* m_Target = nullptr;
};

void ExpectCentre(const Image& image, int r, int g, int b, int a)
{
    // For a size of 8 this is row 4, byte 16: the fifth pixel of the fifth row.
    const uint8_t* p = image.GetRowPtr(kSize / 2) + (kSize / 2) * 4;
    const int actual[4] = {p[0], p[1], p[2], p[3]};
    const int wanted[4] = {r, g, b, a};
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_NEAR(wanted[channel], actual[channel], 1) << "channel " << channel;
}
}  // namespace

TEST_F(BuiltinTexturesGLESTest, AnUnsetWhitePropertySamplesTheBuiltinWhite)
{
    InitializeBuiltinTextures();
    ExpectCentre(Draw(SamplingShader("white")), 255, 255, 255, 255);
    ExpectCentre(Draw(SamplingShader("black")), 0, 0, 0, 0);
    // The three defaults expect three different colours, so a lookup that ignored the name and
    // returned one texture for all of them would fail.
    ExpectCentre(Draw(SamplingShader("bump")), 127, 127, 255, 127);
}

TEST_F(BuiltinTexturesGLESTest, APropertyWithoutABuiltinDefaultSamplesTheDeviceDefault)
{
    InitializeBuiltinTextures();
    // Grey 128 goes to the device as sRGB, so the colour comes back decoded;
    // the alpha and the equal channels say it is the default's grey.
    const Image frame = Draw(SamplingShader(""));
    const uint8_t* p = frame.GetRowPtr(kSize / 2) + (kSize / 2) * 4;
    // Alpha 128 rules out the clear colour, whose alpha is 255, and a red above 0 rules out black,
    // so together they show that a texture was sampled.
    EXPECT_NEAR(128, p[3], 1);
    EXPECT_GT(p[0], 0);
    EXPECT_EQ(p[0], p[1]);
    EXPECT_EQ(p[0], p[2]);
}
