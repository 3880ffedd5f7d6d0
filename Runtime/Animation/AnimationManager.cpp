// The members of the legacy animation update, main thread only.
#include "Runtime/Animation/AnimationManager.h"

#include <algorithm>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Core/ThreadId.h"

namespace
{
std::vector<Animation*>& Members()
{
    static std::vector<Animation*> members;
    return members;
}
}  // namespace

void AddToAnimationManager(Animation& animation)
{
    MOXEL_ASSERT_MAIN_THREAD();
    std::vector<Animation*>& members = Members();
    if (std::find(members.begin(), members.end(), &animation) == members.end())
        members.push_back(&animation);
}

void RemoveFromAnimationManager(Animation& animation)
{
    MOXEL_ASSERT_MAIN_THREAD();
    std::vector<Animation*>& members = Members();
    members.erase(std::remove(members.begin(), members.end(), &animation), members.end());
}

void UpdateAnimationManager(float deltaTime)
{
    MOXEL_ASSERT_MAIN_THREAD();
    // By index: an update never adds or removes members, but stays safe if it does.
    std::vector<Animation*>& members = Members();
    for (size_t i = 0; i < members.size(); ++i)
        members[i]->UpdateAnimation(deltaTime);
}
