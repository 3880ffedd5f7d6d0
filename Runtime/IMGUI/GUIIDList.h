// GUIIDList: the control IDs one behaviour or window handed out, in asking
// order. A control asks again on every event; as long as the same controls
// ask in the same order with the same hints they get the same IDs, so an ID
// names a control across the events of a frame and across frames.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Numerics/Rect.h"

// How a control takes part in keyboard focus (the script API's FocusType).
enum GUIFocusType : int32_t
{
    kGUIFocusNative = 0,
    kGUIFocusKeyboard = 1,
    kGUIFocusPassive = 2,
};

class GUIIDList
{
public:
    struct Entry
    {
        int32_t hint = 0;
        int32_t id = 0;
        bool focusable = false;
        Rectf rect{-1.0f, -1.0f, -1.0f, -1.0f};
    };

    // Where a KeyDown pass stands with the keyboard control.
    enum TabState : int32_t
    {
        kTabFocusNotSeen = 1,
        kTabFocusJustSeen = 2,
        kTabSuccessorSeen = 3,
    };

    // The keyboard-navigation neighbours seen during a KeyDown pass; -1
    // for none.
    struct KeyboardNavigation
    {
        int32_t tabState = kTabFocusNotSeen;
        int32_t firstKeyboardControl = -1;
        int32_t lastKeyboardControl = -1;
        // The focusable controls just before and just after the focused one.
        int32_t previousKeyboardControl = -1;
        int32_t nextKeyboardControl = -1;
        // The focused control is one of this list's.
        bool hasKeyboardControl = false;
    };

    // Starts a pass: requests search from the first entry again.
    void BeginPass();
    // The ID for the hint at the read position (Used events are answered by
    // the caller). `newID` makes an ID when no reusable entry follows.
    template <class MakeID>
    int32_t GetControlID(int32_t hint, bool focusable, MakeID&& newID);
    // Keeps the keyboard-navigation neighbours of a focusable control.
    void TrackKeyboardControl(int32_t id, int32_t keyboardControl);
    // Stores a focusable control's rectangle in the entry last handed out.
    void StoreRect(int32_t id, const Rectf& rect);

    const KeyboardNavigation& GetKeyboardNavigation() const { return m_Navigation; }
    size_t GetCount() const { return m_Entries.size(); }
    int32_t GetReadPosition() const { return m_ReadPosition; }

private:
    std::vector<Entry, stl_allocator<Entry, kMemManagerId>> m_Entries;
    int32_t m_ReadPosition = 0;
    KeyboardNavigation m_Navigation;
};

template <class MakeID>
int32_t GUIIDList::GetControlID(int32_t hint, bool focusable, MakeID&& newID)
{
    for (size_t i = static_cast<size_t>(m_ReadPosition); i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].hint != hint)
            continue;
        if (m_Entries[i].id != 0)
        {
            m_ReadPosition = static_cast<int32_t>(i) + 1;
            return m_Entries[i].id;
        }
        break;
    }
    Entry entry;
    entry.hint = hint;
    entry.id = newID();
    entry.focusable = focusable;
    m_Entries.push_back(entry);
    m_ReadPosition = static_cast<int32_t>(m_Entries.size());
    return entry.id;
}
