/*
 * Runs a double door from a single flag and a single timer. GetHit opens the leaves and resets the
 * timer, Update adds frame time while the door is open and closes it past the limit, and both go
 * through FadeDoors, so the two leaves change together.
 */
#include "Managed/Game/DoorSensor.h"

#include "Managed/Engine/Animation.h"

namespace bookstore
{
namespace
{
constexpr float kHoldOpenSeconds = 2.0f;
// Must not exceed the length of originPosDoor, which Start indexes with the same counter.
constexpr int32_t kLeaves = 2;
}  // namespace

void DoorSensor::Start()
{
    for (int32_t leaf = 0; leaf < kLeaves && door && leaf < door.Length(); ++leaf)
    {
        if (door[leaf])
            originPosDoor[leaf] = door[leaf]->transform()->localPosition();
    }
}

void DoorSensor::Update()
{
    if (!doorOpen)
        return;
    holdOpenTime += Time::deltaTime();
    // Hits at 0 and 1.5 seconds close the door just after 3.5.
    if (holdOpenTime > kHoldOpenSeconds)
    {
        FadeDoors("Door1Close", "Door2Close");
        doorOpen = false;
    }
}

void DoorSensor::OnTriggerEnter(Collider* other)
{
    Debug::Log("The door opens for {}", other->gameObject()->name());
    GetHit();
}

// The doors close on the hold timer, not when someone steps out.
void DoorSensor::OnTriggerExit(Collider* other)
{
    Debug::Log("The door closes behind {}", other->gameObject()->name());
}

void DoorSensor::GetHit()
{
    if (!doorOpen)
    {
        FadeDoors("Door1Open", "Door2Open");
        doorOpen = true;
    }
    holdOpenTime = 0.0f;
}

void DoorSensor::FadeDoors(const char* first, const char* second)
{
    const char* clips[kLeaves] = {first, second};
    for (int32_t leaf = 0; leaf < kLeaves && door && leaf < door.Length(); ++leaf)
    {
        // A missing leaf is skipped without stopping the other one.
        if (!door[leaf])
            continue;
        if (const Ref<Animation> animation = door[leaf]->GetComponent<Animation>())
            animation->CrossFade(String::Create(clips[leaf]));
    }
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::DoorSensor, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(door); }
