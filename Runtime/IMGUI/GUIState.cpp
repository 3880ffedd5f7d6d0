// The GUI state of the main thread's passes, its save and restore, the
// event filtering, control IDs and the per-object states.
#include "Runtime/IMGUI/GUIState.h"

#include "Runtime/Memory/LabelAllocation.h"

namespace
{
// Holds the last ID handed out. It is incremented before use, so 0 stays free to mean "no control"
// in hotControl and keyboardControl.
int32_t g_ControlIDCounter = 0;

// A range test on the enum's numbering: each value from MouseDown through MouseDrag counts as a
// mouse event.
bool IsMouseEvent(int32_t type) { return type >= kGUIEventMouseDown && type <= kGUIEventMouseDrag; }

bool IsKeyOrScrollEvent(int32_t type)
{
    return type == kGUIEventKeyDown || type == kGUIEventKeyUp || type == kGUIEventScrollWheel;
}

// Leaves mouse drags out, so FilterEventType still passes a drag that has left the clip region.
bool IsClickOrDrop(int32_t type)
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

// Compares addresses, so forgetting a record that is not current changes nothing. Without the
// call, currentEvent would keep pointing at a record that is gone.
void ForgetGUIEvent(const GUIEventData& event)
{
    if (GetGUIState().currentEvent == &event)
        GetGUIState().currentEvent = &DefaultEvent();
}

int32_t GetNextGUIControlID() { return ++g_ControlIDCounter; }

int32_t GetNextKeyboardControlID(const GUIIDList* const* lists, size_t count, bool forward)
{
    // The value count stands for "no list has the focus" until the loop finds one.
    size_t focused = count;
    for (size_t i = 0; i < count && focused == count; ++i)
        if (lists[i]->GetKeyboardNavigation().hasKeyboardControl)
            focused = i;
    if (focused < count)
    {
        // The neighbours are those TrackKeyboardControl noted during the KeyDown pass; -1 means
        // the focused control is at that end of its list.
        const GUIIDList::KeyboardNavigation& navigation = lists[focused]->GetKeyboardNavigation();
        const int32_t neighbour = forward ? navigation.nextKeyboardControl : navigation.previousKeyboardControl;
        if (neighbour != -1)
            return neighbour;
    }
    if (count == 0)
        return 0;
    // Every list once, the focused one's last.
    size_t index = 0;
    // With three lists and the focus in list 1, forward visits 2, 0, 1 and backward 0, 2, 1.
    // Adding count before subtracting 1 keeps the unsigned index from going below zero.
    if (forward)
        index = focused < count ? (focused + 1) % count : 0;
    else
        index = focused < count ? (focused + count - 1) % count : count - 1;
    for (size_t visited = 0; visited < count; ++visited)
    {
        const GUIIDList::KeyboardNavigation& navigation = lists[index]->GetKeyboardNavigation();
        const int32_t candidate = forward ? navigation.firstKeyboardControl : navigation.lastKeyboardControl;
        if (candidate != -1)
            return candidate;
        index = forward ? (index + 1) % count : (index + count - 1) % count;
    }
    return 0;
}

int32_t GUIState::FilterEventType(int32_t type) const
{
    if (!enabled)
        return type == kGUIEventRepaint || type == kGUIEventLayout || type == kGUIEventUsed ? type : kGUIEventIgnore;
    if (IsClickOrDrop(type) && !clipState.mouseInClip)
        return kGUIEventIgnore;
    return type;
}

int32_t GUIState::GetEventTypeForControl(int32_t controlID) const
{
    const int32_t type = currentEvent->type;
    // With no control holding the mouse, the answer is the same for every control and the ID plays
    // no part.
    if (hotControl == 0)
        return FilterEventType(type);
    const bool mouse = IsMouseEvent(type);
    if (!mouse && !IsKeyOrScrollEvent(type))
        return type;
    if (!enabled)
        return kGUIEventIgnore;
    // Say control 5 is hot, 7 has the keyboard and the mouse is outside the clip: a key press
    // reaches 5 and 7, a mouse drag only 5.
    const bool reaches = clipState.mouseInClip || controlID == hotControl || (!mouse && controlID == keyboardControl);
    return reaches ? type : kGUIEventIgnore;
}

int32_t GUIState::GetControlID(int32_t hint, GUIFocusType focus, const Rectf* rect)
{
    const int32_t type = currentEvent->type;
    // Returns before the list is asked, so a Used event takes no ID from the list or the counter.
    if (type == kGUIEventUsed)
        return -1;
    // Without a list the hint and rect are ignored, and the same control gets a different ID on
    // each call.
    if (idList == nullptr)
        return GetNextGUIControlID();
    const bool focusable = focus == kGUIFocusKeyboard || focus > kGUIFocusPassive;
    const int32_t id = idList->GetControlID(hint, focusable, &GetNextGUIControlID);
    // GetNextKeyboardControlID reads what is tracked here. Controls of a disabled GUI are not
    // tracked, so Tab passes over them.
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
    // These three are read before the assignment below, which would otherwise put back their
    // values from before the pass.
    const int32_t hotControl = state.hotControl;
    const int32_t keyboardControl = state.keyboardControl;
    const int32_t finishedCallDepth = state.finishedCallDepth;
    state = m_State;
    state.hotControl = hotControl;
    state.keyboardControl = keyboardControl;
    state.finishedCallDepth = finishedCallDepth;
}

ObjectGUIState* CreateObjectGUIState() { return LabelNewObject<ObjectGUIState>(kMemManagerId); }

void DeleteObjectGUIState(ObjectGUIState* state)
{
    // The label must be the one CreateObjectGUIState allocated with.
    if (state != nullptr)
        LabelDeleteObject(state, kMemManagerId);
}

void BeginOnGUI(ObjectGUIState& state)
{
    GUIState& guiState = GetGUIState();
    state.idList.BeginPass();
    guiState.objectGUIState = &state;
    guiState.idList = &state.idList;
    guiState.enabled = true;
    guiState.changed = false;
    guiState.depth = kGUIDepthAtStart;
    ++guiState.guiDepth;
}

void EndOnGUI()
{
    GUIState& guiState = GetGUIState();
    // The pointers go to null, not back to an outer pass's object; a nested pass relies on
    // SavedGUIState::Restore for that.
    guiState.objectGUIState = nullptr;
    guiState.idList = nullptr;
    // Must happen before the saved state is restored, since the restore overwrites depth but keeps
    // finishedCallDepth.
    guiState.finishedCallDepth = guiState.depth;
    --guiState.guiDepth;
}
