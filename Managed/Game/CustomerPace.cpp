#include "Managed/Game/CustomerPace.h"

#include "Managed/Engine/Animation.h"

namespace bookstore
{
namespace
{
constexpr float kWalkSeconds = 2.0f;
constexpr float kFadeSeconds = 0.3f;
// The frames after which the left leg's pose is logged.
constexpr int32_t kPoseFrames[] = {15, 45};
}  // namespace

void CustomerPace::LateUpdate()
{
    ++m_Frame;
    const Ref<Animation> animation = GetComponent<Animation>();
    if (!animation)
        return;
    for (int32_t frame : kPoseFrames)
    {
        if (frame != m_Frame)
            continue;
        const Ref<Transform> leg = transform()->Find(String::Create("Hips/LeftLeg"));
        const Ref<AnimationState> walk = animation->get_Item(String::Create("WalkCycle"));
        if (!leg || !walk)
            continue;
        const Quaternion pose = leg->localRotation();
        Debug::Log("Walk pose at {}: {} {} {} {}", walk->time(), pose.x, pose.y, pose.z, pose.w);
    }
    if (!m_Waiting && Time::time() >= kWalkSeconds)
    {
        m_Waiting = true;
        animation->CrossFade(String::Create("Wait"), kFadeSeconds);
        Debug::Log("The customer waits");
    }
}

void CustomerPace::Footstep(float time) { Debug::Log("Footstep at {}", time); }
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::CustomerPace, MoxelEngine::MonoBehaviour) { OSTRAC_METHOD(Footstep); }
