// Physics queries and colliders as scripts use them: the default layer
// mask, hit records on boxes and spheres, hits reported for a rigid body,
// every hit along a ray, triggers per the settings, switched-off and moved
// colliders, and the box collider's values, all through the managed API.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Managed/Engine/Physics.h"
#include "Managed/Engine/Rigidbody.h"
#include "Managed/Engine/SphereCollider.h"
#include "PhysicsTestScene.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
using ScriptBoxCollider = MoxelEngine::BoxCollider;
using MoxelEngine::Physics;
using MoxelEngine::RaycastHit;
using MoxelEngine::Vector3;
using ostrac::Ref;

// With this ray from the origin, a unit box centred at z = 5 is hit on its near face at distance
// 4.5, and one at z = 10 at 9.5. The tests below rely on that order of near and far.
const MoxelEngine::Ray kAlongZ(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f));
const MoxelEngine::Ray kStraightDown(Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f));

// A null collider becomes the text "(none)", so a miss and a hit can both be checked by one string
// comparison.
std::string NameOf(const Ref<MoxelEngine::Collider>& collider)
{
    return collider ? std::string(ostrac::StringToUtf8(collider->gameObject()->name().Get()).c_str()) : "(none)";
}

class PhysicsScript : public PhysicsTestScene
{
protected:
    // The name of the closest collider along the ray, "(none)" without a hit.
    static std::string FirstHit(const MoxelEngine::Ray& ray, float maxDistance = Physics::kInfinity)
    {
        RaycastHit hit{};
        const bool found = Physics::Raycast(ray, hit, maxDistance);
        // The returned flag and the record must agree: a hit always carries a collider, and a miss
        // leaves the fresh record without one. Every test that goes through FirstHit checks this
        // as well.
        EXPECT_EQ(found, static_cast<bool>(hit.collider()));
        return NameOf(hit.collider());
    }
};

// Near stands in front of Far, so Far is the answer only when the default mask leaves out Near's
// layer. Far itself stays on layer 0, which that mask includes.
TEST_F(PhysicsScript, RaycastWithoutAMaskSkipsLayerTwoOnly)
{
    struct Case
    {
        int32_t layer;
        const char* expected;
    };
    const Case cases[] = {{0, "Near"}, {1, "Near"}, {2, "Far"}, {5, "Near"}, {31, "Near"}};
    for (const Case& c : cases)
    {
        Ref<ScriptBoxCollider> near = PlaceBox("Near", Vector3(0, 0, 5), Vector3(1, 1, 1), c.layer);
        Ref<ScriptBoxCollider> far = PlaceBox("Far", Vector3(0, 0, 10), Vector3(1, 1, 1));
        EXPECT_EQ(c.expected, FirstHit(kAlongZ)) << "layer " << c.layer;
        RaycastHit hit{};
        // A mask of -1 has all 32 bits set, so Near must be found on layer 2 too. This shows that
        // the default mask hid it, not a badly placed box.
        EXPECT_TRUE(Physics::Raycast(kAlongZ, hit, Physics::kInfinity, -1));
        EXPECT_EQ("Near", NameOf(hit.collider())) << "every layer, layer " << c.layer;
        // Both boxes go before the next case; a Near left over from an earlier layer would stand
        // in the same place and be hit instead.
        MoxelEngine::Object::DestroyImmediate(near->gameObject());
        MoxelEngine::Object::DestroyImmediate(far->gameObject());
    }
}

TEST_F(PhysicsScript, AMaskSelectsLayersByBit)
{
    PlaceBox("OnFour", Vector3(0, 0, 5), Vector3(1, 1, 1), 4);
    PlaceBox("OnSeven", Vector3(0, 0, 10), Vector3(1, 1, 1), 7);
    // With both bits set the closer box wins. Bit 3 names a layer that holds nothing here, and a
    // mask of 0 selects no layer, so both give a miss.
    const struct
    {
        int32_t mask;
        const char* expected;
    } cases[] = {{1 << 4, "OnFour"}, {1 << 7, "OnSeven"}, {(1 << 4) | (1 << 7), "OnFour"}, {1 << 3, "(none)"}, {0, "(none)"}};
    for (const auto& c : cases)
    {
        RaycastHit hit{};
        Physics::Raycast(kAlongZ.origin(), kAlongZ.direction(), hit, Physics::kInfinity, c.mask);
        EXPECT_EQ(c.expected, NameOf(hit.collider())) << "mask " << c.mask;
    }
}

TEST_F(PhysicsScript, ARayStraightDownOntoABoxReportsItsDistanceNormalAndPoint)
{
    // The box is 2 high and centred at y = -1, so its top face lies at y = 0. From y = 5 straight
    // down that gives distance 5, an upward normal and the origin as the point.
    PlaceBox("Floor", Vector3(0, -1, 0), Vector3(4, 2, 4));
    RaycastHit hit{};
    ASSERT_TRUE(Physics::Raycast(kStraightDown, hit, Physics::kInfinity));
    EXPECT_NEAR(5.0f, hit.distance(), kPhysicsTolerance);
    ExpectNear(Vector3(0, 1, 0), hit.normal());
    ExpectNear(Vector3(0, 0, 0), hit.point());
    // Without a rigidbody the record falls back to the collider's own transform.
    EXPECT_EQ(nullptr, hit.rigidbody().Get());
    EXPECT_EQ(hit.collider()->transform().Get(), hit.transform().Get());
}

TEST_F(PhysicsScript, ASphereIsHitOnItsSurface)
{
    Ref<MoxelEngine::SphereCollider> ball = Place<MoxelEngine::SphereCollider>("Ball", Vector3(0, 0, 10));
    ball->transform()->set_localScale(Vector3(4, 2, 2));  // the largest scale component scales the radius
    RaycastHit hit{};
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit, Physics::kInfinity));
    // The largest scale, 4, times the unscaled radius of 0.5 gives 2, and 10 - 2 = 8. Scaling by
    // the z component alone would give 9.
    EXPECT_NEAR(8.0f, hit.distance(), kPhysicsTolerance);
    ExpectNear(Vector3(0, 0, -1), hit.normal());
}

TEST_F(PhysicsScript, AHitOnAColliderOfARigidBodyReportsTheBodysTransform)
{
    // The body sits on the parent and the box on the child, so the collider's object and the
    // body's object differ and the record has to tell them apart.
    Ref<MoxelEngine::GameObject> cart = Create("Cart");
    Ref<MoxelEngine::Rigidbody> body = cart->AddComponent<MoxelEngine::Rigidbody>();
    Ref<ScriptBoxCollider> wheel = PlaceBox("Wheel", Vector3(0, -1, 0), Vector3(2, 2, 2));
    wheel->transform()->SetParent(cart->transform().Get());

    RaycastHit hit{};
    ASSERT_TRUE(Physics::Raycast(kStraightDown, hit, Physics::kInfinity));
    EXPECT_EQ("Wheel", NameOf(hit.collider()));
    EXPECT_EQ(body.Get(), hit.rigidbody().Get());
    EXPECT_EQ(cart->transform().Get(), hit.transform().Get());
    EXPECT_EQ(body.Get(), wheel->attachedRigidbody().Get());
}

TEST_F(PhysicsScript, AHitRecordOfADestroyedColliderHasNoBodyAndNoTransform)
{
    Ref<ScriptBoxCollider> box = PlaceBox("Gone", Vector3(0, 0, 5), Vector3(1, 1, 1));
    // The body is on the same object as the box, so there is one to lose when the object is
    // destroyed. The record is filled before that and read after it.
    box->gameObject()->AddComponent<MoxelEngine::Rigidbody>();
    RaycastHit hit{};
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit, Physics::kInfinity));
    MoxelEngine::Object::DestroyImmediate(box->gameObject());

    EXPECT_EQ(kNothingRaised, RaisedBy([&] {
                  EXPECT_EQ(nullptr, hit.rigidbody().Get());
                  EXPECT_EQ(nullptr, hit.transform().Get());
              }));
    EXPECT_EQ(kNothingRaised, RaisedBy([] {
                  // A record that was never filled has to behave like one whose collider is gone:
                  // null answers, nothing raised.
                  const RaycastHit empty{};
                  EXPECT_EQ(nullptr, empty.rigidbody().Get());
                  EXPECT_EQ(nullptr, empty.transform().Get());
              }));
}

TEST_F(PhysicsScript, AZeroDirectionHitsNothing)
{
    // The box spans -5 to 5 on every axis and the rays start outside it at z = -20, so a unit
    // direction along z would hit it. Lengths around 1e-6 must count as zero rather than be
    // normalised into such a direction.
    PlaceBox("Around", Vector3(0, 0, 0), Vector3(10, 10, 10));
    const Vector3 directions[] = {Vector3(0, 0, 0), Vector3(0, 0, 1e-6f), Vector3(1e-6f, 1e-6f, 0)};
    for (const Vector3& direction : directions)
    {
        RaycastHit hit{};
        EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, -20), direction, hit, Physics::kInfinity, -1));
        EXPECT_EQ(nullptr, hit.collider().Get());
        ostrac::Array<RaycastHit> all = Physics::RaycastAll(Vector3(0, 0, -20), direction, Physics::kInfinity, -1);
        ASSERT_TRUE(static_cast<bool>(all)) << "an empty array, not null";
        EXPECT_EQ(0, all.Length());
    }
}

TEST_F(PhysicsScript, RaysThatCannotBeCastHitNothing)
{
    PlaceBox("Wall", Vector3(0, 0, 5), Vector3(1, 1, 1));
    // This box catches a negative distance treated as a ray cast backwards: its face at z = -4.5
    // is well within 20 units of the origin.
    PlaceBox("Behind", Vector3(0, 0, -5), Vector3(1, 1, 1));
    const float nan = std::nanf("");
    const struct
    {
        const char* what;
        Vector3 origin;
        Vector3 direction;
        float distance;
    } cases[] = {
        {"negative distance", Vector3(0, 0, 0), Vector3(0, 0, 1), -20.0f},
        {"zero distance", Vector3(0, 0, 0), Vector3(0, 0, 1), 0.0f},
        {"NaN distance", Vector3(0, 0, 0), Vector3(0, 0, 1), nan},
        {"NaN origin", Vector3(nan, 0, 0), Vector3(0, 0, 1), Physics::kInfinity},
        {"infinite direction", Vector3(0, 0, 0), Vector3(0, 0, Physics::kInfinity), Physics::kInfinity},
        {"NaN direction", Vector3(0, 0, 0), Vector3(0, nan, 1), Physics::kInfinity},
    };
    for (const auto& c : cases)
    {
        RaycastHit hit{};
        // The mask takes in every layer, so a miss can only come from the ray's own values.
        EXPECT_FALSE(Physics::Raycast(c.origin, c.direction, hit, c.distance, -1)) << c.what;
        EXPECT_EQ(0, Physics::RaycastAll(c.origin, c.direction, c.distance, -1).Length()) << c.what;
    }
}

// The hits come in the kit's order, which need not be by distance.
TEST_F(PhysicsScript, RaycastAllReturnsEveryHitAlongTheRay)
{
    // The boxes are placed out of distance order on purpose. Aside covers x from 4.5 to 5.5 and so
    // misses the ray, while Second sits on layer 2 and is seen only with an explicit mask.
    PlaceBox("Third", Vector3(0, 0, 30), Vector3(1, 1, 1));
    PlaceBox("First", Vector3(0, 0, 10), Vector3(1, 1, 1));
    PlaceBox("Aside", Vector3(5, 0, 15), Vector3(1, 1, 1));
    PlaceBox("Second", Vector3(0, 0, 20), Vector3(1, 1, 1), 2);

    ostrac::Array<RaycastHit> all = Physics::RaycastAll(kAlongZ, Physics::kInfinity, -1);
    // Keying by name makes the comparison independent of the order of the hits. It would also
    // merge a collider reported twice, which is why the array's length is checked separately.
    std::map<std::string, float> distances;
    for (const RaycastHit& hit : all)
        distances[NameOf(hit.collider())] = hit.distance();
    EXPECT_EQ(3, all.Length());
    EXPECT_EQ((std::map<std::string, float>{{"First", 9.5f}, {"Second", 19.5f}, {"Third", 29.5f}}), distances);

    // The default mask drops Second and leaves First and Third.
    ostrac::Array<RaycastHit> withoutLayerTwo = Physics::RaycastAll(kAlongZ);
    EXPECT_EQ(2, withoutLayerTwo.Length());
    // Within 15 units lies only First at 9.5; Second begins at 19.5.
    EXPECT_EQ(1, Physics::RaycastAll(kAlongZ, 15.0f, -1).Length()) << "the distance bounds the ray";
}

TEST_F(PhysicsScript, TriggersAreHitOnlyWhenTheSettingsSaySo)
{
    Ref<ScriptBoxCollider> sensor = PlaceBox("Sensor", Vector3(0, 0, 5), Vector3(1, 1, 1));
    PlaceBox("Wall", Vector3(0, 0, 10), Vector3(1, 1, 1));
    sensor->set_isTrigger(true);
    EXPECT_EQ("Sensor", FirstHit(kAlongZ));
    // The setting belongs to the manager the fixture creates for each test, so it needs no
    // resetting here.
    m_Manager->SetRaycastsHitTriggers(false);
    EXPECT_EQ("Wall", FirstHit(kAlongZ));
    // The setting is still off at this point, so the box being hit again shows that it filters
    // triggers only.
    sensor->set_isTrigger(false);
    EXPECT_EQ("Sensor", FirstHit(kAlongZ));
}

TEST_F(PhysicsScript, SwitchedOffAndInactiveCollidersAreNotHit)
{
    Ref<ScriptBoxCollider> near = PlaceBox("Near", Vector3(0, 0, 5), Vector3(1, 1, 1));
    PlaceBox("Far", Vector3(0, 0, 10), Vector3(1, 1, 1));
    EXPECT_TRUE(near->enabled());
    near->set_enabled(false);
    EXPECT_FALSE(near->enabled());
    EXPECT_EQ("Far", FirstHit(kAlongZ));
    // The collider is switched on again before its object is deactivated, so the next miss is due
    // to the inactive object alone.
    near->set_enabled(true);
    near->gameObject()->SetActive(false);
    EXPECT_EQ("Far", FirstHit(kAlongZ));
    near->gameObject()->SetActive(true);
    EXPECT_EQ("Near", FirstHit(kAlongZ));
}

TEST_F(PhysicsScript, ACollidersFollowsItsTransformAndItsParent)
{
    Ref<ScriptBoxCollider> box = PlaceBox("Mover", Vector3(0, 0, 5), Vector3(1, 1, 1));
    // The limit of 6 tells the positions apart: the face at 4.5 is within reach, while after the
    // move to z = 50 it is at 49.5 and only the unbounded ray finds it.
    EXPECT_EQ("Mover", FirstHit(kAlongZ, 6.0f));
    box->transform()->set_position(Vector3(0, 0, 50));
    EXPECT_EQ("(none)", FirstHit(kAlongZ, 6.0f));
    EXPECT_EQ("Mover", FirstHit(kAlongZ));

    Ref<MoxelEngine::GameObject> holder = Create("Holder");
    box->transform()->SetParent(holder->transform().Get());
    // The box's world z goes from 50 to 50 - 45 = 5, back within the limit, though its own
    // transform is not touched.
    holder->transform()->set_position(Vector3(0, 0, -45));
    EXPECT_EQ("Mover", FirstHit(kAlongZ, 6.0f)) << "a parent's move reaches the collider";

    // A centre of 3 on x puts the unit box at 2.5 to 3.5 there, clear of the ray at x = 0.
    box->set_center(Vector3(3, 0, 0));
    EXPECT_EQ("(none)", FirstHit(kAlongZ)) << "the centre moved the box off the ray";
}

TEST_F(PhysicsScript, BoxColliderValuesAndWorldBounds)
{
    Ref<ScriptBoxCollider> box = PlaceBox("Crate", Vector3(1, 2, 3), Vector3(2, 4, 6));
    ExpectNear(Vector3(2, 4, 6), box->size());
    ExpectNear(Vector3(1, 2, 3), box->extents());
    ExpectNear(Vector3(0, 0, 0), box->center());
    box->set_center(Vector3(0, 1, 0));
    ExpectNear(Vector3(0, 1, 0), box->center());

    // Bounds are in world space while center and size stay local. The centre is (1, 2, 3) + (0, 1,
    // 0) = (1, 3, 3), and the doubled x scale turns extents (1, 2, 3) into (2, 2, 3).
    box->transform()->set_localScale(Vector3(2, 1, 1));
    const MoxelEngine::Bounds bounds = box->bounds();
    ExpectNear(Vector3(1, 3, 3), bounds.m_Center);
    ExpectNear(Vector3(2, 2, 3), bounds.m_Extents);
}

TEST_F(PhysicsScript, ColliderMembersOnADestroyedColliderRaise)
{
    Ref<ScriptBoxCollider> box = PlaceBox("Gone", Vector3(0, 0, 5), Vector3(1, 1, 1));
    // Only the component is destroyed here, not its game object; the managed reference is still
    // held, and using it must raise.
    MoxelEngine::Object::DestroyImmediate(box);
    // Each member is wrapped on its own, because the first one to raise would otherwise keep the
    // rest from running.
    const std::function<void()> members[] = {
        [&] { box->enabled(); },         [&] { box->set_enabled(true); }, [&] { box->attachedRigidbody(); },
        [&] { box->set_isTrigger(true); }, [&] { box->bounds(); },       [&] { box->size(); },
        [&] { box->set_center(Vector3(0, 0, 0)); },
    };
    for (const std::function<void()>& member : members)
        EXPECT_EQ(kNullReference, RaisedBy(member));
}
}  // namespace
