// Fuzz target: the stored forms of the UI library's event system, its three
// input modules, the two physics raycasters and the event trigger with its
// entries and their stored calls, read by the script-field readers under
// their current and former names, then used as the frame would use them.
// Whatever the bytes: the trigger's entry list reads back as a list of
// entries, each with its callback, and forwarding every event kind to it
// runs without fault; the raycasters' masks and the event system's
// settings read as plain values. The selector's low two bits pick the
// reader, the next three the class.
#include <cstdint>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzScriptFieldRead.h"
#include "Managed/EngineUI/EventSystems/EventSystem.h"
#include "Managed/EngineUI/EventSystems/EventTrigger.h"
#include "Managed/EngineUI/EventSystems/Physics2DRaycaster.h"
#include "Managed/EngineUI/EventSystems/StandaloneInputModule.h"
#include "Managed/EngineUI/EventSystems/TouchInputModule.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace
{
namespace eventsystems = MoxelEngine::EventSystems;

void UseTrigger(eventsystems::EventTrigger& trigger)
{
    eventsystems::EventTrigger::EntryList* entries = trigger.triggers();
    FuzzCheck(entries != nullptr && entries == trigger.triggers());
    const ostrac::Ref<eventsystems::BaseEventData> data = ostrac::New<eventsystems::BaseEventData>();
    for (int32_t i = 0; i < entries->Count(); ++i)
        FuzzCheck((*entries)[i] && (*entries)[i]->callback);
    // Every kind's handler forwards to the entries of that kind; stored
    // calls without a live target are skipped.
    trigger.OnSelect(data.Get());
    trigger.OnDeselect(data.Get());
    trigger.OnSubmit(data.Get());
    trigger.OnCancel(data.Get());
    trigger.OnUpdateSelected(data.Get());
}

template <class T>
void UseEventSystemNothing(T&)
{}

}  // namespace

void FuzzSetUp()
{
    StartFuzzScriptFields();
    for (ostrac::Class* klass :
         {ostrac::ClassOf<eventsystems::EventSystem>(), ostrac::ClassOf<eventsystems::TouchInputModule>(),
          ostrac::ClassOf<eventsystems::StandaloneInputModule>(), ostrac::ClassOf<eventsystems::PhysicsRaycaster>(),
          ostrac::ClassOf<eventsystems::Physics2DRaycaster>(), ostrac::ClassOf<eventsystems::EventTrigger>()})
        ScriptFieldTree(klass);
}

void FuzzOneInput(const FuzzInput& input)
{
    switch ((input.selector >> 2) & 7)
    {
        case 0:
            ReadAndUse<eventsystems::EventSystem>(input, UseEventSystemNothing<eventsystems::EventSystem>);
            break;
        case 1:
            ReadAndUse<eventsystems::TouchInputModule>(input, UseEventSystemNothing<eventsystems::TouchInputModule>);
            break;
        case 2:
            ReadAndUse<eventsystems::StandaloneInputModule>(input,
                                                            UseEventSystemNothing<eventsystems::StandaloneInputModule>);
            break;
        case 3:
            ReadAndUse<eventsystems::PhysicsRaycaster>(input, UseEventSystemNothing<eventsystems::PhysicsRaycaster>);
            break;
        case 4:
            ReadAndUse<eventsystems::Physics2DRaycaster>(input,
                                                         UseEventSystemNothing<eventsystems::Physics2DRaycaster>);
            break;
        default:
            ReadAndUse<eventsystems::EventTrigger>(input, UseTrigger);
            break;
    }
}
