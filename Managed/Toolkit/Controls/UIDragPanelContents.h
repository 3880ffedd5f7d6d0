// UIDragPanelContents: on an item with a collider inside a draggable panel,
// hands the item's press, drag and scroll messages to that panel.
#pragma once

#include "Managed/Toolkit/Controls/UIDraggablePanel.h"

namespace toolkit
{
class UIDragPanelContents : public MonoBehaviour
{
public:
    Ref<UIDraggablePanel> draggablePanel;

    void Awake();
    void Start();
    void OnPress(bool pressed);
    void OnDrag(Vector2 delta);
    void OnScroll(float delta);

private:
    OSTRAC_REGISTRATION_ACCESS;

    bool Forwards();

    // A second way to name the panel in a scene, turned into draggablePanel on awake.
    Ref<UIPanel> panel;
};
}  // namespace toolkit
