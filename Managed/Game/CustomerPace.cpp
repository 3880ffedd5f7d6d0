#include "Managed/Game/CustomerPace.h"

#include <iterator>

#include "Managed/Engine/Animation.h"

namespace bookstore
{
namespace
{
constexpr float kWalkSeconds = 2.0f;
constexpr float kCrossFadeSeconds = 0.3f;
// The walk times after which the left leg's pose is logged; both come before
// the fade, so the pose is the walk's alone whatever the frame rate.
constexpr float kPoseTimes[] = {0.25f, 1.2f};
}  // namespace

void CustomerPace::LateUpdate()
{
    const Ref<Animation> animation = GetComponent<Animation>();
    if (!animation)
        return;
    const Ref<AnimationState> walk = animation->get_Item(String::Create("WalkCycle"));
    const int32_t poseCount = static_cast<int32_t>(std::size(kPoseTimes));
    if (!m_Waiting && walk && m_PosesLogged < poseCount && walk->time() >= kPoseTimes[m_PosesLogged])
    {
        ++m_PosesLogged;
        if (const Ref<Transform> leg = transform()->Find(String::Create("Hips/LeftLeg")))
        {
            const Quaternion pose = leg->localRotation();
            Debug::Log("Walk pose at {}: {} {} {} {}", walk->time(), pose.x, pose.y, pose.z, pose.w);
        }
    }
    if (!m_Waiting && Time::time() >= kWalkSeconds)
    {
        m_Waiting = true;
        animation->CrossFade(String::Create("Wait"), kCrossFadeSeconds);
        Debug::Log("The customer waits");
        // The talk follows once the wait has played out.
        if (const Ref<AnimationState> talk = animation->PlayQueued(String::Create("Talk")))
            Debug::Log("Queued {} ({:F2} s)", talk->name(), talk->length());
    }
}

void CustomerPace::Footstep(float time) { Debug::Log("Footstep at {}", time); }
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::CustomerPace, MoxelEngine::MonoBehaviour) { OSTRAC_METHOD(Footstep); }
