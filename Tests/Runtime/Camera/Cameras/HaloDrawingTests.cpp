// The halo manager's drawing: one triangle strip of 21 vertices a halo in
// camera space, the fade between one and two sizes in front of the camera,
// the culling-mask, replacement-shader, missing-shader and refused-chunk
// cases, the cap on drawn halos and the render-manager registration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectDrawingFixture.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Numerics/ColorSpaceConversion.h"
#include "Runtime/RenderSettings/HaloManager.h"

namespace
{
// The query installed in SetUp captures nothing and reads this variable at each call, so a test
// changes the colour space by assigning to it.
int32_t g_ColorSpace = kActiveColorSpaceGamma;

// RenderRenderable is given no camera: the manager works for the render manager's current one,
// which SetUp chooses. The drawing goes to a recording vertex buffer, where tests read the
// acquired chunks and the drawn strips.
class HaloDrawingTest : public EffectDrawingTest
{
protected:
    void SetUp() override
    {
        EffectDrawingTest::SetUp();
        // The variable outlives a single test, so a linear setting left by an earlier one is
        // undone here.
        g_ColorSpace = kActiveColorSpaceGamma;
        SetActiveColorSpaceQuery([] { return g_ColorSpace; });
        // At the origin looking down world +z: a point at z = d lies at -d in camera space.
        m_Camera = &MakeCamera("Main");
        GetRenderManager().SetCurrentCameraID(m_Camera->GetInstanceID());
    }
    void TearDown() override
    {
        // The current camera is cleared before the base class takes the scene down, so its ID
        // doesn't outlast the camera.
        GetRenderManager().SetCurrentCameraID(0);
        SetActiveColorSpaceQuery(nullptr);
        EffectDrawingTest::TearDown();
    }

    // Adding only creates a record with default values; the update through its handle then fills
    // in all four properties. The default layer bit is layer 0.
    int AddHalo(const Vector3f& position, float size, ColorRGBA32 color = ColorRGBA32(200, 100, 50, 250),
                uint32_t layerBit = 1)
    {
        const int handle = m_Halos.AddHalo();
        m_Halos.UpdateHalo(handle, color, layerBit, position, size);
        return handle;
    }

    void Draw() { m_Halos.RenderRenderable(m_Results, GetDefaultPassContext()); }

    HaloManager m_Halos{kMemManagerId, kCreateAndRegister};
    CullResults m_Results;
    Camera* m_Camera = nullptr;
};

TEST_F(HaloDrawingTest, HalosInFrontOfTheCameraShareOneStripInCameraSpace)
{
    AddHalo(Vector3f(1.0f, 2.0f, 10.0f), 2.0f);
    AddHalo(Vector3f(0.0f, 0.0f, 20.0f), 1.0f, ColorRGBA32(9, 8, 7, 6));
    Matrix4x4f view;
    // This view would shift everything by 5 in x. It is there to show that the drawing replaces it
    // with the identity and puts it back afterwards.
    view.SetTranslate(Vector3f(5.0f, 0.0f, 0.0f));
    GetGfxDevice().SetViewMatrix(view);
    Draw();

    RecordingVBO& vbo = VBO();
    ASSERT_EQ(1u, vbo.acquired.size());
    // A vertex takes 24 bytes: 12 for the position, 4 for the colour and 8 for the two texture
    // coordinates.
    EXPECT_EQ(24u, vbo.acquired[0].stride);
    // Two halos of 21 vertices each.
    EXPECT_EQ(42u, vbo.acquired[0].maxVertices);
    EXPECT_EQ(0u, vbo.acquired[0].maxIndices);
    EXPECT_EQ(kPrimitiveTriangleStrip, vbo.acquired[0].topology);
    ASSERT_EQ(1u, vbo.draws.size()) << "one draw for every halo";
    EXPECT_EQ(&EffectPasses::Get().channels, vbo.drawnChannels);
    EXPECT_EQ(std::vector<std::string>{"Hidden/Internal-Halo"}, EffectPasses::Get().shaders);
    EXPECT_TRUE(vbo.viewAtDraw.IsIdentity(0.0f)) << "vertices are already in camera space";
    EXPECT_EQ(5.0f, GetGfxDevice().GetViewMatrix().Get(0, 3)) << "the view is restored";

    const std::vector<EffectVertex>& strip = vbo.draws[0];
    ASSERT_EQ(42u, strip.size());
    // The centre is raised towards the camera by 0.333 sizes; the rim lies at the halo's depth.
    const Vector3f centre(1.0f, 2.0f, -10.0f + 0.333f * 2.0f);
    struct Expected
    {
        int vertex;
        Vector3f position;
        float u, v;
    };
    // For size 2 at (1, 2) the rim is a square from (-1, 0) to (3, 4), walked over its corners and
    // edge midpoints. Vertex 18 repeats vertex 2 to close the ring. The doubled centre at 0, 1 and
    // 19, 20 gives triangles without area, which lets the next halo continue the same strip.
    const Expected expected[] = {
        {0, centre, 0.5f, 0.5f},
        {1, centre, 0.5f, 0.5f},
        {2, Vector3f(-1.0f, 2.0f, -10.0f), 0.0f, 0.5f},
        {4, Vector3f(-1.0f, 0.0f, -10.0f), 0.0f, 0.0f},
        {6, Vector3f(1.0f, 0.0f, -10.0f), 0.5f, 0.0f},
        {8, Vector3f(3.0f, 0.0f, -10.0f), 1.0f, 0.0f},
        {10, Vector3f(3.0f, 2.0f, -10.0f), 1.0f, 0.5f},
        {12, Vector3f(3.0f, 4.0f, -10.0f), 1.0f, 1.0f},
        {14, Vector3f(1.0f, 4.0f, -10.0f), 0.5f, 1.0f},
        {16, Vector3f(-1.0f, 4.0f, -10.0f), 0.0f, 1.0f},
        {18, Vector3f(-1.0f, 2.0f, -10.0f), 0.0f, 0.5f},
        {19, centre, 0.5f, 0.5f},
        {20, centre, 0.5f, 0.5f},
    };
    for (const Expected& e : expected)
    {
        SCOPED_TRACE(e.vertex);
        EXPECT_NEAR(e.position.x, strip[e.vertex].position.x, 1e-5f);
        EXPECT_NEAR(e.position.y, strip[e.vertex].position.y, 1e-5f);
        EXPECT_NEAR(e.position.z, strip[e.vertex].position.z, 1e-5f);
        EXPECT_EQ(e.u, strip[e.vertex].u);
        EXPECT_EQ(e.v, strip[e.vertex].v);
        EXPECT_EQ(ColorRGBA32(200, 100, 50, 250), strip[e.vertex].color);
    }
    // Returning to the centre after every rim vertex makes the strip cover the square like a fan.
    // The loop visits the odd vertices 3 to 17.
    for (int vertex = 3; vertex < 19; vertex += 2)
        EXPECT_EQ(centre.z, strip[vertex].position.z) << "every other vertex is the centre";
    // Vertex 21 is the first of the second halo, so it carries that halo's colour and its centre,
    // raised by 0.333 of size 1.
    EXPECT_EQ(ColorRGBA32(9, 8, 7, 6), strip[21].color);
    EXPECT_NEAR(-20.0f + 0.333f, strip[21].position.z, 1e-5f);
}

TEST_F(HaloDrawingTest, DepthAndLayerDecideWhetherAndHowBrightAHaloIsDrawn)
{
    struct Case
    {
        const char* name;
        float depth;  // in front of the camera, in sizes
        uint32_t layerBit;
        bool drawn;
        ColorRGBA32 color;
    };
    // 129 / 256 of each channel at 1.5 sizes, the full colour from 2 sizes on.
    const Case cases[] = {
        {"two sizes away", 2.0f, 1u, true, ColorRGBA32(200, 100, 50, 250)},
        {"far away", 30.0f, 1u, true, ColorRGBA32(200, 100, 50, 250)},
        {"one and a half sizes", 1.5f, 1u, true,
         ColorRGBA32(200 * 129 / 256, 100 * 129 / 256, 50 * 129 / 256, 250 * 129 / 256)},
        {"exactly one size", 1.0f, 1u, true, ColorRGBA32(0, 0, 0, 0)},
        {"closer than its size", 0.99f, 1u, false, {}},
        {"behind the camera", -3.0f, 1u, false, {}},
        {"a layer the camera does not see", 5.0f, 1u << 12, false, {}},
    };
    // Only layer 12 is hidden from the camera, so the layer decides the last case alone; its depth
    // of 5 sizes would otherwise draw it.
    m_Camera->SetCullingMask(~(1u << 12));
    // The scaled channels are cut to whole numbers. At 1.5 sizes, 200 * 129 / 256 is 100.78 and
    // gives 100, and the alpha of 250 gives 125.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // With size 2, a depth of 1.5 sizes puts the halo at z = 3.
        const float size = 2.0f;
        const int handle =
            AddHalo(Vector3f(0.0f, 0.0f, c.depth * size), size, ColorRGBA32(200, 100, 50, 250), c.layerBit);
        // Earlier draws are cleared here and the halo is deleted at the end of the pass, so each
        // case sees one halo and its own draw only.
        VBO().draws.clear();
        Draw();
        if (c.drawn)
        {
            ASSERT_EQ(1u, VBO().draws.size());
            ASSERT_EQ(21u, VBO().draws[0].size());
            // All 21 vertices of a halo share one colour, so the first stands for them.
            EXPECT_EQ(c.color, VBO().draws[0][0].color);
        }
        else
            EXPECT_TRUE(VBO().draws.empty());
        m_Halos.DeleteHalo(handle);
    }
}

TEST_F(HaloDrawingTest, AHaloOfNoSizeOrANegativeOneIsNotDrawn)
{
    // Without the size check a negative size passes the depth test at any
    // depth behind the camera and draws an inverted disc.
    for (const float size : {0.0f, -2.0f})
    {
        SCOPED_TRACE(size);
        // Each size is tried on both sides of the camera, so neither sign of the depth may let it
        // through.
        for (const float z : {-10.0f, 10.0f})
        {
            const int handle = AddHalo(Vector3f(0.0f, 0.0f, z), size);
            VBO().draws.clear();
            Draw();
            EXPECT_TRUE(VBO().draws.empty()) << "at z " << z;
            m_Halos.DeleteHalo(handle);
        }
    }
}

TEST_F(HaloDrawingTest, ALinearColourSpaceDrawsTheColourLinearised)
{
    g_ColorSpace = kActiveColorSpaceLinear;
    AddHalo(Vector3f(0.0f, 0.0f, 10.0f), 1.0f, ColorRGBA32(255, 128, 0, 128));
    Draw();
    ASSERT_EQ(1u, VBO().draws.size());
    // Green 128 is about 0.502, or 0.216 in linear space, which is stored as 55. Full red and zero
    // blue are the same in both spaces.
    const ColorRGBA32 expected = ColorRGBAf{1.0f, GammaToLinearSpace(128 / 255.0f), 0.0f, 128 / 255.0f}.ToRGBA32();
    EXPECT_EQ(expected, VBO().draws[0][0].color);
    EXPECT_EQ(128, VBO().draws[0][0].color.a) << "alpha stays as it is";
}

TEST_F(HaloDrawingTest, NothingIsDrawnWithoutHalosShaderOrChunkOrForAReplacementShader)
{
    Draw();
    EXPECT_TRUE(EffectPasses::Get().shaders.empty()) << "no records, nothing asked";

    AddHalo(Vector3f(0.0f, 0.0f, 10.0f), 1.0f);
    // This is not a shader, only an address that isn't null. It serves because a replacement
    // render has to stop before anything reads through the pointer.
    Shader* replacement = reinterpret_cast<Shader*>(&m_Results);
    m_Results.replacementShader = replacement;
    Draw();
    m_Results.replacementShader = nullptr;
    EXPECT_TRUE(EffectPasses::Get().shaders.empty()) << "a replacement-shader render draws no halos";

    // With the shader missing, the manager has to stop before it asks for vertices, since nothing
    // could draw them.
    EffectPasses::Get().missing = true;
    Draw();
    EXPECT_TRUE(VBO().acquired.empty()) << "no shader, no chunk";
    EffectPasses::Get().missing = false;

    VBO().refuse = true;
    Draw();
    // The buffer counts a request even when it refuses it, so the count shows that the manager
    // tried, and that it tries again on the next draw.
    EXPECT_EQ(1u, VBO().acquired.size());
    EXPECT_TRUE(VBO().draws.empty());
    Draw();
    EXPECT_EQ(2u, VBO().acquired.size()) << "a refused chunk skips only that frame";
}

TEST_F(HaloDrawingTest, OnlyTheFirstHalosInListOrderFitOneStrip)
{
    // One halo more than the cap is added. At 21 vertices each, 65520 vertices are 3120 halos. All
    // lie at least 10 sizes away, so the depth test drops none of them.
    for (int i = 0; i < HaloManager::kMaxDrawnHalos + 1; ++i)
        AddHalo(Vector3f(0.0f, 0.0f, 10.0f + static_cast<float>(i)), 1.0f);
    Draw();
    ASSERT_EQ(1u, VBO().draws.size());
    EXPECT_EQ(65520u, VBO().acquired[0].maxVertices);
    ASSERT_EQ(65520u, VBO().draws[0].size());
    // The last halo drawn is the one at depth 10 + 3119 = 3129; the one at 3130 is left out. The
    // tolerance is wider here because floats near 3000 are about 0.0002 apart.
    EXPECT_NEAR(-(10.0f + HaloManager::kMaxDrawnHalos - 1) + 0.333f, VBO().draws[0].back().position.z, 1e-3f);
}

TEST_F(HaloDrawingTest, TheManagerIsACameraRenderableAtQueue3000UntilDestroyed)
{
    // The list may hold the same renderable more than once, so entries are counted, not just
    // looked for.
    auto registrations = [this] {
        int count = 0;
        for (const auto& [queue, renderable] : GetRenderManager().GetCameraRenderables())
            if (renderable == &m_Halos)
            {
                EXPECT_EQ(3000, queue);
                ++count;
            }
        return count;
    };
    // Constructing the manager doesn't register it; only the awake call does.
    EXPECT_EQ(0, registrations());
    m_Halos.AwakeFromLoad(0);
    EXPECT_EQ(1, registrations());
    m_Halos.AwakeFromLoad(0);
    EXPECT_EQ(2, registrations()) << "every awake registers again";
    // The clean-up has to remove both entries, or the render manager would keep a pointer to a
    // destroyed object.
    m_Halos.CleanupBeforeDestroy();
    EXPECT_EQ(0, registrations());
}
}  // namespace
