// Character controllers on the real kit: the description built from the
// stored shape and the transform's scale, refused descriptions and their
// messages, the old slope limit, moves (elapsed time, landing, walls,
// steps, slopes, the character's own hierarchy, ignored layers), hits
// handed to listeners only, and following the transform.
#include <gtest/gtest.h>

#include "PhysicsSceneFixture.h"
#include "TriggerRecorder.h"
#include "Runtime/Animation/AnimatorMoveRecord.h"
#include "Runtime/Numerics/EulerAngles.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Physics/CharacterController.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Puts character controllers into a physics scene and compares the component with the PhysX
// controller behind it. The fixture's helpers build floors, blocks and a walker; Create hands the
// stored shape to the kit, Move drives the kit's controller and the result goes back to the
// transform, while setting the transform's position moves the controller. Hits pass through the
// global gControllerHitReport to a TriggerRecorder on the walker, whose messages land in a shared
// list that has to be cleared before it is counted. The old slope limit is tested apart from the
// scene, by converting stored data into a component.
constexpr int kIgnoredLayer = 9;

// The manager's layer matrix alone, as stored; the other settings keep
// their values.
struct StoredLayerMatrix
{
    // Uses the manager's type name, so that the written file can be read straight into the live
    // manager.
    static const char* GetTypeString() { return "PhysicsManager"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(matrix, "m_LayerCollisionMatrix");
    }
    // One row per layer: bit b of row a is set while layers a and b collide.
    std::vector<uint32_t> matrix = std::vector<uint32_t>(32, PhysicsManager::kAllLayersCollide);
};

// EulerToQuaternion takes radians, so 30 degrees go in as about 0.5236.
Quaternionf TurnAboutZ(float degrees) { return EulerToQuaternion(Vector3f(0.0f, 0.0f, degrees * 3.1415927f / 180.0f)); }

class CharacterControllerTest : public PhysicsScene
{
protected:
    // Clears the pair in both rows so that the matrix stays symmetric: for layers 0 and 9, row 0
    // loses bit 9 and row 9 loses bit 0. Each call starts from a matrix where all layers collide,
    // so a second call brings back the pair ignored by the first.
    void IgnoreLayers(int a, int b)
    {
        StoredLayerMatrix stored;
        stored.matrix[static_cast<size_t>(a)] &= ~(1u << b);
        stored.matrix[static_cast<size_t>(b)] &= ~(1u << a);
        ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(stored, PhysicsManager::kClassID), *m_Manager).read);
    }

    // A walker of the default shape (height 2, radius 0.3) standing at the
    // feet's position.
    CharacterController& Walker(const Vector3f& feet = Vector3f(0.0f, 0.0f, 0.0f))
    {
        Moxel::GameObject& walker = Make("Walker");
        // The transform is at the capsule's centre: half the height of 2, plus the skin width of
        // 0.08 that keeps the capsule off the ground.
        walker.QueryTransform()->SetPosition(feet + Vector3f(0.0f, 1.0f + 0.08f, 0.0f));
        CharacterController& controller = AddTo<CharacterController>(walker);
        // Adding the component has already given it the smart reset's radius of 0.5. Reset brings
        // back the default 0.3, and Create then rebuilds the kit's controller from it.
        controller.Reset();
        controller.Create(nullptr);
        return controller;
    }

    // A box of the size whose centre is at the position.
    BoxCollider& Block(const char* name, const Vector3f& centre, const Vector3f& size, int layer = 0)
    {
        BoxCollider& box = PlaceBox(name, centre, layer);
        box.GetGameObject().QueryTransform()->SetLocalScale(size);
        return box;
    }

    // A thickness of 1 centred at -0.5 puts the top of the floor at y = 0.
    void PlaceFloor() { Block("Floor", Vector3f(0.0f, -0.5f, 0.0f), Vector3f(40.0f, 1.0f, 40.0f)); }

    float FeetHeight(const CharacterController& walker) const
    {
        // Takes off half the height but not the skin width, so a walker standing on the floor
        // reads about 0.08 rather than 0. The landing checks allow 0.1 for this.
        return walker.GetGameObject().QueryTransform()->GetPosition().y - 1.0f;
    }

    // Walks along the displacement per step, with gravity.
    void Walk(CharacterController& walker, const Vector3f& perStep, int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            // The downward part presses the walker to the ground, so it has to follow a slope or
            // step instead of gliding over it.
            walker.Move(perStep + Vector3f(0.0f, -0.1f, 0.0f));
            // A fixed step between moves lets the next move see elapsed time.
            m_Manager->PhysicsFixedUpdate(kFixedDelta);
        }
    }
};

TEST_F(CharacterControllerTest, ADefaultComponentGivesTheKitItsDescription)
{
    CharacterController& walker = Walker();
    EXPECT_EQ(2.0f, walker.GetHeight());
    EXPECT_EQ(0.3f, walker.GetRadius());
    EXPECT_EQ(0.08f, walker.GetSkinWidth());
    EXPECT_EQ(0.3f, walker.GetStepOffset());
    EXPECT_EQ(45.0f, walker.GetSlopeLimit());
    EXPECT_EQ(0.001f, walker.GetMinMoveDistance());
    ASSERT_NE(nullptr, walker.GetController());
    // The kit holds the limit as a cosine, and cos 45 degrees is 0.7071.
    EXPECT_NEAR(0.7071f, walker.GetController()->getSlopeLimit(), 1e-4f);
    EXPECT_FLOAT_EQ(0.3f, walker.GetController()->getRadius());
    // The kit's height leaves out the two round caps: 2 - 2 * 0.3 = 1.4.
    EXPECT_FLOAT_EQ(1.4f, walker.GetController()->getHeight());
    EXPECT_EQ(walker.GetShape(), walker.GetController()->getActor() != nullptr ? walker.GetShape() : nullptr);
    // The pointer leads from a kit shape back to its component.
    EXPECT_EQ(&walker, walker.GetShape()->userData);
}

TEST_F(CharacterControllerTest, ANewComponentWithoutARendererGetsTheSmartResetShape)
{
    // Neither Reset nor Create is called here, so the shape is the one that adding the component
    // gives.
    CharacterController& walker = AddTo<CharacterController>(Make("Walker"));
    EXPECT_EQ(0.5f, walker.GetRadius());
    EXPECT_EQ(2.0f, walker.GetHeight());
    // The height of 2 less two caps of 0.5.
    EXPECT_FLOAT_EQ(1.0f, walker.GetController()->getHeight());
}

TEST_F(CharacterControllerTest, TheScaleSizesTheCapsuleButNeverTurnsIt)
{
    struct Case
    {
        Vector3f scale;
        float radius;
        float height;
    };
    // The radius takes the larger of the x and z scales, the height takes y. First case: 0.3 * 3 =
    // 0.9 and 2 - 2 * 0.9 = 0.2. Second case: 0.3 * 5 = 1.5, and 2 - 3 would be negative, so the
    // height is held at 1e-5.
    const Case cases[] = {{Vector3f(2.0f, 1.0f, 3.0f), 0.9f, 0.2f}, {Vector3f(5.0f, 1.0f, 1.0f), 1.5f, 1e-5f}};
    CharacterController& walker = Walker();
    for (const Case& c : cases)
    {
        // Setting the scale is enough to resize the kit's controller; no Create follows.
        walker.GetGameObject().QueryTransform()->SetLocalScale(c.scale);
        float radius = 0.0f, height = 0.0f;
        walker.GetScaledDimensions(radius, height);
        EXPECT_FLOAT_EQ(c.radius, radius);
        EXPECT_NEAR(c.height, height, 1e-6f);
        EXPECT_FLOAT_EQ(c.radius, walker.GetController()->getRadius());
        EXPECT_NEAR(c.height, walker.GetController()->getHeight(), 1e-6f);
    }
}

TEST_F(CharacterControllerTest, DescriptionsAreRefusedWithTheMessagesOfTheirFaults)
{
    struct Case
    {
        float slopeLimit;
        float stepOffset;
        bool created;
        const char* message;
    };
    // The cosine of 95 degrees is negative and reaches the kit as 0, without a message. A step
    // offset of 5 exceeds 1.4 + 0.6 = 2, the full height of the capsule, so that description is
    // refused.
    const Case cases[] = {
        {95.0f, 0.3f, true, nullptr},
        {45.0f, 5.0f, false, "Step Offset must be less or equal to 1.4 + 0.3 * 2"},
    };
    // One walker serves both cases, so the refused Create also has to remove the controller left
    // by the first case.
    CharacterController& walker = Walker();
    for (const Case& c : cases)
    {
        LogCapture log;
        walker.SetSlopeLimit(c.slopeLimit);
        walker.SetStepOffset(c.stepOffset);
        walker.Create(nullptr);
        EXPECT_EQ(c.created, walker.GetController() != nullptr) << c.slopeLimit << " " << c.stepOffset;
        if (c.message == nullptr)
        {
            EXPECT_TRUE(log.Messages().empty());
            EXPECT_EQ(0.0f, walker.GetController()->getSlopeLimit());
        }
        else
        {
            // The capture covers the two setters as well as Create, so the fault is reported once
            // in all.
            ASSERT_EQ(1u, log.Messages().size());
            EXPECT_EQ(c.message, log.Messages()[0]);
        }
    }
    // The last case left no controller; a move then does nothing and returns no collision flags.
    EXPECT_EQ(0, walker.Move(Vector3f(1.0f, 0.0f, 0.0f)));
}

TEST_F(CharacterControllerTest, ANegativeSlopeLimitReachesTheKitAsZeroDegrees)
{
    CharacterController& walker = Walker();
    walker.SetSlopeLimit(-10.0f);
    walker.Create(nullptr);
    EXPECT_EQ(1.0f, walker.GetController()->getSlopeLimit()) << "the cosine of 0 degrees";
    // The clamp applies to the value handed to the kit, while the component keeps what was set.
    EXPECT_EQ(-10.0f, walker.GetSlopeLimit());
    LogCapture log;
    // CheckValidity reports the limit as a fault although Create accepted it, so a false result
    // does not imply that there is no controller.
    EXPECT_FALSE(walker.CheckValidity());
    EXPECT_EQ(std::vector<std::string>{"Slope Limit should be positive or zero, clamping to zero."}, log.Messages());
}

TEST_F(CharacterControllerTest, AControllerCannotBeATrigger)
{
    CharacterController& walker = Walker();
    LogCapture log;
    walker.SetIsTrigger(true);
    EXPECT_TRUE(log.Contains("A Character Controller cannot be a trigger."));
    EXPECT_FALSE(walker.GetIsTrigger());
}

TEST_F(CharacterControllerTest, MovesWithinOneStepSeeNoElapsedTime)
{
    PlaceFloor();
    CharacterController& walker = Walker();
    // A step has run before the first move, yet that move reports 0, and so does the second one in
    // the same step. Only a step lying between two moves shows up as kFixedDelta.
    m_Manager->PhysicsFixedUpdate(kFixedDelta);
    walker.Move(Vector3f(0.1f, 0.0f, 0.0f));
    EXPECT_EQ(0.0f, walker.GetLastElapsedTime());
    walker.Move(Vector3f(0.1f, 0.0f, 0.0f));
    EXPECT_EQ(0.0f, walker.GetLastElapsedTime());
    m_Manager->PhysicsFixedUpdate(kFixedDelta);
    walker.Move(Vector3f(0.1f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(kFixedDelta, walker.GetLastElapsedTime());
}

TEST_F(CharacterControllerTest, LandingStopsTheFallButAWallDoesNot)
{
    PlaceFloor();
    Block("Wall", Vector3f(1.0f, 1.0f, 0.0f), Vector3f(0.2f, 2.0f, 4.0f));
    // Starts half a unit above the floor, so the sideways move meets the wall without touching the
    // ground.
    CharacterController& walker = Walker(Vector3f(0.0f, 0.5f, 0.0f));
    walker.SetVerticalSpeed(-3.0f);
    const int wallFlags = walker.Move(Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(wallFlags & physx::PxControllerCollisionFlag::eCOLLISION_SIDES);
    // A contact at the sides leaves the vertical speed alone; the contact below, further down,
    // sets it to 0.
    EXPECT_EQ(-3.0f, walker.GetVerticalSpeed());
    // The wall's near face is at 1 - 0.1 = 0.9, and a radius of 0.3 leaves 0.6 for the centre,
    // less the skin.
    EXPECT_LT(walker.GetGameObject().QueryTransform()->GetPosition().x, 0.6f);
    // A drop of 2 is more than the gap of half a unit, so the floor has to stop it.
    const int landing = walker.Move(Vector3f(0.0f, -2.0f, 0.0f));
    EXPECT_TRUE(landing & physx::PxControllerCollisionFlag::eCOLLISION_DOWN);
    EXPECT_EQ(0.0f, walker.GetVerticalSpeed());
    EXPECT_NEAR(0.0f, FeetHeight(walker), 0.1f);
}

TEST_F(CharacterControllerTest, StepsAndGentleSlopesAreClimbedAndSteepOnesRefused)
{
    struct Case
    {
        const char* name;
        float riseDegrees;  // 0 for a step of 0.2
        bool climbs;
    };
    const Case cases[] = {{"Step", 0.0f, true}, {"Ramp", 20.0f, true}, {"Board", 60.0f, false}};
    // Reaches from x = -10 to 70, which covers the lanes at 20, 40 and 60 and the 3 units walked
    // in each.
    Block("Floor", Vector3f(30.0f, -0.5f, 0.0f), Vector3f(80.0f, 1.0f, 10.0f));
    float x = 0.0f;
    for (const Case& c : cases)
    {
        // Each case has a lane of its own.
        x += 20.0f;
        // The step's top at 0.2 is below the step offset of 0.3, and its front edge is one unit
        // ahead of the walker.
        if (c.riseDegrees == 0.0f)
            Block(c.name, Vector3f(x + 2.0f, 0.1f, 0.0f), Vector3f(2.0f, 0.2f, 4.0f));
        else
        {
            // Centred at floor height, so the lower half is buried and the upper face leaves the
            // floor shortly before x + 3. The slope limit of 45 degrees lies between the two
            // angles tried.
            BoxCollider& ramp = Block(c.name, Vector3f(x + 3.0f, 0.0f, 0.0f), Vector3f(4.0f, 0.2f, 4.0f));
            ramp.GetGameObject().QueryTransform()->SetRotation(TurnAboutZ(c.riseDegrees));
        }
        CharacterController& walker = Walker(Vector3f(x, 0.0f, 0.0f));
        // 60 steps of 0.05 carry an unhindered walker 3 units.
        Walk(walker, Vector3f(0.05f, 0.0f, 0.0f), 60);
        // A walker on the floor reads about 0.08 and one on the step about 0.28, so 0.15 tells
        // them apart.
        if (c.climbs)
            EXPECT_GT(FeetHeight(walker), 0.15f) << c.name;
        else
        {
            EXPECT_LT(FeetHeight(walker), 0.15f) << c.name;
            // A push without gravity does not climb it either.
            walker.Move(Vector3f(0.5f, 0.0f, 0.0f));
            EXPECT_LT(FeetHeight(walker), 0.15f) << c.name;
        }
    }
}

TEST_F(CharacterControllerTest, TheCharactersOwnCollidersAndIgnoredLayersNeitherBlockNorHit)
{
    IgnoreLayers(0, kIgnoredLayer);
    CharacterController& walker = Walker();
    // Makes the walker a listener; without one, no hit would be recorded and the empty list below
    // would prove nothing.
    AddTo<TriggerRecorder>(walker.GetGameObject());
    Moxel::GameObject& child = Make("Pack", &walker.GetGameObject());
    // The child's box lies directly in the path of the move.
    child.QueryTransform()->SetLocalPosition(Vector3f(0.6f, 0.0f, 0.0f));
    AddTo<BoxCollider>(child);
    Block("Ghost", Vector3f(2.0f, 1.0f, 0.0f), Vector3f(0.2f, 3.0f, 3.0f), kIgnoredLayer);
    TriggerMessages().clear();
    walker.Move(Vector3f(3.0f, 0.0f, 0.0f));
    // The full 3 units are covered, through the child's box and past the ghost at x = 2.
    EXPECT_NEAR(3.0f, walker.GetGameObject().QueryTransform()->GetPosition().x, 0.01f);
    EXPECT_TRUE(TriggerMessages().empty());

    // Placed between the walker at 3 and its goal at 5. The one message shows that the recorder
    // works and that the child's box still adds no hit.
    Block("Wall", Vector3f(4.0f, 1.0f, 0.0f), Vector3f(0.2f, 3.0f, 3.0f));
    walker.Move(Vector3f(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(std::vector<std::string>{"Walker:OnControllerColliderHit"}, TriggerMessages());
}

TEST_F(CharacterControllerTest, OnlyListenersGetHitsRecorded)
{
    Block("Wall", Vector3f(1.0f, 1.0f, 0.0f), Vector3f(0.2f, 3.0f, 3.0f));
    CharacterController& walker = Walker();
    physx::PxControllerFilters filters;
    // Moves the kit's controller directly instead of through the component, so that hits stay in
    // the report where they can be counted.
    walker.GetController()->move(physx::PxVec3(2.0f, 0.0f, 0.0f), 0.0f, 0.0f, filters);
    EXPECT_EQ(0u, gControllerHitReport.GetRecordCount());
    AddTo<TriggerRecorder>(walker.GetGameObject());
    // The walker already stands at the wall, so the same push meets it again, this time with a
    // listener present.
    walker.GetController()->move(physx::PxVec3(2.0f, 0.0f, 0.0f), 0.0f, 0.0f, filters);
    EXPECT_EQ(1u, gControllerHitReport.Take().size());
}

TEST_F(CharacterControllerTest, TheControllerFollowsPositionsButNotRotations)
{
    CharacterController& walker = Walker();
    Transform& transform = *walker.GetGameObject().QueryTransform();
    walker.SetVerticalSpeed(-2.0f);
    const double before = walker.GetController()->getPosition().x;
    // A rotation alone neither moves the controller nor resets its vertical speed.
    transform.SetRotation(TurnAboutZ(30.0f));
    EXPECT_EQ(before, walker.GetController()->getPosition().x);
    EXPECT_EQ(-2.0f, walker.GetVerticalSpeed());
    // A new position counts as a teleport: the controller follows at once and the vertical speed
    // drops to 0.
    transform.SetPosition(Vector3f(5.0f, 1.0f, 0.0f));
    EXPECT_DOUBLE_EQ(5.0, walker.GetController()->getPosition().x);
    EXPECT_EQ(0.0f, walker.GetVerticalSpeed());
}

TEST_F(CharacterControllerTest, AHandlerThatSwitchesTheControllerOffEndsTheDelivery)
{
    struct Case
    {
        bool switchesOff;
        size_t messages;
        // Whether the transform's x changed.
        bool moved;
    };
    // The move meets the wall, then slides into the post standing before it.
    const Case cases[] = {{false, 2u, true}, {true, 1u, false}};
    Block("Wall", Vector3f(1.0f, 1.0f, 0.0f), Vector3f(0.2f, 3.0f, 3.0f));
    Block("Post", Vector3f(0.7f, 1.0f, 0.9f), Vector3f(0.2f, 3.0f, 0.2f));
    for (const Case& c : cases)
    {
        CharacterController& walker = Walker();
        AddTo<TriggerRecorder>(walker.GetGameObject()).SetSwitchesCollidersOff(c.switchesOff);
        TriggerMessages().clear();
        const Vector3f before = walker.GetGameObject().QueryTransform()->GetPosition();
        // The hits are delivered during the move. If the handler switches the controller off at
        // the first one, the second is dropped and the transform keeps its old position.
        walker.Move(Vector3f(2.0f, 0.0f, 1.5f));
        EXPECT_EQ(c.messages, TriggerMessages().size()) << c.switchesOff;
        EXPECT_EQ(c.switchesOff, walker.GetController() == nullptr);
        EXPECT_EQ(c.moved, walker.GetGameObject().QueryTransform()->GetPosition().x != before.x) << c.switchesOff;
        // Takes this walker out of the scene, as the next pass starts another one at the same
        // place.
        walker.GetGameObject().SetActive(false);
    }
}

TEST_F(CharacterControllerTest, RootMotionFallsWithGravityByItsWeight)
{
    PlaceFloor();
    CharacterController& walker = Walker(Vector3f(0.0f, 2.0f, 0.0f));
    AnimatorMoveRecord motion;
    motion.deltaPosition = Vector3f(0.1f, 0.5f, 0.0f);
    motion.targetRotation = TurnAboutZ(0.0f);
    // At full weight the clip's vertical motion is dropped altogether, so the rise of 0.5 must not
    // show in the result.
    motion.gravityWeight = 1.0f;
    MessageData data;
    // The message carries the record's address as an integer, so the record has to live as long as
    // messages are sent with it. The handler also writes to it, setting consumed.
    data.value = reinterpret_cast<uintptr_t>(&motion);
    walker.SendMessageAny(kOnAnimatorMoveBuiltin, data);
    // A frame of 1/50 s: the vertical speed gains g / 50 and the rise of
    // the clip's motion is replaced by the fall.
    EXPECT_NEAR(-9.81f / 50.0f, walker.GetVerticalSpeed(), 1e-4f);
    EXPECT_TRUE(motion.consumed);
    const Vector3f position = walker.GetGameObject().QueryTransform()->GetPosition();
    EXPECT_NEAR(0.1f, position.x, 1e-3f);
    // The walker started at 2 + 1.08 = 3.08.
    EXPECT_LT(position.y, 3.08f);
    // A fall of 2 units takes about 0.64 s, or 32 frames of 1/50 s, so 100 frames are ample. The
    // 10 units covered along x stay on the floor, which reaches to x = 20.
    for (int i = 0; i < 100; ++i)
        walker.SendMessageAny(kOnAnimatorMoveBuiltin, data);
    EXPECT_EQ(0.0f, walker.GetVerticalSpeed()) << "landing stopped the fall";
    EXPECT_NEAR(0.0f, FeetHeight(walker), 0.1f);
}

class CharacterControllerOldLayout : public InstalledConverters
{
};

// Carries the slope limit as its one field, set above the old maximum so that the conversion has
// something to change.
struct StoredControllerVersion1
{
    DECLARE_SERIALIZE(CharacterController)
    float m_SlopeLimit = 60.0f;
};

template <class TransferFunction> void StoredControllerVersion1::Transfer(TransferFunction& transfer)
{
    // The version decides the outcome: data marked 1 has its limit of 60 cut to 45, whereas
    // SetSlopeLimit on a current component is not cut this way.
    transfer.SetVersion(1);
    TRANSFER(m_SlopeLimit);
}

TEST_F(CharacterControllerOldLayout, AnOldSlopeLimitIsHeldToFortyFiveDegrees)
{
    StoredControllerVersion1 stored;
    // Built on its own, without a game object or a scene, since the conversion touches stored
    // values alone.
    CharacterController controller(kMemBaseObjectId, kCreateAndRegister);
    Convert(stored, controller, false);
    EXPECT_EQ(45.0f, controller.GetSlopeLimit());
}
}  // namespace
