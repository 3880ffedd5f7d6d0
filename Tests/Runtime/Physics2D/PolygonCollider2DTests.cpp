// 2D polygon colliders against the real library: convex pieces within the
// library's vertex limit that cover the odd-winding area (holes and
// overlaps left empty), the paths that drop out, the primitives, and the
// outline stored under its old name.
#include <cmath>
#include <limits>
#include <vector>

#include "Physics2DSceneFixture.h"
#include "Runtime/Physics2D/PhysicsQuery2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/NonFiniteFloats.h"

namespace
{
// Builds colliders from lists of corner paths in a live physics scene and judges them by the Box2D
// fixtures that result: how many there are, how many vertices each has, their summed area and what
// a point query finds. Outline turns paths into a Polygon2D, Polygon gives that to a new collider
// at the origin, and CoveredArea and IsUnder read the result back. Point queries see the whole
// scene, so a test that builds several outlines destroys one before it makes the next. The
// stored-form test at the end needs no scene and goes through the installed converters instead.
constexpr float kAreaTolerance = 1e-3f;

using Path = std::vector<Vector2f>;

// The corners run clockwise from the lower left, so index 0 is the lower left and index 3 the
// lower right; the stored-form test reads both. The first argument is half the side: Square(2)
// covers 4 x 4 = 16.
Path Square(float half, const Vector2f& centre = Vector2f(0.0f, 0.0f))
{
    return {Vector2f(centre.x - half, centre.y - half), Vector2f(centre.x - half, centre.y + half),
            Vector2f(centre.x + half, centre.y + half), Vector2f(centre.x + half, centre.y - half)};
}

Polygon2D Outline(const std::vector<Path>& paths)
{
    Polygon2D polygon;
    // The count is set first, so that each SetPath below writes to an index inside it.
    polygon.SetPathCount(static_cast<int>(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i)
        polygon.SetPath(static_cast<int>(i), paths[i].data(), static_cast<int>(paths[i].size()));
    return polygon;
}

class PolygonCollider2DTest : public Physics2DScene
{
protected:
    PolygonCollider2D& Polygon(const std::vector<Path>& paths)
    {
        PolygonCollider2D& polygon = AddTo<PolygonCollider2D>(MakeAt("Outline", Vector3f(0.0f, 0.0f, 0.0f)));
        polygon.SetPolygon(Outline(paths));
        return polygon;
    }

    // The cast is unchecked: the index must be below GetFixtureCount and the fixture must hold a
    // polygon shape.
    static const b2PolygonShape& Piece(const PolygonCollider2D& polygon, int index)
    {
        return static_cast<const b2PolygonShape&>(*polygon.GetFixture(index)->GetShape());
    }

    // The area of every piece together.
    static float CoveredArea(const PolygonCollider2D& polygon)
    {
        float area = 0.0f;
        for (int i = 0; i < polygon.GetFixtureCount(); ++i)
        {
            const b2PolygonShape& piece = Piece(polygon, i);
            // Shoelace sum, with the modulo joining the last vertex to the first. Box2D keeps
            // polygon vertices counterclockwise, so each piece adds a positive area. For Square(1)
            // each of the four edges has a cross product of 2, giving 4 * 0.5 * 2 = 4. Pieces that
            // overlapped would be counted twice, so a matching area also speaks against overlaps.
            for (int32 v = 0; v < piece.m_count; ++v)
                area += 0.5f * b2Cross(piece.m_vertices[v], piece.m_vertices[(v + 1) % piece.m_count]);
        }
        return area;
    }

    // The mask has all bits set and the range is unbounded, so a collider left over from an
    // earlier outline would answer as well.
    static bool IsUnder(const Vector2f& point)
    {
        DynamicArray<Collider2D*> found(kMemTempAllocId);
        return PhysicsQuery2D::OverlapPointAll(point, 0xFFFFFFFFu, found, -kInfinity, kInfinity) > 0;
    }
};

TEST_F(PolygonCollider2DTest, ASquareIsOnePieceOfFourVertices)
{
    PolygonCollider2D& polygon = Polygon({Square(1.0f)});
    // Stops the test here on a wrong count, since Piece below would otherwise index a fixture that
    // may not exist.
    ASSERT_EQ(1, polygon.GetFixtureCount());
    EXPECT_EQ(4, Piece(polygon, 0).m_count);
    EXPECT_NEAR(4.0f, CoveredArea(polygon), kAreaTolerance);
}

TEST_F(PolygonCollider2DTest, ARegularTwelveGonIsSplitIntoPiecesOfAtMostEightVertices)
{
    PolygonCollider2D& polygon = AddTo<PolygonCollider2D>(MakeAt("Wheel", Vector3f(0.0f, 0.0f, 0.0f)));
    polygon.CreatePrimitive(12, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f), true);
    // Twelve corners do not fit into one piece of at most eight.
    ASSERT_GE(polygon.GetFixtureCount(), 2);
    for (int i = 0; i < polygon.GetFixtureCount(); ++i)
        EXPECT_LE(Piece(polygon, i).m_count, b2_maxPolygonVertices) << i;
    // A regular n-gon of circumradius 1 covers n/2 sin(2 pi / n).
    EXPECT_NEAR(6.0f * std::sin(b2_pi / 6.0f), CoveredArea(polygon), kAreaTolerance);
}

TEST_F(PolygonCollider2DTest, AHoleAndTheOverlapOfTwoPathsStayOutside)
{
    // Both squares wind the same way, so direction does not mark the hole: the inner square is
    // empty because its points lie inside two paths, an even number.
    PolygonCollider2D& ring = Polygon({Square(2.0f), Square(1.0f)});
    EXPECT_NEAR(16.0f - 4.0f, CoveredArea(ring), kAreaTolerance);
    EXPECT_FALSE(IsUnder(Vector2f(0.0f, 0.0f))) << "the hole is empty";
    EXPECT_TRUE(IsUnder(Vector2f(1.5f, 0.0f)));
    // The ring covers (1.5, 0) and would answer the later query at that point in place of the new
    // outline.
    DestroyGameObjectHierarchy(ring.GetGameObject());

    PolygonCollider2D& overlapping = Polygon({Square(1.0f), Square(1.0f, Vector2f(1.0f, 0.0f))});
    // The squares share x from 0 to 1 over a height of 2, an area of 2. It comes off twice because
    // it is lost from both squares: 8 - 4 = 4.
    EXPECT_NEAR(8.0f - 2.0f * 2.0f, CoveredArea(overlapping), kAreaTolerance);
    EXPECT_FALSE(IsUnder(Vector2f(0.5f, 0.0f))) << "covered twice counts as outside";
    EXPECT_TRUE(IsUnder(Vector2f(-0.5f, 0.0f)));
    EXPECT_TRUE(IsUnder(Vector2f(1.5f, 0.0f)));
}

TEST_F(PolygonCollider2DTest, PathsThatCannotBePlacedDropOut)
{
    struct Case
    {
        const char* what;
        std::vector<Path> paths;
        int fixtures;
        float area;
    };
    // One corner out of range is enough to drop the whole path, although the other two are
    // ordinary.
    const Path farAway = {Vector2f(0.0f, 0.0f), Vector2f(2e6f, 0.0f), Vector2f(0.0f, 1.0f)};
    const Path notANumber = {Vector2f(0.0f, 0.0f), Vector2f(kNaN, 0.0f), Vector2f(0.0f, 1.0f)};
    const Path twoPoints = {Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f)};
    // Position matters for a path that is too short: as the first path it leaves the collider
    // without fixtures even though a good square follows, while as a later one it is merely
    // skipped.
    const Case cases[] = {
        {"a first path of two points", {twoPoints, Square(1.0f)}, 0, 0.0f},
        {"a later path of two points", {Square(1.0f), twoPoints}, 1, 4.0f},
        {"a point 2e6 from the origin", {Square(1.0f), farAway}, 1, 4.0f},
        {"a point that is not a number", {Square(1.0f), notANumber}, 1, 4.0f},
        {"only far points", {farAway}, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        PolygonCollider2D& polygon = Polygon(c.paths);
        EXPECT_EQ(c.fixtures, polygon.GetFixtureCount()) << c.what;
        EXPECT_NEAR(c.area, CoveredArea(polygon), kAreaTolerance) << c.what;
        DestroyGameObjectHierarchy(polygon.GetGameObject());
    }
}

TEST_F(PolygonCollider2DTest, TheResetShapeIsAPentagonWithItsFirstPointStraightUp)
{
    PolygonCollider2D& polygon = AddTo<PolygonCollider2D>(MakeAt("Default", Vector3f(0.0f, 0.0f, 0.0f)));
    polygon.Reset();
    // Point k lies at (sin 72k, cos 72k) degrees, so the points run clockwise. The values are
    // rounded to three decimals, which the tolerance of 5e-4 allows for.
    const Vector2f expected[] = {Vector2f(0.0f, 1.0f), Vector2f(0.951f, 0.309f), Vector2f(0.588f, -0.809f),
                                 Vector2f(-0.588f, -0.809f), Vector2f(-0.951f, 0.309f)};
    ASSERT_EQ(1, polygon.GetPolygon().GetPathCount());
    const Polygon2D::Path& path = polygon.GetPolygon().GetPath(0);
    ASSERT_EQ(5u, path.size());
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(expected[i].x, path[i].x, 5e-4f) << i;
        EXPECT_NEAR(expected[i].y, path[i].y, 5e-4f) << i;
    }
    // Without a sprite or renderer the default shape is that pentagon too.
    polygon.CreatePrimitive(4, Vector2f(3.0f, 3.0f), Vector2f(0.0f, 0.0f), false);
    // The four-sided shape was put in place first so that SmartReset has something to replace;
    // otherwise the check would pass on the pentagon left by Reset.
    polygon.SmartReset();
    EXPECT_NEAR(1.0f, polygon.GetPolygon().GetPath(0)[0].y, 5e-4f);
}

TEST_F(PolygonCollider2DTest, APrimitiveOfTooFewOrTooManySidesIsRefused)
{
    PolygonCollider2D& polygon = Polygon({Square(1.0f)});
    // One below and one above the accepted range of 3 to 1000.
    for (int sides : {2, 1001})
    {
        LogCapture log;
        polygon.CreatePrimitive(sides, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f), true);
        EXPECT_TRUE(log.Contains("3 to 1000 sides")) << sides;
        // Still the four corners of the square: a refused call leaves the earlier outline as it
        // was.
        EXPECT_EQ(4u, polygon.GetPolygon().GetPath(0).size()) << sides;
    }
}

TEST_F(PolygonCollider2DTest, AnOutlineLongerThanTheStackIsPlacedInTemporaryMemory)
{
    PolygonCollider2D& polygon = AddTo<PolygonCollider2D>(MakeAt("Round", Vector3f(0.0f, 0.0f, 0.0f)));
    // The count follows the collider's own constant, so the outline stays longer than the stack
    // buffer if that changes. It must also stay within the 1000 sides CreatePrimitive accepts.
    polygon.CreatePrimitive(PolygonCollider2D::kStackPointCount + 52, Vector2f(10.0f, 10.0f), Vector2f(0.0f, 0.0f),
                            true);
    EXPECT_GE(polygon.GetFixtureCount(), 2);
    EXPECT_TRUE(IsUnder(Vector2f(0.0f, 0.0f)));
}

inline constexpr char kPolygonName[] = "PolygonCollider2D";

// The outline as older data stored it, under "m_Poly".
struct StoredOldOutline
{
    // Answers with the collider's type name, so that the record passes for a stored
    // PolygonCollider2D.
    static const char* GetTypeString() { return kPolygonName; }
    Polygon2D m_Poly;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Poly);
    }
};

class PolygonCollider2DStoredForms : public InstalledConverters
{
};

TEST_F(PolygonCollider2DStoredForms, AnOutlineStoredUnderItsOldNameIsRead)
{
    for (bool bigEndian : {false, true})
    {
        PolygonCollider2D polygon(kMemBaseObjectId, kCreateAndRegister);
        // Leaves the one-path pentagon in place, so the two paths expected below can only come
        // from the read.
        polygon.Reset();
        StoredOldOutline stored;
        stored.m_Poly = Outline({Square(2.0f), Square(1.0f)});
        Convert(stored, polygon, bigEndian);
        ASSERT_EQ(2, polygon.GetPolygon().GetPathCount()) << bigEndian;
        EXPECT_EQ(Vector2f(-2.0f, -2.0f), polygon.GetPolygon().GetPath(0)[0]);
        EXPECT_EQ(Vector2f(1.0f, -1.0f), polygon.GetPolygon().GetPath(1)[3]);
    }
}
}  // namespace
