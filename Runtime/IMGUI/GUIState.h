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

#include <cstddef>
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
    // The GUI.depth the last OnGUI call ended with, for the manager's order;
    // like the hot and keyboard controls it survives the restore.
    int32_t finishedCallDepth = 0;
    // The state of the object whose OnGUI runs; null between passes.
    ObjectGUIState* objectGUIState = nullptr;
    // Where control IDs come from: the behaviour's list, or a window's
    // while its function runs; null hands out bare counter values.
    GUIIDList* idList = nullptr;
    // The clip regions and GUI matrix of the running pass.
    GUIClipState clipState;

    // The current event's type as GUI code sees it: with the GUI disabled
    // only Repaint, Layout and Used pass; with it enabled, mouse clicks,
    // drops and context clicks outside the clip region become Ignore.
    int32_t GetEventType() const { return FilterEventType(currentEvent->type); }
    // The same filter for any event's type.
    int32_t FilterEventType(int32_t type) const;
    // The same for one control. While a control holds the mouse, mouse
    // events reach only it and the controls under the mouse in the clip
    // region, key and scroll events those and the keyboard control, and a
    // disabled GUI ignores them all; other events pass as they are.
    int32_t GetEventTypeForControl(int32_t controlID) const;
    // -1 during Used events. `rect`, when given, is kept for focusable
    // controls outside Layout and Used events.
    int32_t GetControlID(int32_t hint, GUIFocusType focus, const Rectf* rect = nullptr);
};

GUIState& GetGUIState();
// The control Tab (forward) or Shift-Tab moves the keyboard focus to over
// the lists of a KeyDown pass, in their order: the focused control's
// neighbour in its list, else the first (last) focusable control of the
// lists after (before) it, wrapping round; 0 when none is focusable.
int32_t GetNextKeyboardControlID(const GUIIDList* const* lists, size_t count, bool forward);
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
// The depth every OnGUI call starts at.
inline constexpr int32_t kGUIDepthAtStart = 1;
// Starts an OnGUI call of the object: its ID list starts over and becomes
// the current one, the GUI is enabled and unchanged at the starting depth,
// and the GUI depth counts one more call running.
void BeginOnGUI(ObjectGUIState& state);
// Ends it: no object's list is current, one call fewer runs, and the
// call's depth is kept as the finished call's.
void EndOnGUI();
