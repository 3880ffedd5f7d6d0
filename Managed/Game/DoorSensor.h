// DoorSensor: the entrance door's sensor, a trigger across the doorway. The
// door opens when someone steps into it and closes when they step out,
// playing its Animation's clips "Door1Open" and "Door1Close". The sensor is
// the door's sibling, so that the door turning does not carry the trigger
// away from whoever stands in it.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class DoorSensor : public MonoBehaviour
{
public:
    void OnTriggerEnter(Collider* other);
    void OnTriggerExit(Collider* other);

private:
    // Plays the clip on the door, the sensor's sibling named "Door".
    void PlayDoor(const char* clip);
};
}  // namespace bookstore
