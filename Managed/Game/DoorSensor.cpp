#include "Managed/Game/DoorSensor.h"

namespace bookstore
{
void DoorSensor::OnTriggerEnter(Collider* other) { Debug::Log("The door opens for {}", other->gameObject()->name()); }

void DoorSensor::OnTriggerExit(Collider* other)
{
    Debug::Log("The door closes behind {}", other->gameObject()->name());
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::DoorSensor, MoxelEngine::MonoBehaviour) {}
