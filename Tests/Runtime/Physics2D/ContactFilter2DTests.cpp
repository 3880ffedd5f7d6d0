// The contact filter and the pairs that reach it: static and kinematic
// bodies meet only through a trigger (the library never pairs them, the
// kinematic sensor pass does), disabled colliders meet nothing, and the
// layer matrix decides until a layer change refilters.
#include <string>
#include <vector>

#include "Contact2DRecorder.h"
#include "Physics2DSceneFixture.h"

namespace
{
class ContactFilter2DTest : public Physics2DScene
{
protected:
    BoxCollider2D& BoxAt(const char* name, const Vector3f& position, bool kinematicBody = false, bool trigger = false,
                         bool withBody = true)
    {
        Moxel::GameObject& gameObject = MakeAt(name, position);
        if (withBody)
            AddTo<Rigidbody2D>(gameObject).SetIsKinematic(kinematicBody);
        BoxCollider2D& box = AddTo<BoxCollider2D>(gameObject);
        box.SetIsTrigger(trigger);
        return box;
    }

    static bool Touching(const Collider2D& a, const Collider2D& b) { return World().GetListener().AreTouching(a, b); }
};

TEST_F(ContactFilter2DTest, TwoCollidersWithoutBodiesNeverTouchEvenWithATrigger)
{
    BoxCollider2D& a = BoxAt("A", Vector3f(0.0f, 0.0f, 0.0f), false, true, false);
    BoxCollider2D& b = BoxAt("B", Vector3f(0.2f, 0.0f, 0.0f), false, false, false);
    Step(3);
    EXPECT_FALSE(Touching(a, b));
    EXPECT_EQ(nullptr, World().GetListener().FindRecord(a, b));
}

TEST_F(ContactFilter2DTest, AKinematicTriggerMeetsAGroundColliderThroughTheSensorPass)
{
    BoxCollider2D& ground = BoxAt("Ground", Vector3f(0.0f, 0.0f, 0.0f), false, false, false);
    BoxCollider2D& sensor = BoxAt("Sensor", Vector3f(0.5f, 0.0f, 0.0f), true, true);
    AddTo<Contact2DRecorder>(sensor.GetGameObject());
    Contact2DMessages().clear();
    Step();
    EXPECT_TRUE(Touching(ground, sensor));
    Step(2);
    EXPECT_EQ((std::vector<std::string>{"Sensor:OnTriggerEnter2D:Ground", "Sensor:OnTriggerStay2D:Ground",
                                        "Sensor:OnTriggerStay2D:Ground"}),
              Contact2DTexts())
        << "one begin while they overlap";

    Contact2DMessages().clear();
    sensor.GetGameObject().QueryTransform()->SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    Step();
    EXPECT_FALSE(Touching(ground, sensor));
    EXPECT_EQ((std::vector<std::string>{"Sensor:OnTriggerExit2D:Ground"}), Contact2DTexts());
}

TEST_F(ContactFilter2DTest, TwoKinematicCollidersThatAreNoTriggersDoNotTouch)
{
    BoxCollider2D& a = BoxAt("A", Vector3f(0.0f, 0.0f, 0.0f), true);
    BoxCollider2D& b = BoxAt("B", Vector3f(0.3f, 0.0f, 0.0f), true);
    Step(3);
    EXPECT_FALSE(Touching(a, b));
    EXPECT_FALSE(ContactFilter2D::ShouldCollide(*a.GetFixture(0), *b.GetFixture(0)));
}

TEST_F(ContactFilter2DTest, ADisabledColliderTouchesNothingWhileItsFixturesStay)
{
    BoxCollider2D& floor = BoxAt("Floor", Vector3f(0.0f, 0.0f, 0.0f), false, false, false);
    BoxCollider2D& crate = BoxAt("Crate", Vector3f(0.0f, 0.5f, 0.0f));
    ASSERT_TRUE(ContactFilter2D::ShouldCollide(*floor.GetFixture(0), *crate.GetFixture(0)));
    floor.SetEnabled(false);
    EXPECT_EQ(0, floor.GetFixtureCount());
    // A fixture of the disabled collider that still exists, as within the
    // step in which it was disabled.
    b2PolygonShape shape;
    shape.SetAsBox(0.5f, 0.5f);
    b2FixtureDef definition;
    definition.shape = &shape;
    definition.userData.pointer = reinterpret_cast<uintptr_t>(&floor);
    b2Fixture* kept = Ground().CreateFixture(&definition);
    EXPECT_FALSE(ContactFilter2D::ShouldCollide(*kept, *crate.GetFixture(0)));
    Ground().DestroyFixture(kept);
}

TEST_F(ContactFilter2DTest, LayersThatIgnoreEachOtherPassThroughUntilALayerChangeRefilters)
{
    m_Settings->IgnoreLayerCollision(8, 9, true);
    BoxCollider2D& floor = BoxAt("Floor", Vector3f(0.0f, 0.0f, 0.0f), false, false, false);
    floor.GetGameObject().SetLayer(9);
    BoxCollider2D& crate = BoxAt("Crate", Vector3f(0.0f, 0.8f, 0.0f));
    crate.GetGameObject().SetLayer(8);
    Step();
    EXPECT_FALSE(Touching(floor, crate));

    crate.GetGameObject().SetLayer(10);
    // The refiltered pair is found after the next step's solve and touches in the one after.
    Step(2);
    EXPECT_TRUE(Touching(floor, crate)) << "the refilter lets the pair in";
    m_Settings->IgnoreLayerCollision(8, 9, false);
}
}  // namespace
