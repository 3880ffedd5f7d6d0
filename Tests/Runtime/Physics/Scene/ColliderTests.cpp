// Colliders' kit shapes: where they hang (an ancestor's body, skipping
// inactive ones, or an own static actor), what enabling and re-parenting do,
// trigger flags, filter words, the pair filter, poses and bounds, and a
// refused geometry that leaves nothing behind.
#include <gtest/gtest.h>

#include <limits>

#include "MaterialFreeCollider.h"
#include "PhysicsSceneFixture.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Static and dynamic rigid actors are counted together, so a body's actor and a collider's own
// static actor both change the count.
constexpr physx::PxU32 kEveryActor =
    physx::PxActorTypeSelectionFlag::eRIGID_STATIC | physx::PxActorTypeSelectionFlag::eRIGID_DYNAMIC;

// Counts only what is in the scene. An actor that was created but never added to it shows up only
// in the SDK's count.
physx::PxU32 ActorCount() { return gPhysicsScene->getNbActors(kEveryActor); }

// The local pose is relative to the actor that holds the shape, so for a collider under a body
// this is the offset from the body, not from the collider's direct parent. The rotation is
// dropped.
Vector3f LocalPosition(const physx::PxShape& shape)
{
    const physx::PxTransform pose = shape.getLocalPose();
    return Vector3f(pose.p.x, pose.p.y, pose.p.z);
}

class ColliderTest : public PhysicsScene
{
protected:
    // A body at the position with a child box at the offset.
    BoxCollider& ChildOfBody(Moxel::GameObject& body, const Vector3f& offset)
    {
        // The box exists before its offset is written, so each use of this helper also moves a
        // live collider. The offset is local to the given parent.
        BoxCollider& box = Place<BoxCollider>("Child", Vector3f(0.0f, 0.0f, 0.0f), 0, &body);
        box.GetGameObject().QueryTransform()->SetLocalPosition(offset);
        return box;
    }
};

TEST_F(ColliderTest, AChildsShapeHangsOnItsAncestorsBodyAtItsOffset)
{
    Moxel::GameObject& cart = Make("Cart");
    cart.QueryTransform()->SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    Rigidbody& body = AddTo<Rigidbody>(cart);
    Moxel::GameObject& middle = Make("Middle", &cart);
    BoxCollider& wheel = ChildOfBody(middle, Vector3f(0.0f, 2.0f, 0.0f));
    ASSERT_NE(nullptr, wheel.GetShape());
    EXPECT_EQ(&body, wheel.GetRigidbody());
    EXPECT_EQ(body.GetActor(), wheel.GetShape()->getActor());
    // The offset is measured from the cart's body across the object in between, which has no body
    // and adds nothing here.
    ExpectNear(Vector3f(0.0f, 2.0f, 0.0f), LocalPosition(*wheel.GetShape()));
    // The ray runs along z at x = 10 and y = 2, so it meets the box only if the cart's position
    // and the wheel's offset add up to (10, 2, 0).
    EXPECT_EQ("Child", FirstHit(Vector3f(10.0f, 2.0f, -5.0f), kAlongZ));
}

TEST_F(ColliderTest, ABodyOnAnInactiveParentIsSkipped)
{
    Moxel::GameObject& top = Make("Top");
    Rigidbody& outer = AddTo<Rigidbody>(top);
    Moxel::GameObject& sleeping = Make("Sleeping", &top);
    AddTo<Rigidbody>(sleeping);
    sleeping.SetActive(false);
    Moxel::GameObject& holder = Make("Holder");
    BoxCollider& box = ChildOfBody(holder, Vector3f(0.0f, 0.0f, 0.0f));
    SetParent(*holder.QueryTransform(), sleeping.QueryTransform(), false);
    // The search goes up past Holder, which has no body, and past Sleeping, whose body is nearer
    // but on an inactive object, and ends at Top.
    EXPECT_EQ(&outer, box.FindAttachedRigidbody(nullptr));
}

TEST_F(ColliderTest, ReparentingUnderAnotherBodyMovesTheShapeAndAMoveDoesNot)
{
    Moxel::GameObject& first = Make("First");
    Rigidbody& firstBody = AddTo<Rigidbody>(first);
    Moxel::GameObject& second = Make("Second");
    second.QueryTransform()->SetPosition(Vector3f(0.0f, 5.0f, 0.0f));
    Rigidbody& secondBody = AddTo<Rigidbody>(second);
    BoxCollider& box = ChildOfBody(first, Vector3f(1.0f, 0.0f, 0.0f));
    // Kept to tell a shape that was moved from one that was built anew: after a plain move the
    // pointer must be the same.
    physx::PxShape* shape = box.GetShape();
    box.GetGameObject().QueryTransform()->SetLocalPosition(Vector3f(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(shape, box.GetShape()) << "a move keeps the shape";
    EXPECT_EQ(&firstBody, box.GetRigidbody());
    ExpectNear(Vector3f(2.0f, 0.0f, 0.0f), LocalPosition(*box.GetShape()));

    // The world position is kept: the box stays at (2, 0, 0), and under a parent at (0, 5, 0) that
    // becomes the local offset (2, -5, 0) expected below.
    SetParent(*box.GetGameObject().QueryTransform(), second.QueryTransform(), true);
    EXPECT_EQ(&secondBody, box.GetRigidbody());
    EXPECT_EQ(secondBody.GetActor(), box.GetShape()->getActor());
    // The shape has to leave the old body's actor as well, or the first body would go on colliding
    // with it.
    EXPECT_EQ(0u, firstBody.GetActor()->getNbShapes());
    ExpectNear(Vector3f(2.0f, -5.0f, 0.0f), LocalPosition(*box.GetShape()));
}

TEST_F(ColliderTest, DisablingReleasesAStaticActorAndOnlyDetachesFromABody)
{
    // Counts are compared with a baseline, so actors that are in the scene already do not matter.
    const physx::PxU32 before = ActorCount();
    BoxCollider& loose = PlaceBox("Loose", Vector3f(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(before + 1, ActorCount());
    loose.SetEnabled(false);
    EXPECT_EQ(nullptr, loose.GetShape());
    EXPECT_EQ(before, ActorCount());
    loose.SetEnabled(true);
    EXPECT_EQ(before + 1, ActorCount());
    // The count alone would not show where the new actor is. The ray from the origin finds the box
    // only if it is back on the z axis, where it was placed.
    EXPECT_EQ("Loose", FirstHit(Vector3f(0.0f, 0.0f, 0.0f), kAlongZ));

    Moxel::GameObject& cart = Make("Cart");
    Rigidbody& body = AddTo<Rigidbody>(cart);
    BoxCollider& carried = ChildOfBody(cart, Vector3f(0.0f, 0.0f, 0.0f));
    // Taken once the cart's actor exists, so an unchanged count means that disabling the collider
    // left that actor in the scene.
    const physx::PxU32 withBody = ActorCount();
    carried.SetEnabled(false);
    EXPECT_EQ(withBody, ActorCount()) << "the body's actor stays";
    EXPECT_EQ(0u, body.GetActor()->getNbShapes());
    carried.SetEnabled(true);
    EXPECT_EQ(1u, body.GetActor()->getNbShapes());
}

TEST_F(ColliderTest, ATriggerShapeDoesNotSimulateAndTurnsBack)
{
    BoxCollider& box = PlaceBox("Zone", Vector3f(0.0f, 0.0f, 5.0f));
    using physx::PxShapeFlag;
    EXPECT_EQ(PxShapeFlag::eSIMULATION_SHAPE | PxShapeFlag::eSCENE_QUERY_SHAPE | PxShapeFlag::eVISUALIZATION,
              box.GetShape()->getFlags());
    box.SetIsTrigger(true);
    // PhysX does not accept a shape with both the simulation and the trigger flag, so a switch has
    // to clear one before it raises the other. The query flag stays on in both states.
    EXPECT_EQ(PxShapeFlag::eTRIGGER_SHAPE | PxShapeFlag::eSCENE_QUERY_SHAPE | PxShapeFlag::eVISUALIZATION,
              box.GetShape()->getFlags());
    box.SetIsTrigger(false);
    EXPECT_EQ(PxShapeFlag::eSIMULATION_SHAPE | PxShapeFlag::eSCENE_QUERY_SHAPE | PxShapeFlag::eVISUALIZATION,
              box.GetShape()->getFlags());
}

TEST_F(ColliderTest, FilterWordsHoldTheLayerAndGiveBackTheCollider)
{
    BoxCollider& box = PlaceBox("Shelf", Vector3f(0.0f, 0.0f, 5.0f), 8);
    // Runs before and after the layer change, so rewriting the layer must leave the words that
    // lead back to the collider intact.
    const auto check = [&box](uint32_t layer) {
        const physx::PxFilterData simulation = box.GetShape()->getSimulationFilterData();
        const physx::PxFilterData query = box.GetShape()->getQueryFilterData();
        EXPECT_EQ(&box, Collider::FromFilterWords(simulation));
        EXPECT_EQ(&box, Collider::FromFilterWords(query));
        // The mask is needed because the simulation word0 can hold contact report bits beside the
        // layer.
        EXPECT_EQ(layer, simulation.word0 & Collider::kLayerBits);
        EXPECT_EQ(layer, query.word0 & Collider::kLayerBits);
        EXPECT_EQ(1u, simulation.word2) << "a static actor";
        EXPECT_EQ(0u, query.word2);
    };
    check(8);
    box.GetGameObject().SetLayer(9);
    check(9);
}

TEST_F(ColliderTest, MessageInterestSetsTheContactReportBitsOfStaticShapesOnly)
{
    BoxCollider& box = PlaceBox("Wall", Vector3f(0.0f, 0.0f, 5.0f), 4);
    const struct
    {
        uint32_t mask;
        uint32_t bits;
    } cases[] = {{1u, Collider::kReportStayBits},
                 {3u, Collider::kReportStayBits},
                 {2u, Collider::kReportEnterExitBits},
                 {0x200u, 0u},
                 {0u, 0u}};
    for (const auto& c : cases)
    {
        box.SupportedMessagesDidChange(c.mask);
        // The whole word is compared, so bits of the previous case must be gone: after mask 2,
        // mask 0x200 has to bring the word back to the plain layer 4.
        EXPECT_EQ(c.bits | 4u, box.GetShape()->getSimulationFilterData().word0) << c.mask;
        EXPECT_EQ(4u, box.GetShape()->getQueryFilterData().word0) << "queries keep the layer only";
    }
    Moxel::GameObject& cart = Make("Cart");
    AddTo<Rigidbody>(cart);
    BoxCollider& carried = ChildOfBody(cart, Vector3f(0.0f, 0.0f, 0.0f));
    carried.SupportedMessagesDidChange(1u);
    EXPECT_EQ(0u, carried.GetShape()->getSimulationFilterData().word0) << "the body writes its shapes' bits";
}

TEST_F(ColliderTest, TheLayerMatrixAndDisabledCollisionsDecideThePairs)
{
    const physx::PxFilterData layer1(1u, 0u, 2u, 0u);
    // Only this shape asks for reports, and the pair's flags still carry 0x21C on top of the two
    // contact flags that a pair without report bits gets in the scene test further down.
    const physx::PxFilterData layer2(2u | Collider::kReportStayBits, 0u, 1u, 0u);
    physx::PxPairFlags flags = 0;
    EXPECT_EQ(physx::PxFilterFlag::eDEFAULT, Collider::FilterShapePair(0, layer1, 0, layer2, flags, nullptr, 0));
    EXPECT_EQ(0x21Cu | physx::PxPairFlag::eSOLVE_CONTACT | physx::PxPairFlag::eDETECT_DISCRETE_CONTACT, flags);
    // The variable still holds the flags of the first call. The expected value has no contact
    // flags, so the filter must overwrite its output and not add to it.
    Collider::FilterShapePair(physx::PxFilterObjectFlag::eTRIGGER, layer1, 0, layer2, flags, nullptr, 0);
    EXPECT_EQ(0x21Cu | physx::PxPairFlag::eNOTIFY_TOUCH_FOUND | physx::PxPairFlag::eNOTIFY_TOUCH_LOST, flags);

    physx::PxFilterData disabled = layer1;
    // The code goes into one shape's word2 only, so one side is enough to turn the pair off.
    disabled.word2 |= Collider::kCollisionsDisabledCode;
    // PhysX asks again about a suppressed pair once its filter data changes, while a killed pair
    // stays ignored until the bounds separate.
    EXPECT_EQ(physx::PxFilterFlag::eSUPPRESS, Collider::FilterShapePair(0, disabled, 0, layer2, flags, nullptr, 0));
}

TEST_F(ColliderTest, ANonFiniteRelativePoseIsReportedAndTheOldPoseKept)
{
    Moxel::GameObject& cart = Make("Cart");
    AddTo<Rigidbody>(cart);
    BoxCollider& box = ChildOfBody(cart, Vector3f(1.0f, 0.0f, 0.0f));
    LogCapture log;
    box.GetGameObject().QueryTransform()->SetPosition(Vector3f(std::numeric_limits<float>::infinity(), 0.0f, 0.0f));
    EXPECT_TRUE(log.Contains("Infinity or nan floating point numbers appear when calculating matrices for collider."));
    // The transform is infinite by now, so the finite offset can only come from the pose the shape
    // already had.
    ExpectNear(Vector3f(1.0f, 0.0f, 0.0f), LocalPosition(*box.GetShape()));
}

TEST_F(ColliderTest, WithoutAShapeTheBoundsAreAPointAtTheTransform)
{
    BoxCollider& box = PlaceBox("Off", Vector3f(1.0f, 2.0f, 3.0f));
    const AABB shaped = box.GetBounds();
    // Extents are half sizes: a box of size 1 gives 0.5 on each axis.
    ExpectNear(Vector3f(0.5f, 0.5f, 0.5f), shaped.extents);
    box.SetEnabled(false);
    // With no shape to measure, the box's own position is used, so callers get a point at the
    // object and not one at the world origin.
    const AABB bounds = box.GetBounds();
    ExpectNear(Vector3f(1.0f, 2.0f, 3.0f), bounds.center);
    ExpectNear(Vector3f(0.0f, 0.0f, 0.0f), bounds.extents);
}

// A geometry the kit refuses leaves no static actor behind.
TEST_F(ColliderTest, ARefusedGeometryReleasesTheStaticActor)
{
    const physx::PxU32 before = ActorCount();
    // The scene count would miss a shape or an actor that was created but never reached the scene,
    // so the SDK's totals are compared too.
    const physx::PxU32 shapesBefore = gPhysicsSDK->getNbShapes();
    const physx::PxU32 liveActorsBefore = gPhysicsSDK->getNbActors();
    Moxel::GameObject& gameObject = Make("Broken");
    BoxCollider& box = AddTo<BoxCollider>(gameObject);
    LogCapture log;
    box.SetSize(Vector3f(std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f));
    // Turning the collider off and on forces the shape to be built again, this time from the NaN
    // size.
    box.SetEnabled(false);
    box.SetEnabled(true);
    EXPECT_EQ(nullptr, box.GetShape());
    EXPECT_EQ(before, ActorCount());
    EXPECT_EQ(shapesBefore, gPhysicsSDK->getNbShapes());
    EXPECT_EQ(liveActorsBefore, gPhysicsSDK->getNbActors()) << "the static actor made for the shape is gone";
    EXPECT_TRUE(log.Contains("Supplied PxGeometry is not valid"));
}

// The kit asks the filter when the broadphase first finds a pair.
TEST_F(ColliderTest, TheSceneKeepsTheFiltersAnswerForANewPair)
{
    BoxCollider& ground = PlaceBox("Ground", Vector3f(0.0f, 0.0f, 0.0f), 1);
    Moxel::GameObject& crate = Make("Crate");
    crate.SetLayer(2);
    // One of the two needs a body, as PhysX does not pair two static actors.
    AddTo<Rigidbody>(crate);
    BoxCollider& carried = AddTo<BoxCollider>(crate);
    gPhysicsScene->simulate(0.02f);
    // Waits for the step to finish. The pair and its flags exist only once the broadphase has run.
    gPhysicsScene->fetchResults(true);
    EXPECT_EQ(physx::PxPairFlag::eSOLVE_CONTACT | physx::PxPairFlag::eDETECT_DISCRETE_CONTACT,
              gPhysicsScene->getPairFlags(*ground.GetShape(), *carried.GetShape()));
}
TEST_F(ColliderTest, SettingAMaterialOnATypeWithoutMaterialsIsReportedAndApplied)
{
    MaterialFreeCollider& collider = Place<MaterialFreeCollider>("Wheel", Vector3f(0.0f, 0.0f, 5.0f));
    PhysicMaterial* material = ProduceObject<PhysicMaterial>();
    material->AwakeFromLoad(0);
    PPtr<PhysicMaterial> reference;
    reference.SetInstanceID(material->GetInstanceID());
    LogCapture log;
    collider.SetMaterial(reference);
    EXPECT_TRUE(
        log.Contains("Setting the Material property is not supported for Colliders of type MaterialFreeCollider."));
    EXPECT_EQ(material->GetInstanceID(), collider.GetMaterial().GetInstanceID());
    // Read from the kit's shape, so the test also fails if the collider stores the reference
    // without passing the material on.
    physx::PxMaterial* used = nullptr;
    collider.GetShape()->getMaterials(&used, 1);
    EXPECT_EQ(material->GetKitMaterial(), used);
    DestroySingleObject(material);
}
}  // namespace
