// 2D effectors against the real library: the generator's pinned draws, the
// records of touching contacts and their end (also after the collider's
// effector changed, and whatever is destroyed first), the collider mask in
// the filter, the area and point forces, the one-way and side rules of
// platforms, the conveyor's drive on floors, walls and ceilings, and the
// stored forms and ranges.
#include <cmath>

#include "Physics2DSceneFixture.h"
#include "Runtime/Physics2D/AreaEffector2D.h"
#include "Runtime/Physics2D/EffectorRandom.h"
#include "Runtime/Physics2D/PlanarRotation.h"
#include "Runtime/Physics2D/PlatformEffector2D.h"
#include "Runtime/Physics2D/PointEffector2D.h"
#include "Runtime/Physics2D/SurfaceEffector2D.h"
#include "Runtime/Serialize/Transfer.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Support/NonFiniteFloats.h"

namespace
{
// Used both as a layer number and as a bit position in the collider mask.
constexpr uint32_t kMaskedLayer = 8;

// Most tests step once to let the contact and its record come into being, then measure a second
// step. The effectors sit on the ground body, so only the marble can move.
class Effector2DTest : public Physics2DScene
{
protected:
    // A collider on the ground body, used by a new effector of the kind.
    template <class Effector, class Shape = BoxCollider2D>
    Effector& EffectorAt(const Vector3f& position, const Vector2f& size, bool trigger)
    {
        Moxel::GameObject& gameObject = MakeAt("Effector", position);
        Shape& shape = AddTo<Shape>(gameObject);
        // A circle takes its radius from size.x and ignores y, so callers pass Vector2f(10, 0) for
        // a radius of 10. The choice is made at compile time because each shape has only its own
        // setter.
        if constexpr (std::is_same_v<Shape, BoxCollider2D>)
            shape.SetSize(size);
        else
            shape.SetRadius(size.x);
        shape.SetIsTrigger(trigger);
        // The collider is flagged before the effector is added, so the effector finds a collider
        // it may use from the start.
        shape.SetUsedByEffector(true);
        return AddTo<Effector>(gameObject);
    }

    // A dynamic unit box of mass 1 with neither gravity nor damping.
    Rigidbody2D& Marble(const Vector3f& position, float gravityScale = 0.0f)
    {
        Rigidbody2D& body = BoxBody("Marble", position);
        body.SetGravityScale(gravityScale);
        body.SetAngularDrag(0.0f);
        return body;
    }

    static b2Vec2 Velocity(const Rigidbody2D& body) { return body.GetBody()->GetLinearVelocity(); }
};

TEST(EffectorRandomTest, TheGeneratorStartsFromSeedZerosStateAndDrawsTheSameEveryRun)
{
    EffectorRandom random;
    EXPECT_EQ(0u, random.GetX());
    EXPECT_EQ(1u, random.GetY());
    EXPECT_EQ(0x6C078966u, random.GetZ());
    EXPECT_EQ(0x714ACB3Fu, random.GetW());
    const uint32_t kFirstWords[] = {0x714AC516u, 0x714AC336u, 0x215638C0u};
    for (uint32_t word : kFirstWords)
    {
        const float draw = random.Next();
        EXPECT_EQ(word, random.GetW());
        // The draw is the low 23 bits of the new word, scaled down. For 0x714AC516 these bits are
        // 0x4AC516, or 4900118, which gives about 0.584.
        EXPECT_FLOAT_EQ(static_cast<float>(word & 0x7FFFFFu) * 1.1920930e-7f, draw);
        EXPECT_GE(draw, 0.0f);
        EXPECT_LT(draw, 1.0f);
    }
}

// A global angle ignores the effector's rotation, so 90 stays 90 even when it is turned by 30. A
// local angle adds the turn: 90 + 30 = 120.
TEST_F(Effector2DTest, AnAreaEffectorPushesAlongItsAngleTurnedByItsOwnRotationWhenLocal)
{
    const struct
    {
        bool global;
        float turnDegrees;
        float expectedDegrees;
    } kCases[] = {{true, 0.0f, 90.0f}, {true, 30.0f, 90.0f}, {false, 30.0f, 120.0f}};
    for (const auto& c : kCases)
    {
        AreaEffector2D& area = EffectorAt<AreaEffector2D>(Vector3f(0.0f, 0.0f, 0.0f), Vector2f(10.0f, 10.0f), true);
        area.GetGameObject().QueryTransform()->SetRotation(RotationAboutZ(c.turnDegrees * kDegreesToRadians2D));
        area.SetUseGlobalAngle(c.global);
        area.SetForceAngle(90.0f);
        area.SetForceMagnitude(10.0f);
        Rigidbody2D& marble = Marble(Vector3f(1.0f, 1.0f, 0.0f));
        Step();
        ASSERT_EQ(1u, area.GetRecords().size());
        // Only the difference over the second step is checked, so it doesn't matter whether the
        // step that created the contact pushed already.
        const b2Vec2 before = Velocity(marble);
        Step();
        const b2Vec2 change = Velocity(marble) - before;
        const float angle = c.expectedDegrees * kDegreesToRadians2D;
        // A force of 10 on a mass of 1 for a step of 0.02 changes the speed by 0.2. At 120 degrees
        // that is about -0.1 in x and 0.173 in y.
        EXPECT_NEAR(10.0f * std::cos(angle) * kStep2D, change.x, 1e-4f) << c.global << " " << c.turnDegrees;
        EXPECT_NEAR(10.0f * std::sin(angle) * kStep2D, change.y, 1e-4f) << c.global << " " << c.turnDegrees;
        // Both go before the next case, which builds at the same spot and expects exactly one
        // record.
        DestroyObjectWithChecks(&marble.GetGameObject(), false);
        DestroyObjectWithChecks(&area.GetGameObject(), false);
    }
}

// At distance 4 the pull is 10 / 16 = 0.625. At 0.5 the plain formula would give 10 / 0.25 = 40,
// but distances below one unit count as one, so it stays at 10.
TEST_F(Effector2DTest, APointEffectorFallsOffWithTheSquaredDistanceBeyondOneUnit)
{
    const struct
    {
        float x;
        float expectedPull;
    } kCases[] = {{4.0f, 10.0f / 16.0f}, {0.5f, 10.0f}};
    for (const auto& c : kCases)
    {
        PointEffector2D& point =
            EffectorAt<PointEffector2D, CircleCollider2D>(Vector3f(0.0f, 0.0f, 0.0f), Vector2f(10.0f, 0.0f), true);
        // The magnitude is left at its default of -10. Negative means towards the source, hence
        // the minus sign in the expected change for a marble on the positive x side.
        point.SetForceMode(PointEffector2D::kInverseSquared);
        Rigidbody2D& marble = Marble(Vector3f(c.x, 0.0f, 0.0f));
        Step();
        const b2Vec2 before = Velocity(marble);
        Step();
        const b2Vec2 change = Velocity(marble) - before;
        EXPECT_NEAR(-c.expectedPull * kStep2D, change.x, 1e-4f) << c.x;
        EXPECT_NEAR(0.0f, change.y, 1e-6f) << c.x;
        DestroyObjectWithChecks(&marble.GetGameObject(), false);
        DestroyObjectWithChecks(&point.GetGameObject(), false);
    }
}

// With no distance there is no direction to normalize, and a division by the zero length would
// spread through the velocity. The force is left out while the drag still applies.
TEST_F(Effector2DTest, ABodyAtThePointSourceGetsNoDirectionButItsDrag)
{
    PointEffector2D& point =
        EffectorAt<PointEffector2D, CircleCollider2D>(Vector3f(0.0f, 0.0f, 0.0f), Vector2f(10.0f, 0.0f), true);
    point.SetDrag(5.0f);
    Rigidbody2D& marble = Marble(Vector3f(0.0f, 0.0f, 0.0f));
    Step();
    marble.SetVelocity(Vector2f(0.0f, 1.0f));
    // The body is put back on the exact source, since the earlier steps may have moved it and any
    // offset would give it a direction again.
    marble.GetGameObject().QueryTransform()->SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    Step();
    EXPECT_NEAR(0.0f, Velocity(marble).x, 1e-6f);
    // Drag divides the speed by 1 + drag times step: 1 / (1 + 5 * 0.02) = 0.909. The x part stays
    // 0 because no force was added.
    EXPECT_NEAR(1.0f / (5.0f * kStep2D + 1.0f), Velocity(marble).y, 1e-5f);
}

TEST_F(Effector2DTest, TheColliderMaskLetsALayerThroughAndNeverMeetsStaticColliders)
{
    AreaEffector2D& area = EffectorAt<AreaEffector2D>(Vector3f(0.0f, 0.0f, 0.0f), Vector2f(20.0f, 1.0f), false);
    // Without a force, only the filter decides where the two marbles end up.
    area.SetForceMagnitude(0.0f);
    // Every bit but the masked layer's is set, so marbles on the default layer are stopped and
    // those on layer 8 fall through.
    area.SetColliderMask(~(1u << kMaskedLayer));
    Rigidbody2D& stopped = Marble(Vector3f(-3.0f, 2.0f, 0.0f), 1.0f);
    Rigidbody2D& passing = Marble(Vector3f(3.0f, 2.0f, 0.0f), 1.0f);
    passing.GetGameObject().SetLayer(kMaskedLayer);
    Moxel::GameObject& fixed = MakeAt("Static trigger", Vector3f(8.0f, 0.0f, 0.0f));
    // It overlaps the effector's box, which reaches from -10 to 10 in x. Both belong to the ground
    // body, and fixtures of one body never form a contact.
    AddTo<BoxCollider2D>(fixed).SetIsTrigger(true);
    Step(100);
    // The box's top at 0.5 plus the marble's half side of 0.5.
    EXPECT_NEAR(1.0f, stopped.GetBody()->GetPosition().y, 0.05f) << "rests on the effector's collider";
    EXPECT_LT(passing.GetBody()->GetPosition().y, -2.0f) << "its layer is not in the mask";
    ASSERT_EQ(1u, area.GetRecords().size()) << "the static trigger never touches it";
    EXPECT_EQ(stopped.GetBody(), area.GetRecords()[0].otherBody);
}

// The platform is 0.5 thick and the marble has a half side of 0.5, so they overlap while the
// marble's centre is between -0.75 and 0.75. The decision to let it pass is made once for a
// contact, not anew in each step.
TEST_F(Effector2DTest, ABodyRisingThroughAOneWayPlatformPassesForTheWholeContact)
{
    EffectorAt<PlatformEffector2D>(Vector3f(0.0f, 0.0f, 0.0f), Vector2f(6.0f, 0.5f), false);
    Rigidbody2D& rising = Marble(Vector3f(0.0f, -1.5f, 0.0f));
    rising.SetVelocity(Vector2f(0.0f, 4.0f));
    // 12 steps of 0.02 at speed 4 cover 0.96, from -1.5 to -0.54, which is inside the platform but
    // not yet through.
    Step(12);
    ASSERT_GT(rising.GetBody()->GetPosition().y, -0.75f) << "inside the platform by now";
    ASSERT_LT(rising.GetBody()->GetPosition().y, 0.75f);
    // Turning back while still inside: the contact stays off until it ends.
    rising.SetVelocity(Vector2f(0.0f, -4.0f));
    // Half a second at speed 4 covers 2 units downwards. A contact switched back on would push the
    // marble out or hold it on the way.
    Step(25);
    EXPECT_LT(rising.GetBody()->GetPosition().y, -0.8f);

    // Two units to the side of the first marble's path and still above the platform, whose half
    // width is 3. It also shows that letting one body through doesn't open the platform to others.
    Rigidbody2D& landing = Marble(Vector3f(2.0f, 2.0f, 0.0f), 1.0f);
    Step(100);
    EXPECT_NEAR(0.75f, landing.GetBody()->GetPosition().y, 0.05f) << "a body from above lands";
}

TEST_F(Effector2DTest, WithoutSideFrictionABodyPressedOnAPlatformsSideSlides)
{
    const struct
    {
        bool sideFriction;
        bool slides;
    } kCases[] = {{false, true}, {true, false}};
    for (const auto& c : kCases)
    {
        // The sideways part of gravity presses the marble against the platform's right side, which
        // gives friction a normal force to work with. The downward part pulls it along that side.
        m_Settings->SetGravity(Vector2f(-10.0f, -10.0f));
        PlatformEffector2D& platform =
            EffectorAt<PlatformEffector2D>(Vector3f(0.0f, 0.0f, 0.0f), Vector2f(1.0f, 20.0f), false);
        // With friction on, the marble need not stop; falling clearly less than the free 1.25 is
        // enough to tell the cases apart.
        platform.SetUseSideFriction(c.sideFriction);
        Rigidbody2D& pressed = Marble(Vector3f(1.0f, 0.0f, 0.0f), 1.0f);
        Step(25);
        const float fallen = -pressed.GetBody()->GetPosition().y;
        // Free fall covers g t^2 / 2 = 1.25 in half a second.
        if (c.slides)
            EXPECT_GT(fallen, 1.2f) << c.sideFriction;
        else
            EXPECT_LT(fallen, 1.0f) << c.sideFriction;
        DestroyObjectWithChecks(&pressed.GetGameObject(), false);
        DestroyObjectWithChecks(&platform.GetGameObject(), false);
    }
    m_Settings->SetGravity(Vector2f(0.0f, Physics2DSettings::kDefaultGravityY));
}

TEST_F(Effector2DTest, AConveyorClosesItsShareOfTheGapOnFloorsWallsAndCeilings)
{
    // The body sits on the side of the surface the normal points to; the
    // tangent is the normal turned a quarter clockwise.
    const struct
    {
        const char* name;
        Vector3f bodyAt;
        b2Vec2 tangent;
        float forceScale;
    } kCases[] = {
        {"floor, whole gap", Vector3f(0.0f, 0.99f, 0.0f), b2Vec2(1.0f, 0.0f), 1.0f},
        {"floor, a tenth", Vector3f(0.0f, 0.99f, 0.0f), b2Vec2(1.0f, 0.0f), 0.1f},
        {"wall", Vector3f(0.99f, 0.0f, 0.0f), b2Vec2(0.0f, -1.0f), 0.1f},
        {"ceiling", Vector3f(0.0f, -0.99f, 0.0f), b2Vec2(-1.0f, 0.0f), 0.1f},
    };
    constexpr float kSpeed = 2.0f;
    for (const auto& c : kCases)
    {
        // Centres 0.99 apart with half sides of 0.5 overlap by 0.01, so the two touch from the
        // first step on, with the normal along the intended axis.
        SurfaceEffector2D& conveyor =
            EffectorAt<SurfaceEffector2D>(Vector3f(0.0f, 0.0f, 0.0f), Vector2f(1.0f, 1.0f), false);
        conveyor.SetSpeed(kSpeed);
        conveyor.SetForceScale(c.forceScale);
        // Friction would also act along the tangent and blur the share of the gap that the drive
        // closes.
        conveyor.SetUseFriction(false);
        Rigidbody2D& marble = Marble(c.bodyAt);
        Step();
        ASSERT_EQ(1u, conveyor.GetRecords().size()) << c.name;
        // The first step may already have driven the marble. From rest the gap is the full speed
        // of 2, so one step gives 2 with a scale of 1 and 0.2 with a scale of 0.1.
        marble.SetVelocity(Vector2f(0.0f, 0.0f));
        Step();
        EXPECT_NEAR(kSpeed * c.forceScale, b2Dot(Velocity(marble), c.tangent), 1e-3f) << c.name;
        Step(3);
        // Putting the marble back in place keeps the contact alive while its speed builds up.
        // Closing a tenth of what is left gives 0.2, 0.38, 0.542 and so on, which nears 2 without
        // passing it. The loop ends early if the contact is lost.
        for (int i = 0; i < 100 && !conveyor.GetRecords().empty(); ++i)
        {
            marble.GetGameObject().QueryTransform()->SetPosition(c.bodyAt);
            Step();
            EXPECT_LE(b2Dot(Velocity(marble), c.tangent), kSpeed + 1e-3f) << c.name << " never runs away";
        }
        DestroyObjectWithChecks(&marble.GetGameObject(), false);
        DestroyObjectWithChecks(&conveyor.GetGameObject(), false);
    }
}

// With a speed of 1, a variation of 1 and a draw from 0 up to but not including 1, each target
// speed lies between 1 and 2. The scale of 1 closes the whole gap in one step, so the marble's
// velocity shows the target itself.
TEST_F(Effector2DTest, EachContactOfAConveyorDrawsItsOwnVariation)
{
    SurfaceEffector2D& conveyor =
        EffectorAt<SurfaceEffector2D>(Vector3f(0.0f, 0.0f, 0.0f), Vector2f(10.0f, 1.0f), false);
    conveyor.SetSpeed(1.0f);
    conveyor.SetSpeedVariation(1.0f);
    conveyor.SetForceScale(1.0f);
    conveyor.SetUseFriction(false);
    Rigidbody2D& first = Marble(Vector3f(-2.0f, 0.99f, 0.0f));
    Rigidbody2D& second = Marble(Vector3f(2.0f, 0.99f, 0.0f));
    Step();
    ASSERT_EQ(2u, conveyor.GetRecords().size());
    // Both start the measured step from rest, so a difference between them can only come from
    // their draws.
    first.SetVelocity(Vector2f(0.0f, 0.0f));
    second.SetVelocity(Vector2f(0.0f, 0.0f));
    Step();
    const float a = Velocity(first).x;
    const float b = Velocity(second).x;
    EXPECT_NE(a, b);
    for (float speed : {a, b})
    {
        EXPECT_GE(speed, 1.0f);
        EXPECT_LT(speed, 2.0f);
    }
}

// The record is made by one effector, but by the time the contact ends the collider points to
// another one or to none. The end has to reach the effector that holds the record, not the one
// that is linked now.
TEST_F(Effector2DTest, AnEffectorKeepsNoRecordOfAContactThatEndedAfterItsLinkChanged)
{
    AreaEffector2D& first = EffectorAt<AreaEffector2D>(Vector3f(0.0f, 0.0f, 0.0f), Vector2f(4.0f, 4.0f), true);
    first.SetForceMagnitude(0.0f);
    Rigidbody2D& marble = Marble(Vector3f(0.0f, 0.0f, 0.0f));
    Step();
    ASSERT_EQ(1u, first.GetRecords().size());
    // Replaced: a second effector becomes the collider's link.
    AreaEffector2D& second = AttachWithoutRequirements<AreaEffector2D>(first.GetGameObject());
    second.SetForceMagnitude(0.0f);
    // Far outside the effector's box, which reaches 2 units from its centre, so the contact surely
    // ends while the second effector is the link.
    marble.GetGameObject().QueryTransform()->SetPosition(Vector3f(20.0f, 0.0f, 0.0f));
    Step(2);
    EXPECT_TRUE(first.GetRecords().empty());
    EXPECT_TRUE(second.GetRecords().empty());
    // Unlinked: the collider no longer used by an effector.
    marble.GetGameObject().QueryTransform()->SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    Step(2);
    // The new contact is recorded by the effector that is linked when it begins, which is now the
    // second one.
    ASSERT_EQ(1u, second.GetRecords().size());
    auto* shape = first.GetGameObject().QueryComponent<BoxCollider2D>();
    shape->SetUsedByEffector(false);
    marble.GetGameObject().QueryTransform()->SetPosition(Vector3f(20.0f, 0.0f, 0.0f));
    Step(2);
    EXPECT_TRUE(second.GetRecords().empty());
}

// Each case removes one partner of a touching contact in a different way. A record left behind
// would point to a body or contact that is gone, and the following steps would use it.
TEST_F(Effector2DTest, DestroyingAnythingUnderAnEffectorLeavesNoRecordBehind)
{
    enum Victim
    {
        kBody,
        kBodyCollider,
        kEffector,
        kEffectorCollider,
        kBodyGameObject,
        kEffectorGameObject
    };
    for (Victim victim : {kBody, kBodyCollider, kEffector, kEffectorCollider, kBodyGameObject, kEffectorGameObject})
    {
        SurfaceEffector2D& conveyor =
            EffectorAt<SurfaceEffector2D>(Vector3f(0.0f, 0.0f, 0.0f), Vector2f(4.0f, 1.0f), false);
        Rigidbody2D& marble = Marble(Vector3f(0.0f, 0.99f, 0.0f), 1.0f);
        Step(2);
        ASSERT_EQ(1u, conveyor.GetRecords().size()) << victim;
        // Both game objects are fetched before anything is destroyed, because the references to
        // the body and the effector may be dead after the switch.
        Moxel::GameObject& marbleObject = marble.GetGameObject();
        Moxel::GameObject& conveyorObject = conveyor.GetGameObject();
        switch (victim)
        {
            case kBody:
                // The marble's collider outlives its body and moves to the ground, where it can't
                // touch the conveyor any more, so the record has to go in this case too.
                DestroyObjectWithChecks(&marble, false);
                break;
            case kBodyCollider:
                DestroyObjectWithChecks(marbleObject.QueryComponent<BoxCollider2D>(), false);
                break;
            case kEffector:
                DestroyObjectWithChecks(&conveyor, false);
                break;
            case kEffectorCollider:
                DestroyObjectWithChecks(conveyorObject.QueryComponent<BoxCollider2D>(), false);
                break;
            case kBodyGameObject:
                DestroyObjectWithChecks(&marbleObject, false);
                break;
            case kEffectorGameObject:
                DestroyObjectWithChecks(&conveyorObject, false);
                break;
        }
        Step(3);
        // In these two cases the effector itself is gone and can't be asked; getting through the
        // steps is the whole test.
        if (victim != kEffector && victim != kEffectorGameObject)
        {
            EXPECT_TRUE(conveyor.GetRecords().empty()) << victim;
        }
        // Removes what the case left standing, skipping the object that was the victim, so the
        // next case starts from an empty scene.
        if (victim != kBodyGameObject)
            DestroyObjectWithChecks(&marbleObject, false);
        if (victim != kEffectorGameObject)
            DestroyObjectWithChecks(&conveyorObject, false);
        // One more step with both objects gone, to show that the cleanup leaves nothing for the
        // world to trip over.
        Step();
    }
}

// Two rules are at work: a finite value outside its range moves to the nearest end, while one that
// is not finite is replaced by the default.
TEST_F(Effector2DTest, StoredValuesAreClampedIntoTheirRanges)
{
    AreaEffector2D& area = EffectorAt<AreaEffector2D>(Vector3f(0.0f, 0.0f, 0.0f), Vector2f(1.0f, 1.0f), true);
    // 5 is past the last choice, so the last one is taken.
    area.SetForceTarget(5);
    area.SetForceAngle(400.0f);
    EXPECT_EQ(AreaEffector2D::kTargetBody, area.GetForceTarget());
    // An angle is cut off, not wrapped: 400 becomes 359.9999 and not 40.
    EXPECT_FLOAT_EQ(359.9999f, area.GetForceAngle());

    PointEffector2D& point =
        EffectorAt<PointEffector2D, CircleCollider2D>(Vector3f(5.0f, 0.0f, 0.0f), Vector2f(1.0f, 0.0f), true);
    point.SetForceMode(5);
    point.SetForceTarget(5);
    point.SetDistanceScale(kNaN);
    point.SetForceMagnitude(kInfinity);
    EXPECT_EQ(PointEffector2D::kInverseSquared, point.GetForceMode());
    EXPECT_EQ(PointEffector2D::kAtBody, point.GetForceTarget());
    EXPECT_FLOAT_EQ(1.0f, point.GetDistanceScale()) << "not finite takes the default";
    // Infinity isn't cut to some largest value; the default pull of -10 takes its place.
    EXPECT_FLOAT_EQ(-10.0f, point.GetForceMagnitude());

    PlatformEffector2D& platform =
        EffectorAt<PlatformEffector2D>(Vector3f(10.0f, 0.0f, 0.0f), Vector2f(1.0f, 1.0f), false);
    platform.SetSideAngleVariance(95.0f);
    EXPECT_FLOAT_EQ(89.9999f, platform.GetSideAngleVariance());

    SurfaceEffector2D& surface =
        EffectorAt<SurfaceEffector2D>(Vector3f(15.0f, 0.0f, 0.0f), Vector2f(1.0f, 1.0f), false);
    surface.SetForceScale(3.0f);
    surface.SetSpeed(kNaN);
    // The scale is a share of the gap, so 3 comes down to 1, the whole gap. The speed of 1 below
    // is the default standing in for NaN.
    EXPECT_FLOAT_EQ(1.0f, surface.GetForceScale());
    EXPECT_FLOAT_EQ(1.0f, surface.GetSpeed());
}

// Version 1 of the area effector: a world angle under its older name.
struct StoredAreaEffectorVersion1
{
    DECLARE_SERIALIZE(AreaEffector2D)
    float m_ForceDirection = 45.0f;
};

template <class TransferFunction>
void StoredAreaEffectorVersion1::Transfer(TransferFunction& transfer)
{
    // The version written here is what sends the reader down its path for the older form.
    transfer.SetVersion(1);
    TRANSFER(m_ForceDirection);
}

// The platform's switches under their older names.
struct StoredPlatformWithOldNames
{
    DECLARE_SERIALIZE(PlatformEffector2D)
    bool m_OneWay = false;
    // One-way is stored as off although a new platform has it on, as the rising marble above
    // relies on it. A switch that failed to load would therefore show.
    bool m_SideFriction = true;
    bool m_SideBounce = true;
};

template <class TransferFunction>
void StoredPlatformWithOldNames::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_OneWay);
    TRANSFER(m_SideFriction);
    TRANSFER(m_SideBounce);
    // Pads the stream after the three one-byte switches.
    transfer.Align();
}

class Effector2DOldLayout : public InstalledConverters
{
};

TEST_F(Effector2DOldLayout, OlderFormsLoadWithTheirSettingsMoved)
{
    StoredAreaEffectorVersion1 storedArea;
    AreaEffector2D area(kMemBaseObjectId, kCreateAndRegister);
    // Fills in the defaults first, so a field that the stored form lacks has a defined value after
    // the conversion.
    area.Reset();
    Convert(storedArea, area, false);
    // The stored form has no such switch. Its angle was always a world angle, so loading it has to
    // turn the switch on for the push to keep its direction.
    EXPECT_TRUE(area.GetUseGlobalAngle());
    EXPECT_FLOAT_EQ(45.0f, area.GetForceAngle());

    StoredPlatformWithOldNames storedPlatform;
    PlatformEffector2D platform(kMemBaseObjectId, kCreateAndRegister);
    platform.Reset();
    Convert(storedPlatform, platform, false);
    EXPECT_FALSE(platform.GetUseOneWay());
    EXPECT_TRUE(platform.GetUseSideFriction());
    EXPECT_TRUE(platform.GetUseSideBounce());
}
}  // namespace
