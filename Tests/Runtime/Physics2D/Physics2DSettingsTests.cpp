// The 2D settings: defaults, the clamps of loaded values, the rename of an
// old field, the layer matrix's rows, gravity handed to the world, the
// tuning values the library keeps compiled in, and the run-time values the
// engine applies itself (restitution threshold, time to sleep).
#include <cmath>
#include <limits>
#include <vector>

#include "Physics2DSceneFixture.h"
#include "Runtime/Physics2D/Rigidbody2DMass.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/NonFiniteFloats.h"

namespace
{

// The settings as older or damaged data hold them: the old callbacks name,
// a short layer matrix and values out of range.
struct StoredSettings
{
    DECLARE_SERIALIZE(Physics2DSettings)
    Vector2f m_Gravity{kNaN, -4.0f};
    // Both counts lie below the lowest allowed value, one at zero and one negative, and both must
    // come back as 1.
    int m_VelocityIterations = 0;
    int m_PositionIterations = -3;
    float m_VelocityThreshold = 0.0f;
    // The one value here that is too high: 5 is brought down to 1, while the zeros around it are
    // raised.
    float m_MinPenetrationForPenalty = 5.0f;
    float m_TimeToSleep = 0.0f;
    bool m_DeleteStopsCallbacks = true;
    // Three rows of the 32. Row 0 has only bit 0 set, so layer 0 meets itself and none of the
    // other layers.
    std::vector<uint32_t> m_LayerCollisionMatrix{0x1u, 0x2u, 0x4u};
};

template <class TransferFunction>
void StoredSettings::Transfer(TransferFunction& transfer)
{
    TRANSFER_WITH_FLAGS(m_Gravity, kMetaCompoundMathType);
    TRANSFER(m_VelocityIterations);
    TRANSFER(m_PositionIterations);
    TRANSFER(m_VelocityThreshold);
    TRANSFER(m_MinPenetrationForPenalty);
    TRANSFER(m_TimeToSleep);
    TRANSFER(m_DeleteStopsCallbacks);
    // A bool takes a single byte, so the stream is aligned again before the array that follows.
    transfer.Align();
    TRANSFER(m_LayerCollisionMatrix);
}

// Adds the type converters to the scene, for the tests that read stored structs into the live
// settings through Convert.
class Physics2DSettingsTest : public Physics2DScene
{
protected:
    void SetUp() override
    {
        Physics2DScene::SetUp();
        RegisterAllConverters();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the converters go first, then the scene and its
        // settings.
        ClearConverters();
        Physics2DScene::TearDown();
    }
};

TEST_F(Physics2DSettingsTest, NewSettingsHaveTheDefaults)
{
    EXPECT_EQ(Vector2f(0.0f, -9.81f), m_Settings->GetGravity());
    EXPECT_EQ(8, m_Settings->GetVelocityIterations());
    EXPECT_EQ(3, m_Settings->GetPositionIterations());
    // 32 rows of all ones: each layer collides with each layer, itself included.
    EXPECT_EQ(std::vector<uint32_t>(32, 0xFFFFFFFFu), m_Settings->GetLayerCollisionMatrix());
    EXPECT_TRUE(m_Settings->GetRaycastsHitTriggers());
    EXPECT_TRUE(m_Settings->GetRaycastsStartInColliders());
    EXPECT_FALSE(m_Settings->GetChangeStopsCallbacks());
    // Read from the library's world and not from the settings, which shows that waking the
    // settings in SetUp handed the gravity on.
    const b2Vec2 gravity = World().GetWorld().GetGravity();
    EXPECT_EQ(0.0f, gravity.x);
    EXPECT_FLOAT_EQ(-9.81f, gravity.y);
}

TEST_F(Physics2DSettingsTest, LoadedValuesAreBroughtIntoRangeAndTheMatrixToThirtyTwoRows)
{
    StoredSettings stored;
    // Convert overwrites the live settings with the stored fields, and the limits are checked only
    // after CheckConsistency has run. The order matters: the values have to be in place before
    // they can be brought into range.
    Convert(stored, *m_Settings, false);
    m_Settings->CheckConsistency();
    EXPECT_EQ(Vector2f(0.0f, -4.0f), m_Settings->GetGravity()) << "a NaN component becomes 0";
    EXPECT_EQ(1, m_Settings->GetVelocityIterations());
    EXPECT_EQ(1, m_Settings->GetPositionIterations());
    EXPECT_FLOAT_EQ(0.0001f, m_Settings->GetVelocityThreshold());
    EXPECT_FLOAT_EQ(0.0001f, m_Settings->GetTimeToSleep());
    EXPECT_FLOAT_EQ(1.0f, m_Settings->GetMinPenetrationForPenalty());
    EXPECT_TRUE(m_Settings->GetChangeStopsCallbacks()) << "read under its old name";
    const std::vector<uint32_t>& matrix = m_Settings->GetLayerCollisionMatrix();
    ASSERT_EQ(32u, matrix.size());
    // Filling up the matrix must leave the stored rows as they were: row 2 still holds 0x4.
    EXPECT_EQ(0x4u, matrix[2]);
    EXPECT_EQ(0xFFFFFFFFu, matrix[31]) << "missing rows collide with every layer";
    // Layer 5 has no stored row. The pair is ignored because bit 5 of row 0, which is 0x1, is
    // clear.
    EXPECT_TRUE(m_Settings->GetIgnoreLayerCollision(0, 5)) << "row 0 as stored holds only bit 0";
    EXPECT_FALSE(m_Settings->GetIgnoreLayerCollision(0, 0));
}

TEST_F(Physics2DSettingsTest, IgnoredLayersAnswerTrueAndLayersOutOfRangeAreLoggedAndFalse)
{
    // Set in one order and asked in both: an ignored pair has no direction. Layer 6 shows that the
    // rest of row 3 is untouched.
    m_Settings->IgnoreLayerCollision(3, 5, true);
    EXPECT_TRUE(m_Settings->GetIgnoreLayerCollision(3, 5));
    EXPECT_TRUE(m_Settings->GetIgnoreLayerCollision(5, 3));
    EXPECT_FALSE(m_Settings->GetIgnoreLayerCollision(3, 6));
    // 32 is the first number past the end and is tried in either position; -1 is the first below
    // zero.
    const struct
    {
        int layer1;
        int layer2;
    } kOutOfRange[] = {{3, 32}, {-1, 3}, {32, 0}};
    for (const auto& c : kOutOfRange)
    {
        // A fresh capture for each pair, so that the count of one message belongs to that pair
        // alone.
        LogCapture log;
        EXPECT_FALSE(m_Settings->GetIgnoreLayerCollision(c.layer1, c.layer2));
        EXPECT_EQ(1u, log.Count("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31"))
            << c.layer1 << ", " << c.layer2;
    }
}

TEST_F(Physics2DSettingsTest, ZeroGravityWakesNobodyAndAnyOtherGravityWakesBodiesThatFeelIt)
{
    Rigidbody2D& feels = BoxBody("Feels", Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody2D& floats = BoxBody("Floats", Vector3f(5.0f, 0.0f, 0.0f));
    floats.SetGravityScale(0.0f);
    // Put to sleep directly through the library's bodies, so no steps are needed and only the
    // gravity changes below can wake them.
    for (Rigidbody2D* body : {&feels, &floats})
        body->GetBody()->SetAwake(false);

    m_Settings->SetGravity(Vector2f(0.0f, 0.0f));
    EXPECT_TRUE(feels.IsSleeping());
    EXPECT_TRUE(floats.IsSleeping());
    // This differs from the zero gravity before it, so it has to wake the body that feels gravity.
    // The other has a scale of 0, for which the new value changes nothing.
    m_Settings->SetGravity(Vector2f(1.0f, -2.0f));
    EXPECT_FALSE(feels.IsSleeping());
    EXPECT_TRUE(floats.IsSleeping()) << "a gravity scale of 0 keeps it asleep";
    EXPECT_EQ(b2Vec2(1.0f, -2.0f), World().GetWorld().GetGravity());
}

TEST_F(Physics2DSettingsTest, ABodyMadeBeforeTheSettingsWakeFallsUnderTheStoredGravityFromTheFirstStep)
{
    Rigidbody2D& body = BoxBody("Early", Vector3f(0.0f, 0.0f, 0.0f));
    StoredSettings stored;
    // Replaces the stored gravity with its NaN. The other stored fields are still out of range,
    // which is why CheckConsistency is called before the settings wake.
    stored.m_Gravity = Vector2f(0.0f, -20.0f);
    Convert(stored, *m_Settings, false);
    m_Settings->CheckConsistency();
    m_Settings->AwakeFromLoad(0);
    Step();
    // One step from rest gives gravity times step, -20 * 0.02 = -0.4. Under the default gravity it
    // would be about -0.196, far outside the tolerance.
    EXPECT_NEAR(-20.0f * kStep2D, body.GetVelocity().y, 1e-4f);
}

// The query switches as stored, alone.
struct StoredQuerySwitches
{
    DECLARE_SERIALIZE(Physics2DSettings)
    bool m_RaycastsHitTriggers = false;
    // Both switches are stored as false because the defaults are true: a false in the world can
    // then only come from the load.
    bool m_RaycastsStartInColliders = false;
};

template <class TransferFunction>
void StoredQuerySwitches::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_RaycastsHitTriggers);
    TRANSFER(m_RaycastsStartInColliders);
}

TEST_F(Physics2DSettingsTest, TheQuerySwitchesReachTheWorldWhenLoadedAndWhenSet)
{
    StoredQuerySwitches stored;
    Convert(stored, *m_Settings, false);
    m_Settings->AwakeFromLoad(0);
    EXPECT_FALSE(World().GetQueriesHitTriggers());
    EXPECT_FALSE(World().GetQueriesStartInColliders());
    // No AwakeFromLoad follows, so the setters themselves must reach the world. They also leave
    // the switches at their defaults in a world that later tests share.
    m_Settings->SetRaycastsHitTriggers(true);
    m_Settings->SetRaycastsStartInColliders(true);
    EXPECT_TRUE(World().GetQueriesHitTriggers());
    EXPECT_TRUE(World().GetQueriesStartInColliders());
}

TEST_F(Physics2DSettingsTest, SettersRefuseValuesThatAreNotNumbers)
{
    const float kBad[] = {kNaN, std::numeric_limits<float>::infinity()};
    for (float bad : kBad)
    {
        LogCapture log;
        // Only x is bad, yet the whole vector is refused: y stays at -9.81 and does not become 1.
        m_Settings->SetGravity(Vector2f(bad, 1.0f));
        m_Settings->SetVelocityThreshold(bad);
        m_Settings->SetTimeToSleep(bad);
        m_Settings->SetBaumgarteScale(bad);
        m_Settings->SetMinPenetrationForPenalty(bad);
        // Five setters were called, and each must log its refusal once. The values read below are
        // still the defaults that the fixture's Reset gave.
        EXPECT_EQ(5u, log.Count("must be a finite number")) << bad;
        EXPECT_EQ(Vector2f(0.0f, -9.81f), m_Settings->GetGravity());
        EXPECT_FLOAT_EQ(1.0f, m_Settings->GetVelocityThreshold());
        EXPECT_FLOAT_EQ(0.5f, m_Settings->GetTimeToSleep());
        EXPECT_FLOAT_EQ(0.2f, m_Settings->GetBaumgarteScale());
        EXPECT_FLOAT_EQ(0.01f, m_Settings->GetMinPenetrationForPenalty());
    }
}

TEST_F(Physics2DSettingsTest, AValueTheLibraryCannotTakeIsLoggedOnceAndTheDefaultsLogNothing)
{
    {
        // This capture has its own scope, so it has ended before the next one starts.
        LogCapture log;
        m_Settings->Reset();
        m_Settings->AwakeFromLoad(0);
        EXPECT_EQ(0u, log.Count("Physics2DSettings:"));
    }
    LogCapture log;
    m_Settings->SetBaumgarteScale(0.3f);
    // The value is offered a second time, after the setter, and still only one message may appear
    // in total.
    m_Settings->ApplySolverSettings();
    EXPECT_EQ(1u, log.Count("Physics2DSettings: m_BaumgarteScale is 0.3; the 2D physics library uses 0.2"));
    // Counting the bare prefix as well shows that no other setting complains.
    EXPECT_EQ(1u, log.Count("Physics2DSettings:"));
    m_Settings->SetBaumgarteScale(0.2f);
}

TEST_F(Physics2DSettingsTest, AVelocityThresholdChangeReachesLiveContactsAndFixtures)
{
    Moxel::GameObject& floor = MakeAt("Floor", Vector3f(0.0f, -1.0f, 0.0f));
    AddTo<BoxCollider2D>(floor).SetSize(Vector2f(10.0f, 1.0f));
    BoxBody("Crate", Vector3f(0.0f, 0.0f, 0.0f));
    // The crate's bottom and the floor's top both lie at -0.5, so a few steps are enough to have a
    // contact between them.
    Step(3);
    // With an empty contact list the loop below would check nothing and still pass.
    ASSERT_NE(nullptr, World().GetWorld().GetContactList());

    m_Settings->SetVelocityThreshold(3.0f);
    // The library gives a contact its threshold when the contact is made, and a later change to a
    // fixture leaves existing contacts alone. Contacts already alive therefore have to be updated
    // one by one.
    for (b2Contact* contact = World().GetWorld().GetContactList(); contact != nullptr; contact = contact->GetNext())
        EXPECT_FLOAT_EQ(3.0f, contact->GetRestitutionThreshold());
    for (b2Body* body = World().GetWorld().GetBodyList(); body != nullptr; body = body->GetNext())
    {
        // Contacts made later take their threshold from the fixtures, so these need the new value
        // too.
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
            EXPECT_FLOAT_EQ(3.0f, fixture->GetRestitutionThreshold());
    }
    m_Settings->SetVelocityThreshold(1.0f);
}

// Steps until the body sleeps; the count of steps it took (0: never within the limit).
template <class StepOnce, class IsAsleep>
int StepsUntilAsleep(StepOnce stepOnce, IsAsleep isAsleep)
{
    // 1000 steps of 0.02 s are 20 s of simulated time, far beyond the sleep times tried here.
    constexpr int kStepLimit = 1000;
    // Counting starts at 1, which leaves 0 free to mean that the body never slept.
    for (int step = 1; step <= kStepLimit; ++step)
    {
        stepOnce();
        if (isAsleep())
            return step;
    }
    return 0;
}

// The same floor and box built directly in a world of the library, which
// sleeps by its own compiled-in rule.
int StepsUntilTheLibrarySleeps(float boxY)
{
    b2World world(b2Vec2(0.0f, -9.81f));
    b2BodyDef floorDefinition;
    floorDefinition.position.Set(0.0f, -1.0f);
    b2PolygonShape floorShape;
    // SetAsBox takes half extents, so 5 by 0.5 is the same floor as the collider of size 10 by 1.
    floorShape.SetAsBox(5.0f, 0.5f);
    b2FixtureDef floorFixture;
    floorFixture.shape = &floorShape;
    floorFixture.friction = Collider2D::kDefaultFriction;
    // The library copies the shape into the fixture, so the local shape and definitions may go out
    // of scope.
    world.CreateBody(&floorDefinition)->CreateFixture(&floorFixture);
    b2BodyDef boxDefinition;
    boxDefinition.type = b2_dynamicBody;
    boxDefinition.position.Set(0.0f, boxY);
    b2PolygonShape boxShape;
    boxShape.SetAsBox(0.5f, 0.5f);
    b2Body* box = world.CreateBody(&boxDefinition);
    b2FixtureDef boxFixture;
    boxFixture.shape = &boxShape;
    boxFixture.density = 1.0f;
    boxFixture.friction = Collider2D::kDefaultFriction;
    box->CreateFixture(&boxFixture);
    // The same step length as the scene, with the 8 and 3 iterations that are the settings'
    // defaults, so that only the sleep rule can make the counts differ.
    return StepsUntilAsleep([&] { world.Step(kStep2D, 8, 3); }, [&] { return !box->IsAwake(); });
}

TEST_F(Physics2DSettingsTest, TheTimeToSleepDecidesWhenARestingBoxSleepsAsTheLibrarysRuleDoes)
{
    Moxel::GameObject& floor = MakeAt("Floor", Vector3f(0.0f, -1.0f, 0.0f));
    AddTo<BoxCollider2D>(floor).SetSize(Vector2f(10.0f, 1.0f));
    // Resting on the floor from the start: the two skins lie between them.
    constexpr float kRestingY = 0.01f;
    // Each run builds its own box and destroys it afterwards, so the next one starts on an empty
    // floor with nothing asleep on it.
    const auto stepsWith = [&](float timeToSleep) {
        m_Settings->SetTimeToSleep(timeToSleep);
        Rigidbody2D& box = BoxBody("Box", Vector3f(0.0f, kRestingY, 0.0f));
        const int steps = StepsUntilAsleep([&] { Step(); }, [&] { return box.IsSleeping(); });
        DestroyGameObjectHierarchy(box.GetGameObject());
        return steps;
    };
    const int defaultSteps = stepsWith(0.5f);
    const int shortSteps = stepsWith(0.1f);
    const int librarySteps = StepsUntilTheLibrarySleeps(kRestingY);
    // A count of 0 means the box never slept, and the comparisons below would then be meaningless.
    ASSERT_GT(shortSteps, 0);
    ASSERT_GT(librarySteps, 0);
    EXPECT_NEAR(librarySteps, defaultSteps, 1) << "the island pass keeps the library's rule";
    // 0.5 s and 0.1 s at rest are 25 and 5 steps, five times fewer; settling
    // takes the same few steps before both, and the summed step rounds by one.
    const int settling = defaultSteps - 25;
    // If the default run took 27 steps, settling is 27 - 25 = 2 and the short run should take 5 +
    // 2 = 7, give or take one.
    EXPECT_NEAR(5 + settling, shortSteps, 1);
    m_Settings->SetTimeToSleep(0.5f);
}
}  // namespace
