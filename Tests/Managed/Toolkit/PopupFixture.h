// A popup list on the real event camera: a 100 by 40 button under a panel
// on the 2D UI layer, with the test font and an atlas of a borderless
// background ("back") and a highlight with 2-pixel borders ("glow").
#pragma once

#include <initializer_list>

#include "Managed/Toolkit/Controls/UIPopupList.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Tests/Managed/Toolkit/InputFixture.h"

class PopupTest : public InputTest
{
protected:
    PopupTest();
    ~PopupTest() override;

    static constexpr float kButtonWidth = 100.0f;
    static constexpr float kButtonHeight = 40.0f;
    static constexpr float kHighlightBorder = 2.0f;

    // A list of those items on a button whose centre is at the screen point.
    ostrac::Ref<toolkit::UIPopupList> AddList(const char* name, float x, float y,
                                              std::initializer_list<const char*> items);

    ostrac::Ref<toolkit::UIPanel> m_Panel;
    ostrac::Ref<toolkit::UIFont> m_Font;
    ostrac::Ref<toolkit::UIAtlas> m_Atlas;
};
