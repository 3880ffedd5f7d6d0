// 2D physics queries as scripts use them: infinite distances read as
// distances along the direction, depth limits in either order, colliders
// under the start reported first per the settings, every hit sorted by
// fraction, layer masks, and hits reported for a rigid body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/Physics2D.h"
#include "Managed/Engine/Rigidbody2D.h"
#include "PhysicsTestScene.h"
#include "Runtime/InternalCalls/Physics2DCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Physics2DWorld.h"

namespace
{
using MoxelEngine::Physics2D;
using MoxelEngine::RaycastHit2D;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using ostrac::Ref;

// All 32 bits are set, so the mask matches every layer.
constexpr int32_t kAllLayers = -1;
const Vector2 kOrigin(0.0f, 0.0f);
const Vector2 kRight(1.0f, 0.0f);

// A hit without a collider is a miss and reads as "(none)", which lets the tests compare hits and
// misses in the same way.
std::string NameOf(const RaycastHit2D& hit)
{
    return hit.collider() ? std::string(ostrac::StringToUtf8(hit.collider()->gameObject()->name().Get()).c_str())
                          : "(none)";
}

class Physics2DScript : public PhysicsTestScene
{
protected:
    // A 2D box of the size whose centre is at the position (z is its depth).
    Ref<MoxelEngine::Collider2D> Box2D(const char* name, Vector3 position, Vector2 size, int32_t layer = 0)
    {
        // The cast is valid because the class name passed to AddTo is that of the type it is cast
        // to; the two must be changed together.
        auto& box = static_cast<BoxCollider2D&>(*AddTo(name, position, layer, "BoxCollider2D"));
        box.SetSize(Vector2f(size.x, size.y));
        return ostrac::CastTo<MoxelEngine::Collider2D>(GetScriptingWrapper(&box));
    }

    Ref<MoxelEngine::Collider2D> Circle(const char* name, Vector3 position, float radius)
    {
        auto& circle = static_cast<CircleCollider2D&>(*AddTo(name, position, 0, "CircleCollider2D"));
        circle.SetRadius(radius);
        return ostrac::CastTo<MoxelEngine::Collider2D>(GetScriptingWrapper(&circle));
    }

private:
    // Sets the layer and position before adding the collider, so the collider starts out where the
    // test wants it. The component is added by its class name, and a failure is reported with that
    // name.
    Moxel::Component* AddTo(const char* name, Vector3 position, int32_t layer, const char* className)
    {
        Ref<MoxelEngine::GameObject> gameObject = Create(name);
        gameObject->set_layer(layer);
        gameObject->transform()->set_position(position);
        Moxel::Component* added = AddComponentByName(*NativeOf<Moxel::GameObject>(gameObject.Get()), className, nullptr);
        EXPECT_NE(nullptr, added) << className;
        return added;
    }
};

TEST_F(Physics2DScript, AnInfiniteDistanceGivesTheFractionAsADistanceAlongTheDirection)
{
    // The wall is 1 wide around x = 3.5, so its near face is at x = 3.
    Box2D("Wall", Vector3(3.5f, 0, 0), Vector2(1, 4));
    // The direction has length 2, yet the result is 3 and not 1.5: the direction is brought to
    // unit length before the distance is measured.
    const RaycastHit2D hit = Physics2D::Raycast(kOrigin, Vector2(2, 0), Physics2D::kInfinity, kAllLayers);
    EXPECT_EQ("Wall", NameOf(hit));
    EXPECT_NEAR(3.0f, hit.fraction(), kPhysicsTolerance);
    EXPECT_NEAR(3.0f, hit.point().x, kPhysicsTolerance);
    EXPECT_NEAR(-1.0f, hit.normal().x, kPhysicsTolerance);

    const RaycastHit2D bounded = Physics2D::Raycast(kOrigin, Vector2(2, 0), 10.0f, kAllLayers);
    // The same face at x = 3 on a segment of length 10 gives 3 / 10 = 0.3.
    EXPECT_NEAR(0.3f, bounded.fraction(), kPhysicsTolerance) << "a finite distance keeps the fraction of the segment";
    // A distance of 2.5 ends before the face at x = 3.
    EXPECT_EQ("(none)", NameOf(Physics2D::Raycast(kOrigin, kRight, 2.5f, kAllLayers)));
}

TEST_F(Physics2DScript, DepthLimitsWorkInEitherOrder)
{
    Box2D("Deep", Vector3(3, 0, 3), Vector2(1, 1));
    // The box lies at depth 3. The limits are inclusive, as {3, 3} still finds it, and swapped
    // limits such as {5, 1} span the same range as {1, 5}.
    const struct
    {
        float minDepth;
        float maxDepth;
        const char* expected;
    } cases[] = {
        {1, 5, "Deep"},
        {5, 1, "Deep"},
        {3, 3, "Deep"},
        {4, 10, "(none)"},
        {10, 4, "(none)"},
        {-Physics2D::kInfinity, Physics2D::kInfinity, "Deep"},
        {Physics2D::kInfinity, -Physics2D::kInfinity, "Deep"},
    };
    for (const auto& c : cases)
    {
        const RaycastHit2D hit =
            Physics2D::Raycast(kOrigin, kRight, Physics2D::kInfinity, kAllLayers, c.minDepth, c.maxDepth);
        EXPECT_EQ(c.expected, NameOf(hit)) << c.minDepth << " .. " << c.maxDepth;
    }
}

TEST_F(Physics2DScript, CollidersUnderTheStartComeFirstWhenTheSettingsAskForIt)
{
    Box2D("Around", Vector3(0, 0, 0), Vector2(2, 2));
    Box2D("Ahead", Vector3(5, 0, 0), Vector2(1, 1));

    // "Around" covers x from -1 to 1 and so contains the start; it is reported at fraction 0,
    // ahead of "Ahead", whose near face is at 4.5.
    ostrac::Array<RaycastHit2D> all = Physics2D::RaycastAll(kOrigin, kRight, Physics2D::kInfinity, kAllLayers);
    ASSERT_EQ(2, all.Length());
    EXPECT_EQ("Around", NameOf(all[0]));
    EXPECT_EQ(0.0f, all[0].fraction());
    EXPECT_EQ(0.0f, all[0].point().x);
    EXPECT_EQ(-1.0f, all[0].normal().x) << "the normal points back along the ray";
    EXPECT_EQ("Ahead", NameOf(all[1]));

    // With the setting off, a collider that contains the start is skipped altogether; the ray does
    // not report the face through which it leaves the box at x = 1 either.
    GetPhysics2DWorldPtr()->SetQueriesStartInColliders(false);
    EXPECT_EQ("Ahead", NameOf(Physics2D::Raycast(kOrigin, kRight, Physics2D::kInfinity, kAllLayers)));
}

TEST_F(Physics2DScript, AZeroDirectionFindsOnlyWhatContainsTheStart)
{
    Box2D("Around", Vector3(0, 0, 0), Vector2(2, 2));
    Box2D("Ahead", Vector3(5, 0, 0), Vector2(1, 1));
    // There is no ray to point back along, so the normal stays zero, unlike the -1 that a real
    // direction gives for a collider under the start.
    const RaycastHit2D hit = Physics2D::Raycast(kOrigin, Vector2(0, 0), 100.0f, kAllLayers);
    EXPECT_EQ("Around", NameOf(hit));
    EXPECT_EQ(0.0f, hit.normal().x);
    EXPECT_EQ(0.0f, hit.normal().y);

    // A zero direction can only find colliders that contain the start, so once the setting leaves
    // those out the result is empty.
    GetPhysics2DWorldPtr()->SetQueriesStartInColliders(false);
    EXPECT_EQ(0, Physics2D::RaycastAll(kOrigin, Vector2(0, 0), 100.0f, kAllLayers).Length());
}

TEST_F(Physics2DScript, RaycastAllSortsByFractionAndFiltersByLayer)
{
    // Created out of order on purpose, so that creation order cannot pass for sorting. The near
    // sides lie at 2.5 (First), 5.5 (Second) and 8.5 (Third); "Above" covers y from 4.5 to 5.5 and
    // is missed by a ray along y = 0.
    Box2D("Third", Vector3(9, 0, 0), Vector2(1, 1));
    Circle("First", Vector3(3, 0, 0), 0.5f);
    Box2D("Second", Vector3(6, 0, 0), Vector2(1, 1), 4);
    Box2D("Above", Vector3(6, 5, 0), Vector2(1, 1));

    std::vector<std::string> names;
    for (const RaycastHit2D& hit : Physics2D::RaycastAll(kOrigin, kRight, Physics2D::kInfinity, kAllLayers))
        names.push_back(NameOf(hit));
    EXPECT_EQ((std::vector<std::string>{"First", "Second", "Third"}), names);

    // The mask has one bit per layer: 1 << 4 selects layer 4 alone, where only "Second" was
    // placed.
    ostrac::Array<RaycastHit2D> onlyFour = Physics2D::RaycastAll(kOrigin, kRight, Physics2D::kInfinity, 1 << 4);
    ASSERT_EQ(1, onlyFour.Length());
    EXPECT_EQ("Second", NameOf(onlyFour[0]));
    EXPECT_NEAR(5.5f, onlyFour[0].fraction(), kPhysicsTolerance);

    ostrac::Array<RaycastHit2D> none = Physics2D::RaycastAll(kOrigin, Vector2(0, -1), Physics2D::kInfinity, kAllLayers);
    ASSERT_TRUE(static_cast<bool>(none));
    EXPECT_EQ(0, none.Length());
}

TEST_F(Physics2DScript, AHitOnAColliderOfARigidBodyReportsTheBodysTransform)
{
    Ref<MoxelEngine::Collider2D> crate = Box2D("Crate", Vector3(3, 0, 0), Vector2(1, 1));
    Ref<MoxelEngine::GameObject> cart = Create("Cart");
    Ref<MoxelEngine::Rigidbody2D> body = cart->AddComponent<MoxelEngine::Rigidbody2D>();
    // The crate is not yet a child of the cart, so it has no body, and a hit on it falls back to
    // the collider's own transform.
    EXPECT_EQ(nullptr, crate->attachedRigidbody().Get());
    RaycastHit2D hit = Physics2D::Raycast(kOrigin, kRight, Physics2D::kInfinity, kAllLayers);
    EXPECT_EQ(crate->transform().Get(), hit.transform().Get());

    // Parenting is enough to attach the collider to the body on the parent; from then on a hit
    // reports the cart's transform, not the crate's.
    crate->transform()->SetParent(cart->transform().Get());
    EXPECT_EQ(body.Get(), crate->attachedRigidbody().Get());
    hit = Physics2D::Raycast(kOrigin, kRight, Physics2D::kInfinity, kAllLayers);
    EXPECT_EQ(body.Get(), hit.rigidbody().Get());
    EXPECT_EQ(cart->transform().Get(), hit.transform().Get());

    // The cart and its body still live, but the hit reaches them through its collider. Once that
    // is destroyed, the hit answers null for both, while asking the destroyed collider directly
    // raises.
    MoxelEngine::Object::DestroyImmediate(crate->gameObject());
    EXPECT_EQ(nullptr, hit.rigidbody().Get());
    EXPECT_EQ(nullptr, hit.transform().Get());
    EXPECT_EQ(kNullReference, RaisedBy([&] { crate->attachedRigidbody(); }));
}

TEST_F(Physics2DScript, BoxesTooThinForTheWorldAreLeftOutWhileACircleKeepsTheLeastRadius)
{
    // A box with no width, or with no size at all, gets no shape in the world. The ray passes x =
    // 2 and x = 4 and stops at the wall.
    Box2D("Flat", Vector3(2, 0, 0), Vector2(0, 1));
    Box2D("Point", Vector3(4, 0, 0), Vector2(0, 0));
    Box2D("Wall", Vector3(8, 0, 0), Vector2(1, 1));
    EXPECT_EQ("Wall", NameOf(Physics2D::Raycast(kOrigin, kRight, Physics2D::kInfinity, kAllLayers)));

    // A radius of 0 is raised to a small least value instead of dropping the circle, so the ray
    // now stops at x = 6, before the wall's face at 7.5.
    Circle("Dot", Vector3(6, 0, 0), 0.0f);
    const RaycastHit2D dot = Physics2D::Raycast(kOrigin, kRight, Physics2D::kInfinity, kAllLayers);
    EXPECT_EQ("Dot", NameOf(dot));
    EXPECT_NEAR(6.0f, dot.point().x, kPhysicsTolerance);
}

TEST_F(Physics2DScript, AMissLeavesTheCallersHitAsItWasAndGivesAnEmptyArray)
{
    Ref<MoxelEngine::Collider2D> behind = Box2D("Behind", Vector3(-5, 0, 0), Vector2(1, 1));
    // Filled with values that the query could not produce, so any write to it would show. The call
    // leaves the hit alone on a miss, so a caller that wants to detect one has to clear the hit
    // beforehand.
    RaycastHit2D kept{};
    kept.m_Fraction = 0.5f;
    kept.m_Collider = behind;
    // Copies are needed because the call takes pointers to non-const vectors and the shared
    // constants are const.
    Vector2 origin = kOrigin;
    Vector2 direction = kRight;
    MoxelEngine::Calls::Physics2D::INTERNAL_CALL_Internal_Raycast(&origin, &direction, 10.0f, kAllLayers,
                                                                  -Physics2D::kInfinity, Physics2D::kInfinity, &kept);
    EXPECT_EQ(0.5f, kept.fraction());
    EXPECT_EQ(behind.Get(), kept.collider().Get());

    ostrac::Array<RaycastHit2D> none = Physics2D::RaycastAll(kOrigin, kRight, 10.0f, kAllLayers);
    ASSERT_TRUE(static_cast<bool>(none)) << "an array, not null";
    EXPECT_EQ(0, none.Length());
}

TEST_F(Physics2DScript, ADisabledColliderIsNotHit)
{
    Ref<MoxelEngine::Collider2D> near = Box2D("Near", Vector3(3, 0, 0), Vector2(1, 1));
    Box2D("Far", Vector3(6, 0, 0), Vector2(1, 1));
    // The query follows with no frame in between, so disabling must take the collider out of
    // queries at once. Were it still present, its face at 2.5 would be hit before the one at 5.5.
    NativeOf<Behaviour>(near.Get())->SetEnabled(false);
    EXPECT_EQ("Far", NameOf(Physics2D::Raycast(kOrigin, kRight, Physics2D::kInfinity, kAllLayers)));
}
}  // namespace
