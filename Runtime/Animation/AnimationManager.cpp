// The members of the legacy animation update, main thread only.
#include "Runtime/Animation/AnimationManager.h"

#include <algorithm>
#include <vector>

#include "Runtime/Animation/Animation.h"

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
    std::vector<Animation*>& members = Members();
    if (std::find(members.begin(), members.end(), &animation) == members.end())
        members.push_back(&animation);
}

void RemoveFromAnimationManager(Animation& animation)
{
    std::vector<Animation*>& members = Members();
    members.erase(std::remove(members.begin(), members.end(), &animation), members.end());
}

void UpdateAnimationManager(float deltaTime)
{
    // By index: an update never adds or removes members, but stays safe if it does.
    std::vector<Animation*>& members = Members();
    for (size_t i = 0; i < members.size(); ++i)
        members[i]->UpdateAnimation(deltaTime);
}
