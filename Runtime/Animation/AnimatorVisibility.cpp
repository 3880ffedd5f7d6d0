// The animator's visibility: the renderers under it, their events, and the
// update an animator gets when it becomes visible.
#include "Runtime/Animation/Animator.h"

#include <algorithm>

#include "Runtime/Animation/AnimatorManager.h"
#include "Runtime/Animation/Kinetra/AvatarMemory.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/Renderer.h"

// Keeps one visible flag for the animator, derived from the renderers at or below its game object.
// RefreshVisibility rebuilds the renderer list and registers OnRendererEvent on each entry;
// ReleaseRenderers undoes both, so list and registrations have to change together. Renderer events
// end in SetVisible, which stores the flag and may update the animator at once when it turns from
// hidden to visible.
void Animator::ReleaseRenderers()
{
    for (Renderer* renderer : m_Renderers)
        renderer->RemoveEvent(&Animator::OnRendererEvent, this);
    m_Renderers.clear();
}

void Animator::RefreshVisibility()
{
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    // The old list goes first, or a renderer found again would be listed twice.
    ReleaseRenderers();
    if (m_CullingMode == kCullAlwaysAnimate)
    {
        // This mode listens to no renderer. The flag is written directly, not through SetVisible,
        // so no update runs here.
        m_Visible = true;
        return;
    }
    std::vector<Transform*> pending;
    if (Transform* root = gameObject->QueryTransform())
        pending.push_back(root);
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        for (const auto& entry : transform->GetGameObject().GetComponentList())
        {
            auto* renderer = DynamicObjectCast<Renderer>(entry.component);
            if (renderer == nullptr)
                continue;
            m_Renderers.push_back(renderer);
            renderer->AddEvent(&Animator::OnRendererEvent, this);
        }
        // Children in their order, the first visited first.
        for (int child = transform->GetChildrenCount() - 1; child >= 0; --child)
            pending.push_back(transform->GetChild(child));
    }
    // With renderers present the flag keeps its value until one of their events changes it.
    if (m_Renderers.empty())
        m_Visible = false;
}

void Animator::OnRendererEvent(void* animatorPointer, Object* renderer, int eventCode)
{
    // The pointer is the `this` that RefreshVisibility passed to AddEvent.
    auto& animator = *static_cast<Animator*>(animatorPointer);
    if (eventCode == kRendererBecameVisibleEvent)
    {
        animator.SetVisible(true);
        return;
    }
    if (eventCode == kObjectEventDestroying)
    {
        // The dying renderer leaves the list before the scan below, which would otherwise still
        // query it. The last entry fills its place, so the order of the list isn't kept.
        auto found = std::find(animator.m_Renderers.begin(), animator.m_Renderers.end(), renderer);
        if (found != animator.m_Renderers.end())
        {
            *found = animator.m_Renderers.back();
            animator.m_Renderers.pop_back();
        }
    }
    else if (eventCode != kRendererBecameInvisibleEvent)
    {
        return;
    }
    // One renderer going invisible hides the animator only if no other is still visible; an empty
    // list gives false.
    animator.SetVisible(std::any_of(animator.m_Renderers.begin(), animator.m_Renderers.end(),
                                    [](Renderer* other) { return other->IsInScene() && other->IsVisibleInScene(); }));
}

void Animator::SetVisible(bool visible)
{
    // Taken before m_Visible is overwritten, since the change can't be seen afterwards.
    const bool becomesVisible = visible && !m_Visible;
    m_Visible = visible;
    const AnimatorManager* manager = GetAnimatorManagerPtr();
    if (!becomesVisible || !IsWorldPlaying() || manager == nullptr)
        return;
    const float deltaTime = manager->GetFrameTiming().deltaTime;
    const bool listed = m_NormalListIndex >= 0 || m_PhysicsListIndex >= 0;
    // EnsureEvaluationData comes last, so it runs only when an update is otherwise due, and its
    // success precedes the use of m_Evaluation.memory.
    if (deltaTime == 0.0f || !listed || !EnsureEvaluationData())
        return;
    kinetra::AvatarMemory& memory = *m_Evaluation.memory;
    // Must be read before m_FirstEval is set below, or it would be true in every culling mode.
    const bool evaluate = m_CullingMode == kCullCompletely || memory.m_FirstEval;
    memory.m_FirstEval = true;
    memory.m_SkeletonPoseOutputReady = false;
    Animator* self = this;
    UpdateAnimators(&self, 1, evaluate, true, deltaTime, 0.0f);
}

void Animator::OnDidAddComponent(Object* component)
{
    if (DynamicObjectCast<Renderer>(component) != nullptr)
        RefreshVisibility();
}
