// Rect transforms as layout scripts use them: corners in local and world
// space, anchoring to a parent edge, sizing under the current anchors, the
// driven-properties event the engine fires, and the tracker that records
// nothing.
#include <string>
#include <vector>

#include "Managed/Engine/DrivenRectTransformTracker.h"
#include "Managed/Engine/Quaternion.h"
#include "Tests/Managed/Engine/ValueTestSupport.h"
#include "UICanvasTestFixture.h"

namespace
{
using MoxelEngine::RectTransform;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using ostrac::Array;
using ostrac::Ref;
using Edge = RectTransform::Edge;
using Axis = RectTransform::Axis;

// Adds a panel of known size to the canvas fixture, so that tests can state expected corners as
// plain numbers. The driven-properties fixture further down builds on it too.
class RectTransformScriptTest : public UICanvasTest
{
protected:
    // A root element whose rectangle is (-50, -25) with size 100 x 50.
    Ref<RectTransform> Panel()
    {
        // With no parent rectangle to stretch against, the size delta is the whole size. The pivot
        // sits in the middle, which puts the lower left corner at (-0.5 * 100, -0.5 * 50).
        Ref<RectTransform> panel = Element("Panel", nullptr);
        panel->set_sizeDelta(Vector2(100.0f, 50.0f));
        return panel;
    }
};

TEST_F(RectTransformScriptTest, LocalCornersRunClockwiseFromTheBottomLeft)
{
    Ref<RectTransform> panel = Panel();
    // One element more than the four corners; the marker in the last one shows that the call
    // writes only the first four.
    Array<Vector3> corners = Array<Vector3>::Create(5);
    corners[4] = Vector3(7.0f, 7.0f, 7.0f);
    panel->GetLocalCorners(corners);
    // Bottom left, top left, top right, bottom right.
    const Vector3 expected[] = {{-50.0f, -25.0f, 0.0f}, {-50.0f, 25.0f, 0.0f}, {50.0f, 25.0f, 0.0f}, {50.0f, -25.0f, 0.0f}};
    for (int32_t i = 0; i < 4; ++i)
        ExpectNear(expected[i], corners[i]);
    ExpectNear(Vector3(7.0f, 7.0f, 7.0f), corners[4]);
}

TEST_F(RectTransformScriptTest, WorldCornersAreTheLocalOnesThroughTheTransform)
{
    Ref<RectTransform> panel = Panel();
    panel->set_localScale(Vector3(2.0f, 3.0f, 1.0f));
    // z and w are both the sine and cosine of 45 degrees, which is a turn of 90 degrees taking (x,
    // y) to (-y, x). The scale comes first: (-50, -25) becomes (-100, -75), then (75, -100). The
    // unequal scale factors make a swapped order give another result.
    panel->set_rotation(MoxelEngine::Quaternion(0.0f, 0.0f, 0.70710677f, 0.70710677f));
    panel->set_position(Vector3(10.0f, 20.0f, 5.0f));
    Array<Vector3> local = Array<Vector3>::Create(4);
    Array<Vector3> world = Array<Vector3>::Create(4);
    panel->GetLocalCorners(local);
    panel->GetWorldCorners(world);
    for (int32_t i = 0; i < 4; ++i)
        ExpectNear(panel->TransformPoint(local[i]), world[i]);
    // A quarter turn about z after the scale: local (-50, -25) lands at (10 + 75, 20 - 100).
    ExpectNear(Vector3(85.0f, -80.0f, 5.0f), world[0]);
}

TEST_F(RectTransformScriptTest, ACornerArrayThatIsNullOrShortIsLeftAloneWithOneError)
{
    // Holds the getter as a member pointer, so both getters go through the same checks.
    struct Case
    {
        const char* message;
        void (RectTransform::*get)(const Array<Vector3>&) const;
    };
    const Case cases[] = {
        {"Calling GetLocalCorners with an array that is null or has less than 4 elements.", &RectTransform::GetLocalCorners},
        {"Calling GetWorldCorners with an array that is null or has less than 4 elements.", &RectTransform::GetWorldCorners},
    };
    Ref<RectTransform> panel = Panel();
    for (const Case& c : cases)
    {
        // One element too few; its elements start as zero, so a partial write would be seen below.
        Array<Vector3> shortArray = Array<Vector3>::Create(3);
        // An empty result means that nothing was raised: the mistake is logged, not thrown.
        EXPECT_EQ("", valuetests::Raised([&] { (panel.Get()->*c.get)(shortArray); }));
        EXPECT_EQ("", valuetests::Raised([&] { (panel.Get()->*c.get)(nullptr); }));
        // One error for the short array and one for the null. The messages differ by getter, so
        // the first case does not add to the second's count.
        EXPECT_EQ(2u, m_Log.Count(c.message));
        for (int32_t i = 0; i < 3; ++i)
            ExpectNear(Vector3(0.0f, 0.0f, 0.0f), shortArray[i]);
    }
}

TEST_F(RectTransformScriptTest, AnchoringToAParentEdgeSetsAnchorsSizeAndInset)
{
    struct Case
    {
        Edge edge;
        // Index into the vectors: 0 for x, 1 for y.
        int axis;
        float anchor;
        // Distance from the anchored edge to the pivot. From Left or Bottom it is inset + pivot *
        // size, for Bottom 10 + 25 = 35; from Right or Top it is negative and uses 1 - pivot, for
        // Top -10 - 75 = -85. The edge value 7, which is none of the four, is expected to act as
        // Left.
        float anchoredPosition;
    };
    // Inset 10, size 100, pivot (0.5, 0.25).
    const Case cases[] = {
        {Edge::Right, 0, 1.0f, -10.0f - 0.5f * 100.0f},
        {Edge::Left, 0, 0.0f, 10.0f + 0.5f * 100.0f},
        {Edge::Top, 1, 1.0f, -10.0f - 0.75f * 100.0f},
        {Edge::Bottom, 1, 0.0f, 10.0f + 0.25f * 100.0f},
        {static_cast<Edge>(7), 0, 0.0f, 10.0f + 0.5f * 100.0f},
    };
    Ref<RectTransform> parent = Element("Parent", nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.edge));
        Ref<RectTransform> child = Element("Child", parent.Get());
        child->set_pivot(Vector2(0.5f, 0.25f));
        // Start values that no case expects on the axis it sets, so a field the call failed to
        // write would be noticed, as would a write to the other axis.
        child->set_anchorMin(Vector2(0.3f, 0.3f));
        child->set_anchorMax(Vector2(0.6f, 0.6f));
        child->set_anchoredPosition(Vector2(4.0f, 4.0f));
        child->set_sizeDelta(Vector2(8.0f, 8.0f));
        child->SetInsetAndSizeFromParentEdge(c.edge, 10.0f, 100.0f);

        const int other = 1 - c.axis;
        EXPECT_FLOAT_EQ(c.anchor, child->anchorMin()[c.axis]);
        EXPECT_FLOAT_EQ(c.anchor, child->anchorMax()[c.axis]);
        // Both anchors now lie on the same edge, so the size delta equals the full size.
        EXPECT_FLOAT_EQ(100.0f, child->sizeDelta()[c.axis]);
        EXPECT_FLOAT_EQ(c.anchoredPosition, child->anchoredPosition()[c.axis]);
        // The other axis is left as it was.
        EXPECT_FLOAT_EQ(0.3f, child->anchorMin()[other]);
        EXPECT_FLOAT_EQ(0.6f, child->anchorMax()[other]);
        EXPECT_FLOAT_EQ(8.0f, child->sizeDelta()[other]);
        EXPECT_FLOAT_EQ(4.0f, child->anchoredPosition()[other]);
    }
}

TEST_F(RectTransformScriptTest, SizingUnderCurrentAnchorsTakesTheParentRectangleIntoAccount)
{
    Ref<RectTransform> parent = Element("Parent", nullptr);
    parent->set_sizeDelta(Vector2(800.0f, 600.0f));
    Ref<RectTransform> child = Element("Child", parent.Get());
    // The anchors span half the parent's width, 0.5 * 800 = 400, and none of its height.
    child->set_anchorMin(Vector2(0.25f, 0.5f));
    child->set_anchorMax(Vector2(0.75f, 0.5f));
    child->SetSizeWithCurrentAnchors(Axis::Horizontal, 300.0f);
    // The size delta is what the anchors' span lacks: 300 - 400 = -100.
    EXPECT_FLOAT_EQ(-100.0f, child->sizeDelta().x);
    EXPECT_FLOAT_EQ(300.0f, child->rect().width());
    child->SetSizeWithCurrentAnchors(Axis::Vertical, 40.0f);
    // The vertical anchors coincide, so nothing is subtracted.
    EXPECT_FLOAT_EQ(40.0f, child->sizeDelta().y);
    EXPECT_FLOAT_EQ(-100.0f, child->sizeDelta().x);
}

TEST_F(RectTransformScriptTest, UnderAPlainTransformTheParentSizeIsZero)
{
    Moxel::GameObject& plain = CreateGameObject("Plain", "Transform", nullptr);
    // This object is made directly and not through Element, so its id is added to the fixture's
    // list by hand.
    m_GameObjects.push_back(plain.GetInstanceID());
    Ref<MoxelEngine::Transform> plainTransform = Script<MoxelEngine::Transform>(plain.QueryTransform());
    Ref<RectTransform> child = Element("Child", plainTransform.Get());
    child->set_anchorMin(Vector2(0.0f, 0.0f));
    // The anchors stretch over the full parent, so a parent size other than zero would change the
    // result: 300 - 1 * 0 = 300.
    child->set_anchorMax(Vector2(1.0f, 1.0f));
    EXPECT_EQ("", valuetests::Raised([&] { child->SetSizeWithCurrentAnchors(Axis::Horizontal, 300.0f); }));
    EXPECT_FLOAT_EQ(300.0f, child->sizeDelta().x);

    // The same holds with no parent at all, and neither case raises.
    Ref<RectTransform> root = Element("Root", nullptr);
    root->set_anchorMax(Vector2(1.0f, 1.0f));
    EXPECT_EQ("", valuetests::Raised([&] { root->SetSizeWithCurrentAnchors(Axis::Vertical, 25.0f); }));
    EXPECT_FLOAT_EQ(25.0f, root->sizeDelta().y);
}

TEST_F(RectTransformScriptTest, AnAxisOutsideTheVectorRaisesItsIndexException)
{
    Ref<RectTransform> child = Element("Child", nullptr);
    // A Vector2 has the indices 0 and 1, so 2 is the first one outside. The vector's own exception
    // reaches the caller.
    EXPECT_EQ("IndexOutOfRangeException: Invalid Vector2 index!",
              valuetests::Raised([&] { child->SetSizeWithCurrentAnchors(static_cast<Axis>(2), 1.0f); }));
}

// What the driven-properties handlers saw, in order.
std::vector<std::string> g_Driven;

// Reads the name from the native object behind the script wrapper, so the wrapper's native object
// must still exist.
std::string NameOf(RectTransform* driven)
{
    return static_cast<::Object*>(driven->GetCachedPtr())->GetName();
}

// The prefix tells the two recorders apart, so the list shows both which handler ran and in what
// order.
void RecordFirst(RectTransform* driven)
{
    g_Driven.push_back("first " + NameOf(driven));
}
void RecordSecond(RectTransform* driven)
{
    g_Driven.push_back("second " + NameOf(driven));
}
void Throw(RectTransform*) { ostrac::Raise<ostrac::InvalidOperationException>("layout failed"); }

// The event and the record are both static and outlive a test. The record is emptied before each
// test and the event after it, so no handler carries over into the next test.
class DrivenPropertiesTest : public RectTransformScriptTest
{
protected:
    DrivenPropertiesTest() { g_Driven.clear(); }
    ~DrivenPropertiesTest() override { RectTransform::reapplyDrivenProperties = nullptr; }

    using Handler = RectTransform::ReapplyDrivenProperties;
    // Makes a new delegate on each call, even for the same function.
    static Ref<Handler> Make(void (*function)(RectTransform*)) { return Handler::Create(function); }
};

TEST_F(DrivenPropertiesTest, TheEngineRequestRunsEveryHandlerInTheOrderAdded)
{
    Ref<RectTransform> panel = Panel();
    UI::RectTransform& native = Native<UI::RectTransform>(panel.Get());
    // With no handler added, the request must pass quietly.
    native.SendReapplyDrivenProperties();
    EXPECT_TRUE(g_Driven.empty());

    RectTransform::add_reapplyDrivenProperties(Make(&RecordFirst).Get());
    RectTransform::add_reapplyDrivenProperties(Make(&RecordSecond).Get());
    native.SendReapplyDrivenProperties();
    EXPECT_EQ((std::vector<std::string>{"first Panel", "second Panel"}), g_Driven);

    g_Driven.clear();
    // This delegate is not the object that was added; removal works because delegates over the
    // same function compare equal.
    RectTransform::remove_reapplyDrivenProperties(Make(&RecordFirst).Get());
    native.SendReapplyDrivenProperties();
    EXPECT_EQ((std::vector<std::string>{"second Panel"}), g_Driven);
}

TEST_F(DrivenPropertiesTest, DeactivatingAnElementAsksForTheDrivenValues)
{
    Ref<RectTransform> panel = Panel();
    RectTransform::add_reapplyDrivenProperties(Make(&RecordFirst).Get());
    // No explicit request is sent: switching the object off fires the event, once, before
    // SetActive returns.
    Native<UI::RectTransform>(panel.Get()).GetGameObject().SetActive(false);
    EXPECT_EQ((std::vector<std::string>{"first Panel"}), g_Driven);
}

TEST_F(DrivenPropertiesTest, AThrowingHandlerIsLoggedAndStaysInTheEngineCall)
{
    Ref<RectTransform> panel = Panel();
    RectTransform::add_reapplyDrivenProperties(Make(&Throw).Get());
    // The exception must not leave this call, or the test would end here; its message is found in
    // the log instead.
    Native<UI::RectTransform>(panel.Get()).SendReapplyDrivenProperties();
    EXPECT_TRUE(m_Log.Contains("layout failed"));
}

TEST_F(RectTransformScriptTest, TheTrackerChangesNothing)
{
    Ref<RectTransform> panel = Panel();
    panel->set_anchorMin(Vector2(0.1f, 0.2f));
    MoxelEngine::DrivenRectTransformTracker tracker;
    // The panel is both driver and driven, with every property claimed, yet the values set before
    // must survive both Add and Clear.
    tracker.Add(panel.Get(), panel.Get(), MoxelEngine::DrivenTransformProperties::All);
    tracker.Clear();
    ExpectNear(Vector2(0.1f, 0.2f), panel->anchorMin());
    ExpectNear(Vector2(100.0f, 50.0f), panel->sizeDelta());
}
}  // namespace
