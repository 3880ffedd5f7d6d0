// GUIState: the immediate-mode GUI's state as a behaviour's OnGUI pass sees
// it: the current event, the hot and keyboard controls, the enabled and
// changed flags, the depths, and the ID list of the object (behaviour or
// window) whose GUI code runs. A pass saves the state, makes its
// behaviour's object state current, and restores the saved state
// afterwards, so a pass run from inside another leaves the outer one as it
// found it. The hot and keyboard controls and the control-ID counter are
// shared by every pass and survive the restore: a button pressed in one
// event must still hold the mouse in the next.
#pragma once

#include <cstdint>

#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIEventData.h"
#include "Runtime/IMGUI/GUIIDList.h"

// What one behaviour keeps between its passes: the controls it asked IDs
// for. Made on the behaviour's first OnGUI call, deleted with it.
class ObjectGUIState
{
public:
    GUIIDList idList;
};

struct GUIState
{
    // Never null; the event record stays where it is across a save and
    // restore, so a pass that uses the event leaves it used.
    GUIEventData* currentEvent = nullptr;
    int32_t hotControl = 0;
    int32_t keyboardControl = 0;
    bool enabled = true;
    bool changed = false;
    int32_t depth = 0;
    // Above 0 while an OnGUI pass runs.
    int32_t guiDepth = 0;
    // Clear when the GUI must not take mouse clicks and drops (the mouse
    // went elsewhere); set for the ordinary pass.
    bool passAllEvents = true;
    // The state of the object whose OnGUI runs; null between passes.
    ObjectGUIState* objectGUIState = nullptr;
    // Where control IDs come from: the behaviour's list, or a window's
    // while its function runs; null hands out bare counter values.
    GUIIDList* idList = nullptr;
    // The clip regions and GUI matrix of the running pass.
    GUIClipState clipState;

    // The current event's type as GUI code sees it: with the GUI disabled
    // only Repaint, Layout and Used pass; with it enabled, mouse clicks,
    // drops and context clicks pass only with passAllEvents.
    int32_t GetEventType() const { return FilterEventType(currentEvent->type); }
    // The same filter for any event's type.
    int32_t FilterEventType(int32_t type) const;
    // The same for one control: while a control holds the mouse, mouse
    // events reach only it, and key and scroll events only it or the
    // keyboard control.
    int32_t GetEventTypeForControl(int32_t controlID) const;
    // -1 during Used events. `rect`, when given, is kept for focusable
    // controls outside Layout and Used events.
    int32_t GetControlID(int32_t hint, GUIFocusType focus, const Rectf* rect = nullptr);
};

GUIState& GetGUIState();
// Makes the record the current event; it must outlive its time as current.
void SetGUIEvent(GUIEventData& event);
// Before a current record goes away: the engine's own default record
// becomes current, when that one was.
void ForgetGUIEvent(const GUIEventData& event);
// The engine-wide source of new control IDs, counting up from 1.
int32_t GetNextGUIControlID();

// A copy of the state's values, taken before a pass and put back after it
// (the shared controls aside).
class SavedGUIState
{
public:
    static SavedGUIState Save();
    void Restore() const;

private:
    GUIState m_State;
};

ObjectGUIState* CreateObjectGUIState();
// Null is ignored.
void DeleteObjectGUIState(ObjectGUIState* state);
// The object state of the pass about to run: its ID list starts over and
// becomes the current one, and the GUI depth shows a pass is running.
void SetObjectGUIState(ObjectGUIState& state);
void ClearObjectGUIState();
