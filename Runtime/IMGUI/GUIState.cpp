// The GUI state of the main thread's passes, its save and restore, the
// event filtering, control IDs and the per-object states.
#include "Runtime/IMGUI/GUIState.h"

#include "Runtime/Memory/LabelAllocation.h"

namespace
{
int32_t g_ControlIDCounter = 0;

bool IsMouseEvent(int32_t type) { return type >= kGUIEventMouseDown && type <= kGUIEventMouseDrag; }

bool IsKeyOrScrollEvent(int32_t type)
{
    return type == kGUIEventKeyDown || type == kGUIEventKeyUp || type == kGUIEventScrollWheel;
}

bool NeedsPassAll(int32_t type)
{
    return type == kGUIEventMouseDown || type == kGUIEventMouseUp || type == kGUIEventDragUpdated ||
           type == kGUIEventDragPerform || type == kGUIEventContextClick;
}

GUIEventData& DefaultEvent()
{
    static GUIEventData s_DefaultEvent;
    return s_DefaultEvent;
}
}  // namespace

GUIState& GetGUIState()
{
    static GUIState s_State = [] {
        GUIState state;
        state.currentEvent = &DefaultEvent();
        return state;
    }();
    return s_State;
}

void SetGUIEvent(GUIEventData& event) { GetGUIState().currentEvent = &event; }

void ForgetGUIEvent(const GUIEventData& event)
{
    if (GetGUIState().currentEvent == &event)
        GetGUIState().currentEvent = &DefaultEvent();
}

int32_t GetNextGUIControlID() { return ++g_ControlIDCounter; }

int32_t GUIState::FilterEventType(int32_t type) const
{
    if (!enabled)
        return type == kGUIEventRepaint || type == kGUIEventLayout || type == kGUIEventUsed ? type : kGUIEventIgnore;
    if (NeedsPassAll(type) && !passAllEvents)
        return kGUIEventIgnore;
    return type;
}

int32_t GUIState::GetEventTypeForControl(int32_t controlID) const
{
    const int32_t type = GetEventType();
    if (hotControl == 0)
        return type;
    if (IsMouseEvent(type) && controlID != hotControl)
        return kGUIEventIgnore;
    if (IsKeyOrScrollEvent(type) && controlID != hotControl && controlID != keyboardControl)
        return kGUIEventIgnore;
    return type;
}

int32_t GUIState::GetControlID(int32_t hint, GUIFocusType focus, const Rectf* rect)
{
    const int32_t type = currentEvent->type;
    if (type == kGUIEventUsed)
        return -1;
    if (idList == nullptr)
        return GetNextGUIControlID();
    const bool focusable = focus == kGUIFocusKeyboard || focus > kGUIFocusPassive;
    const int32_t id = idList->GetControlID(hint, focusable, &GetNextGUIControlID);
    if (focusable && type == kGUIEventKeyDown && enabled)
        idList->TrackKeyboardControl(id, keyboardControl);
    if (focusable && rect != nullptr && type != kGUIEventLayout)
        idList->StoreRect(id, *rect);
    return id;
}

SavedGUIState SavedGUIState::Save()
{
    SavedGUIState saved;
    saved.m_State = GetGUIState();
    return saved;
}

void SavedGUIState::Restore() const
{
    GUIState& state = GetGUIState();
    const int32_t hotControl = state.hotControl;
    const int32_t keyboardControl = state.keyboardControl;
    state = m_State;
    state.hotControl = hotControl;
    state.keyboardControl = keyboardControl;
}

ObjectGUIState* CreateObjectGUIState() { return LabelNewObject<ObjectGUIState>(kMemManagerId); }

void DeleteObjectGUIState(ObjectGUIState* state)
{
    if (state != nullptr)
        LabelDeleteObject(state, kMemManagerId);
}

void SetObjectGUIState(ObjectGUIState& state)
{
    GUIState& guiState = GetGUIState();
    state.idList.BeginPass();
    guiState.objectGUIState = &state;
    guiState.idList = &state.idList;
    ++guiState.guiDepth;
}

void ClearObjectGUIState()
{
    GUIState& guiState = GetGUIState();
    guiState.objectGUIState = nullptr;
    guiState.idList = nullptr;
}
