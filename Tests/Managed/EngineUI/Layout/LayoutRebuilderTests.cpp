// The layout model on real rect transforms: how the elements of one
// rectangle resolve each size, which root a marked rectangle queues, the
// order of the four passes over a tree, and the pooled lists the queries
// and passes take and give back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Managed/Engine/Behaviour.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/EngineUI/ComponentListPool.h"
#include "Managed/EngineUI/EventSystems/UIBehaviour.h"
#include "Managed/EngineUI/Graphic.h"
#include "Managed/EngineUI/LayoutElement.h"
#include "Managed/EngineUI/LayoutFitters.h"
#include "Managed/EngineUI/LayoutInterfaces.h"
#include "Managed/EngineUI/LayoutRebuilder.h"
#include "Managed/EngineUI/LayoutUtility.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Tests/Managed/EngineUI/UIElementFixture.h"

namespace layouttest
{
// What the recording components were asked, in order, as "label:call".
inline std::vector<std::string> s_LayoutCalls;

// Every call lands in the one shared list s_LayoutCalls, so the order of calls across different
// components on different objects can be compared as a single sequence of strings.
class Recorder : public MoxelEngine::EventSystems::UIBehaviour
{
public:
    std::string label;
    // Read by ReportingElement's horizontal input alone; setting it on a RecordingFitter has no
    // effect.
    bool throwOnHorizontalInput = false;

protected:
    void Record(const char* call) { s_LayoutCalls.push_back(label + ":" + call); }
};

// Reports the sizes a test gives it, at the priority the test gives it (0, as the drawn elements have).
class ReportingElement : public Recorder, public MoxelEngine::UI::ILayoutElement
{
public:
    void CalculateLayoutInputHorizontal() override
    {
        // Recorded before the throw, so a failing element still leaves its "CalcH" in the record
        // as proof that the pass reached it.
        Record("CalcH");
        if (throwOnHorizontalInput)
            ostrac::Raise<ostrac::ArgumentException>("an element's input failed");
    }
    void CalculateLayoutInputVertical() override { Record("CalcV"); }
    float minWidth() override { return sizes[0]; }
    float preferredWidth() override { return sizes[1]; }
    float flexibleWidth() override { return sizes[2]; }
    float minHeight() override { return sizes[3]; }
    float preferredHeight() override { return sizes[4]; }
    float flexibleHeight() override { return sizes[5]; }
    int32_t layoutPriority() override { return priority; }

    // Minimum, preferred and flexible width, then the same three for the height. The queries pass
    // over a negative value, so an element with one slot set, for example sizes[1] = 50, speaks
    // about that size only.
    float sizes[6] = {-1, -1, -1, -1, -1, -1};
    int32_t priority = 0;
};

// Both element and group, so one component shows up in all four passes: CalcH, SetH, CalcV and
// SetV.
class RecordingGroup : public ReportingElement, public MoxelEngine::UI::ILayoutGroup
{
public:
    void SetLayoutHorizontal() override { Record("SetH"); }
    void SetLayoutVertical() override { Record("SetV"); }
};

// Not an element, so it has no part in the input passes and records the two control calls alone.
class RecordingFitter : public Recorder, public MoxelEngine::UI::ILayoutSelfController
{
public:
    void SetLayoutHorizontal() override { Record("SetH"); }
    void SetLayoutVertical() override { Record("SetV"); }
};
}  // namespace layouttest

OSTRAC_GAME_CLASS(layouttest::Recorder, MoxelEngine::EventSystems::UIBehaviour) {}
OSTRAC_GAME_CLASS(layouttest::ReportingElement, layouttest::Recorder)
{
    klass.Implements<MoxelEngine::UI::ILayoutElement>();
}
// Only the group interface is named here; ILayoutElement is registered on the base class,
// ReportingElement.
OSTRAC_GAME_CLASS(layouttest::RecordingGroup, layouttest::ReportingElement)
{
    klass.Implements<MoxelEngine::UI::ILayoutGroup>();
}
OSTRAC_GAME_CLASS(layouttest::RecordingFitter, layouttest::Recorder)
{
    klass.Implements<MoxelEngine::UI::ILayoutSelfController>();
}

namespace layouttest
{
namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::RectTransform;
using MoxelEngine::UI::LayoutElement;
using MoxelEngine::UI::LayoutRebuilder;
using MoxelEngine::UI::LayoutUtility;
using ostrac::Ref;

// Tests build objects with Node and Add, flush the marks that building left by calling
// RebuildCalls once, then mark something and compare what the next RebuildCalls returns. Without
// that first flush, rebuilds caused by the set-up would be counted as well.
class Layout : public UIElementTest
{
protected:
    Layout()
    {
        // Component classes that only some tests need, such as Graphic and the two fitters, get
        // the same call in those tests or in the derived fixture.
        for (ostrac::Class* klass : {ostrac::ClassOf<LayoutElement>(), ostrac::ClassOf<ReportingElement>(),
                                     ostrac::ClassOf<RecordingGroup>(), ostrac::ClassOf<RecordingFitter>()})
            ScriptFor(klass);
        // Each test starts from an empty queue and an empty record.
        RenderCanvases();
        // Cleared after the canvases ran, because a rebuild in that run would itself record calls.
        s_LayoutCalls.clear();
    }
    ~Layout() override { s_LayoutCalls.clear(); }

    // Passes no native component and no size, so each node is a bare rect transform of 100 x 50.
    // The fitter tests count on these numbers.
    Ref<GameObject> Node(const char* name, GameObject* parent = nullptr) { return Element(name, parent, nullptr); }
    template <class T>
    static Ref<T> Add(GameObject* go, const char* label)
    {
        // The label is set only once the component exists, so a call recorded while it is being
        // added would carry an empty label.
        Ref<T> component = go->AddComponent<T>();
        component->label = label;
        return component;
    }
    static Ref<ReportingElement> Reporting(GameObject* go, int sizeIndex, float value)
    {
        // Labelled with the object's name, so two of these on one object record the same strings
        // and can't be told apart by label.
        Ref<ReportingElement> element = Add<ReportingElement>(go, go->name()->ToUtf8().c_str());
        element->sizes[sizeIndex] = value;
        return element;
    }
    static RectTransform* Rect(GameObject* go) { return RectOf(go).Get(); }
    // The calls of one frame's rebuilds.
    static std::vector<std::string> RebuildCalls()
    {
        // Clearing first limits the result to this one forced canvas update. The list is returned
        // by value, so a copy kept by a test does not change when later rebuilds record more.
        s_LayoutCalls.clear();
        RenderCanvases();
        return s_LayoutCalls;
    }
    static int Count(const std::vector<std::string>& calls, const std::string& call)
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

// Size indices of ReportingElement::sizes.
constexpr int kMinWidth = 0;
constexpr int kPreferredWidth = 1;
constexpr int kMinHeight = 3;

// Each case builds its elements on a fresh object, asks one query of it and compares the answer.
// The cases cover priority, ties, the minimum, elements that don't count, defaults and the axis
// number.
TEST_F(Layout, TheElementsOfOneRectangleResolveEachSizeByPriorityThenSize)
{
    struct Case
    {
        const char* what;
        std::function<void(Layout&, GameObject*)> build;
        std::function<float(RectTransform*)> query;
        float expected;
    };
    auto preferredWidth = [](RectTransform* r) { return LayoutUtility::GetPreferredWidth(r); };
    auto layoutElement = [](GameObject* go) { return go->AddComponent<LayoutElement>(); };
    const Case cases[] = {
        {"a lower priority's value stands where the higher reports nothing",
         [&](Layout&, GameObject* go) {
             // The LayoutElement ranks higher but reports -1, which counts as no answer, so the 50
             // from priority 0 stands.
             Reporting(go, kPreferredWidth, 50);
             layoutElement(go)->set_preferredWidth(-1);
         },
         preferredWidth, 50},
        {"the higher priority wins over a larger value",
         [&](Layout&, GameObject* go) {
             // 20 beats 50 because priority is compared before size; taking the largest value
             // alone would give 50.
             Reporting(go, kPreferredWidth, 50);
             layoutElement(go)->set_preferredWidth(20);
         },
         preferredWidth, 20},
        {"among equal priorities the larger value wins (30 first)",
         [&](Layout&, GameObject* go) {
             // This case and the next differ only in the order of adding. A rule of "last one
             // wins" would give 40 here but 30 in the next, and "first one wins" would fail here,
             // so the pair leaves only the larger value.
             Reporting(go, kPreferredWidth, 30);
             Reporting(go, kPreferredWidth, 40);
         },
         preferredWidth, 40},
        {"among equal priorities the larger value wins (40 first)",
         [&](Layout&, GameObject* go) {
             Reporting(go, kPreferredWidth, 40);
             Reporting(go, kPreferredWidth, 30);
         },
         preferredWidth, 40},
        {"a minimum above the preferred size is the preferred size",
         [&](Layout&, GameObject* go) {
             Ref<LayoutElement> element = layoutElement(go);
             // The preferred query also looks at the minimum and answers the larger of the two:
             // max(80, 60) = 80.
             element->set_minWidth(80);
             element->set_preferredWidth(60);
         },
         preferredWidth, 80},
        {"a disabled element is ignored",
         [&](Layout&, GameObject* go) {
             Reporting(go, kPreferredWidth, 50);
             Ref<LayoutElement> element = layoutElement(go);
             element->set_preferredWidth(20);
             // Enabled, this element would win with 20, as in the priority case above; once
             // disabled, the answer falls back to 50.
             element->set_enabled(false);
         },
         preferredWidth, 50},
        {"elements on an inactive object are ignored",
         [&](Layout&, GameObject* go) {
             layoutElement(go)->set_preferredWidth(20);
             // With its only element out of play the object answers like an empty one, with the
             // default 0 and not 20.
             go->SetActive(false);
         },
         preferredWidth, 0},
        {"no element gives a minimum of 0", [](Layout&, GameObject*) {},
         [](RectTransform* r) { return LayoutUtility::GetMinWidth(r); }, 0},
        {"no element gives a preferred size of 0", [](Layout&, GameObject*) {}, preferredWidth, 0},
        {"no element gives a flexible size of 0", [](Layout&, GameObject*) {},
         [](RectTransform* r) { return LayoutUtility::GetFlexibleHeight(r); }, 0},
        {"axis 2 answers the height",
         [&](Layout&, GameObject* go) {
             // The axes get different values, 10 and 70, so the answer tells which one was read:
             // axis 2 is not rejected and does not fall back to the width.
             Reporting(go, kMinWidth, 10);
             Reporting(go, kMinHeight, 70);
         },
         [](RectTransform* r) { return LayoutUtility::GetMinSize(r, 2); }, 70},
        {"an ignoring element still reports its own sizes",
         [&](Layout&, GameObject* go) {
             Ref<LayoutElement> element = layoutElement(go);
             // The flag does not silence the element in a direct query of its own rectangle, so
             // the 15 still comes back.
             element->set_ignoreLayout(true);
             element->set_minWidth(15);
         },
         [](RectTransform* r) { return LayoutUtility::GetMinSize(r, 0); }, 15},
    };
    for (const Case& c : cases)
    {
        // Objects of earlier cases live until the fixture ends. They don't disturb later cases,
        // since each query concerns the one rectangle it is given.
        Ref<GameObject> go = Node("Resolved");
        c.build(*this, go.Get());
        EXPECT_FLOAT_EQ(c.expected, c.query(Rect(go.Get()))) << c.what;
    }
    // A null rectangle is a valid argument and answers 0.
    EXPECT_FLOAT_EQ(0.0f, LayoutUtility::GetPreferredWidth(nullptr));
}

TEST_F(Layout, TheSourceIsTheElementThatSuppliedTheValue)
{
    Ref<GameObject> go = Node("Sourced");
    Ref<ReportingElement> smaller = Reporting(go.Get(), kPreferredWidth, 30);
    Ref<ReportingElement> larger = Reporting(go.Get(), kPreferredWidth, 40);
    auto preferred = [](MoxelEngine::UI::ILayoutElement* e) { return e->preferredWidth(); };
    MoxelEngine::UI::ILayoutElement* source = nullptr;
    EXPECT_FLOAT_EQ(40.0f, LayoutUtility::GetLayoutProperty(Rect(go.Get()), preferred, 0.0f, &source));
    // The cast moves the pointer to the ILayoutElement part of the component, which is what source
    // holds; the component has several bases, so the two addresses can differ.
    EXPECT_EQ(static_cast<MoxelEngine::UI::ILayoutElement*>(larger.Get()), source);

    Ref<GameObject> empty = Node("Empty");
    // Source still points at the larger element from the first query, so the null below shows that
    // a query without a supplier resets it and does not merely leave it alone.
    EXPECT_FLOAT_EQ(7.0f, LayoutUtility::GetLayoutProperty(Rect(empty.Get()), preferred, 7.0f, &source));
    EXPECT_EQ(nullptr, source) << "the default stands, supplied by no element";
}

TEST_F(Layout, AMarkedRectangleQueuesTheTopOfItsLayoutTree)
{
    // Grandparent (no group) > parent (group) > child (element).
    Ref<GameObject> top = Node("Top");
    // A probe: it records SetH if the rebuild starts at Top, which would mean the climb went one
    // level too far.
    Add<RecordingFitter>(top.Get(), "TopFitter");
    Ref<GameObject> parent = Node("Parent", top.Get());
    Add<RecordingGroup>(parent.Get(), "Group");
    Ref<GameObject> child = Node("Child", parent.Get());
    Ref<LayoutElement> element = child->AddComponent<LayoutElement>();
    // Adding the components and parenting the objects may mark layouts of their own; this run uses
    // those marks up.
    RebuildCalls();

    element->set_minWidth(12);
    std::vector<std::string> calls = RebuildCalls();
    EXPECT_EQ(1, Count(calls, "Group:SetH")) << "the parent with the group is the root";
    EXPECT_EQ(0, Count(calls, "TopFitter:SetH")) << "the climb went past the last group";

    // Already 12, so the setter must find no change and queue nothing.
    element->set_minWidth(12);
    EXPECT_TRUE(RebuildCalls().empty()) << "an equal value marked the layout";

    // A second child marked in the same frame: still one rebuild of the root.
    Ref<GameObject> second = Node("Second", parent.Get());
    Ref<LayoutElement> secondElement = second->AddComponent<LayoutElement>();
    RebuildCalls();
    // Both marks climb to the same Parent. Queued once per mark, the group would record SetH
    // twice; the expected count is 1 for each axis.
    element->set_minWidth(13);
    secondElement->set_minWidth(13);
    calls = RebuildCalls();
    EXPECT_EQ(1, Count(calls, "Group:SetH"));
    EXPECT_EQ(1, Count(calls, "Group:SetV"));
}

TEST_F(Layout, TheClimbStopsBelowADisabledGroup)
{
    Ref<GameObject> top = Node("Top");
    // The group is disabled but the fitter beside it is not, so the fitter would record a climb
    // that wrongly took Top as the root.
    Add<RecordingGroup>(top.Get(), "TopGroup")->set_enabled(false);
    Add<RecordingFitter>(top.Get(), "TopFitter");
    Ref<GameObject> parent = Node("Parent", top.Get());
    Add<RecordingGroup>(parent.Get(), "Group");
    Ref<GameObject> child = Node("Child", parent.Get());
    RebuildCalls();

    LayoutRebuilder::MarkLayoutForRebuild(Rect(child.Get()));
    const std::vector<std::string> calls = RebuildCalls();
    EXPECT_EQ(1, Count(calls, "Group:SetH"));
    EXPECT_EQ(0, Count(calls, "TopFitter:SetH"));
}

TEST_F(Layout, ARectangleOutsideEveryTreeQueuesOnlyWhenItControlsItself)
{
    Ref<GameObject> plain = Node("Plain");
    // Reporting sizes is not enough to become a root: with no group above and no controller on the
    // object, nobody would act on those sizes.
    Add<ReportingElement>(plain.Get(), "PlainElement");
    Ref<GameObject> fitted = Node("Fitted");
    Add<RecordingFitter>(fitted.Get(), "Fitter");
    RebuildCalls();

    LayoutRebuilder::MarkLayoutForRebuild(Rect(plain.Get()));
    EXPECT_TRUE(RebuildCalls().empty()) << "a rectangle with neither group nor controller was queued";

    LayoutRebuilder::MarkLayoutForRebuild(Rect(fitted.Get()));
    // The whole record is compared, so this also shows one rebuild only, horizontal before
    // vertical.
    EXPECT_EQ((std::vector<std::string>{"Fitter:SetH", "Fitter:SetV"}), RebuildCalls());

    // The engine's driven-properties notice marks the same way.
    RectTransform::SendReapplyDrivenProperties(Rect(fitted.Get()));
    EXPECT_EQ((std::vector<std::string>{"Fitter:SetH", "Fitter:SetV"}), RebuildCalls());

    // Marking null must neither fail nor queue anything.
    LayoutRebuilder::MarkLayoutForRebuild(nullptr);
    EXPECT_TRUE(RebuildCalls().empty());
}

TEST_F(Layout, AGraphicMarksItsGroupWhenResizedMovedOrDisabled)
{
    ScriptFor(ostrac::ClassOf<MoxelEngine::UI::Graphic>());
    Ref<GameObject> parent = Node("Parent");
    Add<RecordingGroup>(parent.Get(), "Group");
    Ref<GameObject> other = Node("Other");
    Add<RecordingGroup>(other.Get(), "OtherGroup");
    Ref<MoxelEngine::UI::Graphic> graphic =
        Element("Panel", parent.Get(), "CanvasRenderer")->AddComponent<MoxelEngine::UI::Graphic>();
    RebuildCalls();

    // The element was made at 100 x 50, so this is a real change of size.
    RectOf(graphic->gameObject().Get())->set_sizeDelta(MoxelEngine::Vector2(10, 10));
    EXPECT_EQ(1, Count(RebuildCalls(), "Group:SetH")) << "a resize";

    // The old tree is marked before the move and the new one after it.
    graphic->transform()->SetParent(other->transform().Get(), false);
    std::vector<std::string> calls = RebuildCalls();
    EXPECT_EQ(1, Count(calls, "Group:SetH")) << "the tree left";
    EXPECT_EQ(1, Count(calls, "OtherGroup:SetH")) << "the tree joined";

    // By now the graphic sits under Other, so the mark must reach OtherGroup; the earlier parent
    // no longer matters.
    graphic->set_enabled(false);
    EXPECT_EQ(1, Count(RebuildCalls(), "OtherGroup:SetH")) << "a disable";
}

// The mark on the leaf climbs through two groups to Root, and the complete sequence of one rebuild
// is compared.
TEST_F(Layout, InputsRunBottomUpAndControlTopDownOneAxisAtATime)
{
    Ref<GameObject> root = Node("Root");
    Add<RecordingGroup>(root.Get(), "Root");
    Ref<GameObject> group = Node("Child", root.Get());
    Add<RecordingGroup>(group.Get(), "Child");
    Ref<GameObject> text = Node("Text", group.Get());
    Add<ReportingElement>(text.Get(), "Text");
    RebuildCalls();

    LayoutRebuilder::MarkLayoutForRebuild(Rect(text.Get()));
    // Inputs go children first, so a group can sum up sizes its children have already computed.
    // Control goes parents first, so a group arranges its children after its own size is set. The
    // vertical passes wait for both horizontal ones, as a height may depend on the final width.
    // Text controls nothing and so has no Set calls.
    const std::vector<std::string> expected = {"Text:CalcH", "Child:CalcH", "Root:CalcH", "Root:SetH", "Child:SetH",
                                               "Text:CalcV", "Child:CalcV", "Root:CalcV", "Root:SetV", "Child:SetV"};
    EXPECT_EQ(expected, RebuildCalls());
}

TEST_F(Layout, ASelfControllerFitsItsRectangleBeforeTheGroupOnIt)
{
    Ref<GameObject> go = Node("Column");
    // The group is added first on purpose: running controllers in component order would call Group
    // before Fitter, and the test would fail.
    Add<RecordingGroup>(go.Get(), "Group");
    Add<RecordingFitter>(go.Get(), "Fitter");
    RebuildCalls();

    LayoutRebuilder::MarkLayoutForRebuild(Rect(go.Get()));
    const std::vector<std::string> calls = RebuildCalls();
    const auto fitter = std::find(calls.begin(), calls.end(), "Fitter:SetH");
    const auto group = std::find(calls.begin(), calls.end(), "Group:SetH");
    ASSERT_NE(calls.end(), fitter);
    // Needed before comparing positions: a missing group would be found at the end, behind the
    // fitter, and the comparison would pass without it.
    ASSERT_NE(calls.end(), group);
    EXPECT_LT(fitter - calls.begin(), group - calls.begin());
}

TEST_F(Layout, AThrowingElementGivesEveryPooledListBack)
{
    Ref<GameObject> root = Node("Root");
    Add<RecordingGroup>(root.Get(), "Root");
    Ref<GameObject> child = Node("Child", root.Get());
    Add<ReportingElement>(child.Get(), "Child")->throwOnHorizontalInput = true;
    RebuildCalls();
    // The set-up rebuild already runs into the throwing element, so its report is dropped here and
    // the count of 2 below belongs to the loop alone.
    m_Log.Clear();

    MoxelEngine::UI::ObjectPool<MoxelEngine::UI::ComponentListPool::List>& pool =
        MoxelEngine::UI::ComponentListPool::Pool();
    // The second round shows that a failed rebuild does not block the queue: the same rectangle
    // can be marked and rebuilt in the next frame.
    for (int frame = 0; frame < 2; ++frame)
    {
        // Compared with the count after the rebuild, which may grow when the passes had to make
        // new lists and then gave them back, but must not shrink. With 3 free before, a list lost
        // in the throw would leave 2.
        const int32_t free = pool.GetReleasedCount();
        LayoutRebuilder::MarkLayoutForRebuild(Rect(child.Get()));
        const std::vector<std::string> calls = RebuildCalls();
        // The child's input runs before the root's, so the throw comes first and neither
        // "Root:CalcH" nor any later pass is recorded.
        EXPECT_EQ((std::vector<std::string>{"Child:CalcH"}), calls) << "the root's passes went on after the throw";
        EXPECT_LE(free, pool.GetReleasedCount()) << "a list stayed out of the pool";
    }
    EXPECT_EQ(2u, m_Log.Count("an element's input failed")) << m_Log.Text();
    // The opposite mistake, a list given back twice during the unwinding, would show up as this
    // message from the pool.
    EXPECT_EQ(0u, m_Log.Count("already released to pool")) << m_Log.Text();
}

TEST_F(Layout, ARebuilderNamesItsRootAndEqualsTheRebuilderOfTheSameRoot)
{
    Ref<GameObject> go = Node("Panel");
    Ref<LayoutRebuilder> first = ostrac::New<LayoutRebuilder>(Rect(go.Get()));
    EXPECT_EQ(go->transform()->GetInstanceID(), first->GetHashCode());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix;
    // whatever follows the name is left open.
    EXPECT_EQ(0u, first->ToString()->ToUtf8().rfind("(Layout Rebuilder for) Panel", 0)) << first->ToString()->ToUtf8();
    EXPECT_TRUE(first->Equals(first.Get()));
    EXPECT_FALSE(first->Equals(nullptr));
    EXPECT_FALSE(first->IsDestroyed());
}

// Pool is a class with static access to one shared pool, so other users may have made lists
// already. The counts are therefore compared with each other and not with fixed numbers.
template <class Pool>
void ExpectListsComeBackEmptyAndReused()
{
    // Two lists are out at the same time, so the pool has to have two distinct ones.
    Ref<typename Pool::List> first = Pool::Get();
    Ref<typename Pool::List> second = Pool::Get();
    const int32_t made = Pool::Pool().countAll();
    // A null entry is enough to make the list non-empty, which gives the later count of 0
    // something to prove.
    first->Add(nullptr);
    Pool::Release(first.Get());
    Pool::Release(second.Get());
    Ref<typename Pool::List> again = Pool::Get();
    Ref<typename Pool::List> againSecond = Pool::Get();
    // Either order is accepted, so the test does not depend on which free list the pool hands out
    // first.
    EXPECT_TRUE((again == first && againSecond == second) || (again == second && againSecond == first));
    EXPECT_EQ(0, first->Count());
    const int32_t after = Pool::Pool().countAll();
    // Given back before the last check, so the shared pool does not end the test two lists short.
    Pool::Release(again.Get());
    Pool::Release(againSecond.Get());
    EXPECT_EQ(made, after) << "the second round made new lists";
}

TEST_F(Layout, BothListPoolsHandTheSameEmptiedListsOutAgain)
{
    // A graphic outside every canvas: the engine fills a pooled canvas list with nothing.
    ScriptFor(ostrac::ClassOf<MoxelEngine::UI::Graphic>());
    Element("Loose", nullptr, "CanvasRenderer")->AddComponent<MoxelEngine::UI::Graphic>();
    ExpectListsComeBackEmptyAndReused<MoxelEngine::UI::ComponentListPool>();
    ExpectListsComeBackEmptyAndReused<MoxelEngine::UI::CanvasListPool>();
}

using MoxelEngine::UI::AspectRatioFitter;
using MoxelEngine::UI::ContentSizeFitter;

class Fitters : public Layout
{
protected:
    Fitters()
    {
        ScriptFor(ostrac::ClassOf<ContentSizeFitter>());
        ScriptFor(ostrac::ClassOf<AspectRatioFitter>());
    }
    // Reads the resulting rectangle and not sizeDelta, which is relative to the anchors and
    // differs from the size once these are apart.
    static MoxelEngine::Vector2 Size(GameObject* go) { return RectOf(go)->rect().size(); }
};

TEST_F(Fitters, AContentSizeFitterTakesTheSizeItsElementsAskForInTheControlPass)
{
    Ref<GameObject> label = Node("Label");
    Reporting(label.Get(), kPreferredWidth, 120);
    Ref<ContentSizeFitter> fitter = label->AddComponent<ContentSizeFitter>();
    RebuildCalls();
    // The element asks for 120, but the fitter has no fit mode set yet, so the 100 from Node
    // remains.
    EXPECT_EQ(100.0f, Size(label.Get()).x) << "an unconstrained fitter changed the width";

    // The setter is the only trigger here: it has to mark the rectangle so that the next rebuild
    // applies the 120.
    fitter->set_horizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    RebuildCalls();
    EXPECT_EQ(120.0f, Size(label.Get()).x);
    EXPECT_EQ(50.0f, Size(label.Get()).y) << "the unconstrained axis changed";

    // With a group on the same rectangle: the group's minimum, computed before the control pass.
    Ref<GameObject> column = Node("Column");
    Ref<RecordingGroup> group = Add<RecordingGroup>(column.Get(), "Group");
    // Below the starting width of 100, so the fitter has to shrink the rectangle and not just grow
    // it.
    group->sizes[kMinWidth] = 70;
    column->AddComponent<ContentSizeFitter>()->set_horizontalFit(ContentSizeFitter::FitMode::MinSize);
    RebuildCalls();
    EXPECT_EQ(70.0f, Size(column.Get()).x);
}

TEST_F(Fitters, AnAspectRatioFitterSizesItsRectangleAtOnce)
{
    struct Case
    {
        const char* what;
        AspectRatioFitter::AspectMode mode;
        float ratio;
        float width, height;
    };
    // Ratio is width over height. In a 400 x 100 parent with ratio 2, the full width would need a
    // height of 200, so fitting takes the full height and gives 200 x 100, while enveloping takes
    // the full width and gives 400 x 200. At ratio 4 the parent's shape matches exactly. Ratios of
    // 0 and NaN give no usable size, and the 300 x 40 stays.
    const Case cases[] = {
        {"width 300 controls the height", AspectRatioFitter::AspectMode::WidthControlsHeight, 2, 300, 150},
        {"fit in a 400 x 100 parent", AspectRatioFitter::AspectMode::FitInParent, 2, 200, 100},
        {"envelope a 400 x 100 parent", AspectRatioFitter::AspectMode::EnvelopeParent, 2, 400, 200},
        {"fit in a parent of the ratio", AspectRatioFitter::AspectMode::FitInParent, 4, 400, 100},
        {"a ratio of 0 leaves the rectangle", AspectRatioFitter::AspectMode::WidthControlsHeight, 0, 300, 40},
        {"an undefined ratio leaves the rectangle", AspectRatioFitter::AspectMode::EnvelopeParent, NAN, 300, 40},
    };
    for (const Case& c : cases)
    {
        Ref<GameObject> parent = Element("Parent", nullptr, nullptr, {400, 100});
        Ref<GameObject> child = Element("Child", parent.Get(), nullptr, {300, 40});
        Ref<AspectRatioFitter> fitter = child->AddComponent<AspectRatioFitter>();
        fitter->set_aspectRatio(c.ratio);
        // No canvas update runs between this and the checks, so the setters alone must have
        // resized the rectangle.
        fitter->set_aspectMode(c.mode);
        EXPECT_FLOAT_EQ(c.width, Size(child.Get()).x) << c.what;
        EXPECT_FLOAT_EQ(c.height, Size(child.Get()).y) << c.what;
        // NaN never equals itself, so that case skips the comparison; the 0 must come back as 0,
        // not adjusted.
        EXPECT_TRUE(std::isnan(c.ratio) || c.ratio == fitter->aspectRatio()) << "the setter stores the value";
    }
}
}  // namespace
}  // namespace layouttest
