// GuiGameControl: the level's HUD controller, as far as the day loop and the
// customers use it: the dialog being shown and its page, the dialog panel,
// the door-closing flag and the opening curtain the day waits for.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class GuiGameControl : public MonoBehaviour
{
public:
    // Opens dialog `id`: its first page, the panel left inactive (the dialog
    // pages themselves are not shown yet), so every later dialog can open.
    void OpenDialog(const Ref<String>& id);
    // Logs the portrait that would be shown.
    void SetCharacterPicture(const Ref<String>& portrait);
    // Ends once the curtain has had `curtainMoveSpeed` seconds to open.
    ostrac::Enumerator OpenCurtain();

    Ref<String> dialogID;
    int32_t countingDialog = 0;
    Ref<GameObject> dialogPanel;
    bool doorClosing = false;
    float curtainMoveSpeed = 1.0f;
};
}  // namespace bookstore
