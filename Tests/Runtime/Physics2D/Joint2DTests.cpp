// 2D joints against the real library: the bodies and anchors a joint binds,
// its life with its behaviour and its bodies, the settings of each kind as
// the library receives them, the kept reference angle, springs keeping
// their frequency through a mass change, and no joint pointer left when the
// library frees a joint on its own.
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "Physics2DSceneFixture.h"
#include "Runtime/Physics2D/DistanceJoint2D.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Physics2D/PlanarRotation.h"
#include "Runtime/Physics2D/SliderJoint2D.h"
#include "Runtime/Physics2D/SpringJoint2D.h"
#include "Runtime/Physics2D/WheelJoint2D.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/NonFiniteFloats.h"

namespace
{
constexpr float kDegrees = 0.017453292f;
constexpr const char* kSelfConnection = "as it connects to itself";
constexpr const char* kNotFinite = "a setting is not a finite number";

class Joint2DTest : public Physics2DScene
{
protected:
    // A dynamic body with a unit box that gravity leaves alone.
    Rigidbody2D& FloatingBody(const char* name, const Vector3f& position)
    {
        Rigidbody2D& body = BoxBody(name, position);
        body.SetGravityScale(0.0f);
        return body;
    }

    template <class Joint>
    Joint& JointOn(Rigidbody2D& body, Rigidbody2D* connected = nullptr)
    {
        Joint& joint = AddTo<Joint>(body.GetGameObject());
        joint.SetConnectedRigidbody(connected);
        return joint;
    }

    static Transform& TransformOf(const Moxel::Component& component)
    {
        return *component.GetGameObject().QueryTransform();
    }

    static float DistanceBetween(const b2Body& a, const b2Body& b)
    {
        return b2Distance(a.GetPosition(), b.GetPosition());
    }
};

TEST_F(Joint2DTest, WithoutAConnectedBodyAJointHoldsToTheGroundBodyInTheWorldFrame)
{
    Rigidbody2D& body = FloatingBody("Hanging", Vector3f(3.0f, 2.0f, 0.0f));
    HingeJoint2D& hinge = JointOn<HingeJoint2D>(body);
    hinge.SetConnectedAnchor(Vector2f(3.0f, 4.0f));
    b2Joint* joint = hinge.GetJoint();
    ASSERT_NE(nullptr, joint);
    EXPECT_EQ(body.GetBody(), joint->GetBodyA());
    EXPECT_EQ(&Ground(), joint->GetBodyB());
    EXPECT_EQ(&hinge, GetJointOwner2D(*joint));
    EXPECT_NEAR(3.0f, joint->GetAnchorB().x, kTolerance2D);
    EXPECT_NEAR(4.0f, joint->GetAnchorB().y, kTolerance2D);
}

TEST_F(Joint2DTest, AnchorsAreScaledByTheirGameObjectsWorldScale)
{
    Rigidbody2D& own = FloatingBody("Own", Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody2D& other = FloatingBody("Other", Vector3f(5.0f, 0.0f, 0.0f));
    TransformOf(own).SetLocalScale(Vector3f(2.0f, 3.0f, 1.0f));
    TransformOf(other).SetLocalScale(Vector3f(0.5f, 4.0f, 1.0f));
    HingeJoint2D& hinge = JointOn<HingeJoint2D>(own, &other);
    hinge.SetAnchor(Vector2f(1.0f, 1.0f));
    hinge.SetConnectedAnchor(Vector2f(2.0f, -1.0f));
    const auto* joint = static_cast<const b2RevoluteJoint*>(hinge.GetJoint());
    ASSERT_NE(nullptr, joint);
    EXPECT_EQ(b2Vec2(2.0f, 3.0f), joint->GetLocalAnchorA());
    EXPECT_EQ(b2Vec2(1.0f, -4.0f), joint->GetLocalAnchorB());
}

TEST_F(Joint2DTest, AJointToItsOwnBodyWarnsOncePerAttemptAndMakesNothing)
{
    Rigidbody2D& body = FloatingBody("Self", Vector3f(0.0f, 0.0f, 0.0f));
    HingeJoint2D& hinge = JointOn<HingeJoint2D>(body);
    LogCapture log;
    hinge.SetConnectedRigidbody(&body);
    EXPECT_EQ(1u, log.Count("Cannot create 2D joint on 'Self' as it connects to itself."));
    EXPECT_EQ(nullptr, hinge.GetJoint());
    hinge.RecreateJoint(false);
    EXPECT_EQ(2u, log.Count(kSelfConnection));
    EXPECT_TRUE(hinge.GetEnabled());
}

TEST_F(Joint2DTest, AnAnchorThatIsNotFiniteBecomesZeroOnItsOwn)
{
    Rigidbody2D& body = FloatingBody("Body", Vector3f(0.0f, 0.0f, 0.0f));
    HingeJoint2D& hinge = JointOn<HingeJoint2D>(body);
    const Vector2f kBad[] = {Vector2f(kNaN, 1.0f), Vector2f(1.0f, kInfinity), Vector2f(-kInfinity, kNaN)};
    for (const Vector2f& bad : kBad)
    {
        hinge.SetAnchor(bad);
        hinge.SetConnectedAnchor(Vector2f(2.0f, 3.0f));
        hinge.CheckConsistency();
        EXPECT_EQ(Vector2f(0.0f, 0.0f), hinge.GetAnchor());
        EXPECT_EQ(Vector2f(2.0f, 3.0f), hinge.GetConnectedAnchor());
    }
}

TEST_F(Joint2DTest, ASettingThatIsNotFiniteFromCodeMakesNoJointAndIsLogged)
{
    Rigidbody2D& body = FloatingBody("Door", Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody2D& other = FloatingBody("Frame", Vector3f(3.0f, 0.0f, 0.0f));
    HingeJoint2D& hinge = JointOn<HingeJoint2D>(body);
    SliderJoint2D& slider = JointOn<SliderJoint2D>(body);
    DistanceJoint2D& distance = JointOn<DistanceJoint2D>(body);
    SpringJoint2D& spring = JointOn<SpringJoint2D>(body);
    WheelJoint2D& wheel = JointOn<WheelJoint2D>(body, &other);
    LogCapture log;
    hinge.SetMotor(JointMotor2D{kNaN, 10.0f});
    slider.SetAngle(kInfinity);
    distance.SetDistance(kNaN);
    spring.SetFrequency(kNaN);
    wheel.SetSuspension(JointSuspension2D{0.5f, 2.0f, kNaN});
    const Joint2D* const kJoints[] = {&hinge, &slider, &distance, &spring, &wheel};
    for (const Joint2D* joint : kJoints)
        EXPECT_EQ(nullptr, joint->GetJoint()) << joint->GetClassName();
    EXPECT_EQ(5u, log.Count("Cannot create 2D joint on 'Door': a setting is not a finite number."));
    Step(3);
    EXPECT_TRUE(std::isfinite(body.GetBody()->GetPosition().x));
}

TEST_F(Joint2DTest, DisablingDestroysTheJointAndEnablingMakesItWakingBothBodies)
{
    Rigidbody2D& own = FloatingBody("Own", Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody2D& other = FloatingBody("Other", Vector3f(2.0f, 0.0f, 0.0f));
    DistanceJoint2D& joint = JointOn<DistanceJoint2D>(own, &other);
    ASSERT_NE(nullptr, joint.GetJoint());
    joint.SetEnabled(false);
    EXPECT_EQ(nullptr, joint.GetJoint());
    EXPECT_EQ(0, World().GetWorld().GetJointCount());
    own.GetBody()->SetAwake(false);
    other.GetBody()->SetAwake(false);
    joint.SetEnabled(true);
    ASSERT_NE(nullptr, joint.GetJoint());
    EXPECT_TRUE(own.GetBody()->IsAwake());
    EXPECT_TRUE(other.GetBody()->IsAwake());
}

TEST_F(Joint2DTest, AnInactiveConnectedBodyOrAMissingOwnBodyMakesNoJointSilently)
{
    Rigidbody2D& own = FloatingBody("Own", Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody2D& other = FloatingBody("Other", Vector3f(2.0f, 0.0f, 0.0f));
    other.GetGameObject().SetActive(false);
    LogCapture log;
    HingeJoint2D& toInactive = JointOn<HingeJoint2D>(own, &other);
    EXPECT_EQ(nullptr, toInactive.GetJoint());
    HingeJoint2D& loose = AttachWithoutRequirements<HingeJoint2D>(MakeAt("Loose", Vector3f(0.0f, 0.0f, 0.0f)));
    loose.RecreateJoint(false);
    EXPECT_EQ(nullptr, loose.GetJoint());
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(Joint2DTest, ARopeLetsTheBodiesComeCloserWhereARigidDistanceHoldsThem)
{
    const struct
    {
        bool maxDistanceOnly;
        float minLength;
        float distanceAfter;
    } kCases[] = {{true, b2_linearSlop, 1.0f}, {false, 2.0f, 2.0f}};
    for (const auto& c : kCases)
    {
        Rigidbody2D& own = FloatingBody("Own", Vector3f(0.0f, 0.0f, 0.0f));
        Rigidbody2D& other = FloatingBody("Other", Vector3f(1.0f, 0.0f, 0.0f));
        DistanceJoint2D& joint = JointOn<DistanceJoint2D>(own, &other);
        joint.SetDistance(2.0f);
        joint.SetMaxDistanceOnly(c.maxDistanceOnly);
        const auto* library = static_cast<const b2DistanceJoint*>(joint.GetJoint());
        ASSERT_NE(nullptr, library);
        EXPECT_FLOAT_EQ(2.0f, library->GetMaxLength()) << c.maxDistanceOnly;
        EXPECT_FLOAT_EQ(c.minLength, library->GetMinLength()) << c.maxDistanceOnly;
        EXPECT_FLOAT_EQ(0.0f, library->GetStiffness()) << c.maxDistanceOnly;
        Step(30);
        EXPECT_NEAR(c.distanceAfter, DistanceBetween(*own.GetBody(), *other.GetBody()), 0.02f) << c.maxDistanceOnly;
        DestroyObjectWithChecks(&own.GetGameObject(), false);
        DestroyObjectWithChecks(&other.GetGameObject(), false);
    }
}

TEST_F(Joint2DTest, StoredSettingsAreClampedIntoTheirRanges)
{
    Rigidbody2D& body = FloatingBody("Body", Vector3f(0.0f, 0.0f, 0.0f));
    DistanceJoint2D& distance = JointOn<DistanceJoint2D>(body);
    distance.SetDistance(0.0f);
    distance.CheckConsistency();
    EXPECT_FLOAT_EQ(0.005f, distance.GetDistance());

    SliderJoint2D& slider = JointOn<SliderJoint2D>(body);
    slider.SetLimits(JointTranslationLimits2D{2.0f, 1.0f});
    slider.CheckConsistency();
    EXPECT_FLOAT_EQ(2.0f, slider.GetLimits().m_LowerTranslation);
    EXPECT_FLOAT_EQ(2.0f, slider.GetLimits().m_UpperTranslation);

    SpringJoint2D& spring = JointOn<SpringJoint2D>(body);
    spring.SetDampingRatio(3.0f);
    spring.SetFrequency(-1.0f);
    spring.CheckConsistency();
    EXPECT_FLOAT_EQ(1.0f, spring.GetDampingRatio());
    EXPECT_FLOAT_EQ(0.0f, spring.GetFrequency());

    HingeJoint2D& hinge = JointOn<HingeJoint2D>(body);
    hinge.SetMotor(JointMotor2D{2e6f, -5.0f});
    hinge.CheckConsistency();
    EXPECT_FLOAT_EQ(1e6f, hinge.GetMotor().m_MotorSpeed);
    EXPECT_FLOAT_EQ(0.0f, hinge.GetMotor().m_MaximumMotorForce);
}

TEST_F(Joint2DTest, HingeLimitsReachTheLibraryInOrderAndInRadians)
{
    Rigidbody2D& body = FloatingBody("Flipper", Vector3f(0.0f, 0.0f, 0.0f));
    HingeJoint2D& hinge = JointOn<HingeJoint2D>(body);
    hinge.SetUseLimits(true);
    hinge.SetLimits(JointAngleLimits2D{30.0f, -30.0f});
    hinge.SetUseMotor(true);
    hinge.SetMotor(JointMotor2D{90.0f, 500.0f});
    const auto* joint = static_cast<const b2RevoluteJoint*>(hinge.GetJoint());
    ASSERT_NE(nullptr, joint);
    EXPECT_TRUE(joint->IsLimitEnabled());
    EXPECT_NEAR(-30.0f * kDegrees, joint->GetLowerLimit(), 1e-6f);
    EXPECT_NEAR(30.0f * kDegrees, joint->GetUpperLimit(), 1e-6f);
    EXPECT_TRUE(joint->IsMotorEnabled());
    EXPECT_NEAR(b2_pi / 2.0f, joint->GetMotorSpeed(), 1e-5f);
    EXPECT_FLOAT_EQ(500.0f, joint->GetMaxMotorTorque());
    Step(50);
    EXPECT_NEAR(30.0f * kDegrees, joint->GetJointAngle(), 0.01f) << "the motor turns the hinge to its limit";
}

TEST_F(Joint2DTest, ASliderMotorSpeedOfTheDegreeFactorsInverseMovesOneUnitASecond)
{
    Rigidbody2D& body = FloatingBody("Plunger", Vector3f(0.0f, 0.0f, 0.0f));
    SliderJoint2D& slider = JointOn<SliderJoint2D>(body);
    slider.SetAngle(90.0f);
    slider.SetUseMotor(true);
    slider.SetMotor(JointMotor2D{57.29578f, 10000.0f});
    const auto* joint = static_cast<const b2PrismaticJoint*>(slider.GetJoint());
    ASSERT_NE(nullptr, joint);
    EXPECT_NEAR(0.0f, joint->GetLocalAxisA().x, 1e-6f);
    EXPECT_NEAR(1.0f, joint->GetLocalAxisA().y, 1e-6f);
    Step(50);
    EXPECT_NEAR(0.0f, body.GetBody()->GetPosition().x, 1e-3f);
    EXPECT_NEAR(1.0f, joint->GetJointTranslation(), 0.02f);
    EXPECT_NEAR(1.0f, std::fabs(body.GetBody()->GetPosition().y), 0.02f);
}

TEST_F(Joint2DTest, AWheelWithoutAConnectedBodyMakesNothingAndSaysNothing)
{
    Rigidbody2D& body = FloatingBody("Wheel", Vector3f(0.0f, 0.0f, 0.0f));
    LogCapture log;
    WheelJoint2D& wheel = JointOn<WheelJoint2D>(body);
    wheel.RecreateJoint(false);
    EXPECT_EQ(nullptr, wheel.GetJoint());
    EXPECT_TRUE(log.Messages().empty());
    Rigidbody2D& car = FloatingBody("Car", Vector3f(0.0f, 1.0f, 0.0f));
    wheel.SetConnectedRigidbody(&car);
    const auto* joint = static_cast<const b2WheelJoint*>(wheel.GetJoint());
    ASSERT_NE(nullptr, joint);
    EXPECT_NEAR(0.0f, joint->GetLocalAxisA().x, 1e-6f) << "the default suspension angle is 90 degrees";
    EXPECT_NEAR(1.0f, joint->GetLocalAxisA().y, 1e-6f);
    EXPECT_GT(joint->GetStiffness(), 0.0f);
}

TEST_F(Joint2DTest, ATeleportedHingeKeepsItsAngleAndAReactivatedOneMeasuresAnew)
{
    Rigidbody2D& body = FloatingBody("Lever", Vector3f(0.0f, 0.0f, 0.0f));
    HingeJoint2D& hinge = JointOn<HingeJoint2D>(body);
    ASSERT_NE(nullptr, hinge.GetJoint());
    EXPECT_NEAR(0.0f, static_cast<b2RevoluteJoint*>(hinge.GetJoint())->GetReferenceAngle(), 1e-6f);
    TransformOf(body).SetRotation(RotationAboutZ(45.0f * kDegrees));
    auto* joint = static_cast<b2RevoluteJoint*>(hinge.GetJoint());
    ASSERT_NE(nullptr, joint);
    EXPECT_NEAR(0.0f, joint->GetReferenceAngle(), 1e-6f) << "the relative angle survives the teleport";
    EXPECT_NEAR(-45.0f * kDegrees, joint->GetJointAngle(), 1e-5f);

    body.GetGameObject().SetActive(false);
    EXPECT_EQ(nullptr, hinge.GetJoint());
    body.GetGameObject().SetActive(true);
    joint = static_cast<b2RevoluteJoint*>(hinge.GetJoint());
    ASSERT_NE(nullptr, joint);
    EXPECT_NEAR(-45.0f * kDegrees, joint->GetReferenceAngle(), 1e-5f) << "measured anew after the deactivation";
    EXPECT_NEAR(0.0f, joint->GetJointAngle(), 1e-5f);
}

TEST_F(Joint2DTest, ATeleportRemakesTheJointsOfBothItsBodies)
{
    Rigidbody2D& own = FloatingBody("Own", Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody2D& other = FloatingBody("Other", Vector3f(2.0f, 0.0f, 0.0f));
    DistanceJoint2D& joint = JointOn<DistanceJoint2D>(own, &other);
    joint.SetDistance(2.0f);
    TransformOf(other).SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    ASSERT_NE(nullptr, joint.GetJoint());
    EXPECT_EQ(other.GetBody(), joint.GetJoint()->GetBodyB());
    EXPECT_NEAR(5.0f, joint.GetJoint()->GetAnchorB().x, kTolerance2D);
    EXPECT_EQ(1, World().GetWorld().GetJointCount());
}

// Periods of the spring's stretch, from the times its stretch turns from
// falling to rising.
float MeasureFrequency(const b2Body& body, const std::function<void()>& step)
{
    std::vector<float> turns;
    float previous = body.GetPosition().x;
    float trend = 0.0f;
    for (int i = 1; i <= 250; ++i)
    {
        step();
        const float now = body.GetPosition().x;
        const float change = now - previous;
        if (trend < 0.0f && change > 0.0f)
            turns.push_back(static_cast<float>(i) * kStep2D);
        if (change != 0.0f)
            trend = change;
        previous = now;
    }
    if (turns.size() < 2)
        return 0.0f;
    return static_cast<float>(turns.size() - 1) / (turns.back() - turns.front());
}

TEST_F(Joint2DTest, ASpringKeepsItsFrequencyWhenItsBodysMassDoubles)
{
    Rigidbody2D& body = FloatingBody("Weight", Vector3f(1.5f, 0.0f, 0.0f));
    body.SetMass(1.0f);
    SpringJoint2D& spring = JointOn<SpringJoint2D>(body);
    spring.SetDistance(1.0f);
    spring.SetFrequency(2.0f);
    const auto* joint = static_cast<const b2DistanceJoint*>(spring.GetJoint());
    ASSERT_NE(nullptr, joint);
    const float stiffness = joint->GetStiffness();
    EXPECT_NEAR(2.0f, MeasureFrequency(*body.GetBody(), [this] { Step(); }), 0.1f);
    body.SetMass(2.0f);
    EXPECT_NEAR(2.0f * stiffness, joint->GetStiffness(), stiffness * 1e-4f);
    TransformOf(body).SetPosition(Vector3f(1.5f, 0.0f, 0.0f));
    body.SetVelocity(Vector2f(0.0f, 0.0f));
    EXPECT_NEAR(2.0f, MeasureFrequency(*body.GetBody(), [this] { Step(); }), 0.1f);
}

TEST_F(Joint2DTest, NoJointPointerIsLeftWhenTheLibraryFreesItsJoints)
{
    Rigidbody2D& own = FloatingBody("Own", Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody2D& other = FloatingBody("Other", Vector3f(2.0f, 0.0f, 0.0f));
    HingeJoint2D& toOther = JointOn<HingeJoint2D>(own, &other);
    HingeJoint2D& toGround = JointOn<HingeJoint2D>(own);
    ASSERT_NE(nullptr, toOther.GetJoint());
    ASSERT_NE(nullptr, toGround.GetJoint());
    // The connected body going takes the joint with it.
    DestroyObjectWithChecks(&other, false);
    EXPECT_EQ(nullptr, toOther.GetJoint());
    EXPECT_NE(nullptr, toGround.GetJoint());
    Rigidbody2D& third = FloatingBody("Third", Vector3f(0.0f, 3.0f, 0.0f));
    toOther.SetConnectedRigidbody(&third);
    toOther.RecreateJoint(false);
    ASSERT_NE(nullptr, toOther.GetJoint());
    // So does the world's deletion at shutdown.
    Physics2DWorld::Destroy();
    EXPECT_EQ(nullptr, toOther.GetJoint());
    EXPECT_EQ(nullptr, toGround.GetJoint());
    EXPECT_EQ(nullptr, own.GetBody());
    Physics2DWorld::Create();
}

// The stored forms of older versions.
struct StoredHingeWithOldSwitchName
{
    DECLARE_SERIALIZE(HingeJoint2D)
    bool m_CollideConnected = true;
};

template <class TransferFunction>
void StoredHingeWithOldSwitchName::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_CollideConnected);
    transfer.Align();
}

struct StoredSliderVersion1
{
    DECLARE_SERIALIZE(SliderJoint2D)
    float m_Angle = 0.0f;
};

template <class TransferFunction>
void StoredSliderVersion1::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(1);
    TRANSFER(m_Angle);
}

struct StoredSuspensionVersion1
{
    DECLARE_SERIALIZE(JointSuspension2D)
    float m_DampingRatio = 0.2f;
    float m_Frequency = 5.0f;
};

template <class TransferFunction>
void StoredSuspensionVersion1::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(1);
    TRANSFER(m_DampingRatio);
    TRANSFER(m_Frequency);
}

class Joint2DOldLayout : public InstalledConverters
{
};

TEST_F(Joint2DOldLayout, OlderFormsLoadWithTheirSettingsMoved)
{
    StoredHingeWithOldSwitchName storedHinge;
    HingeJoint2D hinge(kMemBaseObjectId, kCreateAndRegister);
    hinge.Reset();
    Convert(storedHinge, hinge, false);
    EXPECT_TRUE(hinge.GetEnableCollision()) << "the old name of the collide-connected switch";

    StoredSliderVersion1 storedSlider;
    SliderJoint2D slider(kMemBaseObjectId, kCreateAndRegister);
    slider.Reset();
    Convert(storedSlider, slider, false);
    EXPECT_FLOAT_EQ(90.0f, slider.GetAngle()) << "version 1 measured from the other axis";

    StoredSuspensionVersion1 storedSuspension;
    JointSuspension2D suspension;
    suspension.m_Angle = 30.0f;
    Convert(storedSuspension, suspension, false);
    EXPECT_FLOAT_EQ(0.2f, suspension.m_DampingRatio);
    EXPECT_FLOAT_EQ(5.0f, suspension.m_Frequency);
    EXPECT_FLOAT_EQ(30.0f, suspension.m_Angle) << "version 1 kept no angle";
}
}  // namespace
