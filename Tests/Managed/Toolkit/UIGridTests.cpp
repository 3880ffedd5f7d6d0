// Grid, table and centring on real objects: the grid's cells in both
// arrangements, inactive and sorted children, a layout asked for before
// start; the table's rows of five quads in two columns and its column and
// row bounds reaching the origin; the centring component without a
// draggable panel, and choosing the child that momentum aims at with only
// the horizontal axis moving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/UICenterOnChild.h"
#include "Managed/Toolkit/Controls/UIGrid.h"
#include "Managed/Toolkit/Controls/UITable.h"
#include "Tests/Managed/Toolkit/ToolkitFixture.h"
#include "Tests/Managed/Toolkit/ToolkitTolerances.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::Vector3;
using MoxelEngine::Vector4;
using ostrac::Ref;
using toolkit::UIGrid;
using toolkit::UITable;

class UILayoutTest : public ToolkitTest
{
protected:
    // The children are made in the order of their index, which is the order an unsorted layout is
    // expected to follow, and the names "Item 0", "Item 1" and so on let a test tell which one was
    // chosen.
    std::vector<Ref<GameObject>> Children(const Ref<GameObject>& parent, int count)
    {
        std::vector<Ref<GameObject>> children;
        for (int i = 0; i < count; ++i)
            children.push_back(Child(parent, ("Item " + std::to_string(i)).c_str()));
        return children;
    }

    // Compares positions local to the parent, so the place of the holder itself does not matter;
    // the text names the failing child, as the callers check several in a loop.
    static void ExpectAt(const Vector3& expected, const Ref<GameObject>& go, const std::string& what)
    {
        const Vector3 at = go->transform()->localPosition();
        EXPECT_NEAR(expected.x, at.x, kComputedTolerance) << what;
        EXPECT_NEAR(expected.y, at.y, kComputedTolerance) << what;
        EXPECT_NEAR(expected.z, at.z, kComputedTolerance) << what;
    }
};

TEST_F(UILayoutTest, AGridPlacesItsChildrenOnCellsLineByLine)
{
    struct Case
    {
        UIGrid::Arrangement arrangement;
        int32_t maxPerLine;
        std::vector<Vector3> expected;
    };
    // Lines fill to maxPerLine and then step on. With 3 per row, child 3 opens the second row at
    // (0, -50). With 2 per column, child 4 opens the third column at (200, 0). A maximum of 0
    // never breaks the line, so child 4 stands at (400, 0).
    const Case cases[] = {
        {UIGrid::Arrangement::Horizontal, 3, {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {0, -50, 0}, {100, -50, 0}}},
        {UIGrid::Arrangement::Vertical, 2, {{0, 0, 0}, {0, -50, 0}, {100, 0, 0}, {100, -50, 0}, {200, 0, 0}}},
        {UIGrid::Arrangement::Horizontal, 0, {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}, {400, 0, 0}}},
    };
    for (const Case& c : cases)
    {
        const Ref<GameObject> holder = Child(nullptr, "Grid");
        const std::vector<Ref<GameObject>> children = Children(holder, 5);
        // A child's own depth stays.
        children[0]->transform()->set_localPosition(Vector3(9.0f, 9.0f, 0.0f));
        const Ref<UIGrid> grid = holder->AddComponent<UIGrid>();
        grid->arrangement = c.arrangement;
        grid->maxPerLine = c.maxPerLine;
        grid->cellWidth = 100.0f;
        grid->cellHeight = 50.0f;
        // The layout waits for the grid's start, which this frame brings, so the arrangement and
        // the cell size have to be set before it.
        Frame();
        for (size_t i = 0; i < children.size(); ++i)
            ExpectAt(c.expected[i], children[i], "max " + std::to_string(c.maxPerLine) + " child " + std::to_string(i));
    }
}

TEST_F(UILayoutTest, AnInactiveChildTakesNoCellUnlessInactiveOnesAreKept)
{
    // With the middle child inactive, the last one moves up to cell 1 at x 100 when inactive
    // children are hidden, and stays in cell 2 at x 200 when they are kept.
    for (const bool hideInactive : {true, false})
    {
        const Ref<GameObject> holder = Child(nullptr, "Grid");
        const std::vector<Ref<GameObject>> children = Children(holder, 3);
        children[1]->SetActive(false);
        const Ref<UIGrid> grid = holder->AddComponent<UIGrid>();
        grid->cellWidth = 100.0f;
        grid->hideInactive = hideInactive;
        Frame();
        ExpectAt(Vector3(hideInactive ? 100.0f : 200.0f, 0.0f, 0.0f), children[2], hideInactive ? "hidden" : "kept");
    }
}

TEST_F(UILayoutTest, ALayoutAskedForBeforeStartWaitsAndSortedChildrenGoByName)
{
    const Ref<GameObject> holder = Child(nullptr, "Grid");
    // Made before "A", so in the order of creation it would take the first cell; only sorting by
    // name puts it second.
    const Ref<GameObject> b = Child(holder, "b");
    const Ref<GameObject> a = Child(holder, "A");
    // A place that is no cell of the grid, so a layout that ran too early would show.
    b->transform()->set_localPosition(Vector3(7.0f, 7.0f, 0.0f));
    const Ref<UIGrid> grid = holder->AddComponent<UIGrid>();
    grid->sorted = true;
    grid->cellWidth = 100.0f;
    // Before start this only leaves the request in repositionNow, and the next frame carries it
    // out.
    grid->Reposition();
    EXPECT_TRUE(grid->repositionNow);
    ExpectAt(Vector3(7.0f, 7.0f, 0.0f), b, "before start");
    Frame();
    ExpectAt(Vector3(0.0f, 0.0f, 0.0f), a, "first by name");
    ExpectAt(Vector3(100.0f, 0.0f, 0.0f), b, "second by name");
}

TEST_F(UILayoutTest, ATableOfFiveInTwoColumnsBuildsThreeRowsCentredInTheirCells)
{
    const Ref<GameObject> holder = Child(nullptr, "Table");
    const Ref<MoxelEngine::Material> material = NewMaterial("Cells");
    std::vector<Ref<GameObject>> items;
    for (int i = 0; i < 5; ++i)
    {
        const Ref<TestQuad> quad = AddQuad(holder, ("Cell " + std::to_string(i)).c_str(), material);
        quad->cachedTransform()->set_localScale(Vector3(100.0f, 20.0f, 1.0f));
        items.push_back(quad->gameObject());
    }
    const Ref<UITable> table = holder->AddComponent<UITable>();
    table->columns = 2;
    Frame();
    // Each quad is 100 by 20 about its centre, so a cell's centre is half a quad in from its
    // edges. Cell 4 falls in column 0 of row 2: x is 50 and y is -(2 * 20 + 10) = -50.
    const Vector3 expected[] = {{50, -10, 0}, {150, -10, 0}, {50, -30, 0}, {150, -30, 0}, {50, -50, 0}};
    for (size_t i = 0; i < items.size(); ++i)
        ExpectAt(expected[i], items[i], "cell " + std::to_string(i));
    EXPECT_EQ(5u, table->children().size());
}

// An item whose quad lies 20 right of and 20 below its origin: its row
// still reaches up to the origin, so the 20-high item is centred in a row
// 30 high.
TEST_F(UILayoutTest, ATablesRowsAndColumnsReachTheOriginOfItemsThatLieBelowAndRightOfIt)
{
    const Ref<GameObject> holder = Child(nullptr, "Table");
    const Ref<GameObject> item = Child(holder, "Item");
    const Ref<TestQuad> quad = AddQuad(item, "Quad", NewMaterial("Cells"));
    quad->cachedTransform()->set_localScale(Vector3(40.0f, 20.0f, 1.0f));
    // The quad now covers x from 0 to 40 and y from -30 to -10. Stretched to the origin, the row
    // runs from -30 to 0 with its centre at -15; the quad's centre is at -20, so the item moves up
    // by 5. In x the column is just as wide as the quad and nothing moves.
    quad->cachedTransform()->set_localPosition(Vector3(20.0f, -20.0f, 0.0f));
    int repositions = 0;
    const Ref<UITable> table = holder->AddComponent<UITable>();
    // The callback is a plain function pointer and can't capture the local counter, so it reaches
    // it through a static pointer that is set anew on each run.
    static int* s_Count = nullptr;
    s_Count = &repositions;
    table->onReposition = UITable::OnReposition::Create(+[] { ++*s_Count; });
    Frame();
    ExpectAt(Vector3(0.0f, 5.0f, 0.0f), item, "the item");
    EXPECT_EQ(1, repositions);
}

TEST_F(UILayoutTest, CentringWithoutADraggablePanelWarnsAndDisablesItself)
{
    const Ref<GameObject> holder = Child(nullptr, "Items");
    // Has to listen before the component is added: the warning comes during AddComponent, with no
    // frame in between.
    LogCapture log;
    const Ref<toolkit::UICenterOnChild> centre = holder->AddComponent<toolkit::UICenterOnChild>();
    EXPECT_NE(std::string::npos,
              log.Text().find("UICenterOnChild requires UIDraggablePanel on a parent object in order to work"));
    EXPECT_FALSE(centre->enabled());
}

// Items 100 apart along x in a window 100 wide, the panel moved 130 to the
// left: at rest item 1 is nearest the centre; momentum aims further along.
TEST_F(UILayoutTest, CentringChoosesTheChildTheMomentumAimsAtAndMovesOnlyTheFreeAxis)
{
    struct Case
    {
        float momentumX;
        const char* chosen;
        float targetX;
    };
    // Moved by -130, the items stand at -130, -30, 70 and 170 about the window's centre. At rest
    // item 1 is 30 away and wins. To win instead, item 0 needs the aim shifted by more than 80 one
    // way, item 2 by more than 20 the other way. The target is the panel position that centres the
    // item, so item 2 at x 200 gives -200.
    const Case cases[] = {{0.0f, "Item 1", -100.0f}, {40.0f, "Item 0", 0.0f}, {-20.0f, "Item 2", -200.0f}};
    for (const Case& c : cases)
    {
        const Ref<GameObject> list = Child(nullptr, "List");
        const Ref<toolkit::UIPanel> panel = list->AddComponent<toolkit::UIPanel>();
        panel->set_clipping(toolkit::UIDrawCall::Clipping::HardClip);
        panel->set_clipRange(Vector4(0.0f, 0.0f, 100.0f, 100.0f));
        const Ref<toolkit::UIDraggablePanel> drag = list->AddComponent<toolkit::UIDraggablePanel>();
        // The zero in y and z leaves x as the one axis that drags and centres.
        drag->scale = Vector3(1.0f, 0.0f, 0.0f);
        const Ref<GameObject> items = Child(list, "Items");
        // Off the window's centre line: the vertical offset is left alone.
        items->transform()->set_localPosition(Vector3(0.0f, 30.0f, 0.0f));
        Children(items, 4);
        Frame();
        drag->MoveRelative(Vector3(-130.0f, 0.0f, 0.0f));
        const Ref<toolkit::UIGrid> grid = items->AddComponent<toolkit::UIGrid>();
        grid->cellWidth = 100.0f;
        static int s_Arrived = 0;
        // The static is initialised once for the whole loop, so each case has to reset it.
        s_Arrived = 0;
        const Ref<toolkit::UICenterOnChild> centre = items->AddComponent<toolkit::UICenterOnChild>();
        centre->onFinished = toolkit::SpringPanel::OnFinished::Create(+[] { ++s_Arrived; });
        Frame();
        // Set right before Recenter, so no frame can change the momentum before the choice is
        // made.
        drag->set_currentMomentum(Vector3(c.momentumX, 0.0f, 0.0f));
        centre->Recenter();
        ASSERT_TRUE(centre->centeredObject());
        EXPECT_EQ(c.chosen, ostrac::Utf8(centre->centeredObject()->name()));
        // The spring sits on the panel's object, not on the one with the centring component, since
        // it is the panel that moves.
        const Ref<toolkit::SpringPanel> spring = list->GetComponent<toolkit::SpringPanel>();
        ASSERT_TRUE(spring);
        EXPECT_EQ(toolkit::UICenterOnChild::kCenterStrength, spring->strength);
        EXPECT_NEAR(c.targetX, spring->target.x, kComputedTolerance) << c.chosen;
        EXPECT_NEAR(0.0f, spring->target.y, kComputedTolerance) << c.chosen;
        // The spring disables itself on arrival; the limit of 120 frames keeps a spring that never
        // arrives from hanging the test.
        for (int i = 0; i < 120 && spring->enabled(); ++i)
            Frame();
        EXPECT_EQ(1, s_Arrived) << c.chosen;
        // Takes the panel, its items and the spring out of the scene before the next case builds
        // its own.
        MoxelEngine::Object::DestroyImmediate(list);
    }
}
}  // namespace
