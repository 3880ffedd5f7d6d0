// The element list rebuilt from the hierarchy: where mask pops and nested
// canvases' placeholders go, records of inactive and cleared renderers,
// the absolute depths across nested canvases, and records that never
// outlive their renderer's vertices.
#include <functional>

#include <gtest/gtest.h>

#include "Runtime/Objects/GameObject.h"
#include "Tests/Runtime/UI/CanvasTestSupport.h"

namespace
{
using Names = std::vector<std::string>;

// Builds small hierarchies of canvases and renderers, updates a canvas and checks the order and
// content of the records it ends up with. The order is read through RecordNames, which runs
// UpdateBatches itself and then names each record by following the slots of the renderers it was
// handed. A record whose renderer was not handed in stays "?", so a test has to pass the nodes it
// expects to see. The later tests read single records through a renderer's main slot instead, with
// the updates called by hand.
class CanvasElementListTest : public CanvasTest
{
public:
    // For the builders of the table below.
    using CanvasTest::Element;
};

// A mask owns two records: its own, and a pop that comes after its last descendant at whatever
// depth, not just after its direct children. In the first case C is two levels below A, so pop(A)
// waits for C and still comes before the sibling D.
TEST_F(CanvasElementListTest, MaskPopsFollowTheMasksDescendants)
{
    struct Case
    {
        const char* name;
        // Takes the fixture type itself, not the class TEST_F derives from it. Protected access
        // does not reach through a base reference, hence the public using declaration above.
        std::function<std::vector<Transform*>(CanvasElementListTest&, Transform&)> build;
        Names expected;
    };
    const Case cases[] = {
        {"a mask, its chain, then a sibling",
         [](CanvasElementListTest& t, Transform& root) {
             Transform& a = t.Element("A", &root, true);
             Transform& b = t.Element("B", &a);
             Transform& c = t.Element("C", &b);
             Transform& d = t.Element("D", &root);
             return std::vector<Transform*>{&a, &b, &c, &d};
         },
         {"A", "B", "C", "pop(A)", "D"}},
        {"nested masks",
         [](CanvasElementListTest& t, Transform& root) {
             // Pops come in the reverse order of their masks: X ends M2 first, and M1 can only end
             // after M2 has.
             Transform& m1 = t.Element("M1", &root, true);
             Transform& m2 = t.Element("M2", &m1, true);
             Transform& x = t.Element("X", &m2);
             return std::vector<Transform*>{&m1, &m2, &x};
         },
         {"M1", "M2", "X", "pop(M2)", "pop(M1)"}},
        {"a mask without descendants",
         [](CanvasElementListTest& t, Transform& root) {
             Transform& m = t.Element("M", &root, true);
             Transform& e = t.Element("E", &root);
             return std::vector<Transform*>{&m, &e};
         },
         {"M", "pop(M)", "E"}},
    };
    for (const Case& c : cases)
    {
        // The loop destroys nothing between cases, so each one builds under a new canvas with a
        // list of its own.
        Transform& root = CanvasNode("Canvas");
        const std::vector<Transform*> nodes = c.build(*this, root);
        EXPECT_EQ(c.expected, RecordNames(CanvasOn(root), nodes)) << c.name;
    }
}

// A nested canvas takes one record in its parent's list however many renderers it holds: N has two
// and still gives a single "[N]" between P1 and P2.
TEST_F(CanvasElementListTest, NestedCanvasesGetOnePlaceholderWhereTheirFirstRendererIsMet)
{
    Transform& root = CanvasNode("Canvas");
    Transform& p0 = Element("P0", &root);
    Transform& p1 = Element("P1", &root);
    Transform& n = CanvasNode("N", &root);
    Transform& n0 = Element("N0", &n);
    Transform& n1 = Element("N1", &n);
    Transform& p2 = Element("P2", &root);
    Transform& k = CanvasNode("K", &root);
    // K has no renderer of its own. The first one met below it is L0, inside L, and the root's
    // list still shows K, its direct child, and nothing for L.
    Transform& l = CanvasNode("L", &k);
    Transform& l0 = Element("L0", &l);
    // N0, N1 and L0 are handed in too, but their slots point at other lists, so they would only
    // show up here if the root had wrongly taken them.
    EXPECT_EQ((Names{"P0", "P1", "[N]", "P2", "[K]"}),
              RecordNames(CanvasOn(root), {&p0, &p1, &n, &n0, &n1, &p2, &k, &l, &l0}));
    EXPECT_EQ((Names{"N0", "N1"}), RecordNames(CanvasOn(n), {&n0, &n1}));
}

// Depths count through the nested canvas at the place of its placeholder. The root's records are
// P0, [N], P1, P2; N fills depths 1 and 2, which moves P1 from record 2 to depth 3 and P2 to depth
// 4.
TEST_F(CanvasElementListTest, AbsoluteDepthsNumberNestedCanvasesAtTheirPlaceholder)
{
    Transform& root = CanvasNode("Canvas");
    Transform& p0 = Element("P0", &root);
    Transform& n = CanvasNode("N", &root);
    Transform& n0 = Element("N0", &n);
    Transform& n1 = Element("N1", &n);
    Transform& p1 = Element("P1", &root);
    Transform& p2 = Element("P2", &root);
    // Also serves as the root's update, so both canvases have been updated, the outer one first,
    // before a depth is read.
    ASSERT_EQ((Names{"P0", "[N]", "P1", "P2"}), RecordNames(CanvasOn(root), {&p0, &n, &p1, &p2}));
    CanvasOn(n).UpdateBatches();
    const std::pair<Transform*, int> expected[] = {{&p0, 0}, {&n0, 1}, {&n1, 2}, {&p1, 3}, {&p2, 4}};
    for (const auto& [node, depth] : expected)
        EXPECT_EQ(depth, RendererOf(*node).GetAbsoluteDepth()) << node->GetGameObject().GetName();
}

TEST_F(CanvasElementListTest, InactiveRenderersKeepDefaultRecordsUntilClearedOrSynced)
{
    Transform& root = CanvasNode("Canvas");
    Transform& hidden = Element("Hidden", &root);
    Transform& shown = Element("Shown", &root);
    hidden.GetGameObject().SetActive(false);
    UI::Canvas& canvas = CanvasOn(root);
    // Set by hand so that the next update builds the list anew with Hidden already inactive.
    canvas.GetElementList().hierarchyDirty = true;
    ASSERT_EQ((Names{"Hidden", "Shown"}), RecordNames(canvas, {&hidden, &shown}));
    // The inactive renderer keeps its place in the list, but its record holds no vertices and
    // material ID 0.
    EXPECT_EQ(0, RendererOf(hidden).GetMainSlot().Record().vertexCount);
    EXPECT_EQ(0, RendererOf(hidden).GetMainSlot().Record().material);
    EXPECT_EQ(4, RendererOf(shown).GetMainSlot().Record().vertexCount);

    // Deactivating alone leaves the records; clearing reaches them anyway.
    shown.GetGameObject().SetActive(false);
    canvas.UpdateBatches();
    EXPECT_EQ(4, RendererOf(shown).GetMainSlot().Record().vertexCount);
    RendererOf(shown).Clear();
    canvas.UpdateBatches();
    EXPECT_EQ(0, RendererOf(shown).GetMainSlot().Record().vertexCount);
    EXPECT_EQ(0, RendererOf(shown).GetMainSlot().Record().material);
}

// A record points straight into its renderer's vertex storage, so it must follow when that storage
// is replaced and go when the renderer is destroyed.
TEST_F(CanvasElementListTest, RecordsNeverKeepVerticesTheirRendererLetGo)
{
    Transform& root = CanvasNode("Canvas");
    Transform& kept = Element("Kept", &root);
    Transform& replaced = Element("Replaced", &root);
    Transform& destroyed = Element("Destroyed", &root);
    UI::Canvas& canvas = CanvasOn(root);
    ASSERT_TRUE(canvas.UpdateBatches());

    // Replaced while inactive, so no sync runs before the next build.
    replaced.GetGameObject().SetActive(false);
    // The new quad has four vertices like the old one, so a count could not tell them apart; the
    // check below compares addresses.
    const std::vector<UIVertex> bigger = Quad(20.0f);
    RendererOf(replaced).SetVertices(bigger.data(), static_cast<int>(bigger.size()));
    canvas.UpdateBatches();
    EXPECT_EQ(RendererOf(replaced).GetVertices().data(), RendererOf(replaced).GetMainSlot().Record().vertices);

    // Destroyed after a build: the next update rebuilds without it.
    DestroyObjectWithChecks(&destroyed.GetGameObject(), false);
    // Replaced is still inactive and keeps its record; only the destroyed renderer drops out.
    EXPECT_EQ((Names{"Kept", "Replaced"}), RecordNames(canvas, {&kept, &replaced}));
}
}  // namespace
