// UIButtonKeys: moves the keyboard or controller selection from this
// button to its neighbours with the arrow keys and Tab (Shift+Tab walks
// the other way), or to a given button on click; a button may start
// selected.
#pragma once

#include "Managed/Engine/KeyCode.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UIButtonKeys : public MonoBehaviour
{
public:
    bool startsSelected = false;
    Ref<UIButtonKeys> selectOnClick;
    Ref<UIButtonKeys> selectOnUp;
    Ref<UIButtonKeys> selectOnDown;
    Ref<UIButtonKeys> selectOnLeft;
    Ref<UIButtonKeys> selectOnRight;

    void Start();
    void OnKey(MoxelEngine::KeyCode key);
    void OnClick();

private:
    OSTRAC_REGISTRATION_ACCESS;

    // Selects the neighbour's object; nothing when there is none.
    static bool Select(const Ref<UIButtonKeys>& neighbour);
};
}  // namespace toolkit
