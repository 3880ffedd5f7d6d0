// The 2D collision records and their messages against the real library:
// one record per collider pair, Enter, Stay and Exit in their steps,
// sleeping pairs kept quiet, rebuilds and ends that resume within a step
// sending nothing new, the receivers and the stop rule, the normals each
// side sees, the contact kept disabled until it ends, and the pair table's
// growth and shrinking.
#include <algorithm>
#include <string>
#include <vector>

#include "Contact2DRecorder.h"
#include "Physics2DSceneFixture.h"

namespace
{
using Texts = std::vector<std::string>;

// A difference_type from std::count becomes size_t here, so tests compare with unsigned literals
// such as 1u.
size_t CountOf(const Texts& texts, const std::string& text) { return std::count(texts.begin(), texts.end(), text); }

bool AnyContains(const Texts& texts, const std::string& fragment)
{
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& text) { return text.find(fragment) != std::string::npos; });
}

// The recorded messages and the action are statics that outlive a single test, so they are reset
// on both sides of it. Some tests step the real world, others call the listener's BeginPair,
// EndPair and ReportCollisions by hand to fix the exact order of events.
class CollisionListener2DTest : public Physics2DScene
{
protected:
    void SetUp() override
    {
        Physics2DScene::SetUp();
        Contact2DMessages().clear();
        Contact2DAction() = nullptr;
    }

    void TearDown() override
    {
        // The action goes first: its lambda captures locals of the test body by reference, and
        // these are gone by now, while the scene still stands and could send a message.
        Contact2DAction() = nullptr;
        Contact2DMessages().clear();
        Physics2DScene::TearDown();
    }

    static CollisionListener2D& Listener() { return World().GetListener(); }

    // A box collider with a recorder; without a body it sits on the ground.
    BoxCollider2D& Box(const char* name, const Vector3f& position, const Vector2f& size, bool withBody,
                       bool trigger = false)
    {
        Moxel::GameObject& gameObject = MakeAt(name, position);
        // The body comes before the collider, so the box finds it when it is added.
        if (withBody)
            AddTo<Rigidbody2D>(gameObject);
        BoxCollider2D& box = AddTo<BoxCollider2D>(gameObject);
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        AddTo<Contact2DRecorder>(gameObject);
        return box;
    }

    CircleCollider2D& Ball(const char* name, const Vector3f& position)
    {
        Moxel::GameObject& gameObject = MakeAt(name, position);
        AddTo<Rigidbody2D>(gameObject);
        CircleCollider2D& circle = AddTo<CircleCollider2D>(gameObject);
        circle.SetRadius(0.5f);
        AddTo<Contact2DRecorder>(gameObject);
        return circle;
    }

    BoxCollider2D& Floor() { return Box("Floor", Vector3f(0.0f, 0.0f, 0.0f), Vector2f(20.0f, 1.0f), false); }

    // Two boxes without gravity that meet head-on a few steps later.
    void Oncoming(BoxCollider2D*& left, BoxCollider2D*& right, bool leftTrigger = false)
    {
        // The boxes start 2 apart with half sides of 0.5, so a gap of 1 remains. They close at 10
        // units a second, 0.2 a step, and meet after about five steps. Gravity is off so that the
        // normal stays along x.
        m_Settings->SetGravity(Vector2f(0.0f, 0.0f));
        left = &Box("Left", Vector3f(-1.0f, 0.0f, 0.0f), Vector2f(1.0f, 1.0f), true, leftTrigger);
        right = &Box("Right", Vector3f(1.0f, 0.0f, 0.0f), Vector2f(1.0f, 1.0f), true);
        left->GetRigidbody()->SetVelocity(Vector2f(5.0f, 0.0f));
        right->GetRigidbody()->SetVelocity(Vector2f(-5.0f, 0.0f));
    }

    // Steps until the first message, at most a second of steps.
    void StepUntilAMessage()
    {
        // Returns without stepping if a message is already in the list, so clear the list before
        // calling this a second time.
        for (int i = 0; i < 50 && Contact2DMessages().empty(); ++i)
            Step();
    }
};

TEST_F(CollisionListener2DTest, AFallingBallEntersOnceStaysAndExitsWhenLifted)
{
    Floor();
    // The floor's top is at 0.5 and the ball's lowest point at 0.7, so the ball first falls
    // through a gap of 0.2 and the Enter comes in a later step, not the first.
    CircleCollider2D& ball = Ball("Ball", Vector3f(0.0f, 1.2f, 0.0f));
    StepUntilAMessage();
    EXPECT_EQ((Texts{"Floor:OnCollisionEnter2D:Ball", "Ball:OnCollisionEnter2D:Floor"}), Contact2DTexts());
    Contact2DMessages().clear();
    Step();
    // Only the ball's side is counted; the floor records its own Stay in the same step.
    EXPECT_EQ(1u, CountOf(Contact2DTexts(), "Ball:OnCollisionStay2D:Floor"));

    Contact2DMessages().clear();
    // The transform is moved, not the body: the next step has to carry the new place over, end the
    // contact and report the Exit, all in one go.
    ball.GetGameObject().QueryTransform()->SetPosition(Vector3f(0.0f, 5.0f, 0.0f));
    Step();
    EXPECT_EQ((Texts{"Floor:OnCollisionExit2D:Ball", "Ball:OnCollisionExit2D:Floor"}), Contact2DTexts());
    Contact2DMessages().clear();
    // A record kept by mistake would send a second Exit or a Stay in this step.
    Step();
    EXPECT_FALSE(AnyContains(Contact2DTexts(), "Floor")) << "the pair is gone after its Exit";
}

TEST_F(CollisionListener2DTest, APairOfSleepingBodiesGetsNoStayWhileAPairWithTheGroundKeepsGettingIt)
{
    Floor();
    Box("Crate", Vector3f(0.0f, 1.0f, 0.0f), Vector2f(1.0f, 1.0f), true);
    Ball("Ball", Vector3f(0.0f, 2.0f, 0.0f));
    // Four seconds of steps, well beyond the half second of stillness after which the library lets
    // bodies sleep.
    Step(200);
    ASSERT_FALSE(GetBox2DWorld()->GetBodyList() == nullptr);
    Contact2DMessages().clear();
    Step();
    const Texts texts = Contact2DTexts();
    EXPECT_EQ(1u, CountOf(texts, "Crate:OnCollisionStay2D:Floor")) << "the ground never sleeps";
    EXPECT_FALSE(AnyContains(texts, "Ball:")) << "both bodies of the pair are asleep";
}

TEST_F(CollisionListener2DTest, ContactsThatBeginAndEndBetweenTwoReportsSendNothing)
{
    BoxCollider2D& a = Box("A", Vector3f(0.0f, 0.0f, 0.0f), Vector2f(1.0f, 1.0f), false);
    BoxCollider2D& b = Box("B", Vector3f(5.0f, 0.0f, 0.0f), Vector2f(1.0f, 1.0f), false);
    // The boxes are 5 apart on the ground and no step runs, so the library adds no contacts of its
    // own; what the listener knows comes from these calls alone.
    Listener().BeginPair(*a.GetFixture(0), *b.GetFixture(0), true);
    Listener().EndPair(*a.GetFixture(0), *b.GetFixture(0));
    // A pair that was never reported is erased as soon as its last contact ends. Nobody was told
    // of an Enter, so no Exit is owed.
    EXPECT_EQ(nullptr, Listener().FindRecord(a, b));
    Listener().ReportCollisions(false);
    EXPECT_TRUE(Contact2DTexts().empty());
}

TEST_F(CollisionListener2DTest, SeveralContactsOfOnePairMakeOneEnterAndTheExitComesWithTheLast)
{
    BoxCollider2D& a = Box("A", Vector3f(0.0f, 0.0f, 0.0f), Vector2f(1.0f, 1.0f), false);
    BoxCollider2D& b = Box("B", Vector3f(5.0f, 0.0f, 0.0f), Vector2f(1.0f, 1.0f), false);
    const b2Fixture& fa = *a.GetFixture(0);
    const b2Fixture& fb = *b.GetFixture(0);
    Listener().BeginPair(fa, fb, true);
    // The fixtures are swapped on purpose: a pair has no order, so this must raise the count of
    // the same record to 2 and not open another one.
    Listener().BeginPair(fb, fa, true);
    EXPECT_EQ(2, Listener().FindRecord(a, b)->contactCount);
    Listener().ReportCollisions(false);
    EXPECT_EQ((Texts{"A:OnCollisionEnter2D:B", "B:OnCollisionEnter2D:A"}), Contact2DTexts());

    Contact2DMessages().clear();
    // The count falls from 2 to 1, so the record stays and the next report sends Stay.
    Listener().EndPair(fa, fb);
    Listener().ReportCollisions(false);
    EXPECT_EQ((Texts{"A:OnCollisionStay2D:B", "B:OnCollisionStay2D:A"}), Contact2DTexts()) << "one piece still touches";

    Contact2DMessages().clear();
    // The count reaches 0, again with the fixtures swapped. Since the Enter was reported, the
    // record has to last until the report that sends the Exit.
    Listener().EndPair(fb, fa);
    Listener().ReportCollisions(false);
    EXPECT_EQ((Texts{"A:OnCollisionExit2D:B", "B:OnCollisionExit2D:A"}), Contact2DTexts());
}

TEST_F(CollisionListener2DTest, AReportedPairThatEndsAndBeginsAgainInOneStepJustStays)
{
    BoxCollider2D& a = Box("A", Vector3f(0.0f, 0.0f, 0.0f), Vector2f(1.0f, 1.0f), false);
    BoxCollider2D& b = Box("B", Vector3f(5.0f, 0.0f, 0.0f), Vector2f(1.0f, 1.0f), false);
    const b2Fixture& fa = *a.GetFixture(0);
    const b2Fixture& fb = *b.GetFixture(0);
    Listener().BeginPair(fa, fb, true);
    // The report matters here: it turns the new pair into one whose Enter has been sent. Without
    // it, the EndPair below would erase the record and FindRecord would return null.
    Listener().ReportCollisions(false);
    Contact2DMessages().clear();

    Listener().EndPair(fa, fb);
    // The count is 0, but the record waits for the next report. A begin that arrives first takes
    // it back to staying, so the short break is never seen by the receivers.
    EXPECT_EQ(Collision2D::kStateExitPending, Listener().FindRecord(a, b)->state);
    Listener().BeginPair(fa, fb, true);
    EXPECT_EQ(Collision2D::kStateStaying, Listener().FindRecord(a, b)->state);
    Listener().ReportCollisions(false);
    EXPECT_EQ((Texts{"A:OnCollisionStay2D:B", "B:OnCollisionStay2D:A"}), Contact2DTexts())
        << "no Exit and no second Enter";
}

// The same resume as with calls by hand, now through a real rebuild: the old fixture goes and ends
// its contact, and the new one begins a contact with the same collider before the next report.
TEST_F(CollisionListener2DTest, AMoveThatRebuildsTheShapesSendsNeitherExitNorASecondEnter)
{
    BoxCollider2D& floor = Floor();
    Ball("Ball", Vector3f(0.0f, 1.0f, 0.0f));
    // The ball starts with its lowest point on the floor's top, 1.0 - 0.5 = 0.5, so five steps are
    // ample for the Enter.
    Step(5);
    ASSERT_TRUE(AnyContains(Contact2DTexts(), "Ball:OnCollisionEnter2D:Floor"));
    Contact2DMessages().clear();
    floor.GetGameObject().QueryTransform()->SetPosition(Vector3f(0.01f, 0.0f, 0.0f));
    // A collider without a body keeps its place in the shape's own vertices, so the polygon's
    // centroid shows whether the rebuild has already happened, before any step.
    const auto& placed = static_cast<const b2PolygonShape&>(*floor.GetFixture(0)->GetShape());
    ASSERT_NEAR(0.01f, placed.m_centroid.x, kTolerance2D) << "a static collider's move rebuilds it";
    Step(3);
    const Texts texts = Contact2DTexts();
    EXPECT_FALSE(AnyContains(texts, "Exit")) << ::testing::PrintToString(texts);
    EXPECT_FALSE(AnyContains(texts, "Enter")) << ::testing::PrintToString(texts);
    // Three steps and three Stays: the rebuild costs the pair not even one step of silence.
    EXPECT_EQ(3u, CountOf(texts, "Ball:OnCollisionStay2D:Floor"));
}

TEST_F(CollisionListener2DTest, ATriggerPairOnBodiesOwnObjectsSendsEachMessageOncePerObject)
{
    BoxCollider2D* left = nullptr;
    BoxCollider2D* right = nullptr;
    // One trigger is enough to make the whole pair a trigger pair, and both sides get the trigger
    // message.
    Oncoming(left, right, true);
    StepUntilAMessage();
    const Texts texts = Contact2DTexts();
    // Collider and body share one game object on each side. Telling both the collider's object and
    // the body's object would give four messages instead of two.
    EXPECT_EQ(2u, texts.size()) << ::testing::PrintToString(texts);
    EXPECT_EQ(1u, CountOf(texts, "Left:OnTriggerEnter2D:Right"));
    EXPECT_EQ(1u, CountOf(texts, "Right:OnTriggerEnter2D:Left"));
}

TEST_F(CollisionListener2DTest, EachSideIsToldAboutTheOtherWithTheNormalPointingAtItself)
{
    BoxCollider2D* left = nullptr;
    BoxCollider2D* right = nullptr;
    Oncoming(left, right);
    StepUntilAMessage();
    ASSERT_EQ(2u, Contact2DMessages().size());
    // The order of the two messages is left open. The last branch catches any other text, so two
    // messages that pass the size check cannot slip by without a normal being compared.
    for (const Contact2DMessage& message : Contact2DMessages())
    {
        if (message.text == "Left:OnCollisionEnter2D:Right")
            EXPECT_NEAR(-1.0f, message.normal.x, kTolerance2D) << "from Right towards Left";
        else if (message.text == "Right:OnCollisionEnter2D:Left")
            EXPECT_NEAR(1.0f, message.normal.x, kTolerance2D) << "from Left towards Right";
        else
            ADD_FAILURE() << message.text;
    }
}

TEST_F(CollisionListener2DTest, DeactivatingTheOtherSideInTheFirstEnterStopsThePairOnlyWhenTheSettingsSaySo)
{
    struct Case
    {
        bool changeStops;
        size_t enters;
    };
    // Whichever side hears first deactivates the other. With the setting on, the second Enter is
    // dropped and one message remains; with it off, both arrive although the first receiver has
    // already switched the other off.
    for (const Case& c : {Case{true, 1}, Case{false, 2}})
    {
        SCOPED_TRACE(c.changeStops);
        m_Settings->SetChangeStopsCallbacks(c.changeStops);
        BoxCollider2D* left = nullptr;
        BoxCollider2D* right = nullptr;
        Oncoming(left, right);
        // Messages of the earlier round would make StepUntilAMessage return at once.
        Contact2DMessages().clear();
        Contact2DAction() = [&](const std::string& text) {
            if (text == "Left:OnCollisionEnter2D:Right")
                right->GetGameObject().SetActive(false);
            else if (text == "Right:OnCollisionEnter2D:Left")
                left->GetGameObject().SetActive(false);
        };
        StepUntilAMessage();
        // The lambda refers to left and right of this round, so it must not stay behind when they
        // go out of scope.
        Contact2DAction() = nullptr;
        const Texts texts = Contact2DTexts();
        EXPECT_EQ(c.enters, texts.size()) << ::testing::PrintToString(texts);
        // The next round builds its boxes in the same places and needs them to be the only pair.
        DestroyGameObjectHierarchy(left->GetGameObject());
        DestroyGameObjectHierarchy(right->GetGameObject());
    }
    m_Settings->SetChangeStopsCallbacks(false);
}

// Unlike a rebuild, disabling leaves no collider that could resume the pair, so the record is
// dropped at once and not left waiting for an Exit.
TEST_F(CollisionListener2DTest, DisablingAColliderThatTouchesDropsThePairWithoutAnExit)
{
    BoxCollider2D& floor = Floor();
    Ball("Ball", Vector3f(0.0f, 1.0f, 0.0f));
    Step(5);
    // Takes out the Enter and Stays of the first five steps; only what follows the disabling
    // counts.
    Contact2DMessages().clear();
    floor.SetEnabled(false);
    Step(3);
    EXPECT_FALSE(AnyContains(Contact2DTexts(), "Exit")) << ::testing::PrintToString(Contact2DTexts());
    EXPECT_EQ(0u, Listener().GetEntryCount());
}

TEST_F(CollisionListener2DTest, AContactMarkedDisabledUntilItEndsLetsTheBallThroughAndTheMarkGoesWithIt)
{
    Floor();
    CircleCollider2D& ball = Ball("Ball", Vector3f(0.0f, 1.1f, 0.0f));
    b2Contact* marked = nullptr;
    for (int i = 0; i < 20 && marked == nullptr; ++i)
    {
        Step();
        for (b2Contact* contact = GetBox2DWorld()->GetContactList(); contact != nullptr; contact = contact->GetNext())
        {
            // The library lists a contact as soon as the enlarged bounds overlap, so being in the
            // list is not enough. Only a touching contact has begun for the listener and can carry
            // the mark.
            if (contact->IsTouching())
                marked = contact;
        }
    }
    ASSERT_NE(nullptr, marked);
    Listener().DisableUntilEnd(*marked);
    Step(60);
    // The floor's underside is at -0.5. With a radius of 0.5, a centre below -1 means that the
    // whole ball has come out beneath it.
    EXPECT_LT(PositionOf(ball).y, -1.0f) << "the disabled contact never stopped the ball";
    EXPECT_FALSE(Listener().IsDisabledUntilEnd(*marked)) << "the mark ends with its contact";
}

TEST_F(CollisionListener2DTest, TheTableGrowsPastItsLeastSizeAndShrinksAfterDeletions)
{
    constexpr int kPairCount = 40;
    BoxCollider2D& hub = Box("Hub", Vector3f(0.0f, 0.0f, 0.0f), Vector2f(1.0f, 1.0f), false);
    std::vector<BoxCollider2D*> others;
    // Unit boxes 3 apart never overlap, and no step runs, so the table holds just the pairs begun
    // below.
    for (int i = 0; i < kPairCount; ++i)
        others.push_back(
            &Box("Other", Vector3f(3.0f * static_cast<float>(i + 1), 0.0f, 0.0f), Vector2f(1.0f, 1.0f), false));
    EXPECT_EQ(CollisionListener2D::kLeastBucketCount, Listener().GetBucketCount());
    for (BoxCollider2D* other : others)
        Listener().BeginPair(*hub.GetFixture(0), *other->GetFixture(0), true);
    EXPECT_EQ(static_cast<uint32_t>(kPairCount), Listener().GetEntryCount());
    // With 64 buckets the half would be 32, too few for 40 entries; with 128 it is 64.
    EXPECT_EQ(128u, Listener().GetBucketCount()) << "entries stay below half of the buckets";
    // Looked up in the opposite order to the one they were begun in, so the hash and the
    // comparison must both ignore the order.
    for (BoxCollider2D* other : others)
        ASSERT_NE(nullptr, Listener().FindRecord(*other, hub)) << "every entry is found after the growth";

    // Starts at 1 to leave the first pair in place. None of these was reported, so each EndPair
    // erases its record at once and 40 entries become 1.
    for (size_t i = 1; i < others.size(); ++i)
        Listener().EndPair(*hub.GetFixture(0), *others[i]->GetFixture(0));
    EXPECT_EQ(1u, Listener().GetEntryCount());
    EXPECT_EQ(128u, Listener().GetBucketCount()) << "erasing never resizes";
    BoxCollider2D& late = Box("Late", Vector3f(-3.0f, 0.0f, 0.0f), Vector2f(1.0f, 1.0f), false);
    // Adding is what resizes, downwards too: this second entry finds a nearly empty table and
    // brings it back to its least size. The two lookups below check that the old and the new entry
    // both survive the move.
    Listener().BeginPair(*hub.GetFixture(0), *late.GetFixture(0), true);
    EXPECT_EQ(CollisionListener2D::kLeastBucketCount, Listener().GetBucketCount());
    EXPECT_NE(nullptr, Listener().FindRecord(hub, *others[0]));
    EXPECT_NE(nullptr, Listener().FindRecord(hub, late));

    // As the world's end leaves it: no record outlives its colliders.
    Listener().Clear();
    EXPECT_EQ(0u, Listener().GetEntryCount());
    EXPECT_EQ(nullptr, Listener().FindRecord(hub, late));
}
}  // namespace
