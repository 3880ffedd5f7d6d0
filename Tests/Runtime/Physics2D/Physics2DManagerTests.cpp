// The 2D world and its manager: the ground body, write-back in depth order,
// the interpolation list and poses, the reset of a body that lost its pose,
// the tilt kept beside the turn, the world renewed after an unload, and the
// library calls refused while the world steps.
#include <cmath>
#include <limits>
#include <vector>

#include "Physics2DSceneFixture.h"
#include "Runtime/Physics2D/Rigidbody2DMass.h"
#include "Tests/Support/NonFiniteFloats.h"

namespace
{

class Physics2DManagerTest : public Physics2DScene
{
protected:
    Rigidbody2D& BareBody(const char* name, const Vector3f& position, Moxel::GameObject* parent = nullptr)
    {
        return AddTo<Rigidbody2D>(MakeAt(name, position, parent));
    }
};

TEST_F(Physics2DManagerTest, TheGroundBodyHasTheLibrarysDefaults)
{
    const b2Body& ground = Ground();
    EXPECT_EQ(b2_staticBody, ground.GetType());
    EXPECT_EQ(b2Vec2(0.0f, 0.0f), ground.GetPosition());
    EXPECT_EQ(0.0f, ground.GetAngle());
    EXPECT_TRUE(ground.IsEnabled());
    EXPECT_FALSE(ground.IsBullet());
    EXPECT_FALSE(ground.IsFixedRotation());
    EXPECT_EQ(1.0f, ground.GetGravityScale());
    EXPECT_EQ(0u, const_cast<b2Body&>(ground).GetUserData().pointer);
}

TEST_F(Physics2DManagerTest, AChildBodyIsWrittenAfterItsParentSoItKeepsItsOwnPose)
{
    Rigidbody2D& parent = BareBody("Parent", Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody2D& child = BareBody("Child", Vector3f(3.0f, 0.0f, 0.0f), &parent.GetGameObject());
    child.SetGravityScale(0.0f);
    EXPECT_EQ((std::vector<Rigidbody2D*>{&parent}), Manager().GetDepthList(0));
    EXPECT_EQ((std::vector<Rigidbody2D*>{&child}), Manager().GetDepthList(1));
    Step(5);
    EXPECT_LT(PositionOf(parent).y, 0.0f);
    EXPECT_NEAR(0.0f, PositionOf(child).y, kTolerance2D) << "the parent's write moved it, its own put it back";
    EXPECT_NEAR(3.0f, PositionOf(child).x, kTolerance2D);
}

TEST_F(Physics2DManagerTest, BodiesDeeperThanTheListsGoToTheLastListInTheOrderTheyCame)
{
    Moxel::GameObject* parent = nullptr;
    std::vector<Moxel::GameObject*> chain;
    for (int depth = 0; depth <= 70; ++depth)
    {
        parent = &Make("Link", parent);
        chain.push_back(parent);
    }
    Rigidbody2D& deepest = AddTo<Rigidbody2D>(*chain[70]);
    Rigidbody2D& at63 = AddTo<Rigidbody2D>(*chain[63]);
    Rigidbody2D& at62 = AddTo<Rigidbody2D>(*chain[62]);
    EXPECT_EQ((std::vector<Rigidbody2D*>{&deepest, &at63}), Manager().GetDepthList(63));
    EXPECT_EQ((std::vector<Rigidbody2D*>{&at62}), Manager().GetDepthList(62));
}

TEST_F(Physics2DManagerTest, OnlyInterpolatedBodiesAreListedFromTheStepAfterTheModeChanges)
{
    Rigidbody2D& body = BareBody("Body", Vector3f(0.0f, 0.0f, 0.0f));
    Step();
    EXPECT_TRUE(Manager().GetInterpolationList().empty()) << "mode none is never listed";
    body.SetInterpolation(Rigidbody2D::kExtrapolate);
    EXPECT_TRUE(Manager().GetInterpolationList().empty()) << "not before the next step";
    Step();
    EXPECT_EQ((std::vector<Rigidbody2D*>{&body}), Manager().GetInterpolationList());
    body.SetInterpolation(Rigidbody2D::kInterpolateNone);
    Step();
    EXPECT_TRUE(Manager().GetInterpolationList().empty());
}

TEST_F(Physics2DManagerTest, WithNoInterpolatedBodyTheFrameUpdateTouchesNoTransform)
{
    Rigidbody2D& body = BareBody("Body", Vector3f(0.0f, 0.0f, 0.0f));
    Step(2);
    Transform& transform = *body.GetGameObject().QueryTransform();
    transform.SetPositionWithoutNotification(Vector3f(9.0f, 9.0f, 9.0f));
    Manager().DynamicUpdate(0.01f, kStep2D);
    EXPECT_EQ(Vector3f(9.0f, 9.0f, 9.0f), transform.GetPosition());
    EXPECT_TRUE(Manager().GetColliderTransformMessages());
}

TEST_F(Physics2DManagerTest, InterpolationShowsThePreviousPoseRightAfterAStepAndTheLatestAFullStepLater)
{
    Rigidbody2D& body = BareBody("Body", Vector3f(0.0f, 0.0f, 0.0f));
    body.SetInterpolation(Rigidbody2D::kInterpolate);
    Step(3);
    const Rigidbody2DInterpolation& record = body.GetInterpolationRecord();
    ASSERT_TRUE(record.previousPoseValid);
    ASSERT_LT(record.latestPosition.y, record.previousPosition.y);
    const struct
    {
        float elapsed;
        float expectedY;
    } kCases[] = {
        {0.0f, record.previousPosition.y},
        {kStep2D * 0.5f, 0.5f * (record.previousPosition.y + record.latestPosition.y)},
        {kStep2D, record.latestPosition.y},
        {kStep2D * 3.0f, record.latestPosition.y},
    };
    for (const auto& c : kCases)
    {
        Manager().DynamicUpdate(c.elapsed, kStep2D);
        EXPECT_NEAR(c.expectedY, PositionOf(body).y, kTolerance2D) << c.elapsed;
    }
    EXPECT_TRUE(Manager().GetColliderTransformMessages());
}

TEST_F(Physics2DManagerTest, ABodyWhosePoseIsNotANumberIsResetToTheOriginBeforeItsTransformIsWritten)
{
    Rigidbody2D& body = BareBody("Lost", Vector3f(2.0f, 2.0f, 0.0f));
    body.GetBody()->SetLinearVelocity(b2Vec2(kNaN, 0.0f));
    Step();
    EXPECT_EQ(b2Vec2(0.0f, 0.0f), body.GetBody()->GetPosition());
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), PositionOf(body));
    EXPECT_EQ(b2Vec2(0.0f, 0.0f), body.GetBody()->GetLinearVelocity());
}

TEST_F(Physics2DManagerTest, TheWriteBackChangesOnlyTheTurnAboutZAndKeepsATilt)
{
    Rigidbody2D& body = BareBody("Tilted", Vector3f(0.0f, 0.0f, 0.0f));
    body.SetGravityScale(0.0f);
    const float tilt = 0.5f;
    const Quaternionf tilted(std::sin(tilt * 0.5f), 0.0f, 0.0f, std::cos(tilt * 0.5f));
    body.GetGameObject().QueryTransform()->SetRotation(tilted);
    body.GetBody()->SetAngularVelocity(1.0f);
    Step();
    const float angle = body.GetBody()->GetAngle();
    const Quaternionf expected = Quaternionf(0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f)) * tilted;
    const Quaternionf written = body.GetGameObject().QueryTransform()->GetRotation();
    EXPECT_NEAR(expected.x, written.x, kTolerance2D);
    EXPECT_NEAR(expected.y, written.y, kTolerance2D);
    EXPECT_NEAR(expected.z, written.z, kTolerance2D);
    EXPECT_NEAR(expected.w, written.w, kTolerance2D);
}

TEST_F(Physics2DManagerTest, AnEmptyWorldIsRenewedWithTheSettingsGravityAndAWorldInUseStays)
{
    m_Settings->SetGravity(Vector2f(1.0f, -3.0f));
    const b2World* before = &World().GetWorld();
    Rigidbody2D& body = BareBody("Holder", Vector3f(0.0f, 0.0f, 0.0f));
    Physics2DWorld::RecreateIfEmpty();
    EXPECT_EQ(before, &World().GetWorld()) << "a body keeps it";

    DestroyGameObjectHierarchy(body.GetGameObject());
    Physics2DWorld::RecreateIfEmpty();
    EXPECT_EQ(1, World().GetWorld().GetBodyCount());
    EXPECT_EQ(b2Vec2(1.0f, -3.0f), World().GetWorld().GetGravity());
    EXPECT_EQ(nullptr, Ground().GetFixtureList());
    m_Settings->SetGravity(Vector2f(0.0f, -9.81f));
}

TEST_F(Physics2DManagerTest, ComponentsLetGoOfAWorldThatIsDestroyedUnderThem)
{
    Rigidbody2D& crate = BoxBody("Crate", Vector3f(0.0f, 0.0f, 0.0f));
    BoxCollider2D& post = AddTo<BoxCollider2D>(MakeAt("Post", Vector3f(3.0f, 0.0f, 0.0f)));
    Physics2DWorld::Destroy();
    EXPECT_EQ(nullptr, crate.GetBody());
    EXPECT_EQ(0, post.GetFixtureCount());
    EXPECT_TRUE(Manager().GetDepthList(0).empty());
    Physics2DWorld::Create();
    m_Settings->AwakeFromLoad(0);
    // Destroyed by the fixture afterwards, in the new world's time: nothing points into the old one.
}

// Calls each library change the engine makes from inside the step, where the
// world is locked, and records what they did.
class CallsInsideTheStep final : public b2ContactListener
{
public:
    explicit CallsInsideTheStep(b2Body& body) : m_Body(body) {}

    void BeginContact(b2Contact*) override
    {
        locked = m_Body.GetWorld()->IsLocked();
        const int fixturesBefore = FixtureCount();
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        b2FixtureDef definition;
        definition.shape = &circle;
        created = CreateFixture2D(m_Body, definition);
        DestroyFixture2D(m_Body, *m_Body.GetFixtureList());
        SetBodyType2D(m_Body, b2_kinematicBody);
        SetFixedRotation2D(m_Body, true);
        unchanged = FixtureCount() == fixturesBefore && m_Body.GetType() == b2_dynamicBody && !m_Body.IsFixedRotation();
    }

    bool locked = false;
    b2Fixture* created = nullptr;
    bool unchanged = false;

private:
    int FixtureCount() const
    {
        int count = 0;
        for (const b2Fixture* fixture = m_Body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
            ++count;
        return count;
    }

    b2Body& m_Body;
};

TEST_F(Physics2DManagerTest, TheFourLibraryCallsDoNothingWhileTheWorldSteps)
{
    Moxel::GameObject& floor = MakeAt("Floor", Vector3f(0.0f, -1.0f, 0.0f));
    AddTo<BoxCollider2D>(floor).SetSize(Vector2f(10.0f, 1.0f));
    Rigidbody2D& crate = BoxBody("Crate", Vector3f(0.0f, 0.0f, 0.0f));
    CallsInsideTheStep calls(*crate.GetBody());
    World().GetWorld().SetContactListener(&calls);
    Step();
    World().GetWorld().SetContactListener(&World().GetListener());
    EXPECT_TRUE(calls.locked);
    EXPECT_EQ(nullptr, calls.created);
    EXPECT_TRUE(calls.unchanged);
}
}  // namespace
