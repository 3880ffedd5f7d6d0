// The event system on real game objects: which event system is current,
// the selection and its guard, choosing the active module, and the order
// of hits from several raycasters, including hits whose comparison forms a
// cycle, and the first selection read from data stored under its former name.
#include <gtest/gtest.h>

#include "EventSystemFixture.h"
#include "Managed/Engine/Camera.h"
#include "Managed/EngineUI/EventSystems/BaseInputModule.h"
#include "Managed/EngineUI/EventSystems/RaycasterManager.h"
#include "Tests/Runtime/Mono/Serialization/ScriptFieldStreams.h"

using MoxelEngine::GameObject;
using ostrac::Ref;

namespace eventsystemtest
{
namespace
{
// A module whose answers a test sets, writing what the event system asks of it.
class ScriptedModule : public BaseInputModule
{
public:
    bool IsModuleSupported() override { return supported; }
    // Both conditions must hold: the test's flag can hold the module back, but cannot activate it
    // against the base class.
    bool ShouldActivateModule() override { return BaseInputModule::ShouldActivateModule() && wantsActivation; }
    void ActivateModule() override { Write("Activate"); }
    void DeactivateModule() override { Write("Deactivate"); }
    void Process() override { Write("Process"); }

    bool supported = true;
    bool wantsActivation = false;
    // Several modules sit on the same object in these tests, so the object's name could not tell
    // their lines apart.
    std::string label;

private:
    void Write(const char* call) { EventLog::s_Log.push_back(label + "." + call); }
};

// Appends a hit on its own object at each of its distances; its camera is
// the one a test gives (none: a screen-space raycaster).
class ScriptedRaycaster : public BaseRaycaster
{
public:
    // The record is ignored: the hits are the same wherever the pointer is.
    void Raycast(PointerEventData*, RaycastResultList* resultAppendList) override
    {
        for (float distance : distances)
        {
            RaycastResult hit;
            hit.m_GameObject = gameObject();
            // The hit carries its raycaster, and through it the camera whose depth takes part in
            // the order.
            hit.module = Ref<BaseRaycaster>(this);
            hit.distance = distance;
            // The count before the hit is added, so the numbers run on through all raycasters that
            // share the list: after three hits of one raycaster the next one's first hit gets 3.
            hit.index = static_cast<float>(resultAppendList->Count());
            resultAppendList->Add(hit);
        }
    }
    Ref<MoxelEngine::Camera> eventCamera() override { return camera; }

    Ref<MoxelEngine::Camera> camera;
    std::vector<float> distances;
};

// Selects another object from inside its select handler.
class ReselectingHandler : public MoxelEngine::MonoBehaviour, public ISelectHandler
{
public:
    // Runs while the event system is still inside its own SetSelectedGameObject, so this second
    // call meets the guard against nested selections.
    void OnSelect(BaseEventData*) override { EventSystem::current()->SetSelectedGameObject(other.Get()); }
    Ref<GameObject> other;
};

// The event system as an earlier script stored it, its first selection
// under the field name it had then.
class FormerEventSystem : public MoxelEngine::MonoBehaviour
{
public:
    // The field names here are what the conversion test is about: this is the former name, while
    // the threshold keeps its name. Renaming either one changes what the test checks.
    Ref<GameObject> m_Selected;
    int32_t m_DragThreshold = 0;
};

class EventSystemCore : public EventSystemTest
{
protected:
    EventSystemCore()
    {
        for (ostrac::Class* klass : {ostrac::ClassOf<ScriptedModule>(), ostrac::ClassOf<ScriptedRaycaster>(),
                                     ostrac::ClassOf<ReselectingHandler>(), ostrac::ClassOf<FormerEventSystem>()})
            ScriptFor(klass);
    }

    // The component starts with its default answers and gets those of the test right after
    // AddComponent. No frame runs in between, so the event system does not ask it too early.
    Ref<ScriptedModule> AddModule(GameObject* go, const char* label, bool supported, bool wantsActivation)
    {
        Ref<ScriptedModule> module = go->AddComponent<ScriptedModule>();
        module->label = label;
        module->supported = supported;
        module->wantsActivation = wantsActivation;
        return module;
    }

    // A null camera makes the raycaster a screen-space one, whose hits have no camera depth to be
    // ordered by.
    Ref<ScriptedRaycaster> AddHits(const char* name, Ref<MoxelEngine::Camera> camera, std::vector<float> distances)
    {
        Ref<ScriptedRaycaster> raycaster = Create(name)->AddComponent<ScriptedRaycaster>();
        raycaster->camera = std::move(camera);
        raycaster->distances = std::move(distances);
        return raycaster;
    }

    Ref<MoxelEngine::Camera> CameraOfDepth(const char* name, float depth)
    {
        // The camera object also carries a PhysicsRaycaster. The tests that use it place no
        // colliders, so that raycaster adds no hits of its own.
        return AddRaycastCamera(name, depth)->GetComponent<MoxelEngine::Camera>();
    }

    // Writes each hit as name and distance, such as "Far@50". The distance is cut to a whole
    // number, so 3.0 and 3.9 would look alike; the tests use whole distances.
    std::vector<std::string> HitNames(const EventSystem::RaycastResultList& hits)
    {
        std::vector<std::string> names;
        // The cast gives access to Count and the index operator of the list; the loop only reads
        // the elements.
        auto& list = const_cast<EventSystem::RaycastResultList&>(hits);
        for (int32_t i = 0; i < list.Count(); ++i)
            names.push_back(ostrac::Utf8(list[i].gameObject()->name()) + "@" +
                            std::to_string(static_cast<int>(list[i].distance)));
        return names;
    }
};

TEST_F(EventSystemCore, TheFirstEnabledEventSystemStaysCurrentAndDisablingItLeavesNone)
{
    EXPECT_EQ(m_System.Get(), EventSystem::current());
    Ref<GameObject> second = Create("Second");
    Ref<EventSystem> secondSystem = second->AddComponent<EventSystem>();
    // This module is supported and wants activation. If the second event system were updated,
    // "SecondModule.Activate" would appear in the log.
    AddModule(second.Get(), "SecondModule", true, true);
    EXPECT_EQ(m_System.Get(), EventSystem::current());
    // Two frames are needed, because a module is activated in one frame and processes from the
    // next.
    Frame();
    Frame();
    EXPECT_TRUE(Heard().empty());
    m_System->set_enabled(false);
    // The second event system is still enabled, yet it does not move up by itself.
    EXPECT_EQ(nullptr, EventSystem::current());
    Frame();
    EXPECT_TRUE(Heard().empty());
}

TEST_F(EventSystemCore, SelectingSendsDeselectThenSelectAndTheSelectedObjectAgainSendsNothing)
{
    Ref<GameObject> a = Logged("A");
    Ref<GameObject> b = Logged("B");
    m_System->SetSelectedGameObject(a.Get());
    // Selecting A again sends neither a deselect nor a second select, so the log below has one
    // "A.OnSelect".
    m_System->SetSelectedGameObject(a.Get());
    m_System->SetSelectedGameObject(b.Get());
    m_System->SetSelectedGameObject(nullptr);
    EXPECT_EQ((std::vector<std::string>{"A.OnSelect", "A.OnDeselect", "B.OnSelect", "B.OnDeselect"}), Heard());
    EXPECT_EQ(nullptr, m_System->currentSelectedGameObject());
    EXPECT_EQ(nullptr, m_System->lastSelectedGameObject());
}

TEST_F(EventSystemCore, ASelectionInsideASelectHandlerIsRefusedAndTheOuterSelectionKept)
{
    // Other has an EventLog, so a selection that got through would show as "Other.OnSelect".
    Ref<GameObject> other = Logged("Other");
    Ref<GameObject> first = Create("First");
    first->AddComponent<ReselectingHandler>()->other = other;
    // The outer call selects First, whose handler asks for Other; that inner call is refused with
    // a message, and the outer call then completes with First.
    m_System->SetSelectedGameObject(first.Get());
    EXPECT_EQ(first.Get(), m_System->currentSelectedGameObject());
    // The guard must be down again once the outer call has returned, or each later selection would
    // be refused too.
    EXPECT_FALSE(m_System->alreadySelecting());
    EXPECT_EQ(1u, m_Log.Count("Attempting to select Other (MoxelEngine.GameObject)while already selecting an object."))
        << m_Log.Text();
    EXPECT_TRUE(Heard().empty());
}

TEST_F(EventSystemCore, WithoutACurrentEventSystemARecordSelectsNothing)
{
    Ref<GameObject> a = Logged("A");
    Ref<PointerEventData> data = ostrac::New<PointerEventData>(m_System.Get());
    // The record was made with m_System, but its selection goes through the static current event
    // system. With that gone the setter does nothing, and m_System keeps its empty selection.
    EventSystem::set_current(nullptr);
    data->set_selectedObject(a.Get());
    EXPECT_EQ(nullptr, m_System->currentSelectedGameObject());
    EXPECT_TRUE(Heard().empty());
}

TEST_F(EventSystemCore, TheFirstSupportedModuleThatWantsActivationTakesOverAndProcessesFromTheNextFrame)
{
    // Takes the touch module out of the choice, so that only the scripted modules compete.
    m_Touch->set_enabled(false);
    // One wants activation but is not supported, so it must be passed over; Three meets both
    // conditions but comes after Two.
    AddModule(m_SystemObject.Get(), "One", false, true);
    AddModule(m_SystemObject.Get(), "Two", true, true);
    AddModule(m_SystemObject.Get(), "Three", true, true);
    Frame();
    // The frame that changes the module activates it and does no more; the first Process call
    // comes with the next frame.
    EXPECT_EQ((std::vector<std::string>{"Two.Activate"}), Heard());
    Frame();
    EXPECT_EQ((std::vector<std::string>{"Two.Process"}), Heard());
}

TEST_F(EventSystemCore, WithoutAModuleWantingActivationTheFirstSupportedOneBecomesCurrent)
{
    m_Touch->set_enabled(false);
    AddModule(m_SystemObject.Get(), "One", false, false);
    // With no module wanting activation, support and order decide: One is unsupported and Three
    // comes later, so Two is left.
    Ref<ScriptedModule> two = AddModule(m_SystemObject.Get(), "Two", true, false);
    AddModule(m_SystemObject.Get(), "Three", true, false);
    Frame();
    EXPECT_EQ(two.Get(), m_System->currentInputModule());
    Frame();
    EXPECT_EQ((std::vector<std::string>{"Two.Activate", "Two.Process"}), Heard());
}

TEST_F(EventSystemCore, HitsOfADeeperCameraComeFirstThenNearerHitsThenEarlierOnes)
{
    Ref<PointerEventData> data = ostrac::New<PointerEventData>(m_System.Get());
    Ref<EventSystem::RaycastResultList> hits = EventSystem::RaycastResultList::Create();
    // The two hits at distance 3 agree in camera and distance, so only their index can order them.
    AddHits("Near", CameraOfDepth("CameraZero", 0.0f), {1.0f, 3.0f, 3.0f});
    // Fifty times as far as the nearest hit, yet first in the result, because its camera has the
    // greater depth and depth is compared before distance.
    AddHits("Far", CameraOfDepth("CameraOne", 1.0f), {50.0f});
    m_System->RaycastAll(data.Get(), hits.Get());
    EXPECT_EQ((std::vector<std::string>{"Far@50", "Near@1", "Near@3", "Near@3"}), HitNames(*hits));
    EXPECT_LT((*hits)[2].index, (*hits)[3].index);
}

TEST_F(EventSystemCore, HitsWhoseOrderFormsACycleAreAllKeptInTheirAppendOrderWhereEqual)
{
    // Depth 1 before depth 0 (both have cameras); the screen hit at 7 is
    // after the one at 5 and before the one at 10 by distance: a cycle.
    AddHits("DepthZero", CameraOfDepth("CameraZero", 0.0f), {5.0f});
    AddHits("DepthOne", CameraOfDepth("CameraOne", 1.0f), {10.0f});
    AddHits("Screen", nullptr, {7.0f});
    Ref<PointerEventData> data = ostrac::New<PointerEventData>(m_System.Get());
    Ref<EventSystem::RaycastResultList> hits = EventSystem::RaycastResultList::Create();
    m_System->RaycastAll(data.Get(), hits.Get());
    // A comparison with a cycle breaks the strict weak ordering that std::sort demands. The event
    // system's own sort must still return each hit exactly once.
    ASSERT_EQ(3, hits->Count());
    std::vector<std::string> names = HitNames(*hits);
    // A cycle has no one right order, so the names are sorted here and only the set of hits is
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"DepthOne@10", "DepthZero@5", "Screen@7"}), names);
}

TEST_F(EventSystemCore, ADisabledRaycasterIsNotAskedAndReturnsAtTheEndOfTheList)
{
    Ref<ScriptedRaycaster> first = AddHits("First", nullptr, {1.0f});
    Ref<ScriptedRaycaster> second = AddHits("Second", nullptr, {2.0f});
    // Removes the raycaster from the ones that are asked; enabling it again below appends it
    // instead of giving it its old place.
    first->set_enabled(false);
    Ref<PointerEventData> data = ostrac::New<PointerEventData>(m_System.Get());
    Ref<EventSystem::RaycastResultList> hits = EventSystem::RaycastResultList::Create();
    m_System->RaycastAll(data.Get(), hits.Get());
    EXPECT_EQ((std::vector<std::string>{"Second@2"}), HitNames(*hits));
    first->set_enabled(true);
    RaycasterManager::RaycasterList& listed = *RaycasterManager::GetRaycasters();
    // Guards the index below: the last element can be read only from a list that is not empty, and
    // both raycasters should be in it.
    ASSERT_GE(listed.Count(), 2);
    EXPECT_EQ(first.Get(), listed[listed.Count() - 1].Get());
}

TEST_F(EventSystemCore, TheFirstSelectionStoredUnderItsFormerNameIsRead)
{
    Ref<GameObject> first = Create("First");
    Ref<FormerEventSystem> former = Create("Stored")->AddComponent<FormerEventSystem>();
    former->m_Selected = first;
    // Differs from the 5 pixels at which a drag starts in the input module tests, so a threshold
    // left at its default would be noticed.
    former->m_DragThreshold = 12;

    // Writes the fields of the former script and reads them into the real event system. The checks
    // below mean nothing if this fails, hence the assertion.
    ASSERT_TRUE(ConvertScriptFields(*former, *m_System));
    EXPECT_EQ(first.Get(), m_System->firstSelectedGameObject());
    EXPECT_EQ(12, m_System->pixelDragThreshold()) << "read after the renamed field, in its place";
}
}  // namespace
}  // namespace eventsystemtest

// The class adds no interfaces or fields of its own to the runtime; its public members are plain
// C++ state set by the tests.
OSTRAC_GAME_CLASS(eventsystemtest::ScriptedModule, MoxelEngine::EventSystems::BaseInputModule) {}
OSTRAC_GAME_CLASS(eventsystemtest::ScriptedRaycaster, MoxelEngine::EventSystems::BaseRaycaster) {}
OSTRAC_GAME_CLASS(eventsystemtest::ReselectingHandler, MoxelEngine::MonoBehaviour)
{
    klass.Implements<MoxelEngine::EventSystems::ISelectHandler>();
    OSTRAC_FIELDS(other);
}
OSTRAC_GAME_CLASS(eventsystemtest::FormerEventSystem, MoxelEngine::MonoBehaviour)
{
    // The renamed field stands before the threshold, so the threshold reads correctly only if the
    // value ahead of it was consumed.
    OSTRAC_FIELDS(m_Selected, m_DragThreshold);
}
