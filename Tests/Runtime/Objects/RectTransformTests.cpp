// RectTransform: defaults, anchor layout, moves turned into anchored
// positions, children following their parent, and re-parenting that keeps
// the rectangle.
#include <gtest/gtest.h>

#include "Runtime/Objects/ObjectTypeTree.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "ObjectTransferRunner.h"
#include "Runtime/Serialize/Transfer.h"
#include "TestScene.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

using Moxel::GameObject;

namespace
{
// Keeps the instance IDs of the game objects its tests create by class name, so that TearDown can
// destroy the roots among them.
class RectTransformTest : public TestScene
{
protected:
    // A game object whose transform is a RectTransform.
    UI::RectTransform& MakeRect(const char* name, GameObject* parent = nullptr)
    {
        // The class names form a variadic list that nullptr ends.
        GameObject& gameObject = CreateGameObject(name, "RectTransform", nullptr);
        Remember(gameObject);
        auto* rect = IsRectTransform(gameObject.QueryTransform());
        // Passing false leaves out the step that keeps the old placement, so the rectangle is laid
        // out under its parent from its own anchors and size.
        if (parent != nullptr)
            SetParent(*rect, parent->QueryTransform(), false);
        return *rect;
    }

    // Stores the ID and not the address: a test may destroy the object itself, and TearDown can
    // then still look the ID up.
    void Remember(GameObject& gameObject) { m_Rects.push_back(gameObject.GetInstanceID()); }

    void TearDown() override
    {
        for (int32_t id : m_Rects)
        {
            // An ID whose object is gone gives null. The cast below passes null through, so
            // testing after it is enough.
            Object* object = Object::IDToPointer(id);
            auto* gameObject = static_cast<GameObject*>(object);
            // Only an object without a parent is destroyed here. One that still hangs under
            // another transform is skipped, as is the case for a panel under a plain root.
            if (gameObject != nullptr && gameObject->QueryTransform()->GetParent() == nullptr)
                DestroyObjectWithChecks(object, false);
        }
        TestScene::TearDown();
    }

private:
    std::vector<int32_t> m_Rects;
};

// Compares the corner and the size field by field, so a failure names the value that is off.
// EXPECT_FLOAT_EQ allows four units in the last place.
void ExpectRect(const Rectf& rect, float x, float y, float width, float height)
{
    EXPECT_FLOAT_EQ(rect.x, x);
    EXPECT_FLOAT_EQ(rect.y, y);
    EXPECT_FLOAT_EQ(rect.width, width);
    EXPECT_FLOAT_EQ(rect.height, height);
}
}  // namespace

// A plain transform has no rectangle to offer, so both anchors fall on its origin and the size
// delta alone gives the size.
TEST_F(RectTransformTest, UnderAPlainTransformTheDefaultsGiveACentredSquare)
{
    GameObject& root = Make("Root");
    UI::RectTransform& rect = MakeRect("Panel", &root);
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(100.0f, 100.0f));
    EXPECT_EQ(rect.GetPivot(), Vector2f(0.5f, 0.5f));
    EXPECT_EQ(rect.GetAnchorMin(), Vector2f(0.5f, 0.5f));
    // The corner is the anchor point minus pivot times size: 0 - 0.5 * 100 = -50 on both axes.
    ExpectRect(rect.CalculateRectInParent(), -50.0f, -50.0f, 100.0f, 100.0f);
    ExpectRect(rect.GetRect(), -50.0f, -50.0f, 100.0f, 100.0f);
    // The local position is that of the pivot, which lies on the parent's origin, and not that of
    // the corner.
    EXPECT_EQ(rect.GetLocalPosition(), Vector3f(0.0f, 0.0f, 0.0f));
}

// Once the anchors are apart, the size is the parent's size times the anchor span, plus the size
// delta.
TEST_F(RectTransformTest, StretchedAnchorsFillTheParentRectangle)
{
    UI::RectTransform& parent = MakeRect("Parent");
    parent.SetSizeDelta(Vector2f(200.0f, 100.0f));
    UI::RectTransform& child = MakeRect("Child", parent.GetGameObjectPtr());
    child.SetAnchorMin(Vector2f(0.0f, 0.0f));
    child.SetAnchorMax(Vector2f(1.0f, 1.0f));
    // The default delta of 100 would be added to the stretched size and give 300 by 200, so it has
    // to be zero for an exact fill.
    child.SetSizeDelta(Vector2f(0.0f, 0.0f));
    // Width 200 * (1 - 0) + 0 = 200, and the corner relative to the pivot is -0.5 * 200 = -100.
    ExpectRect(child.GetRect(), -100.0f, -50.0f, 200.0f, 100.0f);
    EXPECT_EQ(child.GetLocalPosition(), Vector3f(0.0f, 0.0f, 0.0f));

    // Growing the parent updates the stretched child.
    parent.SetSizeDelta(Vector2f(300.0f, 100.0f));
    // No setter of the child ran in between. Its width follows the parent to 300 and its corner
    // moves to -0.5 * 300 = -150.
    ExpectRect(child.GetRect(), -150.0f, -50.0f, 300.0f, 100.0f);
}

TEST_F(RectTransformTest, MovingTheLocalPositionMovesTheAnchoredPosition)
{
    GameObject& root = Make("Root");
    UI::RectTransform& rect = MakeRect("Panel", &root);
    rect.GetRect();
    rect.SetLocalPosition(Vector3f(10.0f, 0.0f, 0.0f));
    // Both anchors lie on the parent's origin, so the anchored position equals the local one: 10 -
    // 0 = 10. The move must change neither the size nor the position that was asked for.
    EXPECT_FLOAT_EQ(rect.GetAnchoredPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(rect.GetRect().width, 100.0f);
    EXPECT_EQ(rect.GetLocalPosition(), Vector3f(10.0f, 0.0f, 0.0f));
}

TEST_F(RectTransformTest, ResetRestoresTheDefaults)
{
    UI::RectTransform& rect = MakeRect("Panel");
    // Values away from the defaults, so that Reset has something to restore.
    rect.SetPivot(Vector2f(0.0f, 1.0f));
    rect.SetSizeDelta(Vector2f(3.0f, 4.0f));
    rect.Reset();
    EXPECT_EQ(rect.GetPivot(), Vector2f(0.5f, 0.5f));
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(100.0f, 100.0f));
    EXPECT_EQ(rect.GetAnchoredPosition(), Vector2f(0.0f, 0.0f));
}

// The new parent differs from the old one in size, position and scale, so carrying the local
// values over unchanged would fail the checks.
TEST_F(RectTransformTest, ReparentingWithKeepKeepsSizeAndWorldPosition)
{
    UI::RectTransform& first = MakeRect("First");
    first.SetSizeDelta(Vector2f(400.0f, 400.0f));
    UI::RectTransform& second = MakeRect("Second");
    second.SetLocalPosition(Vector3f(30.0f, 20.0f, 0.0f));
    second.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    UI::RectTransform& moved = MakeRect("Moved", first.GetGameObjectPtr());
    moved.SetAnchorMin(Vector2f(0.0f, 0.0f));
    moved.SetAnchorMax(Vector2f(1.0f, 1.0f));
    // With stretched anchors the size is 400 * 1 - 100 = 300 on each axis.
    moved.SetSizeDelta(Vector2f(-100.0f, -100.0f));
    const Rectf before = moved.GetRect();
    // The pivot sits at the world origin while the new parent is at (30, 20), so an unchanged
    // local position would show up as a shift.
    const Vector3f worldBefore = moved.GetPosition();

    ASSERT_TRUE(SetParent(moved, &second, true));
    // The size is compared in the rectangle's own units, so the new parent's scale of 2 does not
    // enter it. The new parent is 100 wide, so with the anchors still stretched a width of 300
    // takes a size delta of 200.
    EXPECT_NEAR(moved.GetRect().width, before.width, 1e-3f);
    EXPECT_NEAR(moved.GetRect().height, before.height, 1e-3f);
    EXPECT_NEAR(moved.GetPosition().x, worldBefore.x, 1e-3f);
    EXPECT_NEAR(moved.GetPosition().y, worldBefore.y, 1e-3f);
}

TEST_F(RectTransformTest, ResettingNextToASpriteRendererTakesTheSpriteSize)
{
    GameObject& gameObject = CreateGameObject("Icon", "RectTransform", "SpriteRenderer", nullptr);
    // This object is not made by MakeRect, so it has to be entered for TearDown by hand.
    Remember(gameObject);
    auto& rect = *IsRectTransform(gameObject.QueryTransform());
    auto& renderer = *static_cast<SpriteRenderer*>(gameObject.QueryComponentExactClassID(SpriteRenderer::kClassID));

    // Without a sprite the size falls back to one unit, not to the 100 that Reset gives.
    rect.SmartReset();  // no sprite
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(1.0f, 1.0f));

    Sprite* sprite = ProduceObject<Sprite>();
    ScopedObject keep(sprite);
    // The sprite's size is expected to come out divided by 100: 200 by 100 becomes 2 by 1.
    sprite->SetRect(Rectf{0.0f, 0.0f, 200.0f, 100.0f});
    sprite->SetOffset(Vector2f(-50.0f, 0.0f));
    renderer.SetSprite(sprite->GetInstanceID());
    rect.SmartReset();
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(2.0f, 1.0f));
    // The sprite's offset moves the pivot from the centre by its share of the size: 0.5 + -50 /
    // 200 = 0.25. The vertical offset is zero, so y stays at 0.5.
    EXPECT_FLOAT_EQ(rect.GetPivot().x, 0.25f);
    EXPECT_FLOAT_EQ(rect.GetPivot().y, 0.5f);
}

// Pins the flags and the order of the nodes, so adding, moving or re-flagging a field in the
// transform or the rectangle fails here.
TEST_F(RectTransformTest, TypeTreeMarksTheNodesOfTheMathValues)
{
    UI::RectTransform& rect = MakeRect("Tree");
    TypeTree tree;
    GenerateTypeTree(static_cast<Object&>(rect), tree, kNoTransferInstructionFlags);
    const std::vector<std::string> lines = DescribeTypeTree(tree);
    // After the transform's 26 nodes come the rectangle's own fields.
    ASSERT_EQ(26u + 5 * 3, lines.size());
    EXPECT_EQ(" m_LocalRotation Quaternionf 0x200800", lines[4]);
    EXPECT_EQ("  w float 0x200800", lines[8]);
    EXPECT_EQ(" m_LocalScale Vector3f 0x200800", lines[13]);
    EXPECT_EQ(" m_Father PPtr<Transform> 0x10001", lines[23]);
    // Relies on the ASSERT on the line count above: with fewer than 26 lines the start iterator
    // would lie past the end.
    const std::vector<std::string> own(lines.begin() + 26, lines.end());
    const std::vector<std::string> expected = {
        " m_AnchorMin Vector2f 0x200000",        "  x float 0x200000", "  y float 0x200000",
        " m_AnchorMax Vector2f 0x200000",        "  x float 0x200000", "  y float 0x200000",
        " m_AnchoredPosition Vector2f 0x200000", "  x float 0x200000", "  y float 0x200000",
        " m_SizeDelta Vector2f 0x200000",        "  x float 0x200000", "  y float 0x200000",
        " m_Pivot Vector2f 0x200000",            "  x float 0x200000", "  y float 0x200000",
    };
    EXPECT_EQ(expected, own);
}

namespace
{
// A rectangle as older data stored it, with its anchored position under its old name.
struct StoredOldRectTransform
{
    static const char* GetTypeString() { return "RectTransform"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The macro stores a value under its member's name, so these member names are the field
        // names in the stored data.
        TRANSFER(m_AnchorMin);
        TRANSFER(m_Position);
    }
    // Both values differ from the defaults of a new RectTransform, so finding them after the read
    // proves that they were read.
    Vector2f m_AnchorMin{0.25f, 0.75f};
    Vector2f m_Position{12.0f, -3.0f};
};
}  // namespace

TEST_F(RectTransformTest, TheOldNameOfTheAnchoredPositionIsRead)
{
    UI::RectTransform& rect = MakeRect("Old");
    StoredOldRectTransform stored;
    // The form holds the bytes together with the type tree that describes them. The converting
    // read finds fields by that tree, which is why two fields in a different layout can be read
    // into the full type.
    const StoredForm form = Store(stored, false);
    MemoryCacheReader reader(form.bytes);
    ConvertingReadTransfer transfer(form.tree.Root(), 0, kNoTransferInstructionFlags, kMemBaseObjectId);
    transfer.GetCachedReader().InitRead(reader, 0, form.bytes.size());
    rect.VirtualTransferConvertingRead(transfer);
    transfer.GetCachedReader().End();
    // The stored m_Position arrives as the anchored position.
    EXPECT_EQ(Vector2f(12.0f, -3.0f), rect.GetAnchoredPosition());
    EXPECT_EQ(Vector2f(0.25f, 0.75f), rect.GetAnchorMin());
    // Not stored: kept.
    EXPECT_EQ(Vector2f(100.0f, 100.0f), rect.GetSizeDelta());
}

// Each component is compared on its own, within a millionth of the larger
// magnitude or 8e-5 near zero; a value within that changes nothing.
TEST_F(RectTransformTest, EverySetterIgnoresAValueWithinRoundingOfTheStoredOne)
{
    using Getter = const Vector2f& (UI::RectTransform::*)() const;
    using Setter = void (UI::RectTransform::*)(const Vector2f&);
    // Pairs each property's getter with its setter as member pointers, so that one loop can run
    // the same cases on all of them.
    struct Field
    {
        const char* name;
        Getter get;
        Setter set;
    };
    const Field fields[] = {
        {"anchorMin", &UI::RectTransform::GetAnchorMin, &UI::RectTransform::SetAnchorMin},
        {"anchorMax", &UI::RectTransform::GetAnchorMax, &UI::RectTransform::SetAnchorMax},
        {"anchoredPosition", &UI::RectTransform::GetAnchoredPosition, &UI::RectTransform::SetAnchoredPosition},
        {"sizeDelta", &UI::RectTransform::GetSizeDelta, &UI::RectTransform::SetSizeDelta},
        {"pivot", &UI::RectTransform::GetPivot, &UI::RectTransform::SetPivot},
    };
    struct Case
    {
        Vector2f from;
        Vector2f to;
        // True if the second value must replace the first, false if the setter must ignore it.
        bool stored;
    };
    // Near zero 7e-5 is under the limit of 8e-5 and 1e-4 is over it. At 1000 the limit is 1000 *
    // 1e-6 = 0.001, so a step of 0.0005 is ignored and one of 0.01 is stored. The pair of 5e-5
    // steps adds up to 1e-4 but passes as equal, because each component is judged alone.
    const Case cases[] = {
        {{0.0f, 0.0f}, {7e-5f, 0.0f}, false},      {{1000.0f, 0.0f}, {1000.0005f, 0.0f}, false},
        {{0.0f, 0.0f}, {5e-5f, 5e-5f}, false},     {{0.0f, 0.0f}, {0.0f, 1e-4f}, true},
        {{1000.0f, 0.0f}, {1000.01f, 0.0f}, true}, {{0.0f, 0.0f}, {0.25f, 0.0f}, true},
    };
    GameObject& root = Make("Root");
    UI::RectTransform& rect = MakeRect("Panel", &root);
    for (const Field& field : fields)
    {
        // The setters under test also prepare each case. Going through (-1, -1) first makes sure
        // the starting value is stored, since it could otherwise lie within rounding of what the
        // previous case left behind.
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << field.name << " (" << c.from.x << ", " << c.from.y << ") to (" << c.to.x
                                            << ", " << c.to.y << ")");
            (rect.*field.set)(Vector2f(-1.0f, -1.0f));
            (rect.*field.set)(c.from);
            // Taken between the two values, so an ignored one is also shown to leave the layout as
            // it was.
            const Rectf before = rect.GetRect();
            (rect.*field.set)(c.to);
            EXPECT_EQ((rect.*field.get)(), c.stored ? c.to : c.from);
            if (!c.stored)
                ExpectRect(rect.GetRect(), before.x, before.y, before.width, before.height);
        }
    }
}
