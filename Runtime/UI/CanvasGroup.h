// UI::CanvasGroup: a behaviour fading the UI sub-tree below it and holding
// its interaction settings, read by the UI library. Elements carry the
// product of the groups between them and their canvas; a canvas multiplies
// in the groups between it and its parent canvas.
#pragma once

#include "Runtime/Objects/Behaviour.h"

class Transform;

namespace UI
{
class CanvasGroup : public Behaviour
{
    DECLARE_OBJECT_CLASS(CanvasGroup, Behaviour, 225, false)
public:
    CanvasGroup(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    // Enabling, disabling and (de)activation change what the elements see.
    void AddToManager() override { NotifyCanvasGroupChanged(); }
    void RemoveFromManager() override { NotifyCanvasGroupChanged(); }
    // Keeps the alpha within 0 .. 1 (a NaN, logged, becomes 1).
    void CheckConsistency() override;
    // "OnCanvasGroupChanged" to the game object and all below it, while it
    // is active in the hierarchy.
    void NotifyCanvasGroupChanged();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float GetAlpha() const { return m_Alpha; }
    void SetAlpha(float alpha) { m_Alpha = alpha; }
    bool GetInteractable() const { return m_Interactable; }
    void SetInteractable(bool value) { m_Interactable = value; }
    bool GetBlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool value) { m_BlocksRaycasts = value; }
    bool GetIgnoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { m_IgnoreParentGroups = value; }

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};
// The product of the enabled groups from `from` up to, not including,
// `stop` (the top when null), times `inherited`; a group that ignores its
// parents ends the walk there without the inherited alpha.
float ComputeGroupAlpha(Transform* from, Transform* stop, float inherited);
}  // namespace UI
