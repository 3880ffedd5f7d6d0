// The widget base on the engine's objects: what marks a widget changed, its
// pixel snapping and pivot offsets, the layer check, leaving a panel that no
// longer watches its parents, and its node's change test.
#include <gtest/gtest.h>

#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Core/UINode.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "ToolkitFixture.h"

using MoxelEngine::Color;
using MoxelEngine::GameObject;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using ostrac::Ref;
using toolkit::UIPanel;
using toolkit::UIWidget;
using Pivot = toolkit::UIWidget::Pivot;

namespace
{
// Gives each test its own root, a panel object one level below it and one material, since the
// framework builds the fixture anew for every test. The panel sits on a child so that a widget can
// also be put beside it, under the root but outside any panel, or be moved away to a second root.
class UIWidgetTest : public ToolkitTest
{
protected:
    UIWidgetTest()
    {
        m_Root = Create("UI Root");
        m_Panel = Child(m_Root, "Panel")->AddComponent<UIPanel>();
        m_Material = NewMaterial("Atlas");
    }

    // Adds a new quad under the panel on each call, so a loop that calls it leaves the earlier
    // quads in place. All of them share the one material.
    Ref<TestQuad> Quad(const char* name = "Quad") { return AddQuad(m_Panel->gameObject(), name, m_Material); }

    Ref<GameObject> m_Root;
    Ref<UIPanel> m_Panel;
    Ref<MoxelEngine::Material> m_Material;
};

// The fill counter shows whether a setter marked the widget changed. Each setter is followed by a
// frame because the refill is counted only once a frame has run. White equals the colour the quad
// already has, so the count stays at 1; the alpha and the pivot then add one each.
TEST_F(UIWidgetTest, AnEqualColourLeavesTheWidgetAloneAndAlphaRefillsIt)
{
    const Ref<TestQuad> quad = Quad();
    Frame();
    ASSERT_EQ(1, quad->fills);
    quad->set_color(Color(1.0f, 1.0f, 1.0f, 1.0f));
    Frame();
    EXPECT_EQ(1, quad->fills);
    quad->set_alpha(0.5f);
    Frame();
    EXPECT_EQ(2, quad->fills);
    quad->set_pivot(Pivot::TopLeft);
    Frame();
    EXPECT_EQ(3, quad->fills);
}

// Setting a depth must not search for a panel or create one: the value reads back as 3 and the
// widget still has no live panel.
TEST_F(UIWidgetTest, DepthWithoutAPanelIsOnlyStored)
{
    const Ref<TestQuad> quad = Child(m_Root, "Loose")->AddComponent<TestQuad>();
    quad->set_depth(3);
    EXPECT_EQ(3, quad->depth());
    EXPECT_FALSE(toolkit::Alive(quad->panel()));
}

// An axis is rounded to a half pixel only when the pivot is centred on it and the size there is
// odd. With Left, the height 3 turns 7.2 into 7.5; with TopLeft the same height leaves y on a
// whole pixel. Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3. A width of -5
// does not count as odd, so 1.5 becomes 2. The z scale ends as 1.
TEST_F(UIWidgetTest, PixelSnappingRoundsScaleAndCentresOddSizesOnHalfPixels)
{
    struct Case
    {
        Pivot pivot;
        Vector3 scale, position;
        Vector3 snappedScale, snappedPosition;
    };
    const Case kCases[] = {
        {Pivot::Center, {5, 4, 3}, {10.3f, 7.6f, 2.4f}, {5, 4, 1}, {10.5f, 8, 2}},
        {Pivot::Left, {4, 3, 1}, {0, 7.2f, 0}, {4, 3, 1}, {0, 7.5f, 0}},
        {Pivot::TopLeft, {5.5f, 3, 1}, {2.5f, -2.5f, 0}, {6, 3, 1}, {3, -3, 0}},
        {Pivot::Bottom, {-5, 2, 1}, {1.5f, 0, 0}, {-5, 2, 1}, {2, 0, 0}},
    };
    for (const Case& c : kCases)
    {
        const Ref<TestQuad> quad = Quad();
        quad->set_pivot(c.pivot);
        const Ref<MoxelEngine::Transform> t = quad->transform();
        t->set_localScale(c.scale);
        t->set_localPosition(c.position);
        quad->MakePixelPerfect();
        EXPECT_EQ(c.snappedScale, t->localScale()) << static_cast<int>(c.pivot);
        const Vector3 position = t->localPosition();
        EXPECT_FLOAT_EQ(c.snappedPosition.x, position.x) << static_cast<int>(c.pivot);
        EXPECT_FLOAT_EQ(c.snappedPosition.y, position.y) << static_cast<int>(c.pivot);
        EXPECT_FLOAT_EQ(c.snappedPosition.z, position.z) << static_cast<int>(c.pivot);
    }
}

TEST_F(UIWidgetTest, PivotOffsetsPutThePivotOnTheOrigin)
{
    // Indexed by the pivot's numeric value, so the rows must follow the enumeration's order up to
    // BottomRight. The x offset runs 0, -0.5, -1 from left to right and y runs 0, 0.5, 1 from top
    // to bottom.
    const Vector2 kOffsets[] = {{0, 0},     {-0.5f, 0}, {-1, 0},    {0, 0.5f}, {-0.5f, 0.5f},
                                {-1, 0.5f}, {0, 1},     {-0.5f, 1}, {-1, 1}};
    const Ref<TestQuad> quad = Quad();
    for (int pivot = 0; pivot <= static_cast<int>(Pivot::BottomRight); ++pivot)
    {
        quad->set_pivot(static_cast<Pivot>(pivot));
        EXPECT_EQ(kOffsets[pivot], quad->pivotOffset()) << pivot;
    }
}

TEST_F(UIWidgetTest, AStoredPivotOutsideTheEnumerationReadsAsTheCentre)
{
    const Ref<TestQuad> quad = Quad();
    // The value is written straight into the object at the field's reflected offset, bypassing
    // set_pivot, as stored data could hold it. The write takes the field to be 32 bits wide. 9 is
    // the first value past the nine known pivots.
    const ostrac::Field* field = ostrac::ClassOf<UIWidget>()->FindField("mPivot");
    ASSERT_NE(nullptr, field);
    for (const int32_t stored : {9, -1, 1000})
    {
        *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(quad.Get()) + field->GetOffset()) = stored;
        EXPECT_EQ(Vector2(-0.5f, 0.5f), quad->pivotOffset()) << stored;
    }
}

// The lower depth sorts first. "Low" keeps the depth it was made with, which must be below 2 for
// the first two checks to hold.
TEST_F(UIWidgetTest, CompareFuncOrdersByDepth)
{
    const Ref<TestQuad> low = Quad("Low");
    const Ref<TestQuad> high = Quad("High");
    high->set_depth(2);
    EXPECT_EQ(-1, UIWidget::CompareFunc(low, high));
    EXPECT_EQ(1, UIWidget::CompareFunc(high, low));
    low->set_depth(2);
    EXPECT_EQ(0, UIWidget::CompareFunc(low, high));
}

TEST_F(UIWidgetTest, AWidgetOnAnotherLayerIsMovedToItsPanelsWithAWarning)
{
    m_Panel->gameObject()->set_layer(10);
    const Ref<TestQuad> quad = Quad();
    // Set explicitly, so that the layers differ whatever layer the quad was given when it was
    // added under the panel.
    quad->gameObject()->set_layer(0);
    Frame();
    EXPECT_EQ(10, quad->gameObject()->layer());
    EXPECT_EQ(1u, m_Log.Count(UIWidget::kLayerWarning));
}

TEST_F(UIWidgetTest, MovedUnderAnotherHierarchyTheWidgetLeavesItsPanel)
{
    const Ref<TestQuad> quad = Quad();
    // The frame lets the panel take the quad into its list; without it the later count of 0 would
    // prove nothing.
    Frame();
    ASSERT_EQ(1, m_Panel->widgets().size);
    const Ref<GameObject> otherRoot = Create("Other Root");
    const Ref<UIPanel> otherPanel = Child(otherRoot, "Other Panel")->AddComponent<UIPanel>();
    quad->transform()->set_parent(otherPanel->transform().Get());
    // The new parent alone is not what the test relies on: CheckParent is called by hand, and it
    // both takes the widget off the old panel's list and drops its material.
    quad->CheckParent();
    EXPECT_EQ(0, m_Panel->widgets().size);
    EXPECT_FALSE(toolkit::Alive(quad->material()));

    // Staying under its panel changes nothing.
    const Ref<TestQuad> staying = Quad("Staying");
    staying->CheckParent();
    EXPECT_TRUE(toolkit::Alive(staying->material()));
    EXPECT_EQ(m_Panel.Get(), staying->panel().Get());
}

// The two tests of alpha differ exactly at the limit: the node needs more than kActiveAlpha, while
// the panel's culling accepts the limit itself. HasChanged also remembers the state it saw, so the
// order of the calls matters.
TEST_F(UIWidgetTest, ANodeAtTheVisibleAlphaCountsAsInactiveButCullingStillShowsIt)
{
    const Ref<TestQuad> quad = Quad();
    quad->set_alpha(toolkit::UINode::kActiveAlpha);
    toolkit::UINode node(quad->transform());
    node.widget = quad;
    // A fresh node counts as inactive, and a widget at the limit is inactive too, so there is no
    // change to report.
    EXPECT_FALSE(node.HasChanged());
    EXPECT_TRUE(m_Panel->IsVisible(*quad));

    quad->set_alpha(0.5f);
    EXPECT_TRUE(node.HasChanged());
    EXPECT_TRUE(node.lastActive);
    // The call before has stored the active state, so a second call with nothing altered reports
    // no change.
    EXPECT_FALSE(node.HasChanged());
    quad->transform()->set_localPosition(Vector3(1, 0, 0));
    EXPECT_TRUE(node.HasChanged());

    quad->set_alpha(0.0005f);
    EXPECT_FALSE(m_Panel->IsVisible(*quad));
}
}  // namespace
