// 2D colliders: the body their fixtures go on and the vertices baked into
// them, rebuilds on moves and not on the body's own moves, the walk up when
// a rigid body goes, layer changes, the shape classes' limits and stored
// forms, and the refusal of points that are not numbers.
#include <cmath>
#include <limits>
#include <vector>

#include "Physics2DSceneFixture.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Textures/Sprite.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/NonFiniteFloats.h"

namespace
{

// An axis-aligned box held as its two corners. It stays a plain aggregate so that a test can write
// the expected box in braces, lower corner first.
struct Bounds2D
{
    b2Vec2 lower;
    b2Vec2 upper;
};

// The box of a polygon fixture's vertices, in its body's frame.
Bounds2D VertexBounds(const b2Fixture& fixture)
{
    // The cast is unchecked, so the fixture must hold a polygon shape. Box colliders make one; the
    // fixture of a circle would be misread here.
    const auto& polygon = static_cast<const b2PolygonShape&>(*fixture.GetShape());
    // Starting from the first vertex and not from zero keeps the origin out of the result: a box
    // from x -4 to -2 must not come out as -4 to 0.
    Bounds2D bounds{polygon.m_vertices[0], polygon.m_vertices[0]};
    for (int32 i = 1; i < polygon.m_count; ++i)
    {
        // b2Min and b2Max work on x and y separately, so a corner may take its x from one vertex
        // and its y from another.
        bounds.lower = b2Min(bounds.lower, polygon.m_vertices[i]);
        bounds.upper = b2Max(bounds.upper, polygon.m_vertices[i]);
    }
    return bounds;
}

// Compares within a tolerance because the vertices have been through a rotation and a translation.
// The checks are EXPECTs, so a failure reports each side that is off, with the text in `what`
// naming the case.
void ExpectBounds(const Bounds2D& expected, const b2Fixture& fixture, const char* what)
{
    const Bounds2D bounds = VertexBounds(fixture);
    EXPECT_NEAR(expected.lower.x, bounds.lower.x, kTolerance2D) << what;
    EXPECT_NEAR(expected.lower.y, bounds.lower.y, kTolerance2D) << what;
    EXPECT_NEAR(expected.upper.x, bounds.upper.x, kTolerance2D) << what;
    EXPECT_NEAR(expected.upper.y, bounds.upper.y, kTolerance2D) << what;
}

// 90 degrees counterclockwise: z is the sine and w the cosine of half the angle, and at 45 degrees
// both are the square root of 0.5.
Quaternionf QuarterTurnAboutZ() { return Quaternionf(0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f)); }

class Collider2DTest : public Physics2DScene
{
protected:
    // The size is the full width and height, not half of it: (2, 1) gives vertices from (-1, -0.5)
    // to (1, 0.5). The component is added first and sized afterwards, so the fixtures a test sees
    // are those left by SetSize.
    BoxCollider2D& Box(Moxel::GameObject& gameObject, const Vector2f& size)
    {
        BoxCollider2D& box = AddTo<BoxCollider2D>(gameObject);
        box.SetSize(size);
        return box;
    }
};

TEST_F(Collider2DTest, EachColliderGoesOnTheBodyOfItsOwnRigidBodyItsNearestAncestorsOrTheGround)
{
    Moxel::GameObject& cart = MakeAt("Cart", Vector3f(5.0f, 5.0f, 0.0f));
    Rigidbody2D& body = AddTo<Rigidbody2D>(cart);
    BoxCollider2D& own = Box(cart, Vector2f(2.0f, 1.0f));
    // MakeAt takes a world position even when a parent is given: the arm at x 6 under a cart at x
    // 5 ends up 1 to the right of the cart's body.
    Moxel::GameObject& arm = MakeAt("Arm", Vector3f(6.0f, 5.0f, 0.0f), &cart);
    arm.QueryTransform()->SetLocalRotation(QuarterTurnAboutZ());
    BoxCollider2D& child = Box(arm, Vector2f(1.0f, 2.0f));
    Moxel::GameObject& post = MakeAt("Post", Vector3f(-3.0f, 1.0f, 0.0f));
    BoxCollider2D& alone = Box(post, Vector2f(2.0f, 4.0f));

    // An ASSERT, because GetFixture(0) below needs a fixture to be there.
    ASSERT_EQ(1, own.GetFixtureCount());
    EXPECT_EQ(body.GetBody(), own.GetBody());
    ExpectBounds({b2Vec2(-1.0f, -0.5f), b2Vec2(1.0f, 0.5f)}, *own.GetFixture(0), "own: the world position left out");
    ASSERT_EQ(1, child.GetFixtureCount());
    EXPECT_EQ(body.GetBody(), child.GetBody());
    EXPECT_EQ(&body, child.GetRigidbody());
    // The quarter turn swaps the sides, so the 1 by 2 box becomes 2 wide and 1 high. Centred on
    // (1, 0) in the cart's frame, it runs from (0, -0.5) to (2, 0.5).
    ExpectBounds({b2Vec2(0.0f, -0.5f), b2Vec2(2.0f, 0.5f)}, *child.GetFixture(0), "child: turned, 1 to the right");
    ASSERT_EQ(1, alone.GetFixtureCount());
    EXPECT_EQ(&Ground(), alone.GetBody());
    EXPECT_EQ(nullptr, alone.GetRigidbody());
    // With no rigid body above it, the post's place is baked into the vertices: (-3, 1) plus and
    // minus the half size (1, 2) gives (-4, -1) to (-2, 3).
    ExpectBounds({b2Vec2(-4.0f, -1.0f), b2Vec2(-2.0f, 3.0f)}, *alone.GetFixture(0), "ground: world vertices");
}

TEST_F(Collider2DTest, MovingAStaticColliderRebuildsItAndMovingARigidBodyDoesNot)
{
    Moxel::GameObject& post = MakeAt("Post", Vector3f(0.0f, 0.0f, 0.0f));
    BoxCollider2D& fixed = Box(post, Vector2f(1.0f, 1.0f));
    Moxel::GameObject& cart = MakeAt("Cart", Vector3f(5.0f, 0.0f, 0.0f));
    AddTo<Rigidbody2D>(cart);
    BoxCollider2D& carried = Box(cart, Vector2f(1.0f, 1.0f));
    // Kept only to compare addresses after the move; an unchanged pointer shows that the fixture
    // was not replaced.
    const b2Fixture* carriedFixture = carried.GetFixture(0);

    // The fixture is asked for again after the move, since a rebuild replaces it and a pointer
    // taken earlier would no longer be valid.
    post.QueryTransform()->SetPosition(Vector3f(2.0f, 0.0f, 0.0f));
    ExpectBounds({b2Vec2(1.5f, -0.5f), b2Vec2(2.5f, 0.5f)}, *fixed.GetFixture(0), "rebuilt at the new place");
    cart.QueryTransform()->SetPosition(Vector3f(7.0f, 3.0f, 0.0f));
    EXPECT_EQ(carriedFixture, carried.GetFixture(0)) << "the body moves, the fixture stays";
    EXPECT_EQ(b2Vec2(7.0f, 3.0f), carried.GetBody()->GetPosition());
}

TEST_F(Collider2DTest, DestroyingAnAncestorsRigidBodyMovesTheColliderUpOrToTheGround)
{
    Moxel::GameObject& top = MakeAt("Top", Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody2D& topBody = AddTo<Rigidbody2D>(top);
    Moxel::GameObject& middle = MakeAt("Middle", Vector3f(1.0f, 0.0f, 0.0f), &top);
    Rigidbody2D& middleBody = AddTo<Rigidbody2D>(middle);
    Moxel::GameObject& leaf = MakeAt("Leaf", Vector3f(2.0f, 0.0f, 0.0f), &middle);
    BoxCollider2D& box = Box(leaf, Vector2f(1.0f, 1.0f));
    EXPECT_EQ(&middleBody, box.GetRigidbody());

    // The nearer body goes first, so the collider climbs one step at a time. The leaf is 2 from
    // the top body but 1 from the middle one, so bounds of 1.5 to 2.5 also prove that the vertices
    // were baked again for the new body.
    DestroyObjectWithChecks(&middleBody, false);
    EXPECT_EQ(&topBody, box.GetRigidbody());
    ExpectBounds({b2Vec2(1.5f, -0.5f), b2Vec2(2.5f, 0.5f)}, *box.GetFixture(0), "on the top body, 2 to the right");
    DestroyObjectWithChecks(&topBody, false);
    EXPECT_EQ(&Ground(), box.GetBody());
    EXPECT_EQ(nullptr, box.GetRigidbody());
}

TEST_F(Collider2DTest, ALayerChangeRefiltersTheFixturesWithoutRebuildingThem)
{
    Moxel::GameObject& post = MakeAt("Post", Vector3f(0.0f, 0.0f, 0.0f));
    BoxCollider2D& box = Box(post, Vector2f(1.0f, 1.0f));
    const b2Fixture* fixture = box.GetFixture(0);
    post.SetLayer(9);
    EXPECT_EQ(fixture, box.GetFixture(0));
}

TEST_F(Collider2DTest, ABoxIsKeptAboveTheLeastSizeWhenLoadedAndWithoutWidthMakesNoFixture)
{
    Moxel::GameObject& post = MakeAt("Post", Vector3f(0.0f, 0.0f, 0.0f));
    BoxCollider2D& box = Box(post, Vector2f(0.0f, 1.0f));
    EXPECT_EQ(0, box.GetFixtureCount()) << "a zero width from code";
    // SetSize stores the zero width as given, and CheckConsistency is what raises it to 1e-4. The
    // fixture count therefore has to be checked before this call. The height is already large
    // enough and stays at 1.
    box.CheckConsistency();
    EXPECT_EQ(Vector2f(1e-4f, 1.0f), box.GetSize());
}

TEST_F(Collider2DTest, ACircleTakesTheLargerScaleAndAlwaysAPositiveRadius)
{
    // The expected radius is the radius times the larger of the x and y scales by magnitude, held
    // between 1e-4 and 1e6. Scale (2, 3) with 0.5 gives 3 * 0.5 = 1.5. Scale (-2, 1) gives 2 * 0.5
    // = 1, where a signed maximum would give 0.5. The last two rows hit the lower and the upper
    // limit.
    const struct
    {
        Vector3f scale;
        float radius;
        float expected;
    } kCases[] = {
        {Vector3f(2.0f, 3.0f, 1.0f), 0.5f, 1.5f},
        {Vector3f(-2.0f, 1.0f, 1.0f), 0.5f, 1.0f},
        {Vector3f(1.0f, 1.0f, 1.0f), 0.0f, 1e-4f},
        {Vector3f(1.0f, 1.0f, 1.0f), 5e6f, 1e6f},
    };
    for (const auto& c : kCases)
    {
        Moxel::GameObject& holder = MakeAt("Ball", Vector3f(0.0f, 0.0f, 0.0f));
        holder.QueryTransform()->SetLocalScale(c.scale);
        CircleCollider2D& circle = AddTo<CircleCollider2D>(holder);
        circle.SetRadius(c.radius);
        ASSERT_EQ(1, circle.GetFixtureCount()) << c.scale.x;
        EXPECT_FLOAT_EQ(c.expected, circle.GetFixture(0)->GetShape()->m_radius) << c.scale.x << " " << c.radius;
    }
}

TEST_F(Collider2DTest, AnEdgeStripWeldsPointsCloserThanTheWeldDistance)
{
    Moxel::GameObject& line = MakeAt("Line", Vector3f(0.0f, 0.0f, 0.0f));
    EdgeCollider2D& edge = AddTo<EdgeCollider2D>(line);
    const Vector2f points[] = {Vector2f(0.0f, 0.0f), Vector2f(0.001f, 0.0f), Vector2f(1.0f, 0.0f)};
    ASSERT_TRUE(edge.SetPoints(points, 3));
    // The second point lies 0.001 from the first and is dropped, while the first keeps its place.
    // The extra parentheses stop the preprocessor from splitting the macro's arguments at the
    // commas inside the braces.
    EXPECT_EQ((std::vector<Vector2f>{Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f)}), edge.GetChainVertices());
    const Vector2f same[] = {Vector2f(2.0f, 2.0f), Vector2f(2.0f, 2.0f)};
    // The points are accepted, so the call returns true, but welding leaves a single vertex and a
    // segment needs two.
    ASSERT_TRUE(edge.SetPoints(same, 2));
    EXPECT_EQ(0, edge.GetFixtureCount()) << "all points equal";
}

TEST_F(Collider2DTest, WithoutARendererFittingToItKeepsEachShapeAsItIs)
{
    Moxel::GameObject& bare = MakeAt("Bare", Vector3f(0.0f, 0.0f, 0.0f));
    BoxCollider2D& box = AddTo<BoxCollider2D>(bare);
    box.SetSize(Vector2f(2.0f, 3.0f));
    box.SmartReset();
    EXPECT_EQ(Vector2f(2.0f, 3.0f), box.GetSize());
    CircleCollider2D& circle = AddTo<CircleCollider2D>(bare);
    circle.SetRadius(2.0f);
    circle.SmartReset();
    EXPECT_EQ(2.0f, circle.GetRadius());
    EdgeCollider2D& edge = AddTo<EdgeCollider2D>(bare);
    // Three points, because fitting to a renderer leaves a strip of two; a count still at 3 shows
    // that the strip was not replaced.
    const Vector2f points[] = {Vector2f(0.0f, 0.0f), Vector2f(3.0f, 0.0f), Vector2f(3.0f, 1.0f)};
    ASSERT_TRUE(edge.SetPoints(points, 3));
    edge.SmartReset();
    EXPECT_EQ(3u, edge.GetPoints().size());
}

TEST_F(Collider2DTest, EachShapeFitsItselfToTheRenderersBounds)
{
    // A sprite of 2 by 1 units whose pivot sits half a unit right of its
    // centre: bounds centred on (-0.5, 0) with extents (1, 0.5).
    Sprite* sprite = ProduceObject<Sprite>();
    sprite->SetRect(Rectf(0.0f, 0.0f, 200.0f, 100.0f));
    // At 100 pixels to the unit, the 200 by 100 rectangle measures 2 by 1 units and the offset of
    // 50 pixels becomes half a unit.
    sprite->SetPixelsToUnits(100.0f);
    sprite->SetOffset(Vector2f(50.0f, 0.0f));
    Moxel::GameObject& shown = MakeAt("Shown", Vector3f(0.0f, 0.0f, 0.0f));
    AddTo<SpriteRenderer>(shown).SetSprite(sprite->GetInstanceID());

    BoxCollider2D& box = AddTo<BoxCollider2D>(shown);
    box.SmartReset();
    EXPECT_EQ(Vector2f(2.0f, 1.0f), box.GetSize());
    EXPECT_EQ(Vector2f(-0.5f, 0.0f), box.GetOffset());
    CircleCollider2D& circle = AddTo<CircleCollider2D>(shown);
    circle.SmartReset();
    EXPECT_EQ(1.0f, circle.GetRadius()) << "the larger extent";
    EXPECT_EQ(Vector2f(-0.5f, 0.0f), circle.GetOffset());
    EdgeCollider2D& edge = AddTo<EdgeCollider2D>(shown);
    edge.SmartReset();
    // The strip is a level line through the centre of the bounds, as wide as they are: -0.5 minus
    // and plus 1 gives -1.5 and 0.5.
    EXPECT_EQ((std::vector<Vector2f>{Vector2f(-1.5f, 0.0f), Vector2f(0.5f, 0.0f)}), edge.GetPoints());
    // Without a texture the sprite has no outline: a pentagon around the bounds.
    PolygonCollider2D& polygon = AddTo<PolygonCollider2D>(shown);
    polygon.SmartReset();
    ASSERT_EQ(1, polygon.GetPolygon().GetPathCount());
    ASSERT_EQ(5u, polygon.GetPolygon().GetPath(0).size());
    // The first corner stands straight above the centre at y 1, outside the bounds, whose top is
    // at 0.5.
    EXPECT_NEAR(-0.5f, polygon.GetPolygon().GetPath(0)[0].x, kTolerance2D);
    EXPECT_NEAR(1.0f, polygon.GetPolygon().GetPath(0)[0].y, kTolerance2D);
    // The renderer refers to the sprite, so the object goes first. The sprite is not part of the
    // hierarchy and has to be destroyed on its own.
    DestroyGameObjectHierarchy(shown);
    DestroySingleObject(sprite);
}

TEST_F(Collider2DTest, SetPointsRefusesFewerThanTwoPointsAndPointsThatAreNotNumbers)
{
    Moxel::GameObject& line = MakeAt("Line", Vector3f(0.0f, 0.0f, 0.0f));
    EdgeCollider2D& edge = AddTo<EdgeCollider2D>(line);
    // A new edge collider already has points and one fixture. Both refusals must leave them
    // untouched, which the last two checks confirm.
    const std::vector<Vector2f> before = edge.GetPoints();
    const Vector2f one[] = {Vector2f(3.0f, 3.0f)};
    EXPECT_FALSE(edge.SetPoints(one, 1));
    // The first point is valid, so the refusal depends on the second one being looked at too.
    const Vector2f damaged[] = {Vector2f(0.0f, 0.0f), Vector2f(kNaN, 1.0f)};
    LogCapture log;
    EXPECT_FALSE(edge.SetPoints(damaged, 2));
    EXPECT_EQ(1u, log.Count("EdgeCollider2D: every point must be finite"));
    EXPECT_EQ(before, edge.GetPoints());
    EXPECT_EQ(1, edge.GetFixtureCount());
}

TEST_F(Collider2DTest, AStripLongerThanTheStackBufferIsBuiltFromTemporaryMemory)
{
    Moxel::GameObject& line = MakeAt("Line", Vector3f(0.0f, 0.0f, 0.0f));
    EdgeCollider2D& edge = AddTo<EdgeCollider2D>(line);
    std::vector<Vector2f> points;
    // The points are 0.1 apart, too far to be welded, so every one of them must come back in the
    // chain. That makes the two sizes comparable.
    for (int i = 0; i < EdgeCollider2D::kStackPointCount + 53; ++i)
        points.emplace_back(0.1f * static_cast<float>(i), 0.0f);
    ASSERT_TRUE(edge.SetPoints(points.data(), static_cast<int>(points.size())));
    EXPECT_EQ(points.size(), edge.GetChainVertices().size());
}

TEST_F(Collider2DTest, NoShapeClassMakesAFixtureFromAPoseThatIsNotANumber)
{
    for (int classID : {BoxCollider2D::kClassID, CircleCollider2D::kClassID, EdgeCollider2D::kClassID})
    {
        Moxel::GameObject& holder = MakeAt("Damaged", Vector3f(0.0f, 0.0f, 0.0f));
        auto& collider = *static_cast<Collider2D*>(AddComponent(holder, classID, nullptr));
        ASSERT_EQ(1, collider.GetFixtureCount()) << classID;
        // The transform accepts the NaN, and the move triggers a rebuild; it is the rebuild that
        // leaves the collider without a fixture.
        holder.QueryTransform()->SetPosition(Vector3f(kNaN, 0.0f, 0.0f));
        EXPECT_EQ(0, collider.GetFixtureCount()) << classID << ": a NaN position";
        // A finite position brings the fixture back, so the refusal is not permanent. It also
        // leaves each holder with a fixture on the ground body for the loop at the end.
        holder.QueryTransform()->SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(1, collider.GetFixtureCount()) << classID;

        LogCapture log;
        // Unlike the position, a bad offset is refused by the setter itself, which logs once and
        // keeps the old value.
        collider.SetOffset(Vector2f(kNaN, 0.0f));
        EXPECT_EQ(1u, log.Count("Collider2D: the offset must be finite")) << classID;
        EXPECT_EQ(Vector2f(0.0f, 0.0f), collider.GetOffset()) << classID;
    }
    // The holders are still alive, so this list has the fixtures of all three classes. Comparisons
    // with NaN are false, so a box holding one would upset the overlap tests of the broad phase.
    for (const b2Fixture* fixture = Ground().GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        const b2AABB& box = fixture->GetAABB(0);
        EXPECT_TRUE(std::isfinite(box.lowerBound.x) && std::isfinite(box.upperBound.y)) << "no NaN box in the tree";
    }
}

// Named arrays, because a string literal cannot be a template argument.
inline constexpr char kBoxName[] = "BoxCollider2D";
inline constexpr char kCircleName[] = "CircleCollider2D";

// Version 1 of the stored box and circle kept the offset as "m_Center".
template <const char* kTypeName>
struct StoredCentre
{
    // Reports the real collider's type name, so that one template can stand in for an old box as
    // well as an old circle.
    static const char* GetTypeString() { return kTypeName; }
    Vector2f m_Center{0.5f, 0.25f};
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        TRANSFER_WITH_FLAGS(m_Center, kMetaCompoundMathType);
    }
};

// A current stored box with a damaged offset and size.
struct StoredBox
{
    // Takes the collider's own name as the stored type and declares Transfer, which is defined
    // below.
    DECLARE_SERIALIZE(BoxCollider2D)
    Vector2f m_Offset{kNaN, 0.0f};
    Vector2f m_Size{0.0f, 1.0f};
};

template <class TransferFunction>
void StoredBox::Transfer(TransferFunction& transfer)
{
    // Version 2 is the form with "m_Offset", so the old centre plays no part here.
    transfer.SetVersion(2);
    TRANSFER_WITH_FLAGS(m_Offset, kMetaCompoundMathType);
    TRANSFER_WITH_FLAGS(m_Size, kMetaCompoundMathType);
}

class Collider2DStoredForms : public InstalledConverters
{
};

TEST_F(Collider2DStoredForms, TheOldCentreBecomesTheOffsetOfBoxesAndCircles)
{
    // The collider stands alone, without a game object, so these tests look at its fields and not
    // at fixtures.
    BoxCollider2D box(kMemBaseObjectId, kCreateAndRegister);
    box.Reset();
    StoredCentre<kBoxName> storedBox;
    Convert(storedBox, box, false);
    EXPECT_EQ(Vector2f(0.5f, 0.25f), box.GetOffset());

    CircleCollider2D circle(kMemBaseObjectId, kCreateAndRegister);
    circle.Reset();
    StoredCentre<kCircleName> storedCircle;
    Convert(storedCircle, circle, false);
    EXPECT_EQ(Vector2f(0.5f, 0.25f), circle.GetOffset());
}

TEST_F(Collider2DStoredForms, ADamagedOffsetLoadsAsZeroAndAThinBoxAsTheLeastSize)
{
    // Both byte orders are read, since the damaged values must be caught after any swapping of
    // bytes.
    for (bool bigEndian : {false, true})
    {
        BoxCollider2D box(kMemBaseObjectId, kCreateAndRegister);
        box.Reset();
        StoredBox stored;
        Convert(stored, box, bigEndian);
        box.CheckConsistency();
        EXPECT_EQ(Vector2f(0.0f, 0.0f), box.GetOffset()) << bigEndian;
        EXPECT_EQ(Vector2f(1e-4f, 1.0f), box.GetSize()) << bigEndian;
    }
}
}  // namespace
