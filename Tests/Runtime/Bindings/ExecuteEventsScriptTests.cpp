// The UI library's dispatch over real game objects: which components
// receive an event, what happens when a handler throws or dispatches again,
// the walks towards the root, the event-data check, and the property
// setters that report only real changes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "BindingTestFixture.h"
#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/Transform.h"
#include "Managed/EngineUI/ColorBlock.h"
#include "Managed/EngineUI/Navigation.h"
#include "Managed/EngineUI/SetPropertyUtility.h"
#include "Managed/EngineUI/SpriteState.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "UIEventTestScripts.h"

namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::EventSystems::AxisEventData;
using MoxelEngine::EventSystems::BaseEventData;
using MoxelEngine::EventSystems::ExecuteEvents;
using MoxelEngine::EventSystems::PointerEventData;
using MoxelEngine::UI::SetPropertyUtility;
using ostrac::Ref;
using uieventscripts::IClickHandler;

// Gives the tests a shared click event, a dispatch helper and a check that pooled lists were
// returned. The scripts write what they did into the Journal, which is how a test sees both which
// handlers ran and in what order.
class ExecuteEventsScript : public BindingTest
{
protected:
    // The Journal is shared by all tests here, so entries from an earlier one would otherwise
    // appear in this one's comparison.
    ExecuteEventsScript() { Journal().clear(); }
    // The nested root is a static reference. Left set, it would carry this test's object over into
    // the next test.
    ~ExecuteEventsScript() override { uieventscripts::NestedClicker::s_NestedRoot = nullptr; }

    // root <- child <- grandchild, names as given.
    std::vector<Ref<GameObject>> Chain(std::vector<const char*> names)
    {
        std::vector<Ref<GameObject>> chain;
        for (const char* name : names)
        {
            // Each new object is parented to the one before it, so index 0 is the root and the
            // last index the deepest object.
            chain.push_back(Create(name));
            if (chain.size() > 1)
                chain.back()->transform()->SetParent(chain[chain.size() - 2]->transform().Get());
        }
        return chain;
    }

    bool Execute(GameObject* target) { return ExecuteEvents::Execute<IClickHandler>(target, m_Data.Get(), m_Click.Get()); }

    // Every list the pools made has come back.
    static void ExpectPoolsFull()
    {
        // countAll is the number of lists the pool ever made and the released count those lying
        // idle in it. They differ when a dispatch kept a list, for instance by leaving early on an
        // exception.
        auto& handlers = ExecuteEvents::HandlerListPool();
        EXPECT_EQ(handlers.countAll(), handlers.GetReleasedCount()) << "handler lists";
        auto& chains = ExecuteEvents::TransformListPool();
        EXPECT_EQ(chains.countAll(), chains.GetReleasedCount()) << "event-chain lists";
        auto& components = MoxelEngine::UI::ComponentListPool::Pool();
        EXPECT_EQ(components.countAll(), components.GetReleasedCount()) << "component lists";
    }

    Ref<BaseEventData> m_Data = ostrac::New<PointerEventData>();
    Ref<uieventscripts::ClickFunction> m_Click = uieventscripts::Click();
};

TEST_F(ExecuteEventsScript, OnlyEnabledHandlersOnAnActiveObjectAreCalled)
{
    Ref<GameObject> button = Create("Button");
    button->AddComponent<uieventscripts::ClickNoter>();
    Ref<GameObject> other = Create("Other");
    // The disabled component is added first, so dispatch has to pass over it and go on. Stopping
    // there would return false.
    other->AddComponent<uieventscripts::ClickNoter>()->set_enabled(false);
    other->AddComponent<uieventscripts::ClickNoter>();
    Ref<GameObject> plain = Create("Plain");

    EXPECT_TRUE(Execute(button.Get()));
    EXPECT_TRUE(Execute(other.Get())) << "the enabled one of two";
    EXPECT_FALSE(Execute(plain.Get())) << "no handler";
    EXPECT_FALSE(Execute(nullptr));
    // The component itself stays enabled; the inactive object alone must be enough to keep the
    // event away from it.
    button->SetActive(false);
    EXPECT_FALSE(Execute(button.Get())) << "inactive object";
    EXPECT_FALSE(ExecuteEvents::CanHandleEvent<IClickHandler>(button.Get()));
    EXPECT_TRUE(ExecuteEvents::CanHandleEvent<IClickHandler>(other.Get()));
    // Two entries for five dispatches: the disabled component, the plain object, the null target
    // and the inactive button must leave no trace.
    EXPECT_EQ((std::vector<std::string>{"click Button", "click Other"}), Journal());
    ExpectPoolsFull();
}

TEST_F(ExecuteEventsScript, AThrowingHandlerIsLoggedAndTheNextOneStillRuns)
{
    Ref<GameObject> button = Create("Button");
    // Added before the noter so that it runs first; the other way round, the test could not show
    // that dispatch goes on after a failure.
    button->AddComponent<uieventscripts::ClickThrower>();
    button->AddComponent<uieventscripts::ClickNoter>();
    // The event still counts as handled although one of its handlers threw.
    EXPECT_TRUE(Execute(button.Get()));
    EXPECT_EQ((std::vector<std::string>{"boom Button", "click Button"}), Journal());
    EXPECT_EQ(1u, m_Log.Count("handler failed"));
    // The list of handlers has to go back to its pool on the exception path too.
    ExpectPoolsFull();
}

TEST_F(ExecuteEventsScript, TheHierarchyWalksReachTheFirstAncestorThatHandles)
{
    std::vector<Ref<GameObject>> chain = Chain({"Grandparent", "Parent", "Child"});
    chain[0]->AddComponent<uieventscripts::ClickNoter>();
    // The walk starts at Child, which has no handler, passes Parent and returns the object that
    // handled the event, not the one it started from.
    EXPECT_EQ(chain[0].Get(), ExecuteEvents::ExecuteHierarchy<IClickHandler>(chain[2].Get(), m_Data.Get(),
                                                                             m_Click.Get())
                                  .Get());
    // Only looks for the handler and does not run it, which is why the Journal below has no entry
    // for this call.
    EXPECT_EQ(chain[0].Get(), ExecuteEvents::GetEventHandler<IClickHandler>(chain[2].Get()).Get());

    // With two ancestors able to handle the click, the nearer one wins and the walk stops there,
    // so Grandparent is not clicked a second time.
    chain[1]->AddComponent<uieventscripts::ClickNoter>();
    EXPECT_EQ(chain[1].Get(), ExecuteEvents::GetEventHandler<IClickHandler>(chain[2].Get()).Get());
    EXPECT_EQ(chain[1].Get(), ExecuteEvents::ExecuteHierarchy<IClickHandler>(chain[2].Get(), m_Data.Get(),
                                                                             m_Click.Get())
                                  .Get());
    EXPECT_EQ(nullptr, ExecuteEvents::GetEventHandler<IClickHandler>(nullptr).Get());
    EXPECT_EQ(nullptr,
              ExecuteEvents::ExecuteHierarchy<IClickHandler>(nullptr, m_Data.Get(), m_Click.Get()).Get());
    EXPECT_EQ((std::vector<std::string>{"click Grandparent", "click Parent"}), Journal());
    ExpectPoolsFull();
}

TEST_F(ExecuteEventsScript, AHierarchyWalkStartedByAHandlerLeavesTheOuterWalkWhole)
{
    // Outer: Leaf (no handler) -> Middle (nested clicker) -> Top. The nested
    // walk over another chain must not replace the outer one's transforms.
    std::vector<Ref<GameObject>> outer = Chain({"Top", "Middle", "Leaf"});
    outer[1]->AddComponent<uieventscripts::NestedClicker>();
    std::vector<Ref<GameObject>> inner = Chain({"InnerTop", "InnerLeaf"});
    inner[0]->AddComponent<uieventscripts::ClickNoter>();
    // The handler on Middle starts its own walk from InnerLeaf, which climbs to InnerTop while the
    // outer walk is still in progress.
    uieventscripts::NestedClicker::s_NestedRoot = inner[1];

    // The outer walk must still report Middle. If both walks shared one transform list, the inner
    // chain would have overwritten the outer one by now.
    EXPECT_EQ(outer[1].Get(),
              ExecuteEvents::ExecuteHierarchy<IClickHandler>(outer[2].Get(), m_Data.Get(), m_Click.Get()).Get());
    EXPECT_EQ((std::vector<std::string>{"nested Middle", "click InnerTop"}), Journal());
    ExpectPoolsFull();
}

TEST_F(ExecuteEventsScript, EventDataOfAnotherKindIsRefusedNamingBoth)
{
    Ref<BaseEventData> pointer = ostrac::New<PointerEventData>();
    Ref<BaseEventData> axis = ostrac::New<AxisEventData>();
    // Matching data comes back as the same pointer, so a handler can use the result directly in
    // its own type.
    EXPECT_EQ(pointer.Get(), ExecuteEvents::ValidateEventData<PointerEventData>(pointer.Get()));
    EXPECT_EQ(axis.Get(), ExecuteEvents::ValidateEventData<AxisEventData>(axis.Get()));
    // The message names the type that was passed first and the expected one second.
    EXPECT_EQ((RaisedException{"System.ArgumentException",
                               "Invalid type: MoxelEngine.EventSystems.PointerEventData passed to event expecting "
                               "MoxelEngine.EventSystems.AxisEventData"}),
              RaisedBy([&] { ExecuteEvents::ValidateEventData<AxisEventData>(pointer.Get()); }));
    // Null has no type to name, so it raises a null reference and not the argument exception
    // above.
    EXPECT_EQ(kNullReference, RaisedBy([&] { ExecuteEvents::ValidateEventData<AxisEventData>(nullptr); }));
}

TEST_F(ExecuteEventsScript, TheEventChainListsTheObjectAndItsAncestorsInOrder)
{
    std::vector<Ref<GameObject>> chain = Chain({"Root", "Branch", "Leaf"});
    Ref<ExecuteEvents::TransformList> list = ExecuteEvents::TransformList::Create();
    // An entry left from before, which the call must clear: the count has to be 3, not 4.
    list->Add(chain[0]->transform());
    ExecuteEvents::GetEventChain(chain[2].Get(), list.Get());
    ASSERT_EQ(3, list->Count());
    // The chain was built from the root down and the list runs from the object up, so index 0 is
    // Leaf (chain[2]) and index 2 is Root (chain[0]).
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(chain[static_cast<size_t>(2 - i)]->transform().Get(), (*list)[i].Get()) << i;
    // A null object still empties the list, so a caller never sees the previous chain.
    ExecuteEvents::GetEventChain(nullptr, list.Get());
    EXPECT_EQ(0, list->Count());
}

TEST_F(ExecuteEventsScript, SettersStoreValuesOnlyWhenTheyDiffer)
{
    // NaN is unequal to itself under the == operator, so a plain comparison would report a change
    // on every set. The setter must treat NaN to NaN as no change.
    const float nan = std::nanf("");
    struct FloatCase
    {
        float current;
        float next;
        bool stored;
    };
    for (const FloatCase& c : {FloatCase{1.0f, 1.0f, false}, FloatCase{1.0f, 2.0f, true}, FloatCase{nan, nan, false},
                               FloatCase{0.0f, nan, true}})
    {
        // The setter writes through a reference, so each case works on its own copy.
        float field = c.current;
        EXPECT_EQ(c.stored, SetPropertyUtility::SetStruct(field, c.next)) << c.current << " -> " << c.next;
        // NaN cannot be checked with an equality test, so this compares whether the field is NaN:
        // the new value decides if it was stored, the old one if not.
        EXPECT_EQ(c.stored ? std::isnan(c.next) : std::isnan(c.current), std::isnan(field));
    }
    int32_t count = 3;
    EXPECT_FALSE(SetPropertyUtility::SetStruct(count, 3));
    EXPECT_TRUE(SetPropertyUtility::SetStruct(count, 4));
    EXPECT_EQ(4, count);

    MoxelEngine::UI::ColorBlock colors;
    MoxelEngine::UI::ColorBlock nearly = colors;
    EXPECT_FALSE(SetPropertyUtility::SetStruct(colors, nearly)) << "an equal block";
    nearly.m_NormalColor.r = 1e-7f;
    EXPECT_TRUE(SetPropertyUtility::SetStruct(colors, nearly)) << "colours compare exactly";
    MoxelEngine::UI::Navigation navigation;
    MoxelEngine::UI::Navigation vertical;
    vertical.m_Mode = MoxelEngine::UI::Navigation::Mode::Vertical;
    EXPECT_FALSE(SetPropertyUtility::SetStruct(navigation, MoxelEngine::UI::Navigation()));
    EXPECT_TRUE(SetPropertyUtility::SetStruct(navigation, vertical));
    MoxelEngine::UI::SpriteState sprites;
    EXPECT_FALSE(SetPropertyUtility::SetStruct(sprites, MoxelEngine::UI::SpriteState()));

    Ref<ostrac::String> text;
    EXPECT_FALSE(SetPropertyUtility::SetClass(text, Ref<ostrac::String>())) << "null and null";
    EXPECT_TRUE(SetPropertyUtility::SetClass(text, ostrac::String::Create("Buy")));
    // A different string object with the same characters. The comparison goes by text and not by
    // identity, so nothing is stored.
    EXPECT_FALSE(SetPropertyUtility::SetClass(text, ostrac::String::Create("Buy"))) << "equal text";
    EXPECT_TRUE(SetPropertyUtility::SetClass(text, Ref<ostrac::String>())) << "to null";
    EXPECT_EQ(nullptr, text.Get());
}

// Each step runs alone in a frame: a step that marks the row shows as one
// layout of it when the canvases next render.
TEST_F(ExecuteEventsScript, ALayoutGroupIsMarkedForARebuildOnlyOnARealChangeWhileActive)
{
    Moxel::GameObject& native = CreateGameObject("Row", "RectTransform", nullptr);
    // The object is made on the native side with a RectTransform, and the script code reaches that
    // same object through its wrapper.
    Ref<GameObject> holder = ostrac::CastTo<GameObject>(GetScriptingWrapper(&native));
    Ref<uieventscripts::Row> row = holder->AddComponent<uieventscripts::Row>();
    // Runs any layout the new row is still waiting for, which would otherwise be counted for the
    // first step.
    MoxelEngine::Canvas::ForceUpdateCanvases();
    const std::vector<std::string> laidOut{"layout Row"};
    const std::vector<std::string> untouched;
    struct Step
    {
        const char* change;
        std::function<void()> apply;
        // A reference to one of the two vectors above, which must therefore outlive the steps.
        const std::vector<std::string>& expected;
    };
    // The order matters, because each step starts from the values the earlier ones left: spacing
    // goes 0, 4, 8 and the label null, then Shelf. The inactive step comes last because nothing
    // activates the object again.
    const Step steps[] = {
        {"equal spacing", [&] { row->set_spacing(0.0f); }, untouched},
        {"equal null label", [&] { row->set_label(nullptr); }, untouched},
        {"new spacing", [&] { row->set_spacing(4.0f); }, laidOut},
        {"new label", [&] { row->set_label(ostrac::String::Create("Shelf")); }, laidOut},
        {"equal label text", [&] { row->set_label(ostrac::String::Create("Shelf")); }, untouched},
        {"new spacing while inactive",
         [&] {
             holder->SetActive(false);
             row->set_spacing(8.0f);
         },
         untouched},
    };
    for (const Step& step : steps)
    {
        Journal().clear();
        step.apply();
        MoxelEngine::Canvas::ForceUpdateCanvases();
        EXPECT_EQ(step.expected, Journal()) << step.change;
    }
    // Being inactive suppresses the rebuild but not the assignment, so the new spacing is there
    // when the object is next used.
    EXPECT_EQ(8.0f, row->m_Spacing) << "stored while inactive";
    DestroyObjectWithChecks(&native, false);
}
} // namespace
