// Wheel colliders on the real kit: their stored form, the vehicle each
// rigid body grows for its wheels (slots set up, reused and freed, the
// limit of 20), the wheel geometry and sprung masses, the setters' floors,
// the friction curves and tire forces, and wheels holding a body up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PhysicsSceneFixture.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Tests/Support/LogCapture.h"

namespace
{

class WheelColliderTest : public PhysicsScene
{
protected:
    // A body with a unit box at its origin, so the centre of mass is there.
    Rigidbody& Body(const char* name, const Vector3f& position, float mass)
    {
        BoxCollider& box = Place<BoxCollider>(name, position);
        Rigidbody& body = AddTo<Rigidbody>(box.GetGameObject());
        body.SetMass(mass);
        return body;
    }

    // Adding the component attaches the wheel at once, so on a new body the slots follow the order
    // of the calls.
    WheelCollider& Wheel(Rigidbody& body, const Vector3f& local, const char* name = "Wheel")
    {
        Moxel::GameObject& gameObject = Make(name, &body.GetGameObject());
        gameObject.QueryTransform()->SetLocalPosition(local);
        return AddTo<WheelCollider>(gameObject);
    }

    // Needs a body with at least one attached wheel, since the vehicle exists only while there is
    // one. The reference belongs to the vehicle, and adding a wheel can replace that, so fetch the
    // data again rather than keep it.
    static const physx::PxVehicleWheelsSimData& Data(const Rigidbody& body)
    {
        EXPECT_NE(nullptr, body.GetVehicle());
        return body.GetVehicle()->mWheelsSimData;
    }

    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            m_Manager->PhysicsFixedUpdate(kFixedDelta);
    }
};

TEST_F(WheelColliderTest, TheStoredFormHasNoMaterialOrTriggerAndEndsWithTheEnabledFlag)
{
    WheelCollider& wheel = Place<WheelCollider>("Wheel", Vector3f(0.0f, 0.0f, 0.0f));
    TypeTree tree;
    GenerateTypeTree(wheel, tree, kNoTransferInstructionFlags);
    std::vector<std::string> names;
    // Only the direct children of the root are listed; the fields inside the spring and the
    // friction curves do not show up.
    for (TypeTreeIterator field = tree.Root().Children(); !field.IsNull(); field = field.Next())
        names.emplace_back(field.Name());
    // The order is part of the stored form. Other colliders store the material, the trigger flag
    // and the enabled flag before their own fields; a wheel leaves out the first two and moves the
    // enabled flag to the end.
    const std::vector<std::string> expected = {"m_GameObject",
                                               "m_Center",
                                               "m_Radius",
                                               "m_SuspensionSpring",
                                               "m_SuspensionDistance",
                                               "m_ForceAppPointDistance",
                                               "m_Mass",
                                               "m_WheelDampingRate",
                                               "m_ForwardFriction",
                                               "m_SidewaysFriction",
                                               "m_Enabled"};
    EXPECT_EQ(expected, names);
}

TEST_F(WheelColliderTest, ANewWheelHasTheStoredDefaults)
{
    WheelCollider& wheel = Place<WheelCollider>("Loose Wheel", Vector3f(0.0f, 0.0f, 0.0f));
    // The expected values are those Reset puts in; the geometry tests below build on the radius of
    // 0.5, the travel of 0.3, the target position of 0.5 and the mass of 20.
    wheel.Reset();
    EXPECT_FLOAT_EQ(0.5f, wheel.GetRadius());
    EXPECT_FLOAT_EQ(35000.0f, wheel.GetSuspensionSpring().spring);
    EXPECT_FLOAT_EQ(4500.0f, wheel.GetSuspensionSpring().damper);
    EXPECT_FLOAT_EQ(0.5f, wheel.GetSuspensionSpring().targetPosition);
    EXPECT_FLOAT_EQ(0.3f, wheel.GetSuspensionDistance());
    EXPECT_FLOAT_EQ(20.0f, wheel.GetMass());
    EXPECT_FLOAT_EQ(0.25f, wheel.GetWheelDampingRate());
    EXPECT_FLOAT_EQ(0.4f, wheel.GetForwardFriction().m_ExtremumSlip);
    EXPECT_FLOAT_EQ(0.75f, wheel.GetSidewaysFriction().m_AsymptoteValue);
}

TEST_F(WheelColliderTest, AWheelWithoutABodyReportsItAndStaysDetached)
{
    WheelCollider& wheel = Place<WheelCollider>("Loose Wheel", Vector3f(0.0f, 0.0f, 0.0f));
    // The capture opens after the wheel is placed, because adding it already reports the lack of a
    // body. Only the explicit Create is counted.
    LogCapture log;
    wheel.Create(nullptr);
    EXPECT_EQ(1u, log.Count("WheelCollider requires an attached Rigidbody to function."));
    EXPECT_EQ(-1, wheel.GetWheelIndex());
    EXPECT_EQ(nullptr, wheel.GetRigidbody());
}

// Adding a wheel attempts its attachment once, so it says once that it
// found no body; enabling it again tries again, and a body added later
// takes it.
TEST_F(WheelColliderTest, AWheelAddedWithoutABodyReportsItOnceAndAttachesToALaterBody)
{
    constexpr char kNoBody[] = "WheelCollider requires an attached Rigidbody to function.";
    Moxel::GameObject& gameObject = Make("Loose Wheel");
    LogCapture log;
    WheelCollider& wheel = AddTo<WheelCollider>(gameObject);
    EXPECT_EQ(1u, log.Count(kNoBody));
    // Switching off a wheel that was never attached reports nothing; the second message comes from
    // the attempt made on enabling.
    wheel.SetEnabled(false);
    wheel.SetEnabled(true);
    EXPECT_EQ(2u, log.Count(kNoBody));
    // The new body picks up the waiting wheel itself, without another call on the wheel and
    // without a third message.
    Rigidbody& body = AddTo<Rigidbody>(gameObject);
    EXPECT_EQ(&body, wheel.GetRigidbody());
    EXPECT_NE(-1, wheel.GetWheelIndex());
    EXPECT_EQ(2u, log.Count(kNoBody));
}

TEST_F(WheelColliderTest, FourDefaultWheelsAtEqualDistancesCarryAQuarterOfTheMassEach)
{
    Rigidbody& body = Body("Cart", Vector3f(0.0f, 5.0f, 0.0f), 1000.0f);
    for (const Vector3f& corner : {Vector3f(1.0f, -0.5f, 1.0f), Vector3f(-1.0f, -0.5f, 1.0f),
                                   Vector3f(1.0f, -0.5f, -1.0f), Vector3f(-1.0f, -0.5f, -1.0f)})
        Wheel(body, corner);
    ASSERT_EQ(4u, Data(body).getNbWheels());
    // The corners lie evenly around the centre of mass at the box's origin, so each carries 1000 /
    // 4 = 250.
    for (physx::PxU32 slot = 0; slot < 4; ++slot)
        EXPECT_NEAR(250.0f, Data(body).getSuspensionData(slot).mSprungMass, 1e-2f) << slot;
}

// No upward loads at x = 1, 2 and 3 can balance about a centre of mass at x = 0. The body falls
// back to an even split, 900 / 3 = 300 for each wheel.
TEST_F(WheelColliderTest, WheelsAllOnOneSideShareTheMassEvenly)
{
    Rigidbody& body = Body("Lopsided", Vector3f(0.0f, 5.0f, 0.0f), 900.0f);
    Wheel(body, Vector3f(1.0f, -0.5f, 1.0f));
    Wheel(body, Vector3f(2.0f, -0.5f, -1.0f));
    Wheel(body, Vector3f(3.0f, -0.5f, 0.0f));
    for (physx::PxU32 slot = 0; slot < 3; ++slot)
        EXPECT_NEAR(300.0f, Data(body).getSuspensionData(slot).mSprungMass, 1e-3f) << slot;
}

TEST_F(WheelColliderTest, TheWheelHangsWithinItsTravelAndTheForcesActAtItsBottom)
{
    Rigidbody& body = Body("Cart", Vector3f(0.0f, 5.0f, 0.0f), 10.0f);
    WheelCollider& wheel = Wheel(body, Vector3f(0.5f, 0.0f, 0.0f));
    ASSERT_EQ(0, wheel.GetWheelIndex());
    // The target position of 0.5 puts the centre halfway down the travel of 0.3, at -0.15. The
    // forces act one radius lower, at -0.15 - 0.5 = -0.65.
    const physx::PxVec3 centre = Data(body).getWheelCentreOffset(0);
    const physx::PxVec3 force = Data(body).getSuspForceAppPointOffset(0);
    EXPECT_NEAR(0.5f, centre.x, kPhysicsTolerance);
    EXPECT_NEAR(-0.15f, centre.y, kPhysicsTolerance);
    EXPECT_NEAR(-0.65f, force.y, kPhysicsTolerance);
    EXPECT_NEAR(-0.65f, Data(body).getTireForceAppPointOffset(0).y, kPhysicsTolerance);
    // Compression and droop divide the travel at the target position, so together they make up the
    // full 0.3.
    EXPECT_NEAR(0.15f, Data(body).getSuspensionData(0).mMaxCompression, kPhysicsTolerance);
    EXPECT_NEAR(0.15f, Data(body).getSuspensionData(0).mMaxDroop, kPhysicsTolerance);
}

TEST_F(WheelColliderTest, OnlyTheYScaleReachesRadiusAndTravel)
{
    Rigidbody& body = Body("Cart", Vector3f(0.0f, 5.0f, 0.0f), 10.0f);
    Moxel::GameObject& holder = Make("Axle", &body.GetGameObject());
    // Three different scales show which one is used. With y = 2 the radius is 0.5 * 2 = 1 and the
    // travel 0.3 * 2 = 0.6, while 3 and 5 have no effect.
    holder.QueryTransform()->SetLocalScale(Vector3f(3.0f, 2.0f, 5.0f));
    AddTo<WheelCollider>(holder);
    EXPECT_NEAR(1.0f, Data(body).getWheelData(0).mRadius, kPhysicsTolerance);
    const physx::PxVehicleSuspensionData& suspension = Data(body).getSuspensionData(0);
    EXPECT_NEAR(0.6f, suspension.mMaxCompression + suspension.mMaxDroop, kPhysicsTolerance);
}

TEST_F(WheelColliderTest, AScaleChangeOfTheWheelReachesTheKit)
{
    Rigidbody& body = Body("Cart", Vector3f(0.0f, 5.0f, 0.0f), 10.0f);
    WheelCollider& wheel = Wheel(body, Vector3f(0.0f, 0.0f, 0.0f));
    // The wheel is already attached, so the new scale has to be passed on to the vehicle without
    // attaching again.
    wheel.GetGameObject().QueryTransform()->SetLocalScale(Vector3f(1.0f, 2.0f, 1.0f));
    EXPECT_NEAR(1.0f, Data(body).getWheelData(0).mRadius, kPhysicsTolerance);
    // The moment of inertia is that of a solid cylinder, m r * r / 2. The scaled radius is 1, so
    // this is 0.5 * 20 * 1 = 10, which also shows that the mass is not scaled.
    EXPECT_NEAR(0.5f * 20.0f * 1.0f, Data(body).getWheelData(0).mMOI, kPhysicsTolerance);
    EXPECT_NEAR(0.3f, Data(body).getSuspensionData(0).mMaxCompression, kPhysicsTolerance);
}

TEST_F(WheelColliderTest, TheSettersReachAnAttachedWheelWithTheirFloors)
{
    Rigidbody& body = Body("Cart", Vector3f(0.0f, 5.0f, 0.0f), 10.0f);
    WheelCollider& wheel = Wheel(body, Vector3f(0.0f, 0.0f, 0.0f));
    // Zero and negative values are raised to the floors, and both the field and the vehicle must
    // show the raised value.
    wheel.SetMass(0.0f);
    wheel.SetWheelDampingRate(-1.0f);
    EXPECT_FLOAT_EQ(WheelCollider::kMinimumMass, wheel.GetMass());
    EXPECT_FLOAT_EQ(WheelCollider::kMinimumDampingRate, wheel.GetWheelDampingRate());
    EXPECT_FLOAT_EQ(WheelCollider::kMinimumMass, Data(body).getWheelData(0).mMass);
    EXPECT_FLOAT_EQ(WheelCollider::kMinimumDampingRate, Data(body).getWheelData(0).mDampingRate);
    wheel.SetRadius(0.25f);
    EXPECT_FLOAT_EQ(0.25f, Data(body).getWheelData(0).mRadius);
    // The smaller radius raises the point where the forces act, from -0.65 to -0.4; the centre
    // stays at -0.15.
    EXPECT_NEAR(-0.15f - 0.25f, Data(body).getSuspForceAppPointOffset(0).y, kPhysicsTolerance);
    wheel.SetSuspensionSpring(JointSpring{1000.0f, 50.0f, 0.25f});
    EXPECT_FLOAT_EQ(1000.0f, Data(body).getSuspensionData(0).mSpringStrength);
    EXPECT_FLOAT_EQ(50.0f, Data(body).getSuspensionData(0).mSpringDamperRate);
    // The target position gives the share of the travel left for droop. At 0.25 that is 0.075, so
    // 0.225 remains for compression and the centre hangs 0.225 below the wheel's origin.
    EXPECT_NEAR(0.225f, Data(body).getSuspensionData(0).mMaxCompression, kPhysicsTolerance);
    EXPECT_NEAR(-0.225f, Data(body).getWheelCentreOffset(0).y, kPhysicsTolerance);
    wheel.SetForceAppPointDistance(0.1f);
    // The distance is measured up from the bottom of the wheel: -0.225 - 0.25 + 0.1 = -0.375.
    EXPECT_NEAR(-0.225f - 0.15f, Data(body).getTireForceAppPointOffset(0).y, kPhysicsTolerance);
    wheel.SetCenter(Vector3f(0.0f, 0.0f, 0.4f));
    EXPECT_NEAR(0.4f, Data(body).getWheelCentreOffset(0).z, kPhysicsTolerance);
}

TEST_F(WheelColliderTest, LoadingAnAttachedWheelAppliesEveryStoredValue)
{
    Rigidbody& body = Body("Cart", Vector3f(0.0f, 5.0f, 0.0f), 10.0f);
    WheelCollider& wheel = Wheel(body, Vector3f(0.0f, 0.0f, 0.0f));
    // A damping rate reaches the kit through its setter or a load only.
    EXPECT_FLOAT_EQ(0.25f, Data(body).getWheelData(0).mDampingRate);
    // The target position is a share of the travel, so 1.5 is out of range, and CheckConsistency
    // brings it down to 1.
    JointSpring stretched{1.0f, 2.0f, 1.5f};
    wheel.SetSuspensionSpring(stretched);
    wheel.CheckConsistency();
    EXPECT_FLOAT_EQ(1.0f, wheel.GetSuspensionSpring().targetPosition);
    wheel.SetWheelDampingRate(3.0f);
    // Loading must push the whole set of values to the vehicle, not just create what is missing,
    // as this wheel already has its slot.
    wheel.AwakeFromLoad(0);
    EXPECT_FLOAT_EQ(3.0f, Data(body).getWheelData(0).mDampingRate);
    // With the target at 1 the wheel rests at the top of its travel: nothing is left to compress
    // and the full 0.3 is droop.
    EXPECT_NEAR(0.0f, Data(body).getSuspensionData(0).mMaxCompression, kPhysicsTolerance);
    EXPECT_NEAR(0.3f, Data(body).getSuspensionData(0).mMaxDroop, kPhysicsTolerance);
}

TEST_F(WheelColliderTest, ALayerChangeReachesTheWheelsRayOnly)
{
    Rigidbody& body = Body("Cart", Vector3f(0.0f, 5.0f, 0.0f), 10.0f);
    WheelCollider& wheel = Wheel(body, Vector3f(0.0f, 0.0f, 0.0f));
    const physx::PxFilterData before = Data(body).getSceneQueryFilterData(0);
    // The test sets the layer and then calls UpdateLayer itself, so that the ray's filter data is
    // up to date when it is read.
    wheel.GetGameObject().SetLayer(9);
    wheel.UpdateLayer();
    const physx::PxFilterData after = Data(body).getSceneQueryFilterData(0);
    EXPECT_EQ(9u, after.word0);
    EXPECT_EQ(before.word1, after.word1);
    EXPECT_EQ(before.word2, after.word2);
    // The wheel is found again from the filter words, so a layer change may write word0 only;
    // touching the others would lose the wheel or its vehicle's tag.
    EXPECT_EQ(&wheel, Collider::FromFilterWords(after));
}

TEST_F(WheelColliderTest, TheForwardCurveRisesToItsExtremumAndSettlesOnItsAsymptote)
{
    const WheelFrictionCurve forward{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    struct Case
    {
        float slip;
        float value;
    };
    // The rise is curved: halfway to the extremum the value is 0.625, where a straight line would
    // give 0.5. Halfway down, at 0.6, it is midway between 1 and 0.5, and past a slip of 0.8 it
    // stays at 0.5.
    const Case cases[] = {{0.0f, 0.0f}, {0.2f, 0.625f}, {0.4f, 1.0f}, {0.6f, 0.75f}, {0.8f, 0.5f}, {3.0f, 0.5f}};
    for (const Case& c : cases)
        EXPECT_NEAR(c.value, forward.Evaluate(c.slip), 1e-5f) << c.slip;
}

TEST_F(WheelColliderTest, TheTireForcesStayWithinTheFrictionEllipse)
{
    // The sideways curve has a stiffness of 2, so under a load of 1000 its peak force is 2000,
    // against 1000 along the wheel.
    WheelFrictionCurvePair curves{{0.4f, 1.0f, 0.8f, 0.5f, 1.0f}, {0.2f, 1.0f, 0.5f, 0.75f, 2.0f}};
    struct Case
    {
        float longSlip;
        float latSlip;
        float longForce;
        float latForce;
    };
    const float kLoad = 1000.0f;
    const float kRoot2 = std::sqrt(2.0f);
    // With both slips at their extremum the unscaled forces are 1000 and 2000, each at its own
    // limit, so the squares of the two ratios add up to k = 2. Scaling by 1 / sqrt(2) leaves about
    // 707 and 1414. The sideways force points against its slip, hence the opposite sign.
    const Case cases[] = {
        // Both at their extremum: k = 2, both scaled by 1/sqrt(2).
        {0.4f, 0.2f, kLoad / kRoot2, -2.0f * kLoad / kRoot2},
        {-0.4f, -0.2f, -kLoad / kRoot2, 2.0f * kLoad / kRoot2},
        // Inside the ellipse nothing is scaled.
        {0.2f, 0.0f, 0.625f * kLoad, 0.0f},
        {0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        // The aligning moment starts at 1, so finding zero afterwards proves that the function
        // wrote it.
        float torque = 0.0f, longForce = 0.0f, latForce = 0.0f, align = 1.0f;
        ComputeWheelTireForce(&curves, 1.0f, c.longSlip, c.latSlip, 0.0f, 0.0f, 0.5f, 2.0f, kLoad, 1.0f, kLoad, 9.81f,
                              1.0f / 9.81f, torque, longForce, latForce, align);
        EXPECT_NEAR(c.longForce, longForce, 0.05f) << c.longSlip << " " << c.latSlip;
        EXPECT_NEAR(c.latForce, latForce, 0.05f) << c.longSlip << " " << c.latSlip;
        // The torque is the reaction to the force along the wheel at a radius of 0.5, so it has
        // the opposite sign.
        EXPECT_NEAR(-longForce * 0.5f, torque, 0.05f);
        EXPECT_EQ(0.0f, align);
    }
}

TEST_F(WheelColliderTest, AFreedSlotIsReusedWithoutANewVehicle)
{
    Rigidbody& body = Body("Cart", Vector3f(0.0f, 5.0f, 0.0f), 10.0f);
    Wheel(body, Vector3f(1.0f, 0.0f, 0.0f), "First");
    WheelCollider& middle = Wheel(body, Vector3f(0.0f, 0.0f, 1.0f), "Second");
    Wheel(body, Vector3f(-1.0f, 0.0f, 0.0f), "Third");
    // Kept only to compare with the pointer after the fourth wheel is added.
    physx::PxVehicleNoDrive* vehicle = body.GetVehicle();
    ASSERT_EQ(1, middle.GetWheelIndex());
    middle.SetEnabled(false);
    EXPECT_EQ(-1, middle.GetWheelIndex());
    // The vehicle keeps its three slots; the one in the middle is disabled rather than removed, so
    // the third wheel keeps its index.
    EXPECT_TRUE(vehicle->mWheelsSimData.getIsWheelDisabled(1));
    WheelCollider& fourth = Wheel(body, Vector3f(0.0f, 0.0f, -1.0f), "Fourth");
    EXPECT_EQ(1, fourth.GetWheelIndex());
    EXPECT_EQ(vehicle, body.GetVehicle());
    // Counts the slots: had the new wheel been appended instead of taking slot 1, there would be
    // four.
    EXPECT_EQ(3u, vehicle->getNbWheels());
    EXPECT_EQ(&fourth, vehicle->mWheelsDynData.getUserData(1));
    EXPECT_EQ(1, PhysicsManager::GetVehicleCount());
}

TEST_F(WheelColliderTest, GrowingCarriesTheWheelsOverToTheLargerVehicle)
{
    Rigidbody& body = Body("Cart", Vector3f(0.0f, 5.0f, 0.0f), 10.0f);
    WheelCollider& first = Wheel(body, Vector3f(1.0f, 0.0f, 0.0f), "First");
    // The spin is set by hand to mark the state of the first vehicle. It has to be copied when a
    // larger one takes over, or a rolling wheel would stop each time a wheel is added.
    body.GetVehicle()->mWheelsDynData.setWheelRotationSpeed(0, 3.0f);
    WheelCollider& second = Wheel(body, Vector3f(-1.0f, 0.0f, 0.0f), "Second");
    // Fetched after the second wheel is added, since growing replaces the vehicle.
    physx::PxVehicleNoDrive* vehicle = body.GetVehicle();
    ASSERT_EQ(2u, vehicle->getNbWheels());
    EXPECT_EQ(&first, vehicle->mWheelsDynData.getUserData(0));
    EXPECT_EQ(&second, vehicle->mWheelsDynData.getUserData(1));
    EXPECT_FLOAT_EQ(3.0f, vehicle->mWheelsDynData.getWheelRotationSpeed(0));
    EXPECT_NEAR(1.0f, vehicle->mWheelsSimData.getWheelCentreOffset(0).x, kPhysicsTolerance);
    // The larger vehicle takes over the old one's place in the registry, so the count stays 1 and
    // index 0 leads to the new pointer.
    EXPECT_EQ(1, PhysicsManager::GetVehicleCount());
    EXPECT_EQ(0, body.GetVehicleIndex());
    EXPECT_EQ(vehicle, PhysicsManager::GetVehicle(0));
}

TEST_F(WheelColliderTest, TheLastWheelFreesTheVehicle)
{
    Rigidbody& body = Body("Cart", Vector3f(0.0f, 5.0f, 0.0f), 10.0f);
    WheelCollider& wheel = Wheel(body, Vector3f(0.0f, 0.0f, 0.0f));
    ASSERT_NE(nullptr, body.GetVehicle());
    // A body has a vehicle only while it has wheels, so the registry's count and its wheel total
    // both return to zero here.
    wheel.SetEnabled(false);
    EXPECT_EQ(nullptr, body.GetVehicle());
    EXPECT_EQ(-1, body.GetVehicleIndex());
    EXPECT_EQ(0, PhysicsManager::GetVehicleCount());
    EXPECT_EQ(0, PhysicsManager::GetTotalWheelCount());
    // Enabled again, it grows a vehicle of its own once more.
    wheel.SetEnabled(true);
    EXPECT_EQ(0, wheel.GetWheelIndex());
    EXPECT_EQ(0, body.GetVehicleIndex());
}

TEST_F(WheelColliderTest, AWheelBelowABodyOnAnInactiveParentIsStillAttached)
{
    Moxel::GameObject& parent = Make("Parked");
    Rigidbody& body = AddTo<Rigidbody>(parent);
    Moxel::GameObject& child = Make("Wheel", &parent);
    // The parent is switched off before the wheel is added, so adding it does not attach it and
    // the index stays -1.
    parent.SetActive(false);
    auto& wheel = AddTo<WheelCollider>(child);
    EXPECT_EQ(-1, wheel.GetWheelIndex());
    // The explicit call must find the body even though its object is inactive.
    wheel.Create(nullptr);
    EXPECT_EQ(0, wheel.GetWheelIndex());
    EXPECT_EQ(&body, wheel.GetRigidbody());
    // Undoes the attachment made by hand above, so that the wheel is detached before the objects
    // go away.
    wheel.Cleanup();
}

// A body switched off and on again comes back on a new actor; its wheels
// come back in a vehicle of that body, not detached with an error, and
// still hold it up.
TEST_F(WheelColliderTest, ABodyBackInTheSceneCarriesItsWheelsAgain)
{
    // The box is one unit thick with its centre at -0.5, so the ground's top is at y = 0.
    PlaceBox("Ground", Vector3f(0.0f, -0.5f, 0.0f))
        .GetGameObject()
        .QueryTransform()
        ->SetLocalScale(Vector3f(20.0f, 1.0f, 20.0f));
    Rigidbody& body = Body("Cart", Vector3f(0.0f, 1.0f, 0.0f), 20.0f);
    std::vector<WheelCollider*> wheels;
    for (const Vector3f& corner : {Vector3f(0.4f, -0.5f, 0.4f), Vector3f(-0.4f, -0.5f, 0.4f),
                                   Vector3f(0.4f, -0.5f, -0.4f), Vector3f(-0.4f, -0.5f, -0.4f)})
    {
        WheelCollider& wheel = Wheel(body, corner);
        wheel.SetRadius(0.2f);
        wheel.SetSuspensionSpring(JointSpring{2000.0f, 100.0f, 0.5f});
        wheels.push_back(&wheel);
    }
    Step(5);
    LogCapture log;
    body.GetGameObject().SetActive(false);
    // The step in between runs while the body is out of the scene and has to cope with that.
    Step(1);
    body.GetGameObject().SetActive(true);
    ASSERT_TRUE(body.IsInScene());
    EXPECT_EQ(0u, log.Count("WheelCollider requires an attached Rigidbody to function."));
    ASSERT_NE(nullptr, body.GetVehicle());
    EXPECT_EQ(1, PhysicsManager::GetVehicleCount());
    EXPECT_EQ(4, PhysicsManager::GetTotalWheelCount());
    // The body is on a new actor now, so each wheel must have a slot again and still name this
    // body as its own.
    for (const WheelCollider* wheel : wheels)
    {
        EXPECT_EQ(&body, wheel->GetRigidbody());
        EXPECT_NE(-1, wheel->GetWheelIndex());
    }
    Step(150);
    // The height adds up to a radius of 0.2, half the travel of 0.3 and the 0.5 by which the
    // wheels hang below the body: 0.85.
    EXPECT_NEAR(0.2f + 0.15f + 0.5f, body.GetPosition().y, 0.02f);
}

// A wheel on the body's own object: switching the object off rebuilds the
// body outside the scene before the wheel hears of it, and switching it on
// again brings the wheel back on that body, with no error on either way.
TEST_F(WheelColliderTest, AWheelOnTheBodysOwnObjectComesBackWithIt)
{
    Rigidbody& body = Body("Unicycle", Vector3f(0.0f, 5.0f, 0.0f), 10.0f);
    auto& wheel = AddTo<WheelCollider>(body.GetGameObject());
    ASSERT_EQ(0, wheel.GetWheelIndex());
    LogCapture log;
    body.GetGameObject().SetActive(false);
    // With its only wheel gone the vehicle is freed, so no vehicle stays registered for a body
    // outside the scene.
    EXPECT_EQ(0, PhysicsManager::GetVehicleCount());
    body.GetGameObject().SetActive(true);
    EXPECT_EQ(0u, log.Count("WheelCollider requires an attached Rigidbody to function."));
    EXPECT_EQ(&body, wheel.GetRigidbody());
    EXPECT_EQ(0, wheel.GetWheelIndex());
    EXPECT_EQ(1, PhysicsManager::GetVehicleCount());
    ASSERT_NE(nullptr, body.GetVehicle());
    // Exactly one slot: the wheel must not be attached twice, once by the returning body and once
    // by its own activation.
    EXPECT_EQ(1u, body.GetVehicle()->getNbWheels());
}

TEST_F(WheelColliderTest, TheTwentyFirstWheelIsRefused)
{
    Rigidbody& body = Body("Long Cart", Vector3f(0.0f, 5.0f, 0.0f), 10.0f);
    for (int i = 0; i < WheelCollider::kMaximumWheelsPerActor; ++i)
        ASSERT_EQ(i, Wheel(body, Vector3f(static_cast<float>(i), 0.0f, 0.0f)).GetWheelIndex());
    WheelCollider& extra = Wheel(body, Vector3f(21.0f, 0.0f, 0.0f), "Extra");
    // Adding the extra wheel has already made one failed attempt, so the capture opens after it
    // and counts only the explicit Create.
    LogCapture log;
    extra.Create(nullptr);
    EXPECT_EQ(1u, log.Count("Could not create wheel collider.  Maximum number of wheels per actor is 20."));
    EXPECT_EQ(-1, extra.GetWheelIndex());
    // The refusal comes before anything is grown, so the vehicle still has its 20 wheels.
    EXPECT_EQ(20u, body.GetVehicle()->getNbWheels());
}

TEST_F(WheelColliderTest, TheBodysMassChangesReachTheSprungMasses)
{
    Rigidbody& body = Body("Cart", Vector3f(0.0f, 5.0f, 0.0f), 100.0f);
    Wheel(body, Vector3f(1.0f, 0.0f, 0.0f));
    Wheel(body, Vector3f(-1.0f, 0.0f, 0.0f));
    // A new mass must reach the vehicle, which holds its own sprung masses: 40 is shared evenly by
    // the wheels at x = 1 and x = -1, 20 each.
    body.SetMass(40.0f);
    EXPECT_NEAR(20.0f, Data(body).getSuspensionData(0).mSprungMass, 1e-3f);
    // Moving the centre of mass to x = 0.5 shifts the load to the nearer wheel: 40 * 1.5 / 2 = 30
    // on the first and 40 * 0.5 / 2 = 10 on the second.
    body.SetCenterOfMass(Vector3f(0.5f, 0.0f, 0.0f));
    EXPECT_NEAR(30.0f, Data(body).getSuspensionData(0).mSprungMass, 1e-3f);
    EXPECT_NEAR(10.0f, Data(body).getSuspensionData(1).mSprungMass, 1e-3f);
}

TEST_F(WheelColliderTest, FourWheelsHoldTheBodyUpAtItsRestHeight)
{
    PlaceBox("Ground", Vector3f(0.0f, -0.5f, 0.0f))
        .GetGameObject()
        .QueryTransform()
        ->SetLocalScale(Vector3f(20.0f, 1.0f, 20.0f));
    Rigidbody& body = Body("Cart", Vector3f(0.0f, 1.0f, 0.0f), 20.0f);
    for (const Vector3f& corner : {Vector3f(0.4f, -0.5f, 0.4f), Vector3f(-0.4f, -0.5f, 0.4f),
                                   Vector3f(0.4f, -0.5f, -0.4f), Vector3f(-0.4f, -0.5f, -0.4f)})
    {
        WheelCollider& wheel = Wheel(body, corner);
        wheel.SetRadius(0.2f);
        wheel.SetSuspensionSpring(JointSpring{2000.0f, 100.0f, 0.5f});
    }
    // The body starts at 1.0, above its rest height of 0.85, so the springs need time to catch it
    // and the dampers to calm it.
    Step(150);
    // At rest the wheel centre sits half the travel below the wheel, one
    // radius above the ground; the wheels hang 0.5 below the body.
    EXPECT_NEAR(0.2f + 0.15f + 0.5f, body.GetPosition().y, 0.02f);
    // The height alone could be met while bouncing through it, so the body must also be nearly
    // still.
    EXPECT_NEAR(0.0f, Magnitude(body.GetVelocity()), 0.05f);
    ASSERT_NE(nullptr, body.GetWheelResults());
    EXPECT_FALSE(body.GetWheelResults()[0].isInAir);
    // A positive spring force shows that the suspension carries the body, rather than its box
    // resting on something.
    EXPECT_GT(body.GetWheelResults()[0].suspSpringForce, 0.0f);
}
}  // namespace
