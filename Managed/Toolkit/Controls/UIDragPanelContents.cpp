/*
 * Passes an item's press, drag and wheel messages on to a draggable panel. A draggablePanel set
 * beforehand comes first, then the one on `panel`, added there if absent, and last one found among
 * the parents.
 */
#include "Managed/Toolkit/Controls/UIDragPanelContents.h"

#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
void UIDragPanelContents::Awake()
{
    if (!Alive(panel))
        return;
    if (!Alive(draggablePanel))
    {
        draggablePanel = panel->GetComponent<UIDraggablePanel>();
        if (!Alive(draggablePanel))
            draggablePanel = panel->gameObject()->AddComponent<UIDraggablePanel>();
    }
    // Cleared even when draggablePanel was already set, so the conversion happens once.
    panel = nullptr;
}

void UIDragPanelContents::Start()
{
    // The search waits for Start, so that what Awake settled takes precedence.
    if (!Alive(draggablePanel))
        draggablePanel = WispTools::FindInParents<UIDraggablePanel>(gameObject().Get());
}

bool UIDragPanelContents::Forwards()
{
    return enabled() && WispTools::GetActive(gameObject()) && Alive(draggablePanel);
}

void UIDragPanelContents::OnPress(bool pressed)
{
    if (Forwards())
        draggablePanel->Press(pressed);
}

// The message's delta is dropped, as Drag takes no argument.
void UIDragPanelContents::OnDrag(Vector2)
{
    if (Forwards())
        draggablePanel->Drag();
}

void UIDragPanelContents::OnScroll(float delta)
{
    if (Forwards())
        draggablePanel->Scroll(delta);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UIDragPanelContents, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(draggablePanel);
    OSTRAC_FIELDS(panel).Private().Attribute<MoxelEngine::SerializeField>();
}
