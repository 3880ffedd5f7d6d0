// GUIIDList's pass bookkeeping and keyboard navigation.
#include "Runtime/IMGUI/GUIIDList.h"

void GUIIDList::BeginPass()
{
    m_ReadPosition = 0;
    m_Navigation = KeyboardNavigation{};
}

void GUIIDList::TrackKeyboardControl(int32_t id, int32_t keyboardControl)
{
    if (m_Navigation.firstKeyControl == -1)
        m_Navigation.firstKeyControl = id;
    if (id == keyboardControl)
        m_Navigation.hasKeyboardControl = true;
    else if (m_Navigation.hasKeyboardControl && m_Navigation.nextKeyControl == -1)
        m_Navigation.nextKeyControl = id;
    else if (!m_Navigation.hasKeyboardControl)
        m_Navigation.previousKeyControl = id;
    m_Navigation.lastKeyControl = id;
}

void GUIIDList::StoreRect(int32_t id, const Rectf& rect)
{
    const int32_t last = m_ReadPosition - 1;
    if (last >= 0 && m_Entries[static_cast<size_t>(last)].id == id && m_Entries[static_cast<size_t>(last)].focusable)
        m_Entries[static_cast<size_t>(last)].rect = rect;
}
