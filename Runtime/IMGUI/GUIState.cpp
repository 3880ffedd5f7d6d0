// The GUI state of the main thread's passes, its save and restore, and the
// per-object states.
#include "Runtime/IMGUI/GUIState.h"

#include "Runtime/Memory/LabelAllocation.h"

GUIState& GetGUIState()
{
    static GUIEventData s_DefaultEvent;
    static GUIState s_State = [] {
        GUIState state;
        state.currentEvent = &s_DefaultEvent;
        return state;
    }();
    return s_State;
}

void SetGUIEvent(GUIEventData& event) { GetGUIState().currentEvent = &event; }

SavedGUIState SavedGUIState::Save()
{
    SavedGUIState saved;
    saved.m_State = GetGUIState();
    return saved;
}

void SavedGUIState::Restore() const { GetGUIState() = m_State; }

ObjectGUIState* CreateObjectGUIState() { return LabelNewObject<ObjectGUIState>(kMemManagerId); }

void DeleteObjectGUIState(ObjectGUIState* state)
{
    if (state != nullptr)
        LabelDeleteObject(state, kMemManagerId);
}

void SetObjectGUIState(ObjectGUIState& state)
{
    state.idListReadPosition = 0;
    GetGUIState().objectGUIState = &state;
}

void ClearObjectGUIState() { GetGUIState().objectGUIState = nullptr; }
