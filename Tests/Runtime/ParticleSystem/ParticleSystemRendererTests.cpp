// The particle renderer: the corners and normals its quad writers give,
// the stored settings' clamps, the chunks of a draw, a refused chunk, the
// render hierarchy, the size limit on screen and the particle sort.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/ParticleSystem/ParticleSorting.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestScene.h"
#include "Tests/Runtime/ParticleSystem/ParticleTolerances.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace
{

// One particle of the given size and rotation at a view position, written
// with an identity view.
struct OneQuad
{
    // Builds the whole case at once: fills one particle, prepares the setup, then writes its four
    // corners into vertices for the test to read. Without other arguments the particle has size 2,
    // an unbent normal and no rotation.
    explicit OneQuad(int renderMode, float size = 2.0f, float normalDirection = 1.0f, float rotation = 0.0f)
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the function and a
        // constructor cannot use them.
        EXPECT_TRUE(particles.Resize(1));
        particles.position[0] = Vector3f(0, 0, -5);
        particles.velocity[0] = particles.moduleVelocity[0] = Vector3f(0, 0, 0);
        particles.rotation[0] = rotation;
        setup.renderMode = renderMode;
        // With both this matrix and the view set to identity, the particle's stored position (0,
        // 0, -5) is also its view position, so the tests can give expected corners as plain
        // numbers.
        setup.viewObject.SetIdentity();
        Matrix4x4f view;
        view.SetIdentity();
        PrepareQuadSetup(setup, view, normalDirection);
        color = ColorRGBA32(10, 20, 30, 40);
        // The writer takes arrays of colours and sizes; the addresses of the single color and size
        // serve as arrays of one element for the range from 0 to 1. One particle fills the four
        // vertices exactly.
        WriteParticleQuads(setup, particles, &color, &size, 0, 1, vertices);
    }
    ParticleBuffer particles;
    ParticleQuadSetup setup;
    ColorRGBA32 color;
    ParticleVertex vertices[4];
};

TEST(ParticleQuads, ABillboardFacesTheViewWithTheParticlesSize)
{
    const OneQuad quad(kParticleRenderBillboard);
    // Size 2 reaches 1 unit from the centre to each side, so x and y are -1 or 1 around (0, 0,
    // -5). The order is top left, top right, bottom right, bottom left, and the uvs below follow
    // the same order.
    const Vector3f corners[4] = {Vector3f(-1, 1, -5), Vector3f(1, 1, -5), Vector3f(1, -1, -5), Vector3f(-1, -1, -5)};
    const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k)
    {
        ExpectNear(corners[k], quad.vertices[k].position, "corner");
        EXPECT_EQ(uvs[k][0], quad.vertices[k].uv[0]);
        EXPECT_EQ(uvs[k][1], quad.vertices[k].uv[1]);
        EXPECT_EQ(ColorRGBA32(10, 20, 30, 40), quad.vertices[k].color);
        EXPECT_EQ(0.0f, quad.vertices[k].tangent[2]) << "no sheet, no blend";
    }
}

TEST(ParticleQuads, AHorizontalBillboardsDiagonalIsItsSize)
{
    const OneQuad quad(kParticleRenderHorizontal);
    // Vertices 0 and 2 are opposite corners, 0 and 1 are neighbours. Here size 2 is the diagonal,
    // so a side is 2 / √2 = √2, about 1.414, where the facing billboard of the same size has sides
    // of 2.
    const Vector3f diagonal = quad.vertices[0].position - quad.vertices[2].position;
    EXPECT_NEAR(2.0f, Magnitude(diagonal), kTolerance);
    EXPECT_NEAR(std::sqrt(2.0f), Magnitude(quad.vertices[0].position - quad.vertices[1].position), kTolerance);
    for (const ParticleVertex& vertex : quad.vertices)
        EXPECT_NEAR(0.0f, vertex.position.y, kTolerance) << "it lies in the world's XZ plane";
}

TEST(ParticleQuads, TheNormalDirectionBendsNormalsTowardsTheCorners)
{
    // Direction 1 leaves the four normals along view z. Direction 0, further down, removes the z
    // part altogether and points each normal from the centre to its own corner.
    const OneQuad flat(kParticleRenderBillboard, 2.0f, 1.0f);
    for (const ParticleVertex& vertex : flat.vertices)
        ExpectNear(Vector3f(0, 0, 1), vertex.normal, "flat");
    const OneQuad bent(kParticleRenderBillboard, 2.0f, 0.0f);
    const Vector3f directions[4] = {Vector3f(-1, 1, 0), Vector3f(1, 1, 0), Vector3f(1, -1, 0), Vector3f(-1, -1, 0)};
    // 0.70710677 is 1 / √2: a direction such as (-1, 1, 0) has the length √2, so the factor makes
    // the expected normal a unit vector.
    for (int k = 0; k < 4; ++k)
        ExpectNear(directions[k] * 0.70710677f, bent.vertices[k].normal, "bent");
}

TEST(ParticleQuads, AStretchedParticleWithoutVelocityIsASegmentAlongViewX)
{
    // The helper sets both velocities to zero, which gives the stretch no direction and no length
    // to divide by. The expected result is finite: size 2 becomes a segment from x = 1 to x = -1
    // around the particle, with its corners meeting in pairs, so the quad has no area.
    const OneQuad quad(kParticleRenderStretched);
    ExpectNear(quad.vertices[0].position, quad.vertices[1].position, "corners 0 and 1");
    ExpectNear(quad.vertices[2].position, quad.vertices[3].position, "corners 2 and 3");
    ExpectNear(Vector3f(1, 0, -5), quad.vertices[0].position, "corner 0");
    ExpectNear(Vector3f(-1, 0, -5), quad.vertices[3].position, "corner 3");
}

TEST(ParticleQuads, AStretchedParticleTrailsBackAlongItsVelocity)
{
    ParticleBuffer particles;
    ASSERT_TRUE(particles.Resize(1));
    particles.position[0] = Vector3f(0, 0, -5);
    particles.velocity[0] = Vector3f(1, 0, 0);
    // The two velocities add up to the v = (2, 0, 0) of the sum at the end. As that sum divides v
    // by its own length, v gives the direction there, and the 2 units come from lengthScale ×
    // size.
    particles.moduleVelocity[0] = Vector3f(1, 0, 0);
    particles.rotation[0] = 0.0f;
    ParticleQuadSetup setup;
    setup.renderMode = kParticleRenderStretched;
    setup.viewObject.SetIdentity();
    setup.lengthScale = 2.0f;
    Matrix4x4f view;
    view.SetIdentity();
    PrepareQuadSetup(setup, view, 1.0f);
    ColorRGBA32 color(255, 255, 255, 255);
    float size = 1.0f;
    ParticleVertex vertices[4];
    WriteParticleQuads(setup, particles, &color, &size, 0, 1, vertices);
    // Length 2 × size / |v| × v = one full velocity (2, 0, 0) back.
    EXPECT_NEAR(-2.0f, vertices[1].position.x, kTolerance);
    EXPECT_NEAR(0.0f, vertices[0].position.x, kTolerance);
}

// One object with a system and its renderer, drawn through a channel map that binds position,
// colour and the first texture coordinate. The tests place particles by hand and then look at what
// the scene's VBO recorded, so no simulation step comes between the given positions and the
// vertices.
class ParticleRendering : public ParticleScene
{
protected:
    ParticleRendering()
    {
        m_Object = MakeGameObject();
        m_System = AddSystem(*m_Object);
        m_Renderer = AddRenderer(*m_Object);
        m_Channels.Bind(kShaderChannelVertex, 0);
        m_Channels.Bind(kShaderChannelColor, 1);
        m_Channels.Bind(kShaderChannelTexCoord0, 2);
    }
    // Calls the renderer directly, so the recorded draws can be checked as soon as it returns.
    void Draw() { m_Renderer->Render(0, m_Channels); }

    Moxel::GameObject* m_Object = nullptr;
    ParticleSystem* m_System = nullptr;
    ParticleSystemRenderer* m_Renderer = nullptr;
    VertexChannelMap m_Channels;
};

TEST_F(ParticleRendering, ADrawGoesOutInChunksOfAtMost5333Quads)
{
    // One particle more than a chunk holds, the smallest count that needs a second chunk: 5333
    // quads give 21332 vertices in the first draw, and the one left over gives 4 in the second.
    PlaceParticles(*m_System, std::vector<Vector3f>(5334, Vector3f(0, 0, -5)));
    Draw();
    ASSERT_EQ(2u, VBO().draws.size());
    EXPECT_EQ(4u * 5333u, VBO().draws[0].vertices.size());
    EXPECT_EQ(4u, VBO().draws[1].vertices.size());
    EXPECT_EQ(kPrimitiveQuads, VBO().draws[0].topology);
}

TEST_F(ParticleRendering, NoParticlesOrARefusedChunkDrawNothing)
{
    Draw();
    EXPECT_EQ(0, VBO().acquireCount) << "no particles: no device call";
    PlaceParticles(*m_System, {Vector3f(0, 0, -5)});
    // From here on the VBO hands out no chunk. The count below is still 1 because the empty draw
    // before it asked for none, and it shows that the renderer asks once and does not try again.
    VBO().refuse = true;
    Draw();
    EXPECT_EQ(1, VBO().acquireCount);
    EXPECT_TRUE(VBO().draws.empty());
}

TEST_F(ParticleRendering, DescendantsWithoutARendererAreDrawnInWorldSpace)
{
    PlaceParticles(*m_System, {Vector3f(0, 0, -5)});
    Moxel::GameObject* child = MakeGameObject(Vector3f(2, 0, 0), m_Object->QueryTransform());
    ParticleSystem* childSystem = AddSystem(*child);
    PlaceParticles(*childSystem, {Vector3f(1, 0, -5)});
    // This descendant has a renderer of its own, so the parent must leave it out: the hierarchy
    // holds three particles but the count is 2, and the parent's draw has 8 vertices instead of
    // 12. Otherwise its particle would be drawn twice.
    Moxel::GameObject* drawnAlone = MakeGameObject(Vector3f(0, 9, 0), m_Object->QueryTransform());
    PlaceParticles(*AddSystem(*drawnAlone), {Vector3f(0, 0, 0)});
    AddRenderer(*drawnAlone);

    EXPECT_EQ(2u, ParticleSystemRenderer::CountHierarchyParticles(*m_System));
    Draw();
    ASSERT_EQ(1u, VBO().draws.size());
    const std::vector<ParticleVertex>& vertices = VBO().draws[0].vertices;
    ASSERT_EQ(8u, vertices.size());
    // The root's quad takes vertices 0 to 3, the child's 4 to 7. Vertices 4 and 6 are opposite
    // corners, so their midpoint is the particle's centre: local x = 1 plus the child's offset 2
    // gives 3.
    const Vector3f centre = (vertices[4].position + vertices[6].position) * 0.5f;
    ExpectNear(Vector3f(3, 0, -5), centre, "the child's local particle placed by its transform");
}

TEST_F(ParticleRendering, TheHierarchysBoundsReachTheRenderer)
{
    // The bounds are written before FinishUpdate, which hands them on to the renderer. From a
    // minimum and maximum to centre and extents: y runs from -1 to 3, so its centre is 1 and its
    // half size 2.
    m_System->GetPlayback().boundsMin = Vector3f(-1, -1, -1);
    m_System->GetPlayback().boundsMax = Vector3f(1, 3, 1);
    m_System->FinishUpdate();
    const AABB& bounds = m_Renderer->GetStoredLocalBounds();
    ExpectNear(Vector3f(0, 1, 0), bounds.center, "centre");
    ExpectNear(Vector3f(1, 2, 1), bounds.extents, "extents");
    EXPECT_TRUE(m_Renderer->IsQueuedForSceneUpdate());
}

// The renderer's settings as a file stores them.
struct StoredRendererSettings
{
    // Both values lie outside their range: the size limit is below 0 and the normal direction
    // above 1, so each clamp has something to do.
    float maxParticleSize = -1.0f;
    float normalDirection = 3.0f;
    static const char* GetTypeString() { return "ParticleSystemRenderer"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(maxParticleSize, "m_MaxParticleSize");
        transfer.Transfer(normalDirection, "m_NormalDirection");
    }
};

TEST_F(ParticleRendering, ANegativeSizeLimitIsStoredAsZeroAndDrawsNothingBig)
{
    StoredRendererSettings stored;
    Convert(stored, *m_Renderer, false);
    // The clamps are asked for explicitly after the conversion, before the values are compared.
    m_Renderer->CheckConsistency();
    EXPECT_EQ(0.0f, m_Renderer->GetMaxParticleSize());
    EXPECT_EQ(1.0f, m_Renderer->GetNormalDirection());

    MakeCamera();
    PlaceParticles(*m_System, {Vector3f(0, 0, -5)});
    Draw();
    // A limit of 0 does not drop the particle: its quad still goes out, with its four corners
    // together on the particle's position.
    ASSERT_EQ(1u, VBO().draws.size());
    for (const ParticleVertex& vertex : VBO().draws[0].vertices)
        ExpectNear(Vector3f(0, 0, -5), vertex.position, "a particle limited to size 0");
}

TEST(ParticleSorting, KeysSaturateAndNaNIsZero)
{
    // The key is the value times 40000, held within int32_t: -0.5 gives -20000, while 100000 would
    // give 4000000000, above the maximum 2147483647, and stays at that maximum. Converting NaN or
    // an out-of-range float to an integer is undefined in C++, so these inputs need handling
    // before the cast.
    const struct
    {
        float value;
        int32_t key;
    } cases[] = {
        {1.0f, 40000},
        {-0.5f, -20000},
        {100000.0f, std::numeric_limits<int32_t>::max()},
        {-1e9f, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.key, ParticleSortKey(c.value)) << c.value;
}

TEST(ParticleSorting, OrdersByDepthOrAgeAndCarriesTheRenderData)
{
    // Each order lists, from the first place to the last, which original particle stands there. By
    // depth, z runs -5, -4, -3, -1, the farthest first. With the oldest in front, the ages run
    // 0.5, 1, 2, 3, so the oldest is written last and lands over the others.
    const struct
    {
        int mode;
        int order[4];
    } cases[] = {
        {kParticleSortNone, {0, 1, 2, 3}},
        {kParticleSortByDepth, {1, 3, 2, 0}},
        {kParticleSortOldestInFront, {2, 3, 0, 1}},
        {kParticleSortYoungestInFront, {1, 0, 3, 2}},
    };
    const float depths[4] = {-1.0f, -5.0f, -3.0f, -4.0f};
    const float ages[4] = {2.0f, 3.0f, 0.5f, 1.0f};
    for (const auto& c : cases)
    {
        ParticleBuffer particles;
        ASSERT_TRUE(particles.Resize(4));
        ColorRGBA32 colors[4];
        float sizes[4];
        for (int i = 0; i < 4; ++i)
        {
            particles.position[i] = Vector3f(0, 0, depths[i]);
            particles.startLifetime[i] = 10.0f;
            // lifetime is the time left, so age is startLifetime minus lifetime: an age of 2 is
            // stored as 8 left of 10.
            particles.lifetime[i] = 10.0f - ages[i];
            // Seed, red channel and size each hold the particle's original index. After the sort
            // the three must agree at every place, so a colour or size left behind while its
            // particle moved shows up.
            particles.randomSeed[i] = static_cast<uint32_t>(i);
            colors[i] = ColorRGBA32(static_cast<uint8_t>(i), 0, 0, 0);
            sizes[i] = static_cast<float>(i);
        }
        Matrix4x4f identity;
        identity.SetIdentity();
        // With an identity matrix the depth is the particle's own z.
        SortParticles(identity, particles, c.mode, colors, sizes);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(static_cast<uint32_t>(c.order[i]), particles.randomSeed[i]) << c.mode << " at " << i;
            EXPECT_EQ(c.order[i], colors[i].r);
            EXPECT_EQ(static_cast<float>(c.order[i]), sizes[i]);
        }
    }
}
}  // namespace
