// GUIState: the immediate-mode GUI's state as a behaviour's OnGUI pass sees
// it: the current event, the hot and keyboard controls, the enabled and
// changed flags, the depths, and the state of the object whose OnGUI runs
// (its control-ID list). A pass saves the state, makes its behaviour's
// object state current, and restores the saved state afterwards, so a pass
// run from inside another leaves the outer one as it found it. The controls
// and the layout that use it arrive with the immediate-mode GUI.
#pragma once

#include <cstdint>

#include "Runtime/IMGUI/GUIEventData.h"

// What one behaviour or window keeps between its passes: the controls it
// asked IDs for, in asking order. Made on the behaviour's first OnGUI call,
// deleted with the behaviour.
class ObjectGUIState
{
public:
    // Where the next control-ID request of a pass starts its search.
    int32_t idListReadPosition = 0;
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
    bool passAllEvents = false;
    // The state of the object whose OnGUI runs; null between passes.
    ObjectGUIState* objectGUIState = nullptr;
};

GUIState& GetGUIState();
// Makes the record the current event; it must outlive its time as current.
void SetGUIEvent(GUIEventData& event);

// A copy of the state's values, taken before a pass and put back after it.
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
// The object state of the pass about to run; its read position starts over.
void SetObjectGUIState(ObjectGUIState& state);
void ClearObjectGUIState();
