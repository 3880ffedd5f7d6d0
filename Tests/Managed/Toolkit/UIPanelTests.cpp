// Panels on the engine's meshes: one rebuild per changed material, quads in
// depth order, draw calls made and destroyed, parents moved without refills,
// static widgets, layers, and nodes kept while a widget or a watched child
// still needs them.
#include <gtest/gtest.h>

#include <vector>

#include "Managed/Engine/MeshFilter.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Core/UIDrawCall.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Numerics/Vector3.h"
#include "ToolkitFixture.h"

using MoxelEngine::GameObject;
using MoxelEngine::Vector3;
using ostrac::Ref;
using toolkit::UIDrawCall;
using toolkit::UIPanel;

namespace
{
// Drives a UIPanel with TestQuad widgets through whole frames and judges it by what reaches the
// mesh: how often each quad was filled, the instance ID of the latest mesh, and the x positions
// read back from its vertices. The quads all share one material, so the panel is expected to hold
// one draw call at most. Each test changes something, runs Frame so that the panel updates, and
// only then reads the result.
class UIPanelTest : public ToolkitTest
{
protected:
    UIPanelTest()
    {
        m_Root = Create("UI Root");
        m_Panel = Child(m_Root, "Panel")->AddComponent<UIPanel>();
        m_Material = NewMaterial("Atlas");
    }

    // The position is local to the parent, which is the panel's own object unless one is given. A
    // quad at 10 under a group moved to 100 therefore shows up at 110 in the mesh, plus kCorner.
    Ref<TestQuad> Quad(const char* name, float x = 0.0f, int32_t depth = 0, Ref<GameObject> parent = nullptr)
    {
        const Ref<TestQuad> quad = AddQuad(parent ? parent : m_Panel->gameObject(), name, m_Material, depth);
        quad->transform()->set_localPosition(Vector3(x, 0, 0));
        return quad;
    }
    Ref<UIDrawCall> OnlyDrawCall()
    {
        const toolkit::BetterList<Ref<UIDrawCall>>& calls = m_Panel->drawCalls();
        // Null unless there is exactly one draw call, so an unexpected second one fails a test
        // just as a missing one does.
        return calls.size == 1 ? calls[0] : Ref<UIDrawCall>();
    }
    // A different ID means another mesh has become current, which is how the tests notice a
    // rebuild. Zero stands for having no single draw call, so check for it before comparing two
    // IDs.
    int32_t LatestMeshID()
    {
        const Ref<UIDrawCall> call = OnlyDrawCall();
        return call ? call->latestMesh()->GetInstanceID() : 0;
    }
    // The x of each quad's first corner in the latest mesh, in mesh order.
    std::vector<float> QuadXs()
    {
        std::vector<float> xs;
        const Ref<UIDrawCall> call = OnlyDrawCall();
        if (!call)
            return xs;
        const ::Mesh& mesh = *NativeOf<::Mesh>(call->latestMesh().Get());
        // The buffer must have its full size before GetVertices writes through the bare pointer.
        std::vector<Vector3f> vertices(static_cast<size_t>(mesh.GetVertexCount()));
        mesh.GetVertices(vertices.data());
        // Four vertices to a quad, so indices 0, 4, 8 and so on are the first corners. A widget
        // with another vertex count would throw off every entry after it.
        for (size_t i = 0; i < vertices.size(); i += 4)
            xs.push_back(vertices[i].x);
        return xs;
    }

    Ref<GameObject> m_Root;
    Ref<UIPanel> m_Panel;
    Ref<MoxelEngine::Material> m_Material;
};

// A TestQuad's first corner sits half its width right of its origin.
constexpr float kCorner = 0.5f;

TEST_F(UIPanelTest, AnAddedWidgetRebuildsItsMaterialOnceWithoutRefillingTheOthers)
{
    const Ref<TestQuad> first = Quad("First", 0, 3);
    Frame();
    Frame();
    // Taken after two frames; the idle frame that follows must then leave the mesh alone.
    const int32_t settled = LatestMeshID();
    ASSERT_NE(0, settled);
    Frame();
    EXPECT_EQ(settled, LatestMeshID());

    // Registered later but at depth 1 against 3, so it can come first in the mesh only through
    // sorting.
    const Ref<TestQuad> second = Quad("Second", 100, 1);
    Frame();
    EXPECT_NE(settled, LatestMeshID());
    // The first quad moves to second place in the mesh, yet its count stays at 1: the rebuild
    // reuses the geometry it already had.
    EXPECT_EQ(1, first->fills);
    EXPECT_EQ(1, second->fills);
    // Sorted: the lower depth first.
    EXPECT_EQ((std::vector<float>{100 + kCorner, kCorner}), QuadXs());
    const int32_t rebuilt = LatestMeshID();
    Frame();
    EXPECT_EQ(rebuilt, LatestMeshID());
}

TEST_F(UIPanelTest, QuadsFollowDepthThenRegistrationOrder)
{
    // A and B tie at depth 2 and keep their order of registration, while C, registered last, goes
    // first with depth 1. That gives 200, 0, 100.
    Quad("A", 0, 2);
    Quad("B", 100, 2);
    Quad("C", 200, 1);
    Frame();
    EXPECT_EQ((std::vector<float>{200 + kCorner, kCorner, 100 + kCorner}), QuadXs());
}

TEST_F(UIPanelTest, TheLastWidgetGoneDestroysTheDrawCallAtTheNextUpdate)
{
    const Ref<TestQuad> quad = Quad("Only");
    Frame();
    const Ref<UIDrawCall> call = OnlyDrawCall();
    ASSERT_TRUE(call);
    EXPECT_EQ("_UIDrawCall [Atlas]", ostrac::Utf8(call->gameObject()->name()));
    quad->set_enabled(false);
    Frame();
    // The Ref still points to the managed object after the engine has destroyed it, so a null test
    // would not notice; Alive does.
    EXPECT_FALSE(toolkit::Alive(call));
    EXPECT_EQ(0, m_Panel->drawCalls().size);
}

TEST_F(UIPanelTest, AMovedParentReTransformsItsWidgetsWithoutFillingThem)
{
    const Ref<GameObject> group = Child(m_Panel->gameObject(), "Group");
    const Ref<TestQuad> quads[] = {Quad("A", 0, 0, group), Quad("B", 10, 0, group), Quad("C", 20, 0, group)};
    Frame();
    group->transform()->set_localPosition(Vector3(100, 0, 0));
    Frame();
    // The fill count proves that the panel transformed the stored geometry again, as the new x
    // values alone could also come from a refill.
    for (const Ref<TestQuad>& quad : quads)
        EXPECT_EQ(1, quad->fills);
    EXPECT_EQ((std::vector<float>{100 + kCorner, 110 + kCorner, 120 + kCorner}), QuadXs());
}

TEST_F(UIPanelTest, StaticWidgetsMoveOnlyWhenAWidgetIsAdded)
{
    m_Panel->widgetsAreStatic = true;
    const Ref<TestQuad> quad = Quad("Still");
    Frame();
    quad->transform()->set_localPosition(Vector3(50, 0, 0));
    Frame();
    // The move to 50 is not picked up yet, as no widget has been added since.
    EXPECT_EQ((std::vector<float>{kCorner}), QuadXs());
    Quad("Newcomer", 300, 1);
    Frame();
    // The newcomer's arrival brings in the older move as well, from 0.5 to 50.5. Still comes first
    // with depth 0 against 1.
    EXPECT_EQ((std::vector<float>{50 + kCorner, 300 + kCorner}), QuadXs());
}

TEST_F(UIPanelTest, ALayerChangeMovesDescendantsAndDrawCallsInTheSameFrame)
{
    const Ref<GameObject> group = Child(m_Panel->gameObject(), "Group");
    const Ref<TestQuad> quad = Quad("Quad", 0, 0, group);
    // A nested panel marks where the outer panel's layer stops spreading; its object must keep
    // layer 0.
    const Ref<GameObject> ownPanel = Child(group, "Own Panel");
    ownPanel->AddComponent<UIPanel>();
    Frame();
    m_Panel->gameObject()->set_layer(10);
    Frame();
    EXPECT_EQ(10, group->layer());
    EXPECT_EQ(10, quad->gameObject()->layer());
    // The draw call lives on an object of its own, so its layer has to be passed on separately
    // from the widgets' layers.
    EXPECT_EQ(10, OnlyDrawCall()->gameObject()->layer());
    EXPECT_EQ(0, ownPanel->layer());
}

TEST_F(UIPanelTest, FindWithoutAParentCreatesNothing)
{
    const Ref<GameObject> alone = Create("Alone");
    EXPECT_FALSE(toolkit::Alive(UIPanel::Find(alone->transform())));
    EXPECT_FALSE(toolkit::Alive(alone->GetComponent<UIPanel>()));

    // With a parent, the root gets the panel and its layer goes to the children.
    const Ref<GameObject> root = Create("Bare Root");
    root->set_layer(10);
    const Ref<GameObject> child = Child(root, "Child");
    // Set to 0 explicitly, so that the 10 found below can only have come from Find.
    child->set_layer(0);
    const Ref<UIPanel> made = UIPanel::Find(child->transform());
    ASSERT_TRUE(toolkit::Alive(made));
    EXPECT_EQ(root->GetInstanceID(), made->gameObject()->GetInstanceID());
    EXPECT_EQ(10, child->layer());
}

TEST_F(UIPanelTest, AWidgetOnThePanelsOwnObjectIsRefused)
{
    // Added directly to the panel's object, without the child object that AddQuad makes. The
    // refusal must be logged once, even though a material is assigned afterwards, and the widget
    // must not be listed.
    const Ref<TestQuad> quad = m_Panel->gameObject()->AddComponent<TestQuad>();
    quad->set_material(m_Material);
    EXPECT_EQ(1u, m_Log.Count(UIPanel::kNoRootError));
    EXPECT_EQ(0, m_Panel->widgets().size);
}

// Widget A on X, widget B on X's child Y: A leaving keeps X watched, so
// moving X still moves B.
TEST_F(UIPanelTest, ANodeWithAWatchedChildStaysWhenItsWidgetLeaves)
{
    const Ref<TestQuad> a = Quad("X");
    const Ref<TestQuad> b = Quad("Y", 10, 0, a->gameObject());
    Frame();
    a->set_enabled(false);
    Frame();
    // X no longer carries a widget, but its 100 must still be added to Y's local 10. B's fill
    // count of 1 shows it was only transformed again.
    a->transform()->set_localPosition(Vector3(100, 0, 0));
    Frame();
    EXPECT_EQ((std::vector<float>{110 + kCorner}), QuadXs());
    EXPECT_EQ(1, b->fills);
}

// Widget C on P whose only child X carries widget A: A leaving keeps P's
// node, so C is still drawn.
TEST_F(UIPanelTest, ANodeCarryingAnotherWidgetStaysWhenAChildsWidgetLeaves)
{
    const Ref<TestQuad> c = Quad("P");
    const Ref<TestQuad> a = Quad("X", 10, 0, c->gameObject());
    Frame();
    a->set_enabled(false);
    Frame();
    EXPECT_EQ((std::vector<float>{kCorner}), QuadXs());
    EXPECT_EQ(0u, m_Log.Count(UIPanel::kNoTransformError));
    // Finding C in the mesh would not show that P is still watched, so P is moved as well and its
    // quad must follow to 40.5.
    c->transform()->set_localPosition(Vector3(40, 0, 0));
    Frame();
    EXPECT_EQ((std::vector<float>{40 + kCorner}), QuadXs());
}

TEST_F(UIPanelTest, DisablingThePanelDestroysItsDrawCallsAndEnablingRebuildsThem)
{
    Quad("Quad");
    Frame();
    const Ref<UIDrawCall> call = OnlyDrawCall();
    m_Panel->set_enabled(false);
    Frame();
    EXPECT_FALSE(toolkit::Alive(call));
    // Only the panel is switched off and on. The quad stays enabled throughout, so the panel has
    // to draw it again without the widget doing anything.
    m_Panel->set_enabled(true);
    Frame();
    EXPECT_EQ((std::vector<float>{kCorner}), QuadXs());
}
}  // namespace
