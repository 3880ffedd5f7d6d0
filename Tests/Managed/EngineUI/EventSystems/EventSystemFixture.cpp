/*
 * Builds the small scene that the event tests share and collects what its objects hear. The
 * constructor first registers the script classes and then makes one object with the event system
 * and the touch module; the helpers add cameras, boxes and logging objects around it. Event lines
 * go to one static list, which Heard hands out and empties, so a test sees the events since its
 * last call. The list is cleared at both ends of a test, and the destructor also resets the static
 * current event system.
 */
#include "EventSystemFixture.h"

#include "Managed/Engine/BoxCollider.h"
#include "Managed/Engine/Transform.h"
#include "Managed/EngineUI/EventSystems/EventTrigger.h"
#include "Managed/EngineUI/EventSystems/StandaloneInputModule.h"
#include "Platform/ScriptRuntime/ClassOf.h"

using MoxelEngine::GameObject;
using MoxelEngine::Vector3;
using ostrac::Ref;

namespace eventsystemtest
{
// One list for all objects, so that the order of events between different objects can be checked.
// Handlers of the test files write to it as well.
std::vector<std::string> EventLog::s_Log;

void EventLog::Write(const char* event) { s_Log.push_back(ostrac::Utf8(gameObject()->name()) + "." + event); }

EventSystemTest::EventSystemTest()
{
    // The classes are registered before the first AddComponent below needs them.
    for (ostrac::Class* klass : {ostrac::ClassOf<EventLog>(), ostrac::ClassOf<EventSystem>(),
                                 ostrac::ClassOf<TouchInputModule>(), ostrac::ClassOf<StandaloneInputModule>(),
                                 ostrac::ClassOf<PhysicsRaycaster>(), ostrac::ClassOf<EventTrigger>()})
        ScriptFor(klass);
    EventLog::s_Log.clear();
    m_SystemObject = Create("EventSystem");
    m_System = m_SystemObject->AddComponent<EventSystem>();
    m_Touch = m_SystemObject->AddComponent<TouchInputModule>();
}

EventSystemTest::~EventSystemTest()
{
    // Each test starts without a current event system or raycasters of an earlier one.
    EventSystem::set_current(nullptr);
    EventLog::s_Log.clear();
}

Ref<PhysicsRaycaster> EventSystemTest::AddRaycastCamera(const char* name, float depth, uint32_t cullingMask)
{
    return AddPixelCamera(name, depth, cullingMask)->AddComponent<PhysicsRaycaster>();
}

Ref<GameObject> EventSystemTest::Child(const char* name, GameObject* parent)
{
    Ref<GameObject> go = Create(name);
    if (parent != nullptr)
        go->transform()->SetParent(parent->transform().Get());
    return go;
}

Ref<GameObject> EventSystemTest::AddBox(const char* name, float x, float y, float depth, GameObject* parent, float size)
{
    Ref<GameObject> go = Child(name, parent);
    // The world origin lies at the screen centre, so half the screen is subtracted. On the 1136 by
    // 640 screen the point (200, 200) becomes (-368, -120).
    go->transform()->set_position(Vector3(x - kScreenWidth / 2.0f, y - kScreenHeight / 2.0f, depth));
    Ref<MoxelEngine::BoxCollider> box = go->AddComponent<MoxelEngine::BoxCollider>();
    box->set_isTrigger(true);
    // The box is centred, so it reaches half the size to each side: at x 200 the default 40 covers
    // 180 to 220.
    box->set_size(Vector3(size, size, 1.0f));
    return go;
}

Ref<GameObject> EventSystemTest::Logged(const char* name, GameObject* parent)
{
    Ref<GameObject> go = Child(name, parent);
    go->AddComponent<EventLog>();
    return go;
}

// Leaves an empty list behind, so a second call without new events returns nothing.
std::vector<std::string> EventSystemTest::Heard() { return std::exchange(EventLog::s_Log, {}); }
}  // namespace eventsystemtest

OSTRAC_GAME_CLASS(eventsystemtest::EventLog, MoxelEngine::MonoBehaviour)
{
// Expands to one Implements call for each kind in EventKinds.h. The header builds the C++ bases
// and methods from the same list, which keeps all three in step when a kind is added.
#define MOXEL_EVENT_KIND(Interface, Method, Record, Property, Field)                                                   \
    klass.Implements<MoxelEngine::EventSystems::Interface>();
#include "Managed/EngineUI/EventSystems/EventKinds.h"
#undef MOXEL_EVENT_KIND
}
