// The row, column and grid groups on real rect transforms under the
// rebuilder: the sizes and places they give their children, the totals
// they report, which children take part, when a group marks itself, and
// the stored values they repair after loading.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/MonoBehaviour.h"
#include "Managed/Engine/RectOffset.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/EngineUI/GridLayoutGroup.h"
#include "Managed/EngineUI/HorizontalOrVerticalLayoutGroup.h"
#include "Managed/EngineUI/LayoutElement.h"
#include "Managed/EngineUI/LayoutFitters.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Tests/Managed/EngineUI/UIElementFixture.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"
#include "Tests/Runtime/Mono/Serialization/ScriptFieldStreams.h"

namespace layoutgrouptest
{
// The stored values a scene may hold for the groups and the layout
// element, under the fields' own names.
class StoredGrid : public MoxelEngine::MonoBehaviour
{
public:
    // Below the smallest usable count; it loads as 1.
    int32_t m_ConstraintCount = 0;
    // Only the width is unusable. It loads as 0 and the height keeps its 40, so the repair works
    // on each component by itself.
    MoxelEngine::Vector2 m_CellSize{NAN, 40.0f};
    // The opposite case: x is kept at 5 and the infinite y becomes 0.
    MoxelEngine::Vector2 m_Spacing{5.0f, INFINITY};
};
class StoredRow : public MoxelEngine::MonoBehaviour
{
public:
    float m_Spacing = NAN;
};
class StoredElement : public MoxelEngine::MonoBehaviour
{
public:
    // A usable value beside two unusable ones, to show that the repair leaves it alone.
    float m_MinWidth = 30.0f;
    // An infinite or NaN size in a layout element does not become 0 but the value for "not
    // reported".
    float m_PreferredWidth = INFINITY;
    float m_FlexibleHeight = NAN;
};
}  // namespace layoutgrouptest

OSTRAC_GAME_CLASS(layoutgrouptest::StoredGrid, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(m_ConstraintCount, m_CellSize, m_Spacing);
}
OSTRAC_GAME_CLASS(layoutgrouptest::StoredRow, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(m_Spacing); }
OSTRAC_GAME_CLASS(layoutgrouptest::StoredElement, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(m_MinWidth, m_PreferredWidth, m_FlexibleHeight);
}

namespace layoutgrouptest
{
namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::RectOffset;
using MoxelEngine::RectTransform;
using MoxelEngine::TextAnchor;
using MoxelEngine::Vector2;
using MoxelEngine::UI::GridLayoutGroup;
using MoxelEngine::UI::HorizontalLayoutGroup;
using MoxelEngine::UI::LayoutElement;
using MoxelEngine::UI::VerticalLayoutGroup;
using ostrac::Ref;

// Builds groups and children on real rect transforms, lets RenderCanvases() run the layout, and
// measures the result with Inset() and Size(). Sizes and places are meaningful only after that
// call, and a test that changes something has to call it again before measuring.
class LayoutGroups : public UIElementTest
{
protected:
    LayoutGroups()
    {
        for (ostrac::Class* klass : {ostrac::ClassOf<LayoutElement>(), ostrac::ClassOf<HorizontalLayoutGroup>(),
                                     ostrac::ClassOf<VerticalLayoutGroup>(), ostrac::ClassOf<GridLayoutGroup>()})
            ScriptFor(klass);
        RenderCanvases();
    }

    // Without a parent the group is the root of its own layout; the nested tests pass the outer
    // group.
    Ref<GameObject> Group(Vector2 size, GameObject* parent = nullptr)
    {
        return Element("Group", parent, nullptr, size);
    }
    // A child reporting these sizes through a layout element (negative: not reported).
    Ref<GameObject> Child(GameObject* group, float minWidth, float preferredWidth, float minHeight = -1,
                          float preferredHeight = -1, float flexibleHeight = -1)
    {
        // No test expects a laid-out size of 7, so a child that still measures 7 was left alone by
        // its group.
        Ref<GameObject> child = Element("Child", group, nullptr, {7, 7});
        Ref<LayoutElement> element = child->AddComponent<LayoutElement>();
        element->set_minWidth(minWidth);
        element->set_preferredWidth(preferredWidth);
        element->set_minHeight(minHeight);
        element->set_preferredHeight(preferredHeight);
        element->set_flexibleHeight(flexibleHeight);
        return child;
    }
    // The child's distance from its parent's left (axis 0) or top (axis 1) edge.
    static float Inset(GameObject* child, int32_t axis)
    {
        Ref<RectTransform> rect = RectOf(child);
        Ref<RectTransform> parent = ostrac::CastTo<RectTransform>(rect->parent());
        // The local position is the child's pivot in the parent's space, and rect() is measured
        // from that pivot, so their sum is an edge in the parent's space. In a centred group 200
        // wide, a left edge at -90 gives -90 - (-100) = 10. The sum assumes a child without
        // rotation or scale.
        const MoxelEngine::Vector3 local = rect->localPosition();
        if (axis == 0)
            return local.x + rect->rect().xMin() - parent->rect().xMin();
        // Y grows upwards, so the distance from the top is the parent's upper edge minus the
        // child's. In a centred group 110 high, a child's top at 51 gives 55 - 51 = 4.
        return parent->rect().yMax() - (local.y + rect->rect().yMax());
    }
    static Vector2 Size(GameObject* go) { return RectOf(go)->rect().size(); }
};

TEST_F(LayoutGroups, ARowSizesAndPlacesItsChildrenAlongItsDirection)
{
    struct Case
    {
        const char* what;
        // The width decides how far the children grow. At 80 the row is (80 - 55) / (105 - 55) =
        // half way from minimum to preferred, so the widths are 20 + 15 = 35 and 10 + 10 = 20. At
        // 40 they stay at their minimums, and the padded row needs 55, more than the group has.
        float groupWidth;
        // Alignment matters when width is left over. At 200 there are 200 - 105 = 95 free:
        // centring starts the block at 10 + 47.5 = 57.5, and aligning right starts it at 10 + 95 =
        // 105.
        TextAnchor alignment;
        // The 95 left over is split evenly, so the widths become 50 + 47.5 = 97.5 and 30 + 47.5 =
        // 77.5. Nothing is then left to align, and the row starts at its padding.
        bool forceExpand;
        // The second child starts after the first one's width and the spacing: 10 + 50 + 5 = 65 in
        // the first case.
        float x0, width0, x1, width1;
    };
    // Padding 10 and 10, spacing 5; the children's minimum widths 20 and
    // 10, preferred 50 and 30: totals 55 and 105.
    const Case cases[] = {
        {"preferred widths from the left", 200, TextAnchor::UpperLeft, false, 10, 50, 65, 30},
        {"the block centred", 200, TextAnchor::UpperCenter, false, 57.5f, 50, 112.5f, 30},
        {"the block to the right", 200, TextAnchor::LowerRight, false, 105, 50, 160, 30},
        {"force expand shares the rest", 200, TextAnchor::UpperCenter, true, 10, 97.5f, 112.5f, 77.5f},
        {"half way from minimum to preferred", 80, TextAnchor::UpperLeft, false, 10, 35, 50, 20},
        {"narrower than the minimum overflows", 40, TextAnchor::UpperLeft, true, 10, 20, 35, 10},
    };
    for (const Case& c : cases)
    {
        Ref<GameObject> group = Group({c.groupWidth, 100});
        Ref<HorizontalLayoutGroup> row = group->AddComponent<HorizontalLayoutGroup>();
        row->set_padding(RectOffset::Create(10, 10, 0, 0));
        row->set_spacing(5);
        row->set_childAlignment(c.alignment);
        row->set_childForceExpandWidth(c.forceExpand);
        Ref<GameObject> first = Child(group.Get(), 20, 50);
        Ref<GameObject> second = Child(group.Get(), 10, 30);
        RenderCanvases();
        // The totals come from the padding, spacing and children alone: 10 + 20 + 5 + 10 + 10 = 55
        // and 10 + 50 + 5 + 30 + 10 = 105. They are the same for every group width.
        EXPECT_FLOAT_EQ(55, row->minWidth()) << c.what;
        EXPECT_FLOAT_EQ(105, row->preferredWidth()) << c.what;
        EXPECT_FLOAT_EQ(c.x0, Inset(first.Get(), 0)) << c.what;
        EXPECT_FLOAT_EQ(c.width0, Size(first.Get()).x) << c.what;
        EXPECT_FLOAT_EQ(c.x1, Inset(second.Get(), 0)) << c.what;
        EXPECT_FLOAT_EQ(c.width1, Size(second.Get()).x) << c.what;
    }
}

TEST_F(LayoutGroups, AcrossItsDirectionEachChildIsSizedOnItsOwn)
{
    struct Case
    {
        const char* what;
        bool forceExpandHeight;
        // With 0 the child stops at its preferred height. A flexible height of 1 takes the whole
        // inner height even without force expand.
        float flexibleHeight;
        // The inner height is 110 - 4 - 6 = 100, and the child prefers 20.
        float height;
    };
    const Case cases[] = {
        {"the preferred height", false, 0, 20},
        {"force expand takes the inner height", true, 0, 100},
        {"a flexible child takes the inner height", false, 1, 100},
    };
    for (const Case& c : cases)
    {
        Ref<GameObject> group = Group({200, 110});
        Ref<HorizontalLayoutGroup> row = group->AddComponent<HorizontalLayoutGroup>();
        row->set_padding(RectOffset::Create(0, 0, 4, 6));
        row->set_childForceExpandHeight(c.forceExpandHeight);
        Ref<GameObject> child = Child(group.Get(), -1, 50, 5, 20, c.flexibleHeight);
        RenderCanvases();
        EXPECT_FLOAT_EQ(c.height, Size(child.Get()).y) << c.what;
        EXPECT_FLOAT_EQ(4, Inset(child.Get(), 1)) << c.what << ": below the top padding";
        // The reported total is 20 + 4 + 6 = 30 in every case, even where the child is stretched
        // to 100.
        EXPECT_FLOAT_EQ(30, row->preferredHeight()) << c.what << ": the padded preferred height";
    }

    // A column's width across: the minimum wins over a smaller preferred width.
    Ref<GameObject> group = Group({100, 200});
    Ref<VerticalLayoutGroup> column = group->AddComponent<VerticalLayoutGroup>();
    // With force expand on, the width would not come from the child's own sizes alone. The 150
    // also exceeds the group's 100, so the minimum wins over the available width too.
    column->set_childForceExpandWidth(false);
    Ref<GameObject> wide = Child(group.Get(), 150, 60);
    RenderCanvases();
    EXPECT_FLOAT_EQ(150, Size(wide.Get()).x);
}

TEST_F(LayoutGroups, OnlyActiveNotIgnoredRectangleChildrenTakePart)
{
    Ref<GameObject> group = Group({200, 100});
    Ref<HorizontalLayoutGroup> row = group->AddComponent<HorizontalLayoutGroup>();
    // Keeps the placed child at its preferred 50; force expand would stretch it over the row.
    row->set_childForceExpandWidth(false);
    Ref<GameObject> placed = Child(group.Get(), -1, 50);
    Ref<GameObject> inactive = Child(group.Get(), -1, 40);
    inactive->SetActive(false);
    Ref<GameObject> ignored = Child(group.Get(), -1, 30);
    Ref<LayoutElement> ignoring = ignored->GetComponent<LayoutElement>();
    ignoring->set_ignoreLayout(true);
    // The ignore flag still counts while its element is disabled, so the child stays out of the
    // row.
    ignoring->set_enabled(false);
    // Made directly and not through Element(), because this child must have a plain Transform and
    // so no rectangle to lay out.
    Moxel::GameObject& plain = CreateGameObject("Plain", "Transform", nullptr);
    m_Made.push_back(plain.GetInstanceID());
    ostrac::CastTo<GameObject>(GetScriptingWrapper(&plain))->transform()->SetParent(group->transform().Get(), false);
    RenderCanvases();

    // Of the four children, the inactive, the ignored and the plain one are left out.
    EXPECT_EQ(1, row->rectChildren()->Count());
    EXPECT_FLOAT_EQ(50, row->preferredWidth()) << "only the placed child counts";
    EXPECT_FLOAT_EQ(50, Size(placed.Get()).x);
    EXPECT_FLOAT_EQ(7, Size(inactive.Get()).x) << "an inactive child was sized";
    EXPECT_FLOAT_EQ(7, Size(ignored.Get()).x) << "a child with a disabled ignoring element was sized";
}

TEST_F(LayoutGroups, AnEmptyGroupReportsItsPadding)
{
    Ref<GameObject> group = Group({200, 100});
    Ref<VerticalLayoutGroup> column = group->AddComponent<VerticalLayoutGroup>();
    // Left and right add up to 3 + 4 = 7, top and bottom to 5 + 6 = 11.
    column->set_padding(RectOffset::Create(3, 4, 5, 6));
    column->set_spacing(8);
    RenderCanvases();
    EXPECT_FLOAT_EQ(7, column->minWidth());
    EXPECT_FLOAT_EQ(7, column->preferredWidth());
    // Counting one gap fewer than the children would subtract a spacing here and report 11 - 8 =
    // 3.
    EXPECT_FLOAT_EQ(11, column->minHeight()) << "no spacing without children";
    EXPECT_FLOAT_EQ(11, column->preferredHeight());
    EXPECT_FLOAT_EQ(0, column->flexibleHeight());
}

TEST_F(LayoutGroups, ANestedGroupIsResizedOnlyByItsParent)
{
    Ref<GameObject> outer = Group({200, 100});
    // Force expand is left at its default, on which the widths of 200 below depend.
    outer->AddComponent<HorizontalLayoutGroup>();
    Ref<GameObject> inner = Group({50, 50}, outer.Get());
    inner->AddComponent<VerticalLayoutGroup>();
    Ref<GameObject> leaf = Child(inner.Get(), -1, 10);
    RenderCanvases();
    ASSERT_FLOAT_EQ(200, Size(inner.Get()).x) << "force expand gives the inner group the row's width";
    ASSERT_FLOAT_EQ(200, Size(leaf.Get()).x);

    // The inner group has an enabled group above it and leaves layout to that parent, so resizing
    // it directly does not reach the leaf, which stays at 200.
    RectOf(inner.Get())->set_sizeDelta({120, 100});
    RenderCanvases();
    EXPECT_FLOAT_EQ(200, Size(leaf.Get()).x) << "the nested group laid itself out";

    // The new width travels down in one render: the row gives the inner group 300, and the column
    // gives its leaf the same.
    RectOf(outer.Get())->set_sizeDelta({300, 100});
    RenderCanvases();
    EXPECT_FLOAT_EQ(300, Size(inner.Get()).x) << "the root's resize relays the nested group";
    EXPECT_FLOAT_EQ(300, Size(leaf.Get()).x);
}

TEST_F(LayoutGroups, AGroupUnderADisabledGroupLaysItselfOutAfterAResize)
{
    Ref<GameObject> outer = Group({200, 100});
    // A disabled group controls nothing, so the inner one acts as a root: it keeps its own 50 and
    // later answers its own resize to 120.
    outer->AddComponent<HorizontalLayoutGroup>()->set_enabled(false);
    Ref<GameObject> inner = Group({50, 50}, outer.Get());
    inner->AddComponent<VerticalLayoutGroup>();
    Ref<GameObject> leaf = Child(inner.Get(), -1, 10);
    RenderCanvases();
    ASSERT_FLOAT_EQ(50, Size(leaf.Get()).x);

    RectOf(inner.Get())->set_sizeDelta({120, 100});
    RenderCanvases();
    EXPECT_FLOAT_EQ(120, Size(leaf.Get()).x);
}

TEST_F(LayoutGroups, AFitterSizesAColumnToItsRowsBeforeTheColumnPlacesThem)
{
    // The starting height of 20 is too small for three rows, so the fitter has to change it.
    Ref<GameObject> group = Group({100, 20});
    Ref<VerticalLayoutGroup> column = group->AddComponent<VerticalLayoutGroup>();
    column->set_spacing(2);
    // The rows keep their preferred 10 and are not stretched over the column.
    column->set_childForceExpandHeight(false);
    group->AddComponent<MoxelEngine::UI::ContentSizeFitter>()->set_verticalFit(
        MoxelEngine::UI::ContentSizeFitter::FitMode::PreferredSize);
    std::vector<Ref<GameObject>> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(Child(group.Get(), -1, -1, -1, 10));
    RenderCanvases();
    // Three rows of 10 and two gaps of 2 make 34.
    EXPECT_FLOAT_EQ(34, Size(group.Get()).y);
    // Each row starts one height and one gap after the last: 0, 12 and 24. The group must have its
    // new height before the rows are placed, or these distances from its top edge would be off.
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(12.0f * i, Inset(rows[i].Get(), 1)) << "row " << i;
}

// Adds grid helpers to the group fixture. The cells carry no layout element, since a grid sizes
// them by its own cell size.
class Grids : public LayoutGroups
{
protected:
    // The cells go into the list in child order, which is the order the grid places them in. Pass
    // null when only the grid's totals are of interest.
    Ref<GridLayoutGroup> Grid(Vector2 size, int children, std::vector<Ref<GameObject>>* cells = nullptr)
    {
        Ref<GameObject> group = Group(size);
        Ref<GridLayoutGroup> grid = group->AddComponent<GridLayoutGroup>();
        for (int i = 0; i < children; ++i)
        {
            Ref<GameObject> cell = Element("Cell", group.Get(), nullptr, {7, 7});
            if (cells != nullptr)
                cells->push_back(cell);
        }
        return grid;
    }
    // Left and top distance together, so (0, 0) is the group's upper-left corner.
    static Vector2 Place(GameObject* cell) { return {Inset(cell, 0), Inset(cell, 1)}; }
};

TEST_F(Grids, TheGridReportsItsColumnsAndRowsByConstraint)
{
    struct Case
    {
        const char* what;
        GridLayoutGroup::Constraint constraint;
        // Flexible grids do not use it: the 2 given there has no part in the expected sizes.
        int32_t count;
        int children;
        // Flexible: the least width is one column, 100; the preferred one is for a nearly square
        // grid, the root of 7 rounded up to 3 columns, 300. The height follows the real width
        // instead: 250 fits two columns, so seven cells need four rows, 400. With a fixed number
        // of columns, seven cells in three round up to three rows. With two fixed rows, five cells
        // round up to three columns.
        float minWidth, preferredWidth, height;
    };
    using C = GridLayoutGroup::Constraint;
    // Cells 100 x 100, no spacing or padding, a group 250 wide.
    const Case cases[] = {
        {"seven flexible cells", C::Flexible, 2, 7, 100, 300, 400},
        {"six cells in three columns", C::FixedColumnCount, 3, 6, 300, 300, 200},
        {"seven cells in three columns", C::FixedColumnCount, 3, 7, 300, 300, 300},
        {"five cells in two rows", C::FixedRowCount, 2, 5, 300, 300, 200},
        {"no cells", C::Flexible, 2, 0, 100, 0, 0},
    };
    for (const Case& c : cases)
    {
        Ref<GridLayoutGroup> grid = Grid({250, 100}, c.children);
        grid->set_constraint(c.constraint);
        grid->set_constraintCount(c.count);
        // The height of a flexible grid depends on the width the group really has, so the totals
        // are read after a full layout.
        RenderCanvases();
        EXPECT_FLOAT_EQ(c.minWidth, grid->minWidth()) << c.what;
        EXPECT_FLOAT_EQ(c.preferredWidth, grid->preferredWidth()) << c.what;
        EXPECT_FLOAT_EQ(c.height, grid->preferredHeight()) << c.what;
        EXPECT_FLOAT_EQ(c.height, grid->minHeight()) << c.what;
        EXPECT_EQ(-1.0f, grid->flexibleWidth()) << c.what;
    }

    Ref<GridLayoutGroup> padded = Grid({250, 100}, 5);
    padded->set_padding(RectOffset::Create(10, 10, 0, 0));
    padded->set_spacing({5, 0});
    padded->set_constraint(C::FixedRowCount);
    padded->set_constraintCount(2);
    RenderCanvases();
    // Five cells in two rows make three columns. Each is 100 wide with a gap of 5, less the gap
    // after the last, plus 20 of padding: 330.
    EXPECT_FLOAT_EQ(20 + 3 * 105 - 5, padded->preferredWidth());
}

TEST_F(Grids, TheStartCornerAndAxisOrderTheCells)
{
    struct Case
    {
        const char* what;
        // The corner chooses where the first cell goes and which way the rest run. From the upper
        // right the cells start at x = 200 and go left; from a lower corner the first row lies at
        // y = 100.
        GridLayoutGroup::Corner corner;
        // By columns, the second cell goes below the first. Two rows fit in the height of 200, so
        // the third cell starts the next column at (100, 0).
        GridLayoutGroup::Axis axis;
        Vector2 first, second, third;
    };
    using K = GridLayoutGroup::Corner;
    using A = GridLayoutGroup::Axis;
    // Four cells of 100 x 100 in a group of 300 x 200: three columns, two rows.
    const Case cases[] = {
        {"upper left by rows", K::UpperLeft, A::Horizontal, {0, 0}, {100, 0}, {200, 0}},
        {"upper right by rows", K::UpperRight, A::Horizontal, {200, 0}, {100, 0}, {0, 0}},
        {"lower left by rows", K::LowerLeft, A::Horizontal, {0, 100}, {100, 100}, {200, 100}},
        {"lower right by rows", K::LowerRight, A::Horizontal, {200, 100}, {100, 100}, {0, 100}},
        {"upper left by columns", K::UpperLeft, A::Vertical, {0, 0}, {0, 100}, {100, 0}},
    };
    for (const Case& c : cases)
    {
        std::vector<Ref<GameObject>> cells;
        Ref<GridLayoutGroup> grid = Grid({300, 200}, 4, &cells);
        grid->set_startCorner(c.corner);
        grid->set_startAxis(c.axis);
        RenderCanvases();
        EXPECT_EQ(c.first, Place(cells[0].Get())) << c.what;
        EXPECT_EQ(c.second, Place(cells[1].Get())) << c.what;
        EXPECT_EQ(c.third, Place(cells[2].Get())) << c.what;
        EXPECT_EQ(Vector2(100, 100), Size(cells[3].Get())) << c.what << ": every cell has the cell size";
    }
}

TEST_F(Grids, TheUsedCellsFollowTheAlignmentAsABlock)
{
    std::vector<Ref<GameObject>> cells;
    Ref<GridLayoutGroup> grid = Grid({300, 200}, 2, &cells);
    // Two cells use 200 of the 300, and half of the free 100 gives a start at 50. The count is of
    // the columns used, not of the three that would fit, which would leave nothing to centre.
    grid->set_childAlignment(TextAnchor::UpperCenter);
    RenderCanvases();
    EXPECT_EQ(Vector2(50, 0), Place(cells[0].Get()));
    EXPECT_EQ(Vector2(150, 0), Place(cells[1].Get()));
}

TEST_F(Grids, ACellWithoutLengthPutsEveryCellOnOneLine)
{
    std::vector<Ref<GameObject>> cells;
    Ref<GridLayoutGroup> grid = Grid({250, 300}, 3, &cells);
    // With no width and no spacing, the number of cells that fit cannot be found by division. The
    // group is 300 high, so a cell placed on a second row would show as an inset of 100.
    grid->set_cellSize({0, 100});
    RenderCanvases();
    EXPECT_FLOAT_EQ(100, grid->preferredHeight()) << "the height's pass counts one row, as the placement does";
    for (const Ref<GameObject>& cell : cells)
        EXPECT_FLOAT_EQ(0, Inset(cell.Get(), 1));
}

TEST_F(Grids, AConstraintCountIsAtLeastOne)
{
    Ref<GridLayoutGroup> grid = Grid({250, 100}, 0);
    for (int32_t given : {0, -3})
    {
        // The setter raises anything below 1 to 1, the same limit that loading applies to a stored
        // count.
        grid->set_constraintCount(given);
        EXPECT_EQ(1, grid->constraintCount()) << "given " << given;
    }
}

// The stored forms move through memory with the script manager the player loads.
class StoredLayoutValues : public testing::Test
{
protected:
    // Built before each test body and kept until it ends, so the manager is there for every
    // conversion.
    LoadedMonoManager m_Manager{{"MoxelEngine.dll", "MoxelEngine.UI.dll", "Game.dll"}};
};

TEST_F(StoredLayoutValues, ValuesTheLayoutCannotUseAreRepairedAfterLoading)
{
    // Neither object is attached to a game object; the test is about field values only and runs no
    // layout.
    Ref<StoredGrid> storedGrid = ostrac::New<StoredGrid>();
    Ref<GridLayoutGroup> grid = ostrac::New<GridLayoutGroup>();
    // Carries the stored fields over into the real group. A failed conversion ends the test, as
    // the values below would then say nothing about the repair.
    ASSERT_TRUE(ConvertScriptFields(*storedGrid, *grid));
    EXPECT_EQ(1, grid->constraintCount());
    EXPECT_EQ(Vector2(0, 40), grid->cellSize());
    EXPECT_EQ(Vector2(5, 0), grid->spacing());

    Ref<StoredRow> storedRow = ostrac::New<StoredRow>();
    Ref<HorizontalLayoutGroup> row = ostrac::New<HorizontalLayoutGroup>();
    ASSERT_TRUE(ConvertScriptFields(*storedRow, *row));
    // The row's stored spacing is NaN, and a spacing that is not a number becomes 0.
    EXPECT_EQ(0.0f, row->spacing());

    Ref<StoredElement> storedElement = ostrac::New<StoredElement>();
    Ref<LayoutElement> element = ostrac::New<LayoutElement>();
    ASSERT_TRUE(ConvertScriptFields(*storedElement, *element));
    EXPECT_EQ(30.0f, element->minWidth());
    // A 0 here would be a real size of nothing, while this value leaves the width unreported.
    EXPECT_EQ(LayoutElement::kNotReported, element->preferredWidth());
    EXPECT_EQ(LayoutElement::kNotReported, element->flexibleHeight());
}
}  // namespace
}  // namespace layoutgrouptest
