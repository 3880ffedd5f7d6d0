// The event system on the real engine: an "EventSystem" object with the
// event system and a touch module, an orthographic camera with a physics
// raycaster that maps one world unit to one pixel of the 1136 by 640 test
// screen, trigger boxes under screen points, and EventLog components that
// write every event they hear, in order, as "Object.OnPointerDown" lines.
#pragma once

#include <string>
#include <vector>

#include "Managed/EngineUI/EventSystems/EventSystem.h"
#include "Managed/EngineUI/EventSystems/ExecuteEvents.h"
#include "Managed/EngineUI/EventSystems/PhysicsRaycaster.h"
#include "Managed/EngineUI/EventSystems/TouchInputModule.h"
#include "Tests/Managed/Toolkit/InputFixture.h"

namespace eventsystemtest
{
using namespace MoxelEngine::EventSystems;

// Hears every event kind and writes it to the fixture's log.
class EventLog : public MoxelEngine::MonoBehaviour
#define MOXEL_EVENT_KIND(Interface, Method, Record, Property, Field) , public Interface
#include "Managed/EngineUI/EventSystems/EventKinds.h"
#undef MOXEL_EVENT_KIND
{
public:
#define MOXEL_EVENT_KIND(Interface, Method, Record, Property, Field)                                                   \
    void Method(Record*) override { Write(#Method); }
#include "Managed/EngineUI/EventSystems/EventKinds.h"
#undef MOXEL_EVENT_KIND

    static std::vector<std::string> s_Log;

private:
    void Write(const char* event);
};

class EventSystemTest : public InputTest
{
protected:
    EventSystemTest();
    ~EventSystemTest() override;

    static constexpr int32_t kDefaultLayer = 0;

    // An orthographic camera at that depth seeing the mask, with a physics raycaster.
    ostrac::Ref<PhysicsRaycaster> AddRaycastCamera(const char* name, float depth = 0.0f, uint32_t cullingMask = ~0u);
    // A trigger box of the size centred at the screen point, at z depth, under parent.
    ostrac::Ref<MoxelEngine::GameObject> AddBox(const char* name, float x, float y, float depth = 0.0f,
                                                MoxelEngine::GameObject* parent = nullptr, float size = 40.0f);
    // An object under parent (none: at the root) with an EventLog.
    ostrac::Ref<MoxelEngine::GameObject> Logged(const char* name, MoxelEngine::GameObject* parent = nullptr);
    ostrac::Ref<MoxelEngine::GameObject> Child(const char* name, MoxelEngine::GameObject* parent);
    // What the logs heard since the last call.
    std::vector<std::string> Heard();

    ostrac::Ref<MoxelEngine::GameObject> m_SystemObject;
    ostrac::Ref<EventSystem> m_System;
    ostrac::Ref<TouchInputModule> m_Touch;
};
}  // namespace eventsystemtest
