// Automatic GUI layout as script code uses it: recording in the Layout
// event and walking in the events after it, the caches of behaviours and
// windows, the group rules that combine sizes and share out room, scroll
// groups, and scripts laying out controls from OnGUI.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GUITestFixture.h"
#include "Managed/Engine/GUI.h"
#include "Managed/Engine/GUILayout.h"
#include "Managed/Engine/GUILayoutUtility.h"
#include "Managed/Engine/GUIScrollGroup.h"
#include "Managed/Engine/GUIUtility.h"
#include "Managed/Engine/GUIWordWrapSizer.h"
#include "Managed/Engine/MonoBehaviour.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/TypeObject.h"
#include "Runtime/IMGUI/GUIPainter.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Tests/Support/ScriptStrings.h"

using MoxelEngine::GUILayout;
using MoxelEngine::GUILayoutEntry;
using MoxelEngine::GUILayoutGroup;
using MoxelEngine::GUILayoutOption;
using MoxelEngine::GUILayoutOptions;
using MoxelEngine::GUILayoutUtility;
using MoxelEngine::GUIScrollGroup;
using MoxelEngine::LayoutOptions;
using MoxelEngine::Rect;
using ostrac::Ref;
using ostrac::String;
using ScriptContent = MoxelEngine::GUIContent;
using ScriptStyle = MoxelEngine::GUIStyle;

namespace layouttests
{
// A behaviour whose OnGUI runs what the test hands it.
class LayoutPainter : public MoxelEngine::MonoBehaviour
{
public:
    void OnGUI();
};

// One hook serves all LayoutPainter instances, because the function-local static is shared. A test
// with two painters must swap the hook between their passes.
std::function<void()>& DrawHook()
{
    static std::function<void()> s_Draw;
    return s_Draw;
}

void LayoutPainter::OnGUI()
{
    // An empty std::function throws when called, so a painter whose hook is unset draws nothing
    // instead.
    if (DrawHook())
        DrawHook()();
}

// An entry that notes every horizontal placement it is given.
class PlacementRecorder : public MoxelEngine::GUILayoutEntry
{
public:
    // The width and the height each serve as both minimum and maximum, so the entry has a rigid
    // range and any extra width it gets comes from stretching.
    static Ref<PlacementRecorder> Create(float width, float height, ScriptStyle* style)
    {
        Ref<PlacementRecorder> entry = ostrac::New<PlacementRecorder>();
        entry->Construct(width, width, height, height, style);
        return entry;
    }
    void SetHorizontal(float x, float width) override
    {
        // The base call comes first so that the entry is really placed. The list then tells how
        // often a group laid its children out: two widths mean two horizontal passes.
        GUILayoutEntry::SetHorizontal(x, width);
        widths.push_back(width);
    }

    std::vector<float> widths;
};
}  // namespace layouttests

OSTRAC_GAME_CLASS(layouttests::LayoutPainter, MoxelEngine::MonoBehaviour) {}
OSTRAC_GAME_CLASS(layouttests::PlacementRecorder, MoxelEngine::GUILayoutEntry) {}

namespace
{
using layouttests::DrawHook;
using layouttests::LayoutPainter;
using layouttests::PlacementRecorder;

constexpr int32_t kLayoutAutomatic = 1;
constexpr int32_t kSkinModeGame = 0;
// The weight the tests expect of a flexible space. Ordinary stretching controls weigh 1, so next
// to one of them the space takes 10000 of 10001 parts of the spare room.
constexpr int32_t kFlexibleSpaceWeight = 10000;
// What GetRect hands back when there is no real rectangle to give: in the Layout event, while
// entries are still being recorded, and in a used event.
const Rect kDummy(0, 0, 1, 1);

// Counts what the GUI paints.
class CountingPainter : public IGUIPainter
{
public:
    void DrawQuad(const GUIQuad&) override { ++quads; }
    // Reports no size for any texture and leaves the two out parameters untouched.
    bool GetTextureSize(int32_t, int32_t&, int32_t&) override { return false; }
    int quads = 0;
};

::GUIStyle& NativeStyle(const Ref<ScriptStyle>& style) { return *static_cast<::GUIStyle*>(style->m_Ptr); }

// A style with the same margin on every side.
Ref<ScriptStyle> MarginStyle(int32_t margin)
{
    Ref<ScriptStyle> style = ScriptStyle::Create();
    // The offsets object writes through to the style, so nothing has to be assigned back after the
    // four setters.
    Ref<MoxelEngine::RectOffset> offsets = style->margin();
    offsets->set_left(margin);
    offsets->set_right(margin);
    offsets->set_top(margin);
    offsets->set_bottom(margin);
    return style;
}

// Without a style argument the group keeps the one it was created with. Tests about styleless
// groups depend on set_style not being called for them.
Ref<GUILayoutGroup> Group(bool vertical, ScriptStyle* style = nullptr)
{
    Ref<GUILayoutGroup> group = GUILayoutGroup::Create();
    if (style != nullptr)
        group->set_style(style);
    group->isVertical = vertical;
    return group;
}

// Width is a range while the height is fixed, being passed as both minimum and maximum.
Ref<GUILayoutEntry> Entry(float minWidth, float maxWidth, float height, ScriptStyle* style)
{
    return GUILayoutEntry::Create(minWidth, maxWidth, height, height, style);
}

// Compares floats exactly. That works because the expected rectangles are whole numbers which the
// layout reaches without rounding error.
bool SameRect(const Rect& expected, const Rect& actual)
{
    return expected.x() == actual.x() && expected.y() == actual.y() && expected.width() == actual.width() &&
           expected.height() == actual.height();
}

class GUILayoutScripts : public GUIScriptTest
{
    static constexpr float kScreenWidth = 1136.0f;
    static constexpr float kScreenHeight = 640.0f;

protected:
    GUILayoutScripts()
    {
        // The top-level layout is held to the screen, which a new screen
        // manager has no size of until the shell reports one.
        if (GetScreenManagerPtr() == nullptr)
        {
            CreateScreenManager();
            GetScreenManager().SetScreenSize(kScreenWidth, kScreenHeight);
            // Remembers that this fixture owns the manager. One that already existed is used with
            // the size it has and is left alone by the destructor.
            m_MadeScreenManager = true;
        }
    }
    ~GUILayoutScripts() override
    {
        if (m_MadeScreenManager)
            ReleaseScreenManager();
        // The hook's lambdas capture locals of the test body by reference, and a test's painter is
        // a local too. Both are gone when this destructor runs, so the global hook and painter
        // pointer must not keep them. Clearing the windows keeps their IDs from reaching the next
        // test.
        DrawHook() = nullptr;
        SetGUIPainter(nullptr);
        GUIWindows::Clear();
    }

    // A behaviour laying out from OnGUI, on a game object of its own.
    MonoBehaviour& AddPainter() { return AddScript<LayoutPainter>(MakeGameObject("Shop counter")); }

    // One OnGUI call of the behaviour in an event of the type, as the GUI manager makes it.
    void Pass(MonoBehaviour& behaviour, int32_t type)
    {
        // The type is set on the current event before the call, since DoGUI is not told it. A
        // complete frame is a Layout pass followed by a pass of another type with the same hook,
        // so that the second meets the controls the first recorded.
        Current().type = type;
        behaviour.DoGUI(kLayoutAutomatic, kSkinModeGame);
    }

    // Starts the fixture's own layout as the GUI pass does.
    static void BeginLayout(int32_t instanceID)
    {
        // Selecting comes first, because it makes the cache of this ID current. The event type is
        // left as it is, so a test that sends nothing beforehand relies on the fixture starting in
        // the Layout event.
        GUILayoutUtility::SelectIDList(instanceID, false);
        GUILayoutUtility::Begin(instanceID);
    }

    bool m_MadeScreenManager = false;
};

TEST_F(GUILayoutScripts, AFirstOnGUIWithoutALayoutEventFindsNoRecordedControls)
{
    MonoBehaviour& painter = AddPainter();
    RaisedException raised;
    // The exception is caught inside the hook, within OnGUI, and kept for the check after the
    // pass. It therefore never has to travel through DoGUI.
    DrawHook() = [&] { raised = RaisedBy([] { GUILayout::Button(String::Create("Checkout").Get()); }); };
    Pass(painter, kGUIEventRepaint);
    EXPECT_EQ((RaisedException{"System.ArgumentException",
                               "Getting control 0's position in a group with only 0 controls when doing Repaint\nAborting"}),
              raised);
}

TEST_F(GUILayoutScripts, UsedEventsGetTheDummyRectangleAndConsumeNothing)
{
    BeginLayout(41);
    const Ref<ScriptStyle> style = ScriptStyle::Create();
    // While recording, the call answers with the dummy, since sizes are not worked out until the
    // whole tree is known.
    EXPECT_TRUE(SameRect(kDummy, GUILayoutUtility::GetRect(30, 10, style.Get(), LayoutOptions())));
    const Ref<GUILayoutGroup> topLevel = GUILayoutUtility::current->topLevel;
    ASSERT_EQ(1, topLevel->entries->Count()) << "the Layout event records the entry";

    Send(kGUIEventUsed);
    EXPECT_TRUE(SameRect(kDummy, GUILayoutUtility::GetRect(30, 10, style.Get(), LayoutOptions())));
    EXPECT_EQ(1, topLevel->entries->Count());
    EXPECT_EQ(0, topLevel->cursor) << "nothing was taken from the tree";

    Send(kGUIEventRepaint);
    // Layout() was never called here, so the entry has no computed place. The check is therefore
    // just that the answer is not the dummy, and the cursor moving from 0 to 1 shows that the
    // entry was consumed.
    EXPECT_FALSE(SameRect(kDummy, GUILayoutUtility::GetRect(30, 10, style.Get(), LayoutOptions())))
        << "a later event takes the recorded entry's rectangle";
    EXPECT_EQ(1, topLevel->cursor);
}

TEST_F(GUILayoutScripts, OnlyAStyledVerticalGroupDrawsWhileAHorizontalOneDrawsForAContentAlone)
{
    CountingPainter painter;
    SetGUIPainter(&painter);
    const Ref<ScriptContent> title = ScriptContent::Create(String::Create("Shelf").Get());
    const Ref<ScriptStyle> none = ScriptStyle::none();
    BeginLayout(42);
    // The Layout turn records the group and ends with Layout(), which computes the rectangles. The
    // Repaint turn calls Begin again to walk the same tree from its start. The first turn needs no
    // Begin, as BeginLayout has just made that call.
    for (int32_t type : {kGUIEventLayout, kGUIEventRepaint})
    {
        Send(type);
        if (type == kGUIEventRepaint)
            GUILayoutUtility::Begin(42);
        GUILayout::BeginVertical(title.Get(), none.Get(), LayoutOptions());
        GUILayoutUtility::GetRect(40, 20, none.Get(), LayoutOptions());
        GUILayout::EndVertical();
        if (type == kGUIEventLayout)
            GUILayoutUtility::Layout();
    }
    EXPECT_EQ(0, painter.quads) << "a content without a style draws nothing";

    // Same content and same empty style as above, with the direction as the one difference. Begin
    // in the Layout turn starts a fresh tree under the same ID, so the vertical group recorded
    // earlier is not in the way.
    for (int32_t type : {kGUIEventLayout, kGUIEventRepaint})
    {
        Send(type);
        GUILayoutUtility::Begin(42);
        GUILayout::BeginHorizontal(title.Get(), none.Get(), LayoutOptions());
        GUILayoutUtility::GetRect(40, 20, none.Get(), LayoutOptions());
        GUILayout::EndHorizontal();
        if (type == kGUIEventLayout)
            GUILayoutUtility::Layout();
    }
    // The count was still 0 after the vertical loop, so any quad seen here comes from the
    // horizontal one.
    EXPECT_GT(painter.quads, 0) << "the horizontal group draws its box for the content";
}

TEST_F(GUILayoutScripts, AFlexibleSpaceStretchesAlongItsGroup)
{
    BeginLayout(43);
    struct Case
    {
        bool vertical;
        int32_t stretchWidth;
        int32_t stretchHeight;
    };
    for (const Case& c : {Case{true, 0, kFlexibleSpaceWeight}, Case{false, kFlexibleSpaceWeight, 0}})
    {
        if (c.vertical)
            GUILayout::BeginVertical();
        else
            GUILayout::BeginHorizontal();
        GUILayout::FlexibleSpace();
        // While a group is open, topLevel is that group. Ending it brings the parent back, so the
        // reference has to be taken before the End call.
        const Ref<GUILayoutGroup> group = GUILayoutUtility::current->topLevel;
        if (c.vertical)
            GUILayout::EndVertical();
        else
            GUILayout::EndHorizontal();
        ASSERT_EQ(1, group->entries->Count());
        const GUILayoutEntry& space = *(*group->entries)[0];
        // The weight lies on the group's own axis and the other axis gets 0: a vertical group
        // gives width 0 and height 10000, a horizontal one the reverse.
        EXPECT_EQ(c.stretchWidth, space.stretchWidth) << c.vertical;
        EXPECT_EQ(c.stretchHeight, space.stretchHeight) << c.vertical;
        EXPECT_EQ(GUILayoutUtility::spaceStyle().Get(), space.style().Get());
    }
}

TEST_F(GUILayoutScripts, BehavioursAndWindowsWithEqualIDsKeepSeparateTrees)
{
    const Ref<GUILayoutUtility::LayoutCache> behaviour = GUILayoutUtility::SelectIDList(44, false);
    const Ref<GUILayoutUtility::LayoutCache> window = GUILayoutUtility::SelectIDList(44, true);
    const Ref<GUILayoutUtility::LayoutCache> other = GUILayoutUtility::SelectIDList(45, false);
    EXPECT_NE(behaviour.Get(), window.Get());
    EXPECT_NE(behaviour.Get(), other.Get());
    // This repeated call also selects the cache of behaviour 44 again. The next check needs that,
    // because the last one selected before it was 45.
    EXPECT_EQ(behaviour.Get(), GUILayoutUtility::SelectIDList(44, false).Get()) << "a cache is kept";
    EXPECT_EQ(behaviour->topLevel.Get(), GUILayoutUtility::current->topLevel.Get()) << "the selected cache is current";

    // Two behaviours record their own trees.
    MonoBehaviour& first = AddPainter();
    MonoBehaviour& second = AddPainter();
    const Ref<ScriptStyle> style = ScriptStyle::Create();
    DrawHook() = [&] { GUILayoutUtility::GetRect(10, 10, style.Get(), LayoutOptions()); };
    Pass(first, kGUIEventLayout);
    // The shared hook is replaced before the second pass, so the first behaviour records one entry
    // and the second records two. Mixed trees would show up as other counts below.
    DrawHook() = [&] {
        GUILayoutUtility::GetRect(10, 10, style.Get(), LayoutOptions());
        GUILayoutUtility::GetRect(10, 10, style.Get(), LayoutOptions());
    };
    Pass(second, kGUIEventLayout);
    EXPECT_EQ(1, GUILayoutUtility::SelectIDList(first.GetInstanceID(), false)->topLevel->entries->Count());
    EXPECT_EQ(2, GUILayoutUtility::SelectIDList(second.GetInstanceID(), false)->topLevel->entries->Count());
}

TEST_F(GUILayoutScripts, AGroupTextListsItsChildrenIndentedInsideBraces)
{
    const Ref<ScriptStyle> style = ScriptStyle::Create();
    style->set_name(String::Create("Spine").Get());
    // A stretching entry could grow past its maximum. With stretching off it stops at 20.5
    // although the group is 30 wide, which gives the printed 1-21.5, and its width range prints
    // without a plus sign.
    NativeStyle(style).stretchWidth = false;
    const Ref<GUILayoutGroup> group = Group(true);
    group->Add(Entry(10, 20.5f, 5, style.Get()).Get());
    // Just the horizontal placement is done. The group prints x from 1 to 1 + 30 = 31, while its y
    // range and its size ranges remain 0 because neither CalcWidth nor CalcHeight has run.
    group->SetHorizontal(1, 30);
    const std::string expected =
        "MoxelEngine.GUILayoutGroup- (x:1-31, y:0-0)   -   W: 0-0+, H: 0-0 Margins: 100 {\n"
        "    MoxelEngine.GUILayoutEntry-Spine (x:1-21.5, y:0-0)   -   W: 10-20.5, H: 5-5\n"
        "}";
    EXPECT_EQ(expected, Utf8Text(group->ToString()));
    // The indentation is a static shared by all entries. If ToString left it raised, the next text
    // would start further in.
    EXPECT_EQ(0, GUILayoutEntry::indent) << "the indentation is back where it started";
}

TEST_F(GUILayoutScripts, AnEmptyGroupIsItsStylesPadding)
{
    const Ref<GUILayoutGroup> plain = Group(true);
    plain->CalcWidth();
    plain->CalcHeight();
    EXPECT_EQ(0.0f, plain->minWidth);
    EXPECT_EQ(0.0f, plain->maxWidth);
    EXPECT_EQ(0.0f, plain->minHeight);
    EXPECT_EQ(0.0f, plain->maxHeight);

    const Ref<ScriptStyle> padded = ScriptStyle::Create();
    padded->padding()->set_left(3);
    padded->padding()->set_right(5);
    padded->padding()->set_top(2);
    padded->padding()->set_bottom(4);
    const Ref<GUILayoutGroup> framed = Group(false, padded.Get());
    framed->CalcWidth();
    framed->CalcHeight();
    // With no children, minimum and maximum are both the padding sum: 3 + 5 = 8 across and 2 + 4 =
    // 6 down. The plain group above has no padding and so gets 0.
    EXPECT_EQ(8.0f, framed->minWidth);
    EXPECT_EQ(8.0f, framed->maxWidth);
    EXPECT_EQ(6.0f, framed->minHeight);
    EXPECT_EQ(6.0f, framed->maxHeight);
}

TEST_F(GUILayoutScripts, NeighbouringMarginsOverlapAndTheOuterOnesPassToTheGroup)
{
    const Ref<ScriptStyle> buttonStyle = MarginStyle(4);
    const Ref<GUILayoutGroup> row = Group(false);
    for (int i = 0; i < 3; ++i)
        row->Add(Entry(50, 50, 20, buttonStyle.Get()).Get());
    row->CalcWidth();
    // Between two buttons the margins of 4 and 4 share the same gap, which is 4 wide and not 8.
    // The outer 4 on each side is left out of the width and appears as the group's own margin.
    EXPECT_EQ(50.0f + (4 + 50) + (4 + 50), row->childMinWidth);
    EXPECT_EQ(158.0f, row->minWidth);
    EXPECT_EQ(4, row->margin()->left());
    EXPECT_EQ(4, row->margin()->right());

    row->SetHorizontal(10, 158);
    std::vector<float> xs;
    // Positions are taken relative to the group's start at 10. Each button begins one width and
    // one gap after the last: 0, 50 + 4 = 54, 54 + 54 = 108.
    for (int i = 0; i < 3; ++i)
        xs.push_back((*row->entries)[i]->rect.x() - 10);
    EXPECT_EQ((std::vector<float>{0, 54, 108}), xs);
}

TEST_F(GUILayoutScripts, ASpaceIsItsSizeAlongTheGroupAndLeavesTheMarginsOfItsNeighbours)
{
    BeginLayout(51);
    const Ref<ScriptStyle> buttonStyle = MarginStyle(4);
    NativeStyle(buttonStyle).stretchWidth = false;
    GUILayout::BeginHorizontal();
    GUILayoutUtility::GetRect(50, 20, buttonStyle.Get(), LayoutOptions());
    GUILayout::Space(10);
    GUILayoutUtility::GetRect(50, 20, buttonStyle.Get(), LayoutOptions());
    const Ref<GUILayoutGroup> row = GUILayoutUtility::current->topLevel;
    GUILayout::EndHorizontal();
    GUILayout::Space(7);
    // With the row closed, topLevel is the outer column again. Its first entry is the row and its
    // second the space of 7.
    const Ref<GUILayoutGroup> column = GUILayoutUtility::current->topLevel;

    const GUILayoutEntry& across = *(*row->entries)[1];
    EXPECT_EQ(GUILayoutUtility::spaceStyle().Get(), across.style().Get());
    EXPECT_EQ(10.0f, across.minWidth);
    EXPECT_EQ(0.0f, across.maxHeight);
    const GUILayoutEntry& down = *(*column->entries)[1];
    EXPECT_EQ(7.0f, down.minHeight);
    EXPECT_EQ(0.0f, down.maxWidth);

    row->CalcWidth();
    // The space adds its 10 but neither uses up nor doubles the margin gap: 50 + 10 + 4 + 50 =
    // 114. The second button therefore starts at 50 + 10 + 4 = 64.
    EXPECT_EQ(50.0f + 10 + (4 + 50), row->childMinWidth);
    row->SetHorizontal(0, 114);
    EXPECT_EQ(50.0f, across.rect.x());
    EXPECT_EQ(64.0f, (*row->entries)[2]->rect.x()) << "the wider of the two margins, as without the space";
}

TEST_F(GUILayoutScripts, SpareRoomGoesByStretchWeight)
{
    BeginLayout(46);
    GUILayout::BeginHorizontal();
    GUILayout::FlexibleSpace();
    const Ref<ScriptStyle> plain = ScriptStyle::Create();
    GUILayoutUtility::GetRect(50, 20, plain.Get(), LayoutOptions({GUILayout::ExpandWidth(true)}));
    const Ref<GUILayoutGroup> row = GUILayoutUtility::current->topLevel;
    GUILayout::EndHorizontal();

    row->CalcWidth();
    ASSERT_EQ(50.0f, row->childMaxWidth);
    ASSERT_EQ(kFlexibleSpaceWeight + 1, row->stretchableCountX);
    // The children's maximum widths add up to 50, all of it from the button, so 10001 is left to
    // share among 10000 + 1 weights. Each weight is worth exactly 1, which keeps the expected
    // numbers whole.
    row->SetHorizontal(0, 50 + 10001);
    const GUILayoutEntry& space = *(*row->entries)[0];
    const GUILayoutEntry& button = *(*row->entries)[1];
    EXPECT_EQ(10000.0f, space.rect.width()) << "10000/10001 of the spare room";
    EXPECT_EQ(51.0f, button.rect.width()) << "1/10001 of the spare room";
    EXPECT_EQ(10000.0f, button.rect.x());
}

TEST_F(GUILayoutScripts, RoomBetweenTheRangesGivesEveryChildTheSameFraction)
{
    const Ref<ScriptStyle> plain = ScriptStyle::Create();
    const Ref<GUILayoutGroup> row = Group(false);
    row->Add(Entry(10, 30, 20, plain.Get()).Get());
    row->Add(Entry(20, 60, 20, plain.Get()).Get());
    ASSERT_EQ(1, (*row->entries)[0]->stretchWidth) << "a stretching child, which must get no extra";
    (*row->entries)[1]->stretchWidth = 0;
    row->CalcWidth();
    // The minimums add up to 30 and the maximums to 90, so 60 is (60 - 30) / (90 - 30) = 0.5 of
    // the way. The children get 10 + 0.5 * 20 = 20 and 20 + 0.5 * 40 = 40. Stretch weights do not
    // count until the maximums are passed.
    row->SetHorizontal(0, 60);
    EXPECT_EQ(20.0f, (*row->entries)[0]->rect.width());
    EXPECT_EQ(40.0f, (*row->entries)[1]->rect.width());
    EXPECT_EQ(20.0f, (*row->entries)[1]->rect.x());
}

TEST_F(GUILayoutScripts, AWidthOnAStylelessGroupTurnsTheChildrensTopAndBottomMarginsIntoPadding)
{
    const Ref<ScriptStyle> childStyle = ScriptStyle::Create();
    childStyle->margin()->set_left(2);
    childStyle->margin()->set_right(6);
    childStyle->margin()->set_top(3);
    childStyle->margin()->set_bottom(5);
    struct Case
    {
        bool widthGiven;
        float minHeight;
        int32_t marginTop;
        int32_t marginBottom;
    };
    // With a width given, the child's 10 grows by its top and bottom margins to 18 and the group
    // passes on none of them. Without it, the height stays 10 and the margins 3 and 5 become the
    // group's own.
    for (const Case& c : {Case{true, 10 + 3 + 5, 0, 0}, Case{false, 10, 3, 5}})
    {
        const Ref<GUILayoutGroup> column = Group(true);
        if (c.widthGiven)
            column->ApplyOptions(LayoutOptions({GUILayout::Width(200)}));
        column->Add(Entry(40, 40, 10, childStyle.Get()).Get());
        column->CalcWidth();
        column->CalcHeight();
        // The flag names the other axis: asking for a width sets userSpecifiedHeight, and that
        // flag goes with the margins being kept inside as padding.
        EXPECT_EQ(c.widthGiven, column->userSpecifiedHeight);
        EXPECT_EQ(c.minHeight, column->minHeight) << c.widthGiven;
        EXPECT_EQ(c.marginTop, column->margin()->top()) << c.widthGiven;
        EXPECT_EQ(c.marginBottom, column->margin()->bottom()) << c.widthGiven;
        EXPECT_EQ(2, column->margin()->left()) << "the side margins still pass on";
        EXPECT_EQ(6, column->margin()->right());
    }
}

TEST_F(GUILayoutScripts, AFreeGroupKeepsTheRangeItHadBeforeThePass)
{
    const Ref<ScriptStyle> plain = ScriptStyle::Create();
    const Ref<GUILayoutGroup> closed = Group(true);
    closed->Add(Entry(50, 50, 20, plain.Get()).Get());
    // The range is still 0 to 0 when the pass starts, and the result is held to that earlier
    // range. The group ends up 0 by 0 although its child needs 50 by 20.
    GUILayoutUtility::LayoutSingleGroup(closed.Get());
    EXPECT_EQ(0.0f, closed->rect.width());
    EXPECT_EQ(0.0f, closed->rect.height());

    const Ref<GUILayoutGroup> sized = Group(true);
    // The options set the range before the pass, so the final size is 80 by 30 and the child's
    // smaller 50 by 20 does not shrink it.
    sized->ApplyOptions(LayoutOptions({GUILayout::Width(80), GUILayout::Height(30)}));
    sized->Add(Entry(50, 50, 20, plain.Get()).Get());
    GUILayoutUtility::LayoutSingleGroup(sized.Get());
    EXPECT_EQ(80.0f, sized->rect.width());
    EXPECT_EQ(30.0f, sized->rect.height());
}

TEST_F(GUILayoutScripts, ContentTallerThanAScrollGroupIsLaidOutAgainBesideTheVerticalBar)
{
    const Ref<GUIScrollGroup> scroll = ostrac::CastTo<GUIScrollGroup>(
        GUILayoutUtility::CreateGUILayoutGroupInstanceOfType(ostrac::TypeOf<GUIScrollGroup>()));
    ASSERT_TRUE(scroll->allowHorizontalScroll && scroll->allowVerticalScroll);
    scroll->verticalScrollbar = ScriptStyle::Create();
    // The bar takes its width of 10 plus its left margin of 2 away from the content, which leaves
    // 80 - 12 = 68.
    NativeStyle(scroll->verticalScrollbar).fixedWidth = 10;
    scroll->verticalScrollbar->margin()->set_left(2);
    scroll->horizontalScrollbar = ScriptStyle::Create();

    const Ref<PlacementRecorder> content = PlacementRecorder::Create(20, 100, ScriptStyle::Create().Get());
    // The content must stretch, or it would stay at its width of 20 in both passes and the
    // recorder could not tell them apart.
    ASSERT_EQ(1, content->stretchWidth);
    scroll->Add(content.Get());
    scroll->CalcWidth();
    scroll->SetHorizontal(0, 80);
    scroll->CalcHeight();
    EXPECT_EQ(32.0f, scroll->minHeight) << "a scrolling group asks for little height";
    // The order of the four calls matters, since heights may depend on widths already given. Here
    // 100 of content meets 50 of room, so the vertical bar is needed and SetVertical itself runs
    // the horizontal placement a second time. The content's minimum of 20 still fits into 68, so
    // no horizontal bar follows.
    scroll->SetVertical(0, 50);

    EXPECT_EQ((std::vector<float>{80, 80 - 10 - 2}), content->widths);
    EXPECT_TRUE(scroll->needsVerticalScrollbar);
    EXPECT_FALSE(scroll->needsHorizontalScrollbar);
    EXPECT_EQ(80.0f, scroll->rect.width()) << "the group keeps its own width";
    EXPECT_EQ(50.0f, scroll->rect.height());
    // The client size describes the content and not the group: the width left beside the bar and
    // the full content height, of which 50 is visible.
    EXPECT_EQ(68.0f, scroll->clientWidth);
    EXPECT_EQ(100.0f, scroll->clientHeight);
}

TEST_F(GUILayoutScripts, EventsAfterLayoutMustMeetTheRecordedGroups)
{
    BeginLayout(47);
    const Ref<ScriptStyle> plain = ScriptStyle::Create();
    GUILayoutUtility::GetRect(10, 10, plain.Get(), LayoutOptions());
    Send(kGUIEventRepaint);
    GUILayoutUtility::Begin(47);
    // The next recorded entry is a plain control where BeginVertical needs a group. The event's
    // name is appended to the message, hence the ending Repaint.
    EXPECT_EQ((RaisedException{"System.ArgumentException", "GUILayout: Mismatched LayoutGroup.Repaint"}),
              RaisedBy([] { GUILayout::BeginVertical(); }));

    // GUILayoutEntry is the base of the group class and so does not qualify. A null type gets the
    // same argument error rather than a null reference.
    EXPECT_EQ((RaisedException{"System.ArgumentException", "LayoutType needs to be of type GUILayoutGroup"}),
              RaisedBy([] { GUILayoutUtility::CreateGUILayoutGroupInstanceOfType(ostrac::TypeOf<GUILayoutEntry>()); }));
    EXPECT_EQ((RaisedException{"System.ArgumentException", "LayoutType needs to be of type GUILayoutGroup"}),
              RaisedBy([] { GUILayoutUtility::CreateGUILayoutGroupInstanceOfType(nullptr); }));
}

TEST_F(GUILayoutScripts, RoundingTakesHalvesAwayFromZero)
{
    struct Case
    {
        float value;
        float rounded;
    };
    // The halves tell this rule from rounding to even, which would turn 2.5 into 2 and 0.5 into 0.
    // The negative pairs tell it from adding a half and rounding down, which would turn -2.5 into
    // -2.
    for (const Case& c : {Case{2.5f, 3}, Case{-2.5f, -3}, Case{0.5f, 1}, Case{-0.5f, -1}, Case{2.49f, 2}, Case{1.51f, 2}})
        EXPECT_EQ(c.rounded, GUILayoutEntry::Round(c.value)) << c.value;
}

TEST_F(GUILayoutScripts, OptionsSetSizeRangesInListOrder)
{
    struct Case
    {
        const char* name;
        std::vector<Ref<GUILayoutOption>> options;
        float minWidth, maxWidth, minHeight, maxHeight;
        int32_t stretchWidth, stretchHeight;
    };
    using Type = GUILayoutOption::Type;
    // Boxes the number as a float, the type the size options are unboxed as. The test after this
    // one shows that a boxed integer is refused.
    const auto option = [](Type type, float value) {
        return GUILayoutOption::Create(type, ostrac::BoxValue(ostrac::ScriptSlot<float>::GetClass(), &value));
    };
    // The entries start from width 10 to 20, height 5 to 5 and both stretch weights 1. A limit
    // that crosses the other one drags it along. In "min after max" the maximum becomes 40 and
    // ends stretching, then the minimum of 50 lifts the maximum to 50, while the height keeps its
    // weight.
    const Case cases[] = {
        {"fixed", {GUILayout::Width(30), GUILayout::Height(12)}, 30, 30, 12, 12, 0, 0},
        {"min above max raises max", {GUILayout::MinWidth(80)}, 80, 80, 5, 5, 1, 1},
        {"max below min lowers min", {option(Type::maxWidth, 4), option(Type::maxHeight, 2)}, 4, 4, 2, 2, 0, 0},
        {"min after max", {option(Type::maxWidth, 40), GUILayout::MinWidth(50)}, 50, 50, 5, 5, 0, 1},
        {"expand", {GUILayout::ExpandWidth(false), GUILayout::ExpandHeight(true)}, 10, 20, 5, 5, 0, 1},
        {"alignment kinds change nothing", {GUILayoutOption::Create(Type::alignMiddle, nullptr)}, 10, 20, 5, 5, 1, 1},
    };
    const Ref<ScriptStyle> style = ScriptStyle::Create();
    // Starts the height weight at 1 as well, so that a 0 in the results can be put down to an
    // option.
    NativeStyle(style).stretchHeight = true;
    for (const Case& c : cases)
    {
        GUILayoutOptions options = GUILayoutOptions::Create(static_cast<int32_t>(c.options.size()));
        for (size_t i = 0; i < c.options.size(); ++i)
            options[static_cast<int32_t>(i)] = c.options[i];
        const Ref<GUILayoutEntry> entry = GUILayoutEntry::Create(10, 20, 5, 5, style.Get(), options);
        EXPECT_EQ(c.minWidth, entry->minWidth) << c.name;
        EXPECT_EQ(c.maxWidth, entry->maxWidth) << c.name;
        EXPECT_EQ(c.minHeight, entry->minHeight) << c.name;
        EXPECT_EQ(c.maxHeight, entry->maxHeight) << c.name;
        EXPECT_EQ(c.stretchWidth, entry->stretchWidth) << c.name;
        EXPECT_EQ(c.stretchHeight, entry->stretchHeight) << c.name;
    }
}

TEST_F(GUILayoutScripts, WronglyBoxedOptionsAndMissingStylesFail)
{
    const Ref<ScriptStyle> style = ScriptStyle::Create();
    const int32_t whole = 30;
    // Unboxing does not convert: a whole number in the box of a size option raises a cast error
    // even though its value would fit a float.
    const auto wrongBox = LayoutOptions(
        {GUILayoutOption::Create(GUILayoutOption::Type::fixedWidth, ostrac::BoxValue(ostrac::ScriptSlot<int32_t>::GetClass(), &whole))});
    EXPECT_EQ("System.InvalidCastException",
              RaisedBy([&] { GUILayoutEntry::Create(0, 0, 0, 0, style.Get(), wrongBox); }).className);
    // A stretch option reads its value, so an empty box is a null reference. The alignment kind in
    // the previous test passes with null because its value is not used.
    const auto missing = LayoutOptions({GUILayoutOption::Create(GUILayoutOption::Type::stretchWidth, nullptr)});
    EXPECT_EQ(kNullReference, RaisedBy([&] { GUILayoutEntry::Create(0, 0, 0, 0, style.Get(), missing); }));
    EXPECT_EQ(kNullReference, RaisedBy([] { GUILayoutEntry::Create(0, 0, 0, 0, nullptr, LayoutOptions()); }));
    EXPECT_EQ(ScriptStyle::none().Get(), GUILayoutEntry::Create(0, 0, 0, 0, nullptr)->style().Get())
        << "only the style-only form puts the empty style in place of null";
}

TEST_F(GUILayoutScripts, GroupOptionsMarkTheOtherDirectionAndSetSpacing)
{
    const int32_t gap = 6;
    const Ref<GUILayoutGroup> row = Group(false);
    // Spacing is the one option here boxed as an integer, although the group stores it as a float.
    row->ApplyOptions(LayoutOptions({GUILayout::Height(40), GUILayoutOption::Create(GUILayoutOption::Type::spacing,
                                                                                   ostrac::BoxValue(ostrac::ScriptSlot<int32_t>::GetClass(), &gap))}));
    EXPECT_TRUE(row->userSpecifiedWidth) << "a height request marks the width";
    EXPECT_FALSE(row->userSpecifiedHeight);
    EXPECT_EQ(6.0f, row->spacing);

    const Ref<ScriptStyle> plain = ScriptStyle::Create();
    NativeStyle(plain).stretchWidth = false;
    row->Add(Entry(20, 20, 10, plain.Get()).Get());
    row->Add(Entry(30, 30, 10, plain.Get()).Get());
    row->CalcWidth();
    // The children have no margins, so the gap between them is the spacing alone: 20 + 6 + 30 =
    // 56, with the second child at 20 + 6 = 26.
    EXPECT_EQ(20.0f + 6 + 30, row->minWidth);
    row->SetHorizontal(0, 56);
    EXPECT_EQ(26.0f, (*row->entries)[1]->rect.x());
}

TEST_F(GUILayoutScripts, ClosingMoreGroupsThanWereOpenedFailsInTheStack)
{
    BeginLayout(48);
    GUILayout::BeginVertical();
    GUILayout::EndVertical();
    // The first pair is balanced, so the extra End goes beyond the groups that were opened. The
    // error comes from the stack itself and not from a message of the layout code.
    EXPECT_EQ((RaisedException{"System.InvalidOperationException", "Stack empty."}),
              RaisedBy([] { GUILayout::EndVertical(); }));
}

TEST_F(GUILayoutScripts, TheTopLevelIsHeldToTheScreenOrFillsItForAnEditorWindow)
{
    // Read from the manager instead of the fixture's constants, because a manager that existed
    // before the fixture may have another size.
    const float screenWidth = static_cast<float>(GetScreenManager().GetWidth());
    const float screenHeight = static_cast<float>(GetScreenManager().GetHeight());
    struct Case
    {
        const char* name;
        float width;
        float height;
        void (*layout)();
        float laidOutWidth;
        float laidOutHeight;
    };
    const Case cases[] = {
        {"larger than the screen", 5000, 3000, &GUILayoutUtility::Layout, screenWidth, screenHeight},
        {"smaller than the screen", 40, 10, &GUILayoutUtility::Layout, 40, 10},
        {"editor window", 40, 10, &GUILayoutUtility::LayoutFromEditorWindow, screenWidth, screenHeight},
    };
    const Ref<ScriptStyle> plain = ScriptStyle::Create();
    for (const Case& c : cases)
    {
        // Every case begins a new recording under the same ID, so the entry of the case before
        // does not count towards the size.
        Send(kGUIEventLayout);
        BeginLayout(49);
        GUILayoutUtility::GetRect(c.width, c.height, plain.Get(), LayoutOptions());
        // Layout() takes the smaller of content and screen on each axis, so 5000 by 3000 is cut
        // down and 40 by 10 stays. The editor window form ignores the content size and takes the
        // whole screen.
        c.layout();
        const Rect laidOut = GUILayoutUtility::current->topLevel->rect;
        EXPECT_EQ(c.laidOutWidth, laidOut.width()) << c.name;
        EXPECT_EQ(c.laidOutHeight, laidOut.height()) << c.name;
    }
}

TEST_F(GUILayoutScripts, WrappedTextIsMeasuredAtTheWidthItGets)
{
    const Ref<ScriptStyle> wrapping = ScriptStyle::Create();
    wrapping->set_wordWrap(true);
    // This property decides that GetRect records a word wrap sizer, whose height is worked out
    // after its width is known. The cast further down relies on it.
    ASSERT_TRUE(wrapping->isHeightDependantOnWidth());
    const Ref<ScriptContent> text =
        ScriptContent::Create(String::Create("A bookshop keeps its quietest corner for the poetry shelf").Get());

    BeginLayout(50);
    GUILayout::BeginVertical(LayoutOptions({GUILayout::Width(120)}));
    // No height is given here, so it has to come from wrapping the text at 120. The next call asks
    // for a height of 30, which must win over the measured one.
    GUILayoutUtility::GetRect(text.Get(), wrapping.Get(), LayoutOptions());
    GUILayoutUtility::GetRect(text.Get(), wrapping.Get(), LayoutOptions({GUILayout::Height(30)}));
    const Ref<GUILayoutGroup> column = GUILayoutUtility::current->topLevel;
    GUILayout::EndVertical();
    GUILayoutUtility::Layout();

    const auto wrapped = ostrac::CastTo<MoxelEngine::GUIWordWrapSizer>((*column->entries)[0]);
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(120.0f, wrapped->rect.width());
    const float expectedHeight = wrapping->CalcHeight(text.Get(), 120);
    EXPECT_EQ(expectedHeight, wrapped->rect.height());
    // Guards the test itself: at a width of 10000 the text needs less height, so a sizer that
    // ignored its real width would be noticed.
    EXPECT_GT(expectedHeight, wrapping->CalcHeight(text.Get(), 10000)) << "the text wraps onto several lines";
    EXPECT_EQ(30.0f, (*column->entries)[1]->rect.height()) << "a height the script gave is kept";
}

TEST_F(GUILayoutScripts, AnOnGUIScriptGetsTheRectanglesItsLayoutEventComputed)
{
    MonoBehaviour& painter = AddPainter();
    const Ref<ScriptStyle> buttonStyle = MarginStyle(4);
    std::vector<Rect> seen;
    // Both passes run the same calls in the same order, and that order is what matches a call to
    // its recorded entry. The rectangles are gathered per pass, which is why the list is cleared
    // in between.
    DrawHook() = [&] {
        GUILayout::BeginHorizontal();
        for (int i = 0; i < 3; ++i)
            seen.push_back(GUILayoutUtility::GetRect(50, 20, buttonStyle.Get(), LayoutOptions()));
        GUILayout::EndHorizontal();
    };
    Pass(painter, kGUIEventLayout);
    for (const Rect& rect : seen)
        EXPECT_TRUE(SameRect(kDummy, rect));
    seen.clear();
    Pass(painter, kGUIEventRepaint);
    ASSERT_EQ(3u, seen.size());
    // The first button starts at 0 and not at its margin of 4, because outer margins pass up to
    // the group. The next ones follow at 50 + 4 = 54 and 54 + 54 = 108.
    EXPECT_TRUE(SameRect(Rect(0, 0, 50, 20), seen[0]));
    EXPECT_TRUE(SameRect(Rect(54, 0, 50, 20), seen[1]));
    EXPECT_TRUE(SameRect(Rect(108, 0, 50, 20), seen[2]));
}

TEST_F(GUILayoutScripts, AModalWindowLaysOutItsOwnTreeAndTheCallersLayoutGoesOn)
{
    MonoBehaviour& painter = AddPainter();
    const Ref<ScriptStyle> plain = ScriptStyle::Create();
    const Ref<ScriptStyle> frame = ScriptStyle::Create();
    frame->padding()->set_left(6);
    frame->padding()->set_top(18);
    // The window function is made from a plain function pointer, so its lambda cannot capture. The
    // list and the style reach it through statics, which are set anew on each run, and the style
    // reference is dropped again after the passes.
    static std::vector<Rect> s_InWindow;
    s_InWindow.clear();
    static Ref<ScriptStyle> s_Plain;
    s_Plain = plain;
    const auto contents = MoxelEngine::GUI::WindowFunction::Create(
        +[](int32_t) { s_InWindow.push_back(GUILayoutUtility::GetRect(60, 20, s_Plain.Get(), LayoutOptions())); });
    std::vector<Rect> before;
    std::vector<Rect> after;
    DrawHook() = [&] {
        before.push_back(GUILayoutUtility::GetRect(40, 10, plain.Get(), LayoutOptions()));
        // The window runs its contents inside this call, in the middle of the caller's recording
        // or walk. The caller's tree has to be current again on return, or the GetRect after it
        // would use the window's tree.
        MoxelEngine::GUI::DoModalWindow(9, Rect(20, 30, 200, 100), contents.Get(), ScriptContent::Create().Get(),
                                        frame.Get(), MoxelEngine::GUI::skin().Get());
        after.push_back(GUILayoutUtility::GetRect(40, 10, plain.Get(), LayoutOptions()));
    };
    Pass(painter, kGUIEventLayout);
    Pass(painter, kGUIEventRepaint);
    s_Plain = nullptr;

    ASSERT_EQ(2u, s_InWindow.size());
    // Index 1 is the Repaint pass, index 0 being the dummy from Layout. The padding moves the
    // content to 6, 18 and leaves 200 - 6 = 194 of the width, which the stretching entry fills.
    EXPECT_TRUE(SameRect(Rect(6, 18, 194, 20), s_InWindow[1])) << "inside the window's padding, at its forced width";
    ASSERT_EQ(2u, before.size());
    ASSERT_EQ(2u, after.size());
    EXPECT_TRUE(SameRect(Rect(0, 0, 40, 10), before[1]));
    // The second control follows directly below the first, at y 10, so the window takes no room in
    // the caller's layout.
    EXPECT_TRUE(SameRect(Rect(0, 10, 40, 10), after[1])) << "the caller's tree goes on after the window";
    EXPECT_EQ(1, GUILayoutUtility::SelectIDList(9, true)->topLevel->entries->Count());
}

TEST_F(GUILayoutScripts, AWindowGroupTakesTheWindowsRectangleAndMovesTheWindow)
{
    const auto nothing = MoxelEngine::GUI::WindowFunction::Create(+[](int32_t) {});
    MoxelEngine::GUI::set_skin(nullptr);
    // Creates window 7 with its rectangle, which the group finds through windowID when it is laid
    // out.
    MoxelEngine::GUI::ModalWindow(7, Rect(20, 30, 200, 100), nothing.Get(), String::Create("Order").Get());
    const Ref<ScriptStyle> plain = ScriptStyle::Create();
    NativeStyle(plain).stretchWidth = false;
    const Ref<GUILayoutGroup> window = Group(true);
    window->isWindow = true;
    window->windowID = 7;
    window->Add(Entry(50, 50, 20, plain.Get()).Get());
    GUILayoutUtility::LayoutSingleGroup(window.Get());
    // The position comes from the window, but 200 by 100 lies above the content's maximum of 50 by
    // 20 and is cut down to it. The new size is also written back to the window, as the checks
    // below read.
    EXPECT_TRUE(SameRect(Rect(20, 30, 50, 20), window->rect)) << "the window's place, held to the content's range";
    const Rectf moved = GUIWindows::GetWindowRect(7);
    EXPECT_EQ(20.0f, moved.x);
    EXPECT_EQ(50.0f, moved.width);
    EXPECT_EQ(20.0f, moved.height);
}

TEST_F(GUILayoutScripts, ATextFieldRecordsItsTextAndReturnsIt)
{
    MonoBehaviour& painter = AddPainter();
    // The field's editor outlives the test (state objects are kept for the
    // run), so it is given the shared empty style rather than one of its own.
    const Ref<ScriptStyle> field = ScriptStyle::none();
    Ref<String> typed;
    DrawHook() = [&] { typed = GUILayout::TextField(String::Create("Dune").Get(), field.Get()); };
    Pass(painter, kGUIEventLayout);
    EXPECT_EQ("Dune", Utf8Text(typed));
    const Ref<GUILayoutGroup> topLevel = GUILayoutUtility::SelectIDList(painter.GetInstanceID(), false)->topLevel;
    ASSERT_EQ(1, topLevel->entries->Count());
    const MoxelEngine::Vector2 size = field->CalcSize(ScriptContent::Create(String::Create("Dune").Get()).Get());
    // The recorded width is measured from the text with the field's own style, so it equals what
    // CalcSize gives for the same content.
    EXPECT_EQ(size.x, (*topLevel->entries)[0]->minWidth);
    Pass(painter, kGUIEventRepaint);
    // No key was typed, so both events hand back the text they were given.
    EXPECT_EQ("Dune", Utf8Text(typed));
}
}  // namespace
