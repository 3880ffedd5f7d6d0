// Lens flares: the visibility a camera keeps of each source (its fade in
// and out, the viewport border, the far plane, occlusion by a physics
// segment), the image cells of the texture layouts, the quads of a flare's
// elements, and what the manager draws for a camera with a flare layer.
#include <gtest/gtest.h>

#include "EffectDrawingFixture.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Numerics/ColorSpaceConversion.h"
#include "Runtime/RenderSettings/Flare.h"
#include "Runtime/RenderSettings/FlareManager.h"
#include "Runtime/RenderSettings/LensFlare.h"

namespace
{
// Fade speed times this is the change in one frame: 3 / 60 = 0.05.
constexpr float kFrame = 1.0f / 60.0f;
// Made-up ids with no texture object behind them. They mean something only to the faked texture
// services in SetUp.
constexpr int32_t kTextureA = 9001;
constexpr int32_t kTextureB = 9002;

// Blocks every segment on the mask's layers while `blocking` is set.
class SegmentBlocker : public IRaycast
{
public:
    // Reports either a hit for each segment or none. The hit records are left unfilled, so this
    // fake suits callers that look only at the returned count.
    int BatchIntersect(const BatchedSegment*, int count, BatchedHit*, uint32_t layerMask, bool) override
    {
        // Recorded even when nothing is blocked, so that the list's length also tells how many
        // batches were cast.
        masks.push_back(layerMask);
        return blocking ? count : 0;
    }
    bool Raycast(const Ray&, uint32_t, RaycastHit&, float) override { return false; }
    void RaycastAll(const Ray&, uint32_t, std::vector<RaycastHit>&, float) override {}
    Moxel::GameObject* GetHitGameObject(const RaycastHit&) override { return nullptr; }

    bool blocking = false;
    std::vector<uint32_t> masks;
};

// Adds fixed frame time, texture shapes and texture binding to the effect device, and a camera
// that is both listed with the flare manager and current. Tests can then call the manager
// directly, without a flare layer component.
class FlareDrawingTest : public EffectDrawingTest
{
protected:
    void SetUp() override
    {
        EffectDrawingTest::SetUp();
        // The services are copied, changed and set again, so the faked shader pass installed by
        // the base SetUp stays in place. The base must therefore run first.
        CameraServices services = GetCameraServices();
        services.frameDeltaTime = [] {
            return kFrame;
        };
        services.textureShape = [](int32_t id, TextureShape& shape) {
            shape.dataWidth = 64;
            shape.dataHeight = 32;
            shape.texelWidth = 1.0f / 64.0f;
            // Texture B is a render texture stored upside down.
            shape.texelHeight = id == kTextureB ? -1.0f / 32.0f : 1.0f / 32.0f;
            // False for any other id, including 0, is how a flare without a usable texture is told
            // apart.
            return id == kTextureA || id == kTextureB;
        };
        // The lambda captures nothing, so what it records goes into the static list, which SetUp
        // has to clear for each test.
        services.bindTexture = [](ShaderPassContext&, int, int32_t texture) {
            Bound().push_back(texture);
        };
        SetCameraServices(services);
        Bound().clear();
        m_Camera = &MakeCamera("Main");
        // Puts the far plane between the sources at distance 10 and the one at 150.
        m_Camera->SetFar(100.0f);
        GetFlareManager().AddCamera(m_Camera->GetInstanceID());
        // RenderFlares takes no camera and works on the current one, so it has to be set here and
        // cleared again in TearDown.
        GetRenderManager().SetCurrentCameraID(m_Camera->GetInstanceID());
    }
    void TearDown() override
    {
        for (Flare* flare : m_Flares)
            DestroySingleObject(flare);
        // The blocker is a local of the test body and is already gone when TearDown runs, so the
        // pointer to it must not stay installed.
        SetIRaycast(nullptr);
        GetRenderManager().SetCurrentCameraID(0);
        ReleaseFlareManager();
        EffectDrawingTest::TearDown();
    }

    static std::vector<int32_t>& Bound()
    {
        static std::vector<int32_t> s_Bound;
        return s_Bound;
    }

    Flare& MakeFlare(int32_t texture)
    {
        auto* flare = static_cast<Flare*>(Object::Produce(Flare::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
        flare->Reset();
        flare->SetTexture(texture);
        // These flares belong to no game object. This list is what lets TearDown destroy them.
        m_Flares.push_back(flare);
        return *flare;
    }

    // A point source (or a direction) with the flare, brightness 1 and fade speed 3.
    int AddSource(const Vector3f& position, int32_t flare = 0, bool directional = false, uint32_t ignore = 6)
    {
        // AddFlare only hands out the handle, and UpdateFlare then fills in the source. The
        // default ignore mask of 6 covers layers 1 and 2.
        const int handle = GetFlareManager().AddFlare();
        GetFlareManager().UpdateFlare(handle, flare, position, directional, ColorRGBAf{1, 1, 1, 1}, ignore, 1.0f, 3.0f);
        return handle;
    }

    float Visibility(int handle) const
    {
        // The camera's list is indexed by the flare's handle. The pointer is not checked, so this
        // may be called only while the camera is listed.
        return (*GetFlareManager().GetVisibilities(m_Camera->GetInstanceID()))[static_cast<size_t>(handle)];
    }

    // Frames until the visibility of the handle reaches `target`, at most `limit`.
    int FramesUntil(int handle, float target, int limit)
    {
        for (int frame = 1; frame <= limit; ++frame)
        {
            // The update comes before the comparison, so the result counts updates made: a target
            // reached by the first one gives 1. The -1 for a target never reached matches no
            // expected count.
            GetFlareManager().UpdateVisibility(*m_Camera, kFrame);
            // Twenty float steps of 0.05 need not add up to exactly 1, hence the small margin.
            if (std::fabs(Visibility(handle) - target) < 1e-6f)
                return frame;
        }
        return -1;
    }

    Camera* m_Camera = nullptr;
    std::vector<Flare*> m_Flares;
};

TEST_F(FlareDrawingTest, AVisibleSourceFadesInOverTwentyFramesAndOutOverForty)
{
    // Fading in moves by 3 / 60 = 0.05 a frame, so it takes 20 frames. Fading out moves by half of
    // that, 0.025, and takes 40.
    const int handle = AddSource(Vector3f(0.0f, 0.0f, 10.0f));
    EXPECT_EQ(0.0f, Visibility(handle)) << "every flare fades in";
    EXPECT_EQ(20, FramesUntil(handle, 1.0f, 100)) << "fade speed 3 at 60 frames a second";
    // The same handle is moved behind the camera, so the fade out starts from the full visibility
    // just reached.
    GetFlareManager().UpdateFlare(handle, 0, Vector3f(0.0f, 0.0f, -10.0f), false, ColorRGBAf{1, 1, 1, 1}, 6, 1.0f,
                                  3.0f);
    EXPECT_EQ(40, FramesUntil(handle, 0.0f, 100)) << "behind the camera: out at half the rate";
}

TEST_F(FlareDrawingTest, OffScreenBeyondTheFarPlaneOrOccludedSourcesStayInvisible)
{
    // An orthographic view has the same bounds at any depth, so the border positions below are
    // exact numbers.
    m_Camera->SetOrthographic(true);
    m_Camera->SetOrthographicSize(5.0f);
    SegmentBlocker blocker;
    SetIRaycast(&blocker);
    struct Case
    {
        const char* name;
        Vector3f position;
        bool directional;
        bool blocked;
        bool visible;
    };
    // The camera sees x in -10..10 (aspect 2) and y in -5..5.
    const Case cases[] = {
        {"in view", Vector3f(1.0f, 1.0f, 10.0f), false, false, true},
        {"on the left border", Vector3f(-10.0f, 0.0f, 10.0f), false, false, false},
        {"on the top border", Vector3f(0.0f, 5.0f, 10.0f), false, false, false},
        {"beyond the far plane", Vector3f(0.0f, 0.0f, 150.0f), false, false, false},
        {"behind the camera", Vector3f(0.0f, 0.0f, -10.0f), false, false, false},
        // A direction is the way its light travels: the source lies against it.
        {"a direction behind the camera", Vector3f(0.0f, 0.0f, 1.0f), true, false, false},
        {"behind a collider", Vector3f(0.0f, 0.0f, 10.0f), false, true, false},
        {"a direction, whatever the far plane", Vector3f(0.0f, 0.0f, -1.0f), true, false, true},
        {"a direction behind a collider", Vector3f(0.0f, 0.0f, -1.0f), true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        blocker.blocking = c.blocked;
        blocker.masks.clear();
        const int handle = AddSource(c.position, 0, c.directional);
        // A new source starts at 0, so one update is enough to tell the cases apart: 0.05 if it is
        // visible, 0 if not.
        GetFlareManager().UpdateVisibility(*m_Camera, kFrame);
        EXPECT_FLOAT_EQ(c.visible ? 3.0f * kFrame : 0.0f, Visibility(handle));
        if (c.visible || c.blocked)
        {
            ASSERT_EQ(1u, blocker.masks.size()) << "one segment for an on-screen source";
            // The ignore mask is inverted for the cast: 6 excludes layers 1 and 2 and leaves the
            // others able to block.
            EXPECT_EQ(~6u, blocker.masks[0]) << "the ignored layers do not occlude";
        }
        // Removed before the next case, so that its segment count covers a single source.
        GetFlareManager().DeleteFlare(handle);
    }
}

TEST_F(FlareDrawingTest, AVisibleDirectionalSourceIsDrawnInFrontOfTheCamera)
{
    Flare& flare = MakeFlare(kTextureA);
    flare.SetUseFog(false);
    // Light travelling towards the camera (looking along +z), a little down and left.
    AddSource(Normalize(Vector3f(-0.1f, -0.2f, -1.0f)), flare.GetInstanceID(), true);
    GetFlareManager().RenderFlares();
    ASSERT_EQ(1u, VBO().draws.size()) << "visible, so drawn";
    // The flare is placed at twice the near distance along the line to the source. With near 0.3
    // and a vector length of about 1.025 the depth is -0.6 / 1.025, about -0.585, negative because
    // the view looks down -z.
    const float depth = -2.0f * m_Camera->GetNear() / Magnitude(Vector3f(-0.1f, -0.2f, -1.0f));
    EXPECT_NEAR(depth, VBO().draws[0][0].position.z, 1e-5f) << "in front, towards the source";
    // Vertices 0 and 2 are opposite corners of the quad, so their mean is its centre.
    const float centreX = (VBO().draws[0][0].position.x + VBO().draws[0][2].position.x) * 0.5f;
    const float centreY = (VBO().draws[0][0].position.y + VBO().draws[0][2].position.y) * 0.5f;
    EXPECT_GT(centreX, 0.0f) << "up and right, where the light comes from";
    EXPECT_GT(centreY, 0.0f);
}

TEST_F(FlareDrawingTest, ImageCellsFollowTheTextureLayout)
{
    // The two insets differ, so a cell that mixed up the axes would fail.
    const float hu = 0.01f;
    const float hv = 0.02f;
    struct Case
    {
        int32_t layout;
        int32_t index;
        FlareImageCell cell;
    };
    // The insets pull an edge inwards: image 0 of layout 0 spans 0.01 to 0.99 across and 0.02 to
    // 0.48 down. Image 6 of layout 5 is a quarter wide and high, at column 2 of row 1, since 6 = 1
    // x 4 + 2. Layout 1 leaves some left and top edges at the plain cell border.
    const Case cases[] = {
        {0, 0, {hu, 1 - hu, hv, 0.5f - hv}},
        {0, 4, {0.5f + hu, 1 - hu, 0.75f + hv, 1 - hv}},
        {1, 0, {0, 1 - hu, 0, 0.5f - hv}},
        {1, 1, {0, 0.5f - hu, 0.5f, 0.75f - hv}},
        {1, 2, {0, 0.5f - hu, 0.75f, 1 - hv}},
        {1, 6, {0.75f + hu, 1 - hu, 0.625f + hv, 0.75f - hv}},
        {2, 0, {hu, 1 - hu, hv, 1 - hv}},
        {3, 3, {0.5f + hu, 1 - hu, 0.5f + hv, 1 - hv}},
        {5, 6, {0.5f + hu, 0.75f - hu, 0.25f + hv, 0.5f - hv}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << " image " << c.index);
        const FlareImageCell cell = Flare::ComputeImageCell(c.layout, c.index, hu, hv);
        EXPECT_FLOAT_EQ(c.cell.left, cell.left);
        EXPECT_FLOAT_EQ(c.cell.right, cell.right);
        EXPECT_FLOAT_EQ(c.cell.top, cell.top);
        EXPECT_FLOAT_EQ(c.cell.bottom, cell.bottom);
    }
}

TEST_F(FlareDrawingTest, ElementsAreQuadsOnTheLineThroughTheScreenCentre)
{
    Flare& flare = MakeFlare(kTextureA);
    flare.SetUseFog(false);
    std::vector<FlareElement>& elements = flare.GetElements();
    elements.assign(3, FlareElement());
    // At the source, rotated; mirrored through the centre; kept in its own colour.
    elements[0].m_Rotate = true;
    elements[0].m_Zoom = false;
    elements[0].m_Size = 10.0f;
    // Position runs along the line from the source through the centre: 0 is the source, 1 the
    // centre and 2 the mirrored point, so (3, 4) becomes (-3, -4).
    elements[1].m_Position = 2.0f;
    elements[1].m_UseLightColor = false;
    elements[1].m_Color = ColorRGBAf{1.0f, 1.0f, 1.0f, 1.0f};
    elements[2].m_Fade = false;
    elements[2].m_Color = ColorRGBAf{1.0f, 1.0f, 1.0f, 1.0f};
    const ColorRGBAf source{0.5f, 1.0f, 1.0f, 1.0f};

    // The x and y of 3 and 4 have length 5, which makes the direction used for the rotated element
    // exactly (0.6, 0.8). The brightness of 0.5 tells the fading elements from the one that does
    // not fade.
    flare.Render(Vector3f(3.0f, 4.0f, -10.0f), source, EffectPasses::Get().channels, 0.5f);
    ASSERT_EQ(1u, VBO().draws.size());
    EXPECT_EQ(kPrimitiveQuads, VBO().acquired[0].topology);
    const std::vector<EffectVertex>& quads = VBO().draws[0];
    // Four vertices for each of the three elements, in their order, so the elements start at
    // vertices 0, 4 and 8.
    ASSERT_EQ(12u, quads.size());
    // k = 10 x -10 x 0.01 = -1; rotated towards (0.6, 0.8): c = -0.84, s = -1.12.
    EXPECT_NEAR(3.0f + 0.84f, quads[0].position.x, 1e-5f);
    EXPECT_NEAR(4.0f + 1.12f, quads[0].position.y, 1e-5f);
    EXPECT_EQ(-10.0f, quads[0].position.z);
    EXPECT_NEAR(1.0f - 0.5f / 64.0f, quads[0].u, 1e-6f) << "the half-texel inset of a 64 x 32 texture";
    EXPECT_NEAR(1.0f - 0.5f / 32.0f, quads[0].v, 1e-6f);
    // Mirrored: centred on (-3, -4).
    const float mirroredX = (quads[4].position.x + quads[6].position.x) * 0.5f;
    const float mirroredY = (quads[4].position.y + quads[6].position.y) * 0.5f;
    EXPECT_NEAR(-3.0f, mirroredX, 1e-5f);
    EXPECT_NEAR(-4.0f, mirroredY, 1e-5f);
    // The expected value takes the same conversion to bytes as a drawn colour, so both are rounded
    // alike.
    const uint8_t gamma = ColorRGBAf{LinearToGammaSpace(0.5f), 0, 0, 0}.ToRGBA32().r;
    EXPECT_EQ(gamma, quads[4].color.r) << "without the light colour, scaled by the brightness in gamma space";
    // The source's red of 0.5 becomes 127.5 and rounds to 128. If the brightness of 0.5 were
    // applied as well, the other channels could not be 255.
    EXPECT_EQ(ColorRGBA32(128, 255, 255, 255), quads[8].color) << "light colour without fade keeps full colour";
}

TEST_F(FlareDrawingTest, ANegativeLayoutDrawsNothing)
{
    Flare& flare = MakeFlare(kTextureA);
    for (const int32_t layout : {-1, -7})
    {
        SCOPED_TRACE(layout);
        flare.SetTextureLayout(layout);
        flare.Render(Vector3f(1.0f, 2.0f, -10.0f), ColorRGBAf{1, 1, 1, 1}, EffectPasses::Get().channels, 1.0f);
        // No vertices may even be requested: the layout has to be turned down before the buffer is
        // touched.
        EXPECT_TRUE(VBO().acquired.empty());
        EXPECT_TRUE(VBO().draws.empty());
    }
}

TEST_F(FlareDrawingTest, MoreElementsThanOneChunkHoldsDrawTheFirstOnes)
{
    Flare& flare = MakeFlare(kTextureA);
    flare.SetUseFog(false);
    std::vector<FlareElement>& elements = flare.GetElements();
    elements.assign(Flare::kMaxDrawnElements + 2, FlareElement());
    // Marks the last element that still fits. If elements were dropped from the front instead of
    // the end, the last quad would have the default size.
    elements[Flare::kMaxDrawnElements - 1].m_Size = 50.0f;
    flare.Render(Vector3f(3.0f, 4.0f, -10.0f), ColorRGBAf{1, 1, 1, 1}, EffectPasses::Get().channels, 1.0f);
    ASSERT_EQ(1u, VBO().acquired.size());
    // 4 x 16383 = 65532 is the largest multiple of four that a 16-bit count can hold.
    EXPECT_EQ(4u * 16383u, VBO().acquired[0].maxVertices);
    ASSERT_EQ(1u, VBO().draws.size());
    ASSERT_EQ(4u * 16383u, VBO().draws[0].size());
    // The last drawn quad is the last element kept: k = 50 x -10 x 0.01 = -5.
    EXPECT_NEAR(3.0f + 5.0f, VBO().draws[0].back().position.x, 1e-4f);
}

TEST_F(FlareDrawingTest, TheInsetIsHalfATexelAndTurnsWithAnUpsideDownTexture)
{
    Flare& flare = MakeFlare(kTextureB);
    flare.Render(Vector3f(0.0f, 0.0f, -10.0f), ColorRGBAf{1, 1, 1, 1}, EffectPasses::Get().channels, 1.0f);
    // This reference points into the list of draws, which the second Render extends and may move,
    // so it is read only before that call.
    const std::vector<EffectVertex>& quad = VBO().draws.at(0);
    EXPECT_NEAR(1.0f - 0.5f / 64.0f, quad[0].u, 1e-6f);
    // The negative texel height turns the inset's sign: 1 - 0.5 x (-1 / 32) is 1 + 0.5 / 32.
    EXPECT_NEAR(1.0f + 0.5f / 32.0f, quad[0].v, 1e-6f) << "the top edge moves up by half a texel";
    flare.SetTexture(0);
    flare.Render(Vector3f(0.0f, 0.0f, -10.0f), ColorRGBAf{1, 1, 1, 1}, EffectPasses::Get().channels, 1.0f);
    EXPECT_EQ(1.0f, VBO().draws.at(1)[0].u) << "no texture, no inset";
}

TEST_F(FlareDrawingTest, AFlareAtTheScreenCentreCollapsesOnIt)
{
    Flare& flare = MakeFlare(kTextureA);
    flare.SetUseFog(false);
    std::vector<FlareElement>& elements = flare.GetElements();
    elements.assign(2, FlareElement());
    elements[0].m_Rotate = true;
    elements[1].m_Position = 1.0f;
    // The source lies on the centre, so the line between them has no length to take a direction
    // from, and the rotated element needs a fixed one. With k = -0.05 its first corner lands at
    // 1.4 x 0.05 = 0.07.
    flare.Render(Vector3f(0.0f, 0.0f, -10.0f), ColorRGBAf{1, 1, 1, 1}, EffectPasses::Get().channels, 1.0f);
    const std::vector<EffectVertex>& quads = VBO().draws.at(0);
    // Direction (1, 0): c = 1.4 k, s = 0, with k = 0.5 x -10 x 0.01.
    EXPECT_NEAR(0.07f, quads[0].position.x, 1e-6f);
    EXPECT_NEAR(0.0f, quads[0].position.y, 1e-6f);
    for (int vertex = 4; vertex < 8; ++vertex)
        EXPECT_NEAR(0.05f, std::fabs(quads[vertex].position.x), 1e-6f) << "centred on the screen centre";
}

TEST_F(FlareDrawingTest, TheManagerDrawsVisibleFlaresSettingEachTextureOnce)
{
    Flare& first = MakeFlare(kTextureA);
    Flare& second = MakeFlare(kTextureB);
    AddSource(Vector3f(0.0f, 0.0f, 10.0f), first.GetInstanceID());
    AddSource(Vector3f(1.0f, 0.0f, 10.0f), first.GetInstanceID());
    AddSource(Vector3f(0.0f, 1.0f, 10.0f), second.GetInstanceID());
    AddSource(Vector3f(0.0f, 0.0f, -10.0f), second.GetInstanceID());
    // No object has this id. The source is in view all the same, so it fades without adding to the
    // draws.
    const int unresolved = AddSource(Vector3f(0.0f, 0.0f, 10.0f), 424242);

    GetFlareManager().RenderFlares();
    EXPECT_EQ(3u, VBO().draws.size()) << "the three on-screen sources, already faded in a step";
    // The first texture serves two drawn flares but is bound once, and the shader pass is likewise
    // requested once for each texture and not for each flare.
    EXPECT_EQ((std::vector<int32_t>{kTextureA, kTextureB}), Bound());
    EXPECT_EQ(2u, EffectPasses::Get().shaders.size());
    EXPECT_EQ("Hidden/Internal-Flare", EffectPasses::Get().shaders[0]);
    // The flares' vertices are already in view space, so the view matrix has to be identity while
    // they are drawn.
    EXPECT_TRUE(VBO().viewAtDraw.IsIdentity(0.0f));
    EXPECT_GT(Visibility(unresolved), 0.0f) << "an unresolved flare still fades, it only draws nothing";

    EffectPasses::Get().missing = true;
    VBO().draws.clear();
    GetFlareManager().RenderFlares();
    EXPECT_TRUE(VBO().draws.empty()) << "no shader, nothing drawn";
    // With the shader back, the missing camera list is the only thing left that can stop the
    // drawing below.
    EffectPasses::Get().missing = false;

    GetFlareManager().RemoveCamera(m_Camera->GetInstanceID());
    GetFlareManager().RenderFlares();
    EXPECT_TRUE(VBO().draws.empty()) << "a camera without a flare layer's list draws nothing";
}

TEST_F(FlareDrawingTest, AFlareLayerListsItsCameraWhileEnabled)
{
    // Takes away the listing made by SetUp, so that a list found afterwards can only come from the
    // layer.
    GetFlareManager().RemoveCamera(m_Camera->GetInstanceID());
    auto& layer = *static_cast<FlareLayer*>(AddComponent(m_Camera->GetGameObject(), FlareLayer::kClassID, nullptr));
    EXPECT_NE(nullptr, GetFlareManager().GetVisibilities(m_Camera->GetInstanceID()));
    layer.SetEnabled(false);
    // A null list is how an unlisted camera shows, so disabling the layer drops the stored
    // visibilities along with the listing.
    EXPECT_EQ(nullptr, GetFlareManager().GetVisibilities(m_Camera->GetInstanceID()));
}
}  // namespace
