/*
 * Picks the child nearest to the point a draggable panel is heading for and starts a SpringPanel
 * that brings it to the middle. Recenter does the work, on enabling and after each drag; its first
 * run finds the panel among the parents and hooks OnDragFinished into it.
 */
#include "Managed/Toolkit/Controls/UICenterOnChild.h"

#include <string>

#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Tools/WispTools.h"
#include "Platform/ScriptRuntime/ClassOf.h"

namespace toolkit
{
void UICenterOnChild::OnEnable() { Recenter(); }

void UICenterOnChild::OnDragFinished()
{
    // The hook stays on the panel while this behaviour is disabled, hence the test.
    if (enabled())
        Recenter();
}

void UICenterOnChild::Recenter()
{
    if (!Alive(mDrag))
    {
        mDrag = WispTools::FindInParents<UIDraggablePanel>(gameObject().Get());
        if (!Alive(mDrag))
        {
            const std::string message = std::string(ostrac::ClassOf<UICenterOnChild>()->GetName()) + " requires " +
                                        ostrac::ClassOf<UIDraggablePanel>()->GetName() +
                                        " on a parent object in order to work";
            Debug::LogWarning(String::Create(message.c_str()).Get(), this);
            set_enabled(false);
            return;
        }
        // Assigned, not combined, so it replaces a handler the panel already had.
        mDrag->onDragFinished = UIDraggablePanel::OnDragFinished::Create(this, &UICenterOnChild::OnDragFinished);
    }
    if (!Alive(mDrag->panel()))
        return;
    const Ref<Transform> panelTrans = mDrag->panel()->transform();
    const Vector4 clip = mDrag->panel()->clipRange();
    // The clip centre is added to the panel's own local position, which gives a point in the
    // parent's space: a panel at y 100 with a clip centre of y -100 yields 0.
    Vector3 localCentre = panelTrans->localPosition();
    localCentre.x += clip.x;
    localCentre.y += clip.y;
    const Ref<Transform> panelParent = panelTrans->parent();
    const Vector3 centre = Alive(panelParent) ? panelParent->TransformPoint(localCentre) : localCentre;
    // The point the panel would coast to.
    const Vector3 aim = centre - mDrag->currentMomentum() * (mDrag->momentumAmount * 0.1f);
    // Cleared only after the aim is taken from it; from here on the spring alone should move the
    // panel.
    mDrag->set_currentMomentum(Vector3::zero());
    const Ref<Transform> self = transform();
    Ref<Transform> closest;
    float minDistance = 0.0f;
    for (int32_t i = 0; i < self->childCount(); ++i)
    {
        const Ref<Transform> child = self->GetChild(i);
        const float distance = (child->position() - aim).sqrMagnitude();
        // Squared distances sort like real ones. On a tie the earlier child stays chosen.
        if (!Alive(closest) || distance < minDistance)
        {
            closest = child;
            minDistance = distance;
        }
    }
    if (!Alive(closest))
    {
        mCenteredObject = nullptr;
        return;
    }
    mCenteredObject = closest->gameObject();
    // Measured in the panel's local space: a child 50 to the right of the centre gives x 50, and
    // the panel's goal lies 50 to the left of its present place.
    Vector3 offset = panelTrans->InverseTransformPoint(closest->position()) - panelTrans->InverseTransformPoint(centre);
    // An axis with a drag scale of 0 keeps the panel where it is.
    if (mDrag->scale.x == 0.0f)
        offset.x = 0.0f;
    if (mDrag->scale.y == 0.0f)
        offset.y = 0.0f;
    if (mDrag->scale.z == 0.0f)
        offset.z = 0.0f;
    SpringPanel::Begin(mDrag->gameObject().Get(), panelTrans->localPosition() - offset, kCenterStrength)->onFinished =
        onFinished;
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UICenterOnChild, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(onFinished); }
