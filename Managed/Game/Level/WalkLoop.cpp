/*
 * Update picks the waypoint and works out the direction and facing, and LateUpdate then turns and
 * moves the figure by them. The two share relative and rotation, so a zero relative is how Update
 * tells LateUpdate to stand still.
 */
#include "Managed/Game/Level/WalkLoop.h"

#include "Managed/Engine/Animation.h"
#include "Managed/Engine/AnimationState.h"
#include "Managed/Game/DoorSensor.h"

namespace bookstore
{
namespace
{
constexpr float kWalkClipSpeed = 1.6f;
// Squared distances: the doors open within about 0.32 units, a waypoint is
// reached within 0.01.
constexpr float kDoorReachSquared = 0.1f;
constexpr float kArrivalSquared = 0.0001f;
constexpr float kSecondsPerUnit = 3.0f;
}  // namespace

void WalkLoop::Start()
{
    if (waypoint.Length() == 0)
        Debug::LogError("WalkLoop has no waypoint: the figure stands still");
    const Ref<Animation> walk = character ? character->GetComponent<Animation>() : nullptr;
    if (!walk)
        return;
    const Ref<String> cycle = String::Create("WalkCycle");
    if (const Ref<AnimationState> state = walk->GetState(cycle))
    {
        state->set_wrapMode(WrapMode::Loop);
        state->set_speed(kWalkClipSpeed);
    }
    walk->Play(cycle);
}

void WalkLoop::Update()
{
    const int32_t count = waypoint.Length();
    // A stored index off the loop starts it again from its first waypoint.
    if (pos < 0 || pos >= count)
        pos = 0;
    if (count == 0 || !waypoint[pos])
    {
        // Without this the figure would go on walking in the last direction computed.
        relative = Vector3::zero();
        return;
    }
    const Vector3 own = transform()->position();
    if (door)
    {
        doorRelative = door->position() - own;
        if (doorRelative.sqrMagnitude() < kDoorReachSquared)
            if (const Ref<GameObject> sensor = GameObject::Find(String::Create("Sensor")))
                if (const Ref<DoorSensor> doors = sensor->GetComponent<DoorSensor>())
                    doors->GetHit();
    }
    relative = waypoint[pos]->position() - own;
    // A zero vector has no direction to look in, so the last facing is kept.
    if (relative != Vector3::zero())
        rotation = Quaternion::LookRotation(relative, Vector3::up());
    // The modulo closes the loop: with 4 waypoints, 3 is followed by 0. The new target takes
    // effect in the next Update, since relative still points to the old one.
    if (relative.sqrMagnitude() < kArrivalSquared)
        pos = (pos + 1) % count;
}

void WalkLoop::LateUpdate()
{
    if (waypoint.Length() == 0)
        return;
    const Ref<Transform> own = transform();
    const Vector3 angles = own->eulerAngles();
    // Only the vertical angle is taken over, so a waypoint at another height does not tilt the
    // figure.
    own->set_eulerAngles(Vector3(angles.x, rotation.eulerAngles().y, angles.z));
    own->set_position(own->position() + relative.normalized() * (Time::deltaTime() / kSecondsPerUnit));
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::WalkLoop, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(waypoint, door, character, pos, doorRelative, relative, rotation, isReverse);
}
