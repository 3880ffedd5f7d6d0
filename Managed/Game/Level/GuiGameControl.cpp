#include "Managed/Game/Level/GuiGameControl.h"

#include "Managed/Engine/YieldInstructions.h"

namespace bookstore
{
void GuiGameControl::OpenDialog(const Ref<String>& id)
{
    dialogID = id;
    countingDialog = 0;
    SetCharacterPicture(String::Create((ostrac::Utf8(id) + "1").c_str()));
    Debug::Log("Dialog {}", id);
}

void GuiGameControl::SetCharacterPicture(const Ref<String>& portrait) { Debug::Log("Portrait {}", portrait); }

ostrac::Enumerator GuiGameControl::OpenCurtain() { co_yield WaitForSeconds::Create(curtainMoveSpeed); }
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::GuiGameControl, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(dialogPanel, curtainMoveSpeed);
    OSTRAC_METHOD(OpenCurtain);
}
