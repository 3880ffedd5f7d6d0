// Event bindings: the native event record behind each managed event, the
// current event and the input queue.
#include "Runtime/Bindings/BindingGroups.h"

#include "Runtime/Bindings/GUIContentConversion.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/InternalCalls/EventCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Mono/BindingConventions.h"

namespace
{
// Takes the record from the managed object's own slot, which Event_Init fills and Event_Cleanup
// clears. The live registry is not consulted here; it serves the call that receives a bare
// address.
GUIEventData& SelfEvent(ScriptingObjectPtr self) { return ScriptingOwnerToStructure<GUIEventData>(self); }

void Event_Init(ScriptingObjectPtr self)
{
    // Allocated under kMemManagerId, so Event_Cleanup must free it under the same label.
    GUIEventData* event = LabelNewObject<GUIEventData>(kMemManagerId);
    // Without this entry, Event_Internal_SetNativeEvent would reject the record's address as
    // released.
    RegisterLiveGUIEvent(event);
    SetScriptingOwnerStructure(self, event);
}

void Event_Cleanup(ScriptingObjectPtr self)
{
    // The optional lookup lets cleanup run on an event that was never initialised or is already
    // cleaned up; both leave a null pointer and return below.
    auto* event = static_cast<GUIEventData*>(ScriptingOwnerToOptionalStructure(self));
    if (event == nullptr)
        return;
    // The record leaves the registry and is passed to ForgetGUIEvent while it still exists.
    // Deleting it first would leave a freed address that RequireLiveGUIEvent still accepts.
    UnregisterLiveGUIEvent(event);
    ForgetGUIEvent(*event);
    LabelDeleteObject(event, kMemManagerId);
    // With the slot cleared, a second cleanup stops at the null test and does not delete twice.
    SetScriptingOwnerStructure(self, nullptr);
}

int32_t Event_get_rawType(ScriptingObjectPtr self) { return SelfEvent(self).type; }

// Unlike rawType, this passes the stored type through the GUI state's filter, so the two can
// differ for one event.
int32_t Event_get_type(ScriptingObjectPtr self) { return GetGUIState().FilterEventType(SelfEvent(self).type); }

void Event_Internal_GetMousePosition(ScriptingObjectPtr self, MoxelEngine::Vector2* value)
{
    WriteScriptingValue(value, SelfEvent(self).mousePosition);
}

int32_t Event_get_modifiers(ScriptingObjectPtr self) { return SelfEvent(self).modifiers; }

char16_t Event_get_character(ScriptingObjectPtr self) { return SelfEvent(self).character; }

int32_t Event_get_keyCode(ScriptingObjectPtr self) { return SelfEvent(self).keyCode; }

ScriptingStringRef Event_get_commandName(ScriptingObjectPtr self)
{
    // A record without a command name reads as an empty string, not as null.
    const char* name = SelfEvent(self).commandName;
    return CreateScriptingString(name != nullptr ? name : "");
}

// The address comes from script code: only a live event record is taken.
void Event_Internal_SetNativeEvent(void* ptr) { SetGUIEvent(RequireLiveGUIEvent(ptr)); }

void Event_Use(ScriptingObjectPtr self) { SelfEvent(self).Use(); }

// The event passed in must already have its native record, because that record is what the queue
// is given to fill.
bool Event_PopEvent(ScriptingObjectPtr outEvent) { return GetGUIEventManager().PopEvent(SelfEvent(outEvent)); }
}  // namespace

void RegisterEventBindings()
{
    RegisterBinding(Calls::Event::Init, &Event_Init);
    RegisterBinding(Calls::Event::Cleanup, &Event_Cleanup);
    RegisterBinding(Calls::Event::get_rawType, &Event_get_rawType);
    RegisterBinding(Calls::Event::get_type, &Event_get_type);
    RegisterBinding(Calls::Event::Internal_GetMousePosition, &Event_Internal_GetMousePosition);
    RegisterBinding(Calls::Event::get_modifiers, &Event_get_modifiers);
    RegisterBinding(Calls::Event::get_character, &Event_get_character);
    RegisterBinding(Calls::Event::get_keyCode, &Event_get_keyCode);
    RegisterBinding(Calls::Event::get_commandName, &Event_get_commandName);
    RegisterBinding(Calls::Event::Internal_SetNativeEvent, &Event_Internal_SetNativeEvent);
    RegisterBinding(Calls::Event::Use, &Event_Use);
    RegisterBinding(Calls::Event::PopEvent, &Event_PopEvent);
}
