// GUIIDList's pass bookkeeping and keyboard navigation.
#include "Runtime/IMGUI/GUIIDList.h"

void GUIIDList::BeginPass()
{
    // The entries stay, which lets the next pass find the same IDs again.
    m_ReadPosition = 0;
    m_Navigation = KeyboardNavigation{};
}

// With controls 5, 6 and 7 and the focus on 6, 5 becomes first and previous, 6 marks the focus as
// seen, and 7 becomes next and last. If none has the focus, previous ends up equal to last.
void GUIIDList::TrackKeyboardControl(int32_t id, int32_t keyboardControl)
{
    KeyboardNavigation& navigation = m_Navigation;
    if (navigation.tabState == kTabFocusJustSeen)
    {
        navigation.nextKeyboardControl = id;
        navigation.tabState = kTabSuccessorSeen;
    }
    else if (navigation.tabState == kTabFocusNotSeen)
    {
        if (navigation.firstKeyboardControl == -1)
            navigation.firstKeyboardControl = id;
        if (id == keyboardControl)
        {
            navigation.tabState = kTabFocusJustSeen;
            navigation.hasKeyboardControl = true;
        }
        else
            navigation.previousKeyboardControl = id;
    }
    navigation.lastKeyboardControl = id;
}

void GUIIDList::StoreRect(int32_t id, const Rectf& rect)
{
    // The entry last handed out lies just before the read position; at 0 none has been handed out
    // in this pass.
    const int32_t last = m_ReadPosition - 1;
    if (last >= 0 && m_Entries[static_cast<size_t>(last)].id == id && m_Entries[static_cast<size_t>(last)].focusable)
        m_Entries[static_cast<size_t>(last)].rect = rect;
}
