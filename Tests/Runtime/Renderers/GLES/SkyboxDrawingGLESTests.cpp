// The sky around a camera on Mesa, into a 64 x 64 target with depth: a
// six-pass material draws one box face per pass, a one-pass material the
// sphere, the sky stays behind what is already drawn and is lit from -z
// without a sun; its matrices and the sphere's geometry are checked
// without drawing.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/EGLContext/EGLContextGLES.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Renderers/SkyboxDrawing.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Shadrix/GrabPass.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Tests/Runtime/Renderers/GLES/GLESDrawingTest.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"

namespace
{

// One pass writing a constant colour; the pass header is the caller's.
std::string ColorPass(const std::string& header, const char* rgb)
{
    // The header is pasted in right after the opening brace, and rgb must be three comma-separated
    // components: "0.0, 1.0, 0.0" becomes vec4(0.0, 1.0, 0.0, 1.0). The closing braces end the
    // SubProgram, the Program and the Pass, so passes can simply be strung together. Positions go
    // through the combined matrix, so the tests see the matrices the sky is drawn with.
    return "Pass { " + header +
           " Program \"vp\" { SubProgram \"gles3 \" { \"!!GLES3\n"
           "#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
           "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
           "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nout vec4 color;\n"
           "void main() { color = vec4(" +
           rgb + ", 1.0); }\n#endif\n\" } } }";
}

// The box's faces in pass order: +z, -z, +x, -x, +y, -y.
const char* const kFaceColors[] = {"1.0, 0.0, 0.0", "0.0, 1.0, 0.0", "0.0, 0.0, 1.0",
                                   "1.0, 1.0, 0.0", "0.0, 1.0, 1.0", "1.0, 0.0, 1.0"};

std::string SkyShader(const char* name, const std::string& passes)
{
    return std::string("Shader \"") + name + "\" { SubShader { " + passes + " } }";
}

// Tags the pass with the given index, 0 to 5, as ForwardBase and leaves the others without a
// LightMode. An index that matches no face, such as -1, gives six untagged passes.
std::string SixFaceShader(int forwardBasePass)
{
    std::string passes;
    for (int face = 0; face < 6; ++face)
    {
        const std::string tags = face == forwardBasePass ? "Tags { \"LightMode\" = \"ForwardBase\" } " : "";
        passes += ColorPass(tags + "ZWrite Off Cull Off", kFaceColors[face]);
    }
    return SkyShader("Test/SixFaces", passes);
}

// The drawing fixture's target with a depth buffer; the sky's geometry
// released after each test.
class SkyboxDrawingGLESTest : public GLESDrawingTest
{
protected:
    static constexpr int kSize = kGLESDrawingSize;
    static constexpr int kDepth32 = 2;

    // The depth buffer is what lets the sky be hidden by geometry drawn before it.
    int TargetDepthFormat() const override { return kDepth32; }

    void TearDown() override
    {
        // The geometry is held by SkyboxDrawing itself and not by a test, so it has to be released
        // here, before the base fixture is torn down.
        SkyboxDrawing::ReleaseSkyboxGeometry();
        GLESDrawingTest::TearDown();
    }

    // Hides the base fixture's functions of this name, which also take a colour; here the colour
    // is written into the shader text. Shader and material are both handed to Keep. MakeCamera and
    // ExpectPixel replace the base versions in the same way.
    Material& MakeMaterial(const std::string& shaderText)
    {
        Shader& shader = Keep(ProduceObject<Shader>());
        ScopedShaderGlobals::SetShaderText(shader, shaderText.c_str());
        return Keep(Material::CreateMaterial(&shader, 0));
    }

    // A perspective camera at the origin looking down +z, 90 degrees wide.
    Camera& MakeCamera(RendererObject& holder)
    {
        auto& camera = *static_cast<Camera*>(AddComponentToGameObject(holder.GameObject(), Camera::kClassID, nullptr));
        camera.SetFov(90.0f);
        camera.SetNear(0.3f);
        camera.SetFar(1000.0f);
        camera.SetClearFlags(Camera::kSkybox);
        return camera;
    }

    // Prepares the target by hand, since these tests call RenderSkybox directly instead of
    // rendering through the camera. Black is none of the sky colours used, so a pixel the sky
    // missed stands out, and depth 1 is the farthest value, so only geometry drawn afterwards can
    // hide the sky.
    void Begin(Camera& camera)
    {
        m_Device->SetViewport({0, 0, kSize, kSize});
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        m_Device->Clear(kGfxClearColor | kGfxClearDepth, black, 1.0f, 0);
        m_Device->SetViewMatrix(camera.GetWorldToCameraMatrix());
        m_Device->SetProjectionMatrix(camera.GetProjectionMatrix());
    }

    Image Read()
    {
        Image image(kSize, kSize, kTexFormatRGBA32);
        EXPECT_TRUE(m_Device->ReadbackImage(image, 0, 0, kSize, kSize, 0, 0));
        return image;
    }

    static void ExpectPixel(const Image& image, int x, int y, const Rgb& expected)
    {
        // Compares red, green and blue within the tolerance; alpha is not looked at.
        const uint8_t* p = image.GetRowPtr(y) + x * 4;
        EXPECT_NEAR(expected.r, p[0], kChannelTolerance) << "at (" << x << ", " << y << ")";
        EXPECT_NEAR(expected.g, p[1], kChannelTolerance) << "at (" << x << ", " << y << ")";
        EXPECT_NEAR(expected.b, p[2], kChannelTolerance) << "at (" << x << ", " << y << ")";
    }
};

TEST_F(SkyboxDrawingGLESTest, SixUnlitPassesDrawOneBoxFaceEach)
{
    Material& sky = MakeMaterial(SixFaceShader(-1));
    struct Case
    {
        float yawDegrees;
        Rgb face;
    };
    // Turned about y towards each side, the middle of the view is that side's face.
    const Case cases[] = {{0.0f, {255, 0, 0}}, {180.0f, {0, 255, 0}}, {90.0f, {0, 0, 255}}, {-90.0f, {255, 255, 0}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.yawDegrees);
        // A quaternion takes half the angle, in radians, hence 360 and not 180. For 90 degrees,
        // half is about 0.785 and sine and cosine are both about 0.707, which turns the view from
        // +z to +x, where the third pass's blue is expected.
        const float half = c.yawDegrees * 3.14159265f / 360.0f;
        RendererObject viewer;
        viewer.GetTransform().SetLocalRotation(Quaternionf(0.0f, std::sin(half), 0.0f, std::cos(half)));
        Camera& camera = MakeCamera(viewer);
        Begin(camera);
        SkyboxDrawing::RenderSkybox(&sky, camera);
        ExpectPixel(Read(), kSize / 2, kSize / 2, c.face);
    }
}

TEST_F(SkyboxDrawingGLESTest, OneForwardBasePassMakesASixPassShaderDrawTheSphere)
{
    // As a sphere every pass covers the whole sky, the last one on top.
    Material& sky = MakeMaterial(SixFaceShader(2));
    RendererObject viewer;
    Camera& camera = MakeCamera(viewer);
    Begin(camera);
    SkyboxDrawing::RenderSkybox(&sky, camera);
    // Magenta is the colour of the sixth pass. Drawn as a box, that pass would cover only the -y
    // face and the middle would be the first pass's red, so magenta in the corners and the centre
    // alike shows that the sphere was used.
    const Image image = Read();
    for (int y : {2, 32, 61})
        for (int x : {2, 32, 61})
            ExpectPixel(image, x, y, {255, 0, 255});
}

TEST_F(SkyboxDrawingGLESTest, TheSphereSkipsPassesThatAreNotUnlitOrForwardBase)
{
    // The passes to be skipped come after the green one, so either of them, if drawn, would cover
    // it. None sets Cull Off, so the default culling applies and the sphere shows only because its
    // triangles face inwards.
    const std::string passes = ColorPass("ZWrite Off", "0.0, 1.0, 0.0") +
                               ColorPass("Tags { \"LightMode\" = \"ShadowCaster\" } ZWrite Off", "1.0, 0.0, 0.0") +
                               ColorPass("Tags { \"LightMode\" = \"ForwardAdd\" } ZWrite Off", "0.0, 0.0, 1.0");
    Material& sky = MakeMaterial(SkyShader("Test/SkippedPasses", passes));
    RendererObject viewer;
    Camera& camera = MakeCamera(viewer);
    Begin(camera);
    SkyboxDrawing::RenderSkybox(&sky, camera);
    ExpectPixel(Read(), kSize / 2, kSize / 2, {0, 255, 0});
}

TEST_F(SkyboxDrawingGLESTest, TheSkyStaysBehindWhatIsAlreadyDrawn)
{
    Material& sky = MakeMaterial(SkyShader("Test/Sky", ColorPass("ZWrite Off", "0.0, 0.0, 1.0")));
    // A quad over the left half of the view, just past the near plane, into depth.
    Material& quad = MakeMaterial(SkyShader("Test/Quad", ColorPass("Cull Off", "1.0, 1.0, 1.0")));
    RendererObject viewer;
    Camera& camera = MakeCamera(viewer);
    Begin(camera);
    // The pass has to be set before the immediate drawing, which needs the channel map it returns.
    const VertexChannelMap* channels = quad.SetPass(0, GetDefaultPassContext(), 0);
    ASSERT_NE(nullptr, channels);
    Matrix4x4f world;
    // The corners are given in world space. At z = 1 a view 90 degrees wide spans -1 to 1, so a
    // quad from x = -2 to 0 fills the left half exactly.
    world.SetIdentity();
    m_Device->SetWorldMatrix(world);
    m_Device->ImmediateBegin(kPrimitiveQuads, channels);
    for (const Vector3f& corner : {Vector3f(-2, -2, 1), Vector3f(-2, 2, 1), Vector3f(0, 2, 1), Vector3f(0, -2, 1)})
        m_Device->ImmediateVertex(corner.x, corner.y, corner.z);
    m_Device->ImmediateEnd();
    // The sky is drawn last, so painting order cannot hide it; only the depth the quad wrote can.
    // Pixel 8 lies at about x = -0.73 on the quad's plane, pixel 56 at about 0.77, beside the
    // quad.
    SkyboxDrawing::RenderSkybox(&sky, camera);
    const Image image = Read();
    ExpectPixel(image, 8, 32, {255, 255, 255});
    ExpectPixel(image, 56, 32, {0, 0, 255});
}

TEST_F(SkyboxDrawingGLESTest, WithoutASunTheSkyIsLitFromMinusZWithNoColour)
{
    // The name lookup has to exist before FindBuiltinVector is used, and it is taken down again at
    // the end of the test.
    InitBuiltinNameLookup();
    BuiltinShaderValues& values = m_Device->GetBuiltinParamValues();
    int position = -1;
    int color = -1;
    ASSERT_TRUE(FindBuiltinVector("_WorldSpaceLightPos0", &position));
    ASSERT_TRUE(FindBuiltinVector("_LightColor0", &color));
    // Both vectors start from values that differ from the expected ones, so the zeros checked
    // below must have been written by SetupSkyboxLighting.
    values.SetVector(position, Vector4f(9, 9, 9, 9));
    values.SetVector(color, Vector4f(9, 9, 9, 9));
    SkyboxDrawing::SetupSkyboxLighting();
    // A w of 0 marks a direction instead of a point.
    EXPECT_EQ(Vector4f(0, 0, -1, 0), values.GetVector(position));
    EXPECT_EQ(Vector4f(0, 0, 0, 0), values.GetVector(color));
    CleanupBuiltinNameLookup();
}

TEST(SkyboxMatrices, TheSkySitsOnTheCameraTenTimesFartherWithItsFarPlaneAtInfinity)
{
    RendererObject viewer;
    auto& camera = *static_cast<Camera*>(AddComponentToGameObject(viewer.GameObject(), Camera::kClassID, nullptr));
    camera.Reset();
    viewer.GetTransform().SetLocalPosition(Vector3f(1, 2, 3));
    Matrix4x4f world;
    Matrix4x4f projection;
    SkyboxDrawing::ComputeSkyboxMatrices(camera, world, projection);
    // Ten times the far distance of 1000. The last column is the camera's position, so the sky
    // moves along with the camera and its edge is never reached.
    EXPECT_FLOAT_EQ(10000.0f, world.Get(0, 0));
    EXPECT_FLOAT_EQ(10000.0f, world.Get(2, 2));
    EXPECT_EQ(Vector3f(1, 2, 3), Vector3f(world.Get(0, 3), world.Get(1, 3), world.Get(2, 3)));
    // n' = 0.01 * 0.3: the skybox projection of the camera with its near plane there.
    Matrix4x4f expected;
    camera.GetSkyboxProjectionMatrix(0.003f, expected);
    EXPECT_FLOAT_EQ(expected.Get(0, 0), projection.Get(0, 0));
    EXPECT_FLOAT_EQ(expected.Get(1, 1), projection.Get(1, 1));
    // The entries of a projection whose far plane is at infinity, held back by 0.000001. At
    // distance 10000, depth is (0.999999 * 10000 - 0.006) / 10000, about 0.9999984: just short of
    // 1, so the sky is not clipped, yet lies behind ordinary geometry.
    EXPECT_FLOAT_EQ(-0.999999f, projection.Get(2, 2));
    EXPECT_FLOAT_EQ(-1.999999f * 0.003f, projection.Get(2, 3));
    EXPECT_FLOAT_EQ(-1.0f, projection.Get(3, 2));

    // With an orthographic camera the x scale is 1 instead of following the camera's field of
    // view, while the depth entries keep the perspective form, so w still depends on the distance.
    camera.SetOrthographic(true);
    SkyboxDrawing::ComputeSkyboxMatrices(camera, world, projection);
    EXPECT_EQ(1.0f, projection.Get(0, 0));
    EXPECT_EQ(1.0f, projection.Get(3, 3));
    EXPECT_FLOAT_EQ(-0.999999f, projection.Get(2, 2));
    EXPECT_EQ(-1.0f, projection.Get(3, 2));
}

TEST(SkySphere, UnitTrianglesAllFacingInwardsDenserAtTheHorizon)
{
    const std::vector<Vector3f> vertices = SkyboxDrawing::BuildSkySphere();
    // The sphere is a plain triangle list without indices. This check must be fatal, because the
    // loop reads three vertices at a time.
    ASSERT_EQ(0u, vertices.size() % 3);
    // 512 triangles after subdividing, and the horizon rows split further.
    EXPECT_GT(vertices.size(), 512u * 3u);
    int nearHorizon = 0;
    for (size_t i = 0; i < vertices.size(); i += 3)
    {
        const Vector3f& a = vertices[i];
        const Vector3f& b = vertices[i + 1];
        const Vector3f& c = vertices[i + 2];
        for (const Vector3f* v : {&a, &b, &c})
            EXPECT_NEAR(1.0f, Magnitude(*v), 1e-5f) << "vertex " << i;
        // The octahedron's winding, seen from inside the sphere.
        EXPECT_LT(Dot(Cross(b - a, c - a), a + b + c), 0.0f) << "triangle " << i / 3;
        // Counts a triangle only if all three corners lie in the band; one that reaches across its
        // edge is left out.
        if (std::fabs(a.y) <= 0.25f && std::fabs(b.y) <= 0.25f && std::fabs(c.y) <= 0.25f)
            ++nearHorizon;
    }
    // A band's area on a sphere grows with its height alone: 0.5 of the full height of 2 is a
    // quarter. Multiplying the count by 4 compares without integer division; of 600 triangles,
    // more than 150 would have to lie in the band.
    const size_t triangles = vertices.size() / 3;
    // The band within 0.25 of the horizon holds more than its share of the
    // sphere's area (a quarter) would give it.
    EXPECT_GT(static_cast<size_t>(nearHorizon) * 4, triangles);
}
}  // namespace
