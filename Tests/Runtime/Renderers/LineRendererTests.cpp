// The camera-facing strip builder with its colour interpolation, and the line
// renderer over it: its stored form, its bounds in either space and its draw
// through the dynamic vertex buffer with the current camera.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "Runtime/Renderers/LineRenderer.h"
#include "Runtime/Renderers/LineStripDrawing.h"
#include "Runtime/Serialize/FieldRenames.h"
#include "Tests/Runtime/Renderers/StoredReadKinds.h"
#include "Tests/Runtime/Renderers/StoredStripRenderers.h"
#include "Tests/Runtime/Renderers/StripDrawingFixture.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Checks line drawing at two levels. The builder tests call BuildLineStrip, PackedColorLerp and
// LineScratchPoints directly, with points given in camera space, where the eye is at the origin
// and the view runs along negative z. The renderer tests load a stored line into a LineRenderer on
// the fixture's game object, render it, and read what the recording vertex buffer was asked for
// and given. Both levels rely on the same layout: two vertices per point, so vertices 2i and 2i +
// 1 belong to point i.
constexpr ColorRGBA32 kClear{0, 0, 0, 0};
constexpr ColorRGBA32 kWhite{255, 255, 255, 255};

// What one call of the builder leaves behind. The bounds start out empty, with the minimum at plus
// infinity, so a build that adds no point can be told from one that does.
struct Strip
{
    std::vector<LineVertex> vertices;
    MinMaxAABB bounds = EmptyMinMaxAABB();
};

// Runs the builder on buffers that the returned strip owns. The parameters come by value, so the
// output pointers set here replace whatever the caller had and do not outlive the call.
Strip Build(LineParameters params, const std::vector<Vector3f>& points)
{
    Strip strip;
    // One spare vertex past the strip shows a write beyond 2 x count.
    strip.vertices.assign(2 * points.size() + 1, LineVertex{Vector3f(9, 9, 9), kClear, 9, 9});
    params.outVertices = strip.vertices.data();
    params.outBounds = &strip.bounds;
    BuildLineStrip(params, points.data(), static_cast<int>(points.size()));
    return strip;
}

// Compares with the few-ulp tolerance of EXPECT_FLOAT_EQ, since the positions come out of a
// normalised direction. The index only labels the failure message.
void ExpectPosition(const Vector3f& expected, const LineVertex& vertex, int index)
{
    EXPECT_FLOAT_EQ(expected.x, vertex.position.x) << "vertex " << index;
    EXPECT_FLOAT_EQ(expected.y, vertex.position.y) << "vertex " << index;
    EXPECT_FLOAT_EQ(expected.z, vertex.position.z) << "vertex " << index;
}

// Turns the four channels into one integer, so a single comparison covers them all, alpha
// included.
uint32_t Packed(ColorRGBA32 color) { return std::bit_cast<uint32_t>(color); }

// A strip needs a segment, so counts 0 and 1 must leave the buffer and the bounds as Build filled
// them. Had the single point been added to the box, its minimum x would be 1 and not infinity.
TEST(BuildLineStrip, FewerThanTwoPointsWriteNothing)
{
    for (size_t count : {size_t{0}, size_t{1}})
    {
        std::vector<Vector3f> points(count, Vector3f(1, 2, 3));
        const Strip strip = Build(LineParameters(), points);
        for (const LineVertex& vertex : strip.vertices)
            EXPECT_EQ(Vector3f(9, 9, 9), vertex.position) << count;
        EXPECT_EQ(std::numeric_limits<float>::infinity(), strip.bounds.min.x) << count;
    }
}

// The widths are full widths: 2 at the start puts the first pair at y = -1 and 1, and 4 at the end
// puts the second pair at y = -2 and 2. u runs from 0 to 1 along the line, while v is 1 on the
// first vertex of a pair and 0 on the second.
TEST(BuildLineStrip, TwoPointsSpreadAcrossTheSegmentByEachEndsHalfWidth)
{
    LineParameters params;
    params.startWidth = 2.0f;
    params.endWidth = 4.0f;
    const Strip strip = Build(params, {Vector3f(0, 0, -5), Vector3f(1, 0, -5)});
    ExpectPosition(Vector3f(0, -1, -5), strip.vertices[0], 0);
    ExpectPosition(Vector3f(0, 1, -5), strip.vertices[1], 1);
    ExpectPosition(Vector3f(1, -2, -5), strip.vertices[2], 2);
    ExpectPosition(Vector3f(1, 2, -5), strip.vertices[3], 3);
    const float expectedUV[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(expectedUV[i][0], strip.vertices[i].u) << i;
        EXPECT_EQ(expectedUV[i][1], strip.vertices[i].v) << i;
    }
    // Vertex 4 is the spare one, so it must still hold its fill value.
    EXPECT_EQ(Vector3f(9, 9, 9), strip.vertices[4].position);
}

// The last point has no segment after it and reuses the one that ends there. With the default
// width of 1, the point (1, 1) gives x = 1.5 and x = 0.5, and the first vertex stays on the same
// side of the direction of travel as on a level segment.
TEST(BuildLineStrip, TheLastPointTakesTheDirectionOfTheLastSegment)
{
    // The bend turns the last segment upwards, so its ribbon spreads along x.
    const Strip strip = Build(LineParameters(), {Vector3f(0, 0, -5), Vector3f(1, 0, -5), Vector3f(1, 1, -5)});
    ExpectPosition(Vector3f(1.5f, 1, -5), strip.vertices[4], 4);
    ExpectPosition(Vector3f(0.5f, 1, -5), strip.vertices[5], 5);
}

// The sideways direction comes from the segment as seen from the eye. It vanishes when two points
// coincide and when the segment runs straight away from the eye, and normalising it would then
// divide zero by zero. Both vertices must instead fall on the point itself, with no NaN anywhere
// in the strip.
TEST(BuildLineStrip, ASegmentWithoutProjectedLengthHasNoWidth)
{
    struct Case
    {
        const char* name;
        std::vector<Vector3f> points;
    };
    const Case cases[] = {
        {"zero length", {Vector3f(0.5f, 0.25f, -5), Vector3f(0.5f, 0.25f, -5), Vector3f(2, 0, -5)}},
        {"along the view ray", {Vector3f(0, 0, -5), Vector3f(0, 0, -10)}},
    };
    for (const Case& c : cases)
    {
        const Strip strip = Build(LineParameters(), c.points);
        ExpectPosition(c.points[0], strip.vertices[0], 0);
        ExpectPosition(c.points[0], strip.vertices[1], 1);
        for (const LineVertex& vertex : strip.vertices)
        {
            EXPECT_FALSE(std::isnan(vertex.position.x)) << c.name;
            EXPECT_FALSE(std::isnan(vertex.position.y)) << c.name;
        }
    }
}

// The middle point lies halfway: 0 to 255 gives 127.5, which rounds up to 128 in both directions,
// and 10 to 20 gives 15. Both vertices of a pair carry the same colour.
TEST(BuildLineStrip, EndColoursInterpolatePerChannelAndRoundHalfUp)
{
    LineParameters params;
    params.m_StartColor = ColorRGBA32(0, 255, 10, 0);
    params.m_EndColor = ColorRGBA32(255, 0, 20, 255);
    const Strip strip = Build(params, {Vector3f(0, 0, -5), Vector3f(1, 0, -5), Vector3f(2, 0, -5)});
    const ColorRGBA32 expected[] = {{0, 255, 10, 0}, {128, 128, 15, 128}, {255, 0, 20, 255}};
    for (int point = 0; point < 3; ++point)
        for (int side = 0; side < 2; ++side)
            EXPECT_EQ(Packed(expected[point]), Packed(strip.vertices[2 * point + side].color)) << point;
}

// With a colour table set, the colours come from its five entries and not from the start and end
// colours.
TEST(BuildLineStrip, ATableGivesTheColoursAndTheBoundsHoldTheInputPoints)
{
    const std::array<ColorRGBA32, 5> table = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 255),
                                              ColorRGBA32(0, 0, 255, 255), kClear, kWhite};
    LineParameters params;
    params.colorTable = table.data();
    // The camera sits 10 along x: the box is of the points as given.
    params.worldToCamera.SetIdentity();
    // Row 0, column 3 is the x translation, so a point at x = 1 lands at -9 in camera space. If
    // the box were taken after the transform, its minimum x would be -9 and not 1.
    params.worldToCamera.Get(0, 3) = -10.0f;
    const Strip strip = Build(params, {Vector3f(1, -2, 3), Vector3f(4, 5, -6)});
    EXPECT_EQ(Packed(table[0]), Packed(strip.vertices[0].color));
    // At the tail: entry 3 moved 255/256 of the way to entry 4.
    EXPECT_EQ(Packed(ColorRGBA32(254, 254, 254, 254)), Packed(strip.vertices[2].color));
    // The minimum and maximum are taken per axis: z runs from -6 to 3 although the first point has
    // the larger z.
    EXPECT_EQ(Vector3f(1, -2, -6), strip.bounds.min);
    EXPECT_EQ(Vector3f(4, 5, 3), strip.bounds.max);
    // The pair's midpoint is the first point in camera space.
    EXPECT_FLOAT_EQ(-9.0f, (strip.vertices[0].position.x + strip.vertices[1].position.x) * 0.5f);
}

// The position is 16.16 fixed point: the high half picks the entry and the top eight bits of the
// low half blend towards the next. 0x8000 is therefore half of the way from entry 0 to entry 1,
// and 200 becomes 100.
TEST(PackedColorLerp, ReadsOnlyTheFiveEntriesWhereverThePositionLies)
{
    const std::array<ColorRGBA32, 5> table = {ColorRGBA32(0, 0, 0, 0), ColorRGBA32(200, 100, 50, 20),
                                              ColorRGBA32(10, 20, 30, 40), ColorRGBA32(0, 0, 0, 0), kWhite};
    struct Case
    {
        uint32_t position;
        ColorRGBA32 expected;
    };
    // 262143 is 0x3FFFF, entry 3 with a blend of 255/256, so 255 becomes 254. 262144 would start
    // at entry 4 and need a sixth entry to blend with, so it and larger positions are held at the
    // same result, and the last entry is never reached exactly.
    const Case cases[] = {
        {0, table[0]},
        {0x10000, table[1]},
        {0x20000, table[2]},
        {0x8000, ColorRGBA32(100, 50, 25, 10)},
        {262143, ColorRGBA32(254, 254, 254, 254)},
        {262144, ColorRGBA32(254, 254, 254, 254)},
        {0xFFFFFFFFu, ColorRGBA32(254, 254, 254, 254)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Packed(c.expected), Packed(PackedColorLerp(table.data(), c.position))) << c.position;
}

// The scratch buffer has three outcomes: inline storage up to 165 points, a temporary allocation
// from 166 on, and no buffer below two points or above the limit. Callers have to test Get() for
// null.
TEST(LineScratchPoints, SmallCountsStayInlineLargeOnesUseTheTemporaryAllocatorAndHugeOnesNone)
{
    struct Case
    {
        int count;
        bool hasRoom;
        bool onHeap;
    };
    const Case cases[] = {{1, false, false},
                          {2, true, false},
                          {165, true, false},
                          {166, true, true},
                          {kMaxLineStripPoints + 1, false, false}};
    for (const Case& c : cases)
    {
        LogCapture log;
        LineScratchPoints scratch(c.count, 0);
        EXPECT_EQ(c.hasRoom, scratch.Get() != nullptr) << c.count;
        EXPECT_EQ(c.onHeap, scratch.IsOnHeap()) << c.count;
        if (scratch.Get() != nullptr)
        {
            // Inline and allocated storage must both start on a 16-byte boundary.
            EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(scratch.Get()) % 16) << c.count;
            // Writes the far end of the buffer, so one that is too short for the count does not go
            // unused.
            scratch.Get()[c.count - 1] = Vector3f(1, 2, 3);
        }
        // Only the count above the limit logs an error; a single point gets no buffer silently.
        EXPECT_EQ(c.count > kMaxLineStripPoints ? 1u : 0u, log.Count("Too many points")) << c.count;
    }
}

// Adds a line renderer to the fixture's object. The renderer is a component of that object, so the
// tests keep a plain pointer and never free it.
class LineRendererTest : public StripDrawingTest
{
protected:
    LineRendererTest()
    {
        m_Line = static_cast<LineRenderer*>(AddComponentToGameObject(*m_Object, LineRenderer::kClassID, nullptr));
    }

    // Read into the renderer through the converting read as a scene load does.
    void Load(StoredLine stored)
    {
        // The conversion only fills the fields; AwakeFromLoad follows it, as the renderer must
        // take in the new values before a test draws or asks for bounds.
        Convert(stored, *m_Line, false);
        m_Line->AwakeFromLoad(0);
    }

    void Draw() { m_Line->Render(0, m_Channels); }

    LineRenderer* m_Line = nullptr;
};

// These defaults matter to later tests: world space is on and the line has two points, so a
// renderer that nothing was loaded into can still be drawn.
TEST_F(LineRendererTest, ANewRendererIsAVisibleWhiteLineOfTwoWorldPoints)
{
    EXPECT_TRUE(m_Line->GetUseWorldSpace());
    EXPECT_EQ((LineRenderer::Positions{Vector3f(0, 0, 0), Vector3f(0, 0, 1)}), m_Line->GetPositions());
    EXPECT_EQ(Packed(kWhite), Packed(m_Line->GetParameters().m_StartColor));
    EXPECT_EQ(Packed(kWhite), Packed(m_Line->GetParameters().m_EndColor));
    EXPECT_EQ(1.0f, m_Line->GetParameters().startWidth);
    EXPECT_TRUE(m_Line->IsRenderable());
}

// Not even a chunk may be requested for such a line. The two-point load at the end shows that the
// same renderer becomes renderable again.
TEST_F(LineRendererTest, FewerThanTwoLoadedPointsAreNeitherVisibleNorDrawn)
{
    for (size_t count : {size_t{0}, size_t{1}})
    {
        Load(StoredLine{std::vector<Vector3f>(count, Vector3f(0, 0, 5))});
        EXPECT_FALSE(m_Line->IsRenderable()) << count;
        Draw();
        EXPECT_TRUE(VBO().acquired.empty()) << count;
    }
    Load(StoredLine{{Vector3f(0, 0, 5), Vector3f(1, 0, 5)}});
    EXPECT_TRUE(m_Line->IsRenderable());
}

TEST_F(LineRendererTest, DrawsAStripInCameraSpaceWithTheCameraAsWorldMatrix)
{
    StoredLine stored{{Vector3f(0, 0, 5), Vector3f(1, 0, 5)}};
    stored.parameters.startWidth = 2.0f;
    stored.parameters.endWidth = 4.0f;
    Load(stored);
    Draw();
    ASSERT_EQ(1u, VBO().acquired.size());
    // A vertex takes 24 bytes: 12 for the position, 4 for the colour and 8 for u and v. Two points
    // ask for four vertices and, being a plain strip, no indices.
    EXPECT_EQ(24u, VBO().acquired[0].stride);
    EXPECT_EQ(4u, VBO().acquired[0].maxVertices);
    EXPECT_EQ(0u, VBO().acquired[0].maxIndices);
    EXPECT_EQ(kPrimitiveTriangleStrip, VBO().acquired[0].topology);
    ASSERT_EQ(1u, VBO().draws.size());
    const std::vector<LineVertex>& drawn = VBO().draws[0];
    ASSERT_EQ(4u, drawn.size());
    // The camera looks along +z from the origin, so camera space has z = -5.
    const float halfWidths[] = {1, 1, 2, 2};
    for (int i = 0; i < 4; ++i)
    {
        // The absolute value leaves the order of the two sides to the builder tests above.
        EXPECT_FLOAT_EQ(halfWidths[i], std::abs(drawn[i].position.y)) << i;
        EXPECT_FLOAT_EQ(-5.0f, drawn[i].position.z) << i;
        EXPECT_EQ(i < 2 ? 0.0f : 1.0f, drawn[i].u) << i;
    }
    // The vertices are already in camera space, so the world matrix at the draw has to take them
    // back. This element is the z scale, which is negative for this camera and would be 1 in an
    // identity matrix.
    EXPECT_EQ(m_Camera->GetCameraToWorldMatrix().m_Data[10], VBO().worldAtDraw.m_Data[10]);
    EXPECT_EQ(&m_Channels, VBO().drawnChannels);
}

// The recorded request shows that the renderer got as far as asking for a chunk and then gave up,
// and did not leave early for another reason.
TEST_F(LineRendererTest, ARefusedChunkDrawsNothing)
{
    VBO().refuse = true;
    Draw();
    EXPECT_EQ(1u, VBO().acquired.size());
    EXPECT_TRUE(VBO().draws.empty());
}

// 400 points exceed the 165 that fit inline. The line runs along x and widens along y, so the last
// of the 800 vertices keeps the x of point 399.
TEST_F(LineRendererTest, ManyPointsDrawThroughTheTemporaryScratch)
{
    StoredLine stored;
    for (int i = 0; i < 400; ++i)
        stored.positions.push_back(Vector3f(static_cast<float>(i), 0, 5));
    Load(stored);
    Draw();
    ASSERT_EQ(1u, VBO().draws.size());
    ASSERT_EQ(800u, VBO().draws[0].size());
    EXPECT_FLOAT_EQ(399.0f, VBO().draws[0][799].position.x);
}

// The transform moves x = 0 and 2 to 10 and 12, giving a world box centred on 11 with extent 1,
// while the local box stays centred on 1. Vertices 0 and 2 are the first of each pair.
TEST_F(LineRendererTest, LocalPointsFollowTheTransformAndSoDoTheBounds)
{
    Load(StoredLine{{Vector3f(0, 0, 0), Vector3f(2, 0, 0)}, false});
    m_Transform->SetPosition(Vector3f(10, 0, 5));
    Draw();
    ASSERT_EQ(1u, VBO().draws.size());
    EXPECT_FLOAT_EQ(10.0f, VBO().draws[0][0].position.x);
    EXPECT_FLOAT_EQ(12.0f, VBO().draws[0][2].position.x);
    const AABB& world = m_Line->GetWorldAABB();
    EXPECT_EQ(Vector3f(11, 0, 5), world.center);
    EXPECT_EQ(Vector3f(1, 0, 0), world.extents);
    EXPECT_EQ(Vector3f(1, 0, 0), m_Line->GetLocalAABB().center);
}

// The width of 3 adds nothing to the box, whose y and z extents stay 0. The local box is the world
// box taken back through the transform: (1, 0, 0) minus (10, 0, 5) is (-9, 0, -5).
TEST_F(LineRendererTest, WorldPointsIgnoreTheTransformAndTheBoundsHoldOnlyThePoints)
{
    StoredLine stored{{Vector3f(0, 0, 0), Vector3f(2, 0, 0)}, true};
    stored.parameters.startWidth = stored.parameters.endWidth = 3.0f;
    Load(stored);
    m_Transform->SetPosition(Vector3f(10, 0, 5));
    Draw();
    EXPECT_FLOAT_EQ(0.0f, VBO().draws[0][0].position.x);
    const AABB& world = m_Line->GetWorldAABB();
    EXPECT_EQ(Vector3f(1, 0, 0), world.center);
    EXPECT_EQ(Vector3f(1, 0, 0), world.extents);
    EXPECT_EQ(Vector3f(-9, 0, -5), m_Line->GetLocalAABB().center);
}

// A new renderer starts in world space, so reading false and then true changes the value on both
// turns; a field that was skipped would fail.
TEST_F(LineRendererTest, TheOldSpaceFieldNameIsRead)
{
    for (bool worldSpace : {false, true})
    {
        StoredLine stored{{Vector3f(0, 0, 0), Vector3f(1, 0, 0)}, worldSpace, "m_WorldSpace"};
        Convert(stored, *m_Line, false);
        EXPECT_EQ(worldSpace, m_Line->GetUseWorldSpace());
    }
}

// All values differ from one another or from the defaults, so swapped channels, swapped ends or a
// field left unread show up.
TEST_F(LineRendererTest, EveryReadKindGivesBackPointsWidthsColoursAndSpace)
{
    StoredLine stored{{Vector3f(1, 2, 3), Vector3f(-4, 5, 6), Vector3f(7, -8, 9)}, false};
    stored.parameters.startWidth = 0.25f;
    stored.parameters.endWidth = 3.5f;
    stored.parameters.m_StartColor = ColorRGBA32(1, 2, 3, 4);
    stored.parameters.m_EndColor = ColorRGBA32(250, 251, 252, 253);
    Load(stored);
    ExpectEveryReadKindGivesBack(*m_Line, [&](LineRenderer& read) {
        EXPECT_EQ(m_Line->GetPositions(), read.GetPositions());
        EXPECT_FALSE(read.GetUseWorldSpace());
        EXPECT_EQ(0.25f, read.GetParameters().startWidth);
        EXPECT_EQ(3.5f, read.GetParameters().endWidth);
        EXPECT_EQ(Packed(ColorRGBA32(1, 2, 3, 4)), Packed(read.GetParameters().m_StartColor));
        EXPECT_EQ(Packed(ColorRGBA32(250, 251, 252, 253)), Packed(read.GetParameters().m_EndColor));
    });
}
}  // namespace
