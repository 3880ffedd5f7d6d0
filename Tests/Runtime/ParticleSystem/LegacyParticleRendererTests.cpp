// The legacy particle renderer: the texture sheet by remaining energy, the
// quads of each mode, the depth sort that stays in the emitter's array, the
// stored form (the older sheet count, capped tiles, huge cycles), the bounds
// and the scene membership.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Camera/CameraNearPlane.h"
#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleUpdate.h"
#include "Runtime/ParticleSystem/Legacy/ParticleRenderer.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestScene.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace
{
// Tests the legacy particle renderer by the vertices and state it leaves behind. The fixture puts
// a silent emitter and a renderer on one object, Place writes particles straight into the
// emitter's array, and Draw renders once and decodes what the recording buffer caught. The drawing
// tests place particles first, then draw, then compare each quad's four vertices with values
// worked out by hand. The structs with a Transfer method imitate stored data for the reading
// tests.
class LegacyRendering : public ParticleScene
{
protected:
    LegacyRendering()
    {
        // An identity view makes world and view axes coincide, so expected corners can be written
        // straight from the placed positions.
        Matrix4x4f identity;
        identity.SetIdentity();
        m_Device.SetViewMatrix(identity);
        Moxel::GameObject* gameObject = MakeGameObject();
        m_Emitter = static_cast<EllipsoidParticleEmitter*>(
            AddComponentToGameObject(*gameObject, EllipsoidParticleEmitter::kClassID, nullptr));
        m_Emitter->SetEmit(false);
        m_Emitter->AwakeFromLoad(4);
        m_Renderer =
            static_cast<ParticleRenderer*>(AddComponentToGameObject(*gameObject, ParticleRenderer::kClassID, nullptr));
        m_Renderer->AwakeFromLoad(4);
    }

    // The start energy is fixed at 1, so the energy passed in is also the share of life left. The
    // returned reference points into the array, and the next Place may invalidate it when the
    // array grows.
    LegacyParticle& Place(const Vector3f& position, float size = 1.0f, float energy = 1.0f, float rotation = 0.0f)
    {
        LegacyParticle particle{};
        particle.position = position;
        particle.size = size;
        particle.energy = energy;
        particle.startEnergy = 1.0f;
        particle.rotation = rotation;
        particle.color = ColorRGBA32(255, 255, 255, 255);
        m_Emitter->GetParticles().push_back(particle);
        return m_Emitter->GetParticles().back();
    }

    // The vertices of the last draw.
    std::vector<LegacyParticleVertex> Draw()
    {
        // The earlier count tells a new draw from an old one, so a render that draws nothing
        // yields an empty result instead of the previous quad.
        const size_t before = VBO().meshDraws.size();
        m_Renderer->Render(0, VertexChannelMap{});
        if (VBO().meshDraws.size() == before)
            return {};
        const ParticleRecordingVBO::MeshDraw& draw = VBO().meshDraws.back();
        // The bytes are copied as whole vertices, so another stride would scramble them. ASSERT
        // cannot be used here because the function returns a value.
        EXPECT_EQ(sizeof(LegacyParticleVertex), draw.stride);
        std::vector<LegacyParticleVertex> vertices(draw.vertexCount);
        std::memcpy(vertices.data(), draw.bytes.data(), draw.bytes.size());
        return vertices;
    }

    EllipsoidParticleEmitter* m_Emitter = nullptr;
    ParticleRenderer* m_Renderer = nullptr;
};

void ExpectCorner(const Vector3f& expected, const Vector3f& actual, int corner)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f) << corner;
    EXPECT_NEAR(expected.y, actual.y, 1e-5f) << corner;
    EXPECT_NEAR(expected.z, actual.z, 1e-5f) << corner;
}

TEST_F(LegacyRendering, TheSheetFrameFollowsTheRemainingEnergy)
{
    struct Case
    {
        float cycles;
        float energy;
        float u0, v0;
    };
    // 4 × 2 tiles: frame 0 is the top-left cell, frame 4 the first of the second row.
    const Case cases[] = {{1.0f, 1.0f, 0.0f, 0.5f},
                          {1.0f, 0.5f, 0.0f, 0.0f},
                          {1.0f, 0.25f, 0.5f, 0.0f},
                          {2.0f, 0.5f, 0.0f, 0.5f},
                          {2.0f, 0.75f, 0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        m_Emitter->GetParticles().clear();
        m_Renderer->SetUVAnimation(UVAnimation{4, 2, c.cycles});
        ASSERT_EQ(8u, m_Renderer->GetFrameTable().size());
        Place(Vector3f(0, 0, 5), 1.0f, c.energy);
        const std::vector<LegacyParticleVertex> quad = Draw();
        ASSERT_EQ(4u, quad.size());
        // V grows upwards, so vertex 0, the top-left corner, has the larger v and vertex 2, the
        // bottom-right, the smaller. A tile is 0.25 wide and 0.5 high.
        EXPECT_FLOAT_EQ(c.u0, quad[0].uv[0]) << c.cycles << " " << c.energy;
        EXPECT_FLOAT_EQ(c.v0 + 0.5f, quad[0].uv[1]) << c.cycles << " " << c.energy;
        EXPECT_FLOAT_EQ(c.u0 + 0.25f, quad[2].uv[0]) << c.cycles << " " << c.energy;
        EXPECT_FLOAT_EQ(c.v0, quad[2].uv[1]) << c.cycles << " " << c.energy;
    }
}

// A single tile needs no frame table, and the remaining energy of 0.3 does not affect the
// coordinates.
TEST_F(LegacyRendering, OneTileSpansTheWholeTexture)
{
    Place(Vector3f(0, 0, 5), 1.0f, 0.3f);
    const std::vector<LegacyParticleVertex> quad = Draw();
    ASSERT_EQ(4u, quad.size());
    EXPECT_TRUE(m_Renderer->GetFrameTable().empty());
    const float expected[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(expected[i][0], quad[i].uv[0]) << i;
        EXPECT_EQ(expected[i][1], quad[i].uv[1]) << i;
        EXPECT_EQ(Vector3f(0, 0, 1), quad[i].normal) << i;
        EXPECT_EQ(255, quad[i].color.a) << i;
    }
}

TEST_F(LegacyRendering, EachModePlacesItsCorners)
{
    struct Case
    {
        int mode;
        float rotation;
        Vector3f velocity;
        Vector3f corners[4];
    };
    const float h = 0.5f;
    // An unturned billboard lists its corners clockwise from the top left, and a quarter turn
    // moves each corner to the next one's place. The horizontal mode keeps y at the particle's
    // height and spreads the quad over x and z.
    const Case cases[] = {
        {kLegacyBillboard, 0.0f, {0, 0, 0}, {{-h, h, 5}, {h, h, 5}, {h, -h, 5}, {-h, -h, 5}}},
        // A quarter turn: s = 1, c = 0.
        {kLegacyBillboard, 1.5707964f, {0, 0, 0}, {{h, h, 5}, {h, -h, 5}, {-h, -h, 5}, {-h, h, 5}}},
        // Length scale 2 × size 1 / speed 1 puts the tail two units ahead or behind.
        {kLegacyStretchedAhead, 0.0f, {1, 0, 0}, {{0, h, 5}, {2, h, 5}, {2, -h, 5}, {0, -h, 5}}},
        {kLegacyStretchedBehind, 0.0f, {1, 0, 0}, {{0, h, 5}, {-2, h, 5}, {-2, -h, 5}, {0, -h, 5}}},
        {kLegacyHorizontalBillboard, 0.0f, {0, 0, 0}, {{-h, 0, 5 + h}, {h, 0, 5 + h}, {h, 0, 5 - h}, {-h, 0, 5 - h}}},
    };
    for (const Case& c : cases)
    {
        m_Emitter->GetParticles().clear();
        m_Renderer->SetRenderMode(c.mode);
        Place(Vector3f(0, 0, 5), 1.0f, 1.0f, c.rotation).velocity = c.velocity;
        const std::vector<LegacyParticleVertex> quad = Draw();
        ASSERT_EQ(4u, quad.size()) << c.mode;
        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " rotation " << c.rotation);
            ExpectCorner(c.corners[i], quad[i].position, i);
        }
    }
}

// The side changes as soon as the rotation is not exactly zero, however small it is: 2 without
// rotation, but 2 / √2 ≈ 1.414 at one millionth of a radian.
TEST_F(LegacyRendering, APlaneQuadTurnedAtAllHasTheSmallerSide)
{
    m_Renderer->SetRenderMode(kLegacyHorizontalBillboard);
    for (float rotation : {0.0f, 1e-6f})
    {
        m_Emitter->GetParticles().clear();
        Place(Vector3f(1, 2, 3), 2.0f, 1.0f, rotation);
        const std::vector<LegacyParticleVertex> quad = Draw();
        ASSERT_EQ(4u, quad.size());
        const float expected = rotation == 0.0f ? 2.0f : 2.0f / std::sqrt(2.0f);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(2.0f, quad[i].position.y, 1e-5f) << i;
            EXPECT_NEAR(expected, Magnitude(quad[(i + 1) % 4].position - quad[i].position), 1e-5f) << rotation;
        }
    }
}

// Drawing in this mode reorders the emitter's own particles, here from z 3, 1, 4, 2 to 1, 2, 3, 4.
// An index or reference held across a draw can therefore name another particle afterwards.
TEST_F(LegacyRendering, TheDepthSortStaysInTheEmittersArray)
{
    m_Renderer->SetRenderMode(kLegacySortedBillboard);
    for (float z : {3.0f, 1.0f, 4.0f, 2.0f})
        Place(Vector3f(0, 0, z));
    const std::vector<LegacyParticleVertex> quads = Draw();
    ASSERT_EQ(16u, quads.size());
    const LegacyParticleArray& particles = m_Emitter->GetParticles();
    for (size_t i = 0; i < particles.size(); ++i)
    {
        EXPECT_EQ(static_cast<float>(i + 1), particles[i].position.z) << i;
        EXPECT_FLOAT_EQ(static_cast<float>(i + 1), quads[4 * i].position.z) << i;
    }
}

TEST_F(LegacyRendering, ThePerspectiveLimitShrinksNearbyParticles)
{
    MakeCamera();
    m_Camera->SetNear(1.0f);
    m_Device.SetViewMatrix(m_Camera->GetWorldToCameraMatrix());
    m_Renderer->SetMaxParticleSize(0.1f);
    Place(Vector3f(0, 0, 1), 100.0f);
    const std::vector<LegacyParticleVertex> quad = Draw();
    ASSERT_EQ(4u, quad.size());
    const float width = GetNearPlaneWidth(*m_Camera);
    ASSERT_GT(width, 0.0f);
    // The limit at view depth z is −(W × share) / near × z.
    const float depth = quad[0].position.z;
    const float expected = -(width * 0.1f) / 1.0f * depth;
    // Depth in front of the camera is negative, hence the minus sign above. The limit must also be
    // below the requested size of 100, or the width would not show that it was applied. A plane 2
    // wide with depth −6 would give 1.2.
    EXPECT_GT(expected, 0.0f);
    EXPECT_LT(expected, 100.0f);
    EXPECT_NEAR(expected, std::fabs(quad[1].position.x - quad[0].position.x), 1e-3f);
}

TEST_F(LegacyRendering, NothingToDrawOrARefusedChunkDrawsNothing)
{
    EXPECT_TRUE(Draw().empty());
    Place(Vector3f(0, 0, 5));
    VBO().refuse = true;
    EXPECT_TRUE(Draw().empty());
    VBO().refuse = false;
    EXPECT_EQ(4u, Draw().size());
}

// Imitates version 1 data under the renderer's own type name. The sheet count is the one value
// stored, so the data says nothing about the tiles down.
struct StoredOldRenderer
{
    int m_AnimatedTextureCount = 4;
    static const char* GetTypeString() { return "ParticleRenderer"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        TRANSFER(m_AnimatedTextureCount);
    }
};

// 65536 × 65536 is 2 to the power 32, too large for a 32-bit product, so the tiles have to be
// capped before they are multiplied.
struct StoredSheet
{
    int xTile = 65536;
    int yTile = 65536;
    float cycles = 1e30f;
    static const char* GetTypeString() { return "UVAnimation"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(xTile, "x Tile");
        transfer.Transfer(yTile, "y Tile");
        transfer.Transfer(cycles, "cycles");
    }
};

struct StoredHugeSheetRenderer
{
    float m_MaxParticleSize = std::nanf("");
    StoredSheet sheet;
    static const char* GetTypeString() { return "ParticleRenderer"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        TRANSFER(m_MaxParticleSize);
        transfer.Transfer(sheet, "UV Animation");
    }
};

TEST_F(LegacyRendering, OlderDataReadsItsSheetCountIntoTheTilesAcross)
{
    for (bool bigEndian : {false, true})
    {
        // Setting the tiles anew in each pass keeps the first pass's 4 from satisfying the second.
        // The 3 must survive the read.
        m_Renderer->SetUVAnimation(UVAnimation{1, 3, 1.0f});
        StoredOldRenderer stored;
        Convert(stored, *m_Renderer, bigEndian);
        EXPECT_EQ(4, m_Renderer->GetUVAnimation().xTile);
        EXPECT_EQ(3, m_Renderer->GetUVAnimation().yTile);
    }
}

TEST_F(LegacyRendering, HugeTilesAreCappedAndHugeCyclesSaturate)
{
    StoredHugeSheetRenderer stored;
    Convert(stored, *m_Renderer, false);
    m_Renderer->AwakeFromLoad(4);
    EXPECT_EQ(ParticleRenderer::kMaxTiles, m_Renderer->GetUVAnimation().xTile);
    EXPECT_EQ(ParticleRenderer::kMaxTiles, m_Renderer->GetUVAnimation().yTile);
    EXPECT_EQ(0.0f, m_Renderer->GetMaxParticleSize());
    EXPECT_EQ(size_t{1024} * 1024, m_Renderer->GetFrameTable().size());
    // 1,048,576 tiles × 1e30 cycles fits no integer type, so the count stops at the largest signed
    // 32-bit value. Cycles that are not a number count as 0.
    EXPECT_EQ(int64_t{2147483647}, SheetFrameCount(m_Renderer->GetFrameTable().size(), 1e30f));
    EXPECT_EQ(0, SheetFrameCount(8, std::nanf("")));
    // Half a life of the saturated count lies far beyond the table, so the frame must be wrapped
    // before the lookup. The range checks below also fail for NaN.
    Place(Vector3f(0, 0, 5), 1.0f, 0.5f);
    const std::vector<LegacyParticleVertex> quad = Draw();
    ASSERT_EQ(4u, quad.size());
    for (const LegacyParticleVertex& vertex : quad)
    {
        EXPECT_TRUE(vertex.uv[0] >= 0.0f && vertex.uv[0] <= 1.0f);
        EXPECT_TRUE(vertex.uv[1] >= 0.0f && vertex.uv[1] <= 1.0f);
    }
}

// The particles at x 1 and 3 give a box centred at 2 that reaches 1 plus the padding. The padding
// is half the diagonal of a square with the grown maximum as its side, 2 × 0.7071 ≈ 1.414,
// although both particles have size 1.
TEST_F(LegacyRendering, TheBoundsPadTheParticlesAndReachTheTailsBehind)
{
    Place(Vector3f(1, 0, 0)).velocity = Vector3f(0, 2, 0);
    Place(Vector3f(3, 0, 0));
    m_Emitter->UpdateFrameState();
    LegacyParticleFrameState& state = m_Emitter->GetFrameState();
    state.ResetBounds();
    for (const LegacyParticle& particle : m_Emitter->GetParticles())
        state.Encapsulate(particle.position);
    state.grownMaxSize = 2.0f;
    const float pad = 2.0f * 0.70710677f;

    m_Renderer->UpdateTransformInfo();
    AABB box = m_Renderer->GetLocalAABB();
    EXPECT_NEAR(2.0f, box.center.x, 1e-5f);
    EXPECT_NEAR(1.0f + pad, box.extents.x, 1e-5f);
    EXPECT_NEAR(pad, box.extents.y, 1e-5f);

    // Behind: length scale 2 × size 1 / speed 2 puts the tail one velocity,
    // two units, back.
    m_Renderer->SetRenderMode(kLegacyStretchedBehind);
    m_Renderer->UpdateTransformInfo();
    box = m_Renderer->GetLocalAABB();
    // The tail at y −2 and the particle at y 0 span two units, so the centre is −1 and the half
    // extent 1 plus the padding.
    EXPECT_NEAR(-1.0f, box.center.y, 1e-5f);
    EXPECT_NEAR(1.0f + pad, box.extents.y, 1e-5f);
}

TEST_F(LegacyRendering, OnlyAnEmitterWithParticlesMakesItRenderable)
{
    m_Renderer->UpdateSceneMembership();
    EXPECT_FALSE(m_Renderer->IsRenderable());
    Place(Vector3f(0, 0, 5));
    m_Renderer->UpdateSceneMembership();
    EXPECT_TRUE(m_Renderer->IsRenderable());
}

TEST_F(LegacyRendering, ADisabledEmitterIsStillDrawnButItsBoundsStayPut)
{
    Place(Vector3f(0, 0, 5));
    // With the flag cleared first, a queued state seen below can only come from the frame update.
    m_Renderer->QueueSceneUpdate(false);
    UpdateLegacyParticles(0.02f);
    EXPECT_TRUE(m_Renderer->IsQueuedForSceneUpdate());
    m_Renderer->QueueSceneUpdate(false);
    m_Emitter->SetEnabled(false);
    UpdateLegacyParticles(0.02f);
    EXPECT_FALSE(m_Renderer->IsQueuedForSceneUpdate());
    EXPECT_EQ(4u, Draw().size());
}
}  // namespace
