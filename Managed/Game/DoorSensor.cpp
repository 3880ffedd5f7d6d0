#include "Managed/Game/DoorSensor.h"

#include "Managed/Engine/Animation.h"

namespace bookstore
{
void DoorSensor::OnTriggerEnter(Collider* other)
{
    Debug::Log("The door opens for {}", other->gameObject()->name());
    PlayDoor("Door1Open");
}

void DoorSensor::OnTriggerExit(Collider* other)
{
    Debug::Log("The door closes behind {}", other->gameObject()->name());
    PlayDoor("Door1Close");
}

void DoorSensor::PlayDoor(const char* clip)
{
    const Ref<Transform> entrance = transform()->parent();
    const Ref<Transform> door = entrance ? entrance->Find(String::Create("Door")) : Ref<Transform>();
    if (!door)
        return;
    if (const Ref<Animation> animation = door->GetComponent<Animation>())
        animation->Play(String::Create(clip));
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::DoorSensor, MoxelEngine::MonoBehaviour) {}
