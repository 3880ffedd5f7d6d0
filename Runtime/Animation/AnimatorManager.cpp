// The two animator update lists and their passes, main thread only.
#include "Runtime/Animation/AnimatorManager.h"

#include <cmath>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/ThreadId.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
// Tracks the animators that take part in updates and hands a whole list to UpdateAnimators, once
// to evaluate and once to write. An animator stores its own position in a list, with -1 for not
// listed, so joining, leaving and the membership test need no search. The evaluate and write calls
// of a list apply the same time test, so they agree when given the same timing. The global pointer
// is set by the create call and null again after the destroy call.
AnimatorManager* g_AnimatorManager = nullptr;

// Swaps the list's last member into the animator's position.
void RemoveFromAnimatorList(std::vector<Animator*>& list, Animator& animator, int32_t index,
                            void (Animator::*setIndex)(int32_t))
{
    if (index < 0)
        return;
    MOXEL_ASSERT_MSG(static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)] == &animator,
                     "an animator's list position is stale");
    Animator* moved = list.back();
    // With A, B, C, D listed and B leaving from position 1, D moves to 1 and is told so, which
    // leaves A, D, C. When the leaving animator is itself the last member, it gets its own
    // position again here, so the -1 has to be set after this step.
    list[static_cast<size_t>(index)] = moved;
    (moved->*setIndex)(index);
    list.pop_back();
    (animator.*setIndex)(-1);
}
}  // namespace

void AnimatorManager::AddAnimator(Animator& animator)
{
    MOXEL_ASSERT_MAIN_THREAD();
    if (!animator.GetEnabled() || !animator.IsActive() || animator.GetRuntimeAnimatorController() == nullptr)
        return;
    if (animator.GetNormalListIndex() >= 0 || animator.GetPhysicsListIndex() >= 0)
        return;
    // The mode is read on joining. A listed animator has already returned above, so after a change
    // of mode it must be removed and added again to switch lists.
    if (animator.GetUpdateMode() == Animator::kUpdateAnimatePhysics)
    {
        animator.SetPhysicsListIndex(static_cast<int32_t>(m_PhysicsList.size()));
        m_PhysicsList.push_back(&animator);
        return;
    }
    animator.SetNormalListIndex(static_cast<int32_t>(m_NormalList.size()));
    m_NormalList.push_back(&animator);
}

void AnimatorManager::RemoveAnimator(Animator& animator)
{
    MOXEL_ASSERT_MAIN_THREAD();
    RemoveFromAnimatorList(m_NormalList, animator, animator.GetNormalListIndex(), &Animator::SetNormalListIndex);
    RemoveFromAnimatorList(m_PhysicsList, animator, animator.GetPhysicsListIndex(), &Animator::SetPhysicsListIndex);
}

void AnimatorManager::EvaluatePhysicsList(const AnimatorFrameTiming& timing)
{
    if (!m_PhysicsList.empty() && timing.fixedDeltaTime != 0.0f)
        UpdateAnimators(m_PhysicsList.data(), m_PhysicsList.size(), true, false, timing.fixedDeltaTime, 0.0f);
}

void AnimatorManager::WritePhysicsList(const AnimatorFrameTiming& timing)
{
    if (!m_PhysicsList.empty() && timing.fixedDeltaTime != 0.0f)
        UpdateAnimators(m_PhysicsList.data(), m_PhysicsList.size(), false, true, timing.fixedDeltaTime, 0.0f);
}

void AnimatorManager::EvaluateNormalList(const AnimatorFrameTiming& timing)
{
    // Stored before the test, so GetFrameTiming is current even when the list is empty or time
    // stands still.
    m_FrameTiming = timing;
    if (!m_NormalList.empty() && ShouldUpdateNormalList(timing))
        UpdateAnimators(m_NormalList.data(), m_NormalList.size(), true, false, timing.deltaTime,
                        timing.unscaledDeltaTime);
}

void AnimatorManager::WriteNormalList(const AnimatorFrameTiming& timing)
{
    if (!m_NormalList.empty() && ShouldUpdateNormalList(timing))
        UpdateAnimators(m_NormalList.data(), m_NormalList.size(), false, true, timing.deltaTime,
                        timing.unscaledDeltaTime);
}

bool AnimatorManager::ShouldUpdateNormalList(const AnimatorFrameTiming& timing)
{
    // At scale 0 with 0.02 seconds of real time this is true; at scale 1 with a delta of 0 it is
    // false, however much real time went by.
    return timing.deltaTime > 0.0f || (std::fabs(timing.timeScale) <= 1e-6f && timing.unscaledDeltaTime > 0.0f);
}

void CreateAnimatorManager()
{
    MOXEL_ASSERT_MSG(g_AnimatorManager == nullptr, "the animator manager is created twice");
    g_AnimatorManager = LabelNewObject<AnimatorManager>(kMemAnimationId);
}

void DestroyAnimatorManager()
{
    if (g_AnimatorManager == nullptr)
        return;
    LabelDeleteObject(g_AnimatorManager, kMemAnimationId);
    g_AnimatorManager = nullptr;
}

AnimatorManager* GetAnimatorManagerPtr() { return g_AnimatorManager; }
