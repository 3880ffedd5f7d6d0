// DoorSensor: the entrance door's sensor, a trigger across the doorway. The
// door opens when someone steps into it and closes when they step out.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class DoorSensor : public MonoBehaviour
{
public:
    void OnTriggerEnter(Collider* other);
    void OnTriggerExit(Collider* other);
};
}  // namespace bookstore
