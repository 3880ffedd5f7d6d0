// The members of the legacy animation update lists, main thread only.
#include "Runtime/Animation/AnimationManager.h"

#include <algorithm>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Core/ThreadId.h"

namespace
{
std::vector<Animation*> g_Lists[2];
// The members still to be updated in the walk of each list; one that leaves
// meanwhile is nulled here.
std::vector<Animation*>* g_Walking[2] = {nullptr, nullptr};
}  // namespace

void AddToAnimationManager(Animation& animation, bool physics)
{
    MOXEL_ASSERT_MAIN_THREAD();
    RemoveFromAnimationManager(animation);
    const int list = physics ? 1 : 0;
    g_Lists[list].push_back(&animation);
    animation.SetUpdateListIndex(list);
}

void RemoveFromAnimationManager(Animation& animation)
{
    MOXEL_ASSERT_MAIN_THREAD();
    const int list = animation.GetUpdateListIndex();
    if (list < 0)
        return;
    std::erase(g_Lists[list], &animation);
    if (g_Walking[list] != nullptr)
        std::replace(g_Walking[list]->begin(), g_Walking[list]->end(), &animation, static_cast<Animation*>(nullptr));
    animation.SetUpdateListIndex(-1);
}

void UpdateAnimationManager(bool physics, double time)
{
    MOXEL_ASSERT_MAIN_THREAD();
    const int list = physics ? 1 : 0;
    std::vector<Animation*> walking = std::move(g_Lists[list]);
    g_Lists[list].clear();
    g_Walking[list] = &walking;
    for (size_t i = 0; i < walking.size(); ++i)
    {
        Animation* member = walking[i];
        if (member == nullptr)
            continue;
        g_Lists[list].push_back(member);
        member->UpdateAnimation(time);
    }
    g_Walking[list] = nullptr;
}
