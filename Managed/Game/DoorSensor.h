// DoorSensor: the shop's automatic double door, on the entrance's "Sensor".
// A hit opens both leaves, playing "Door1Open" on the first and "Door2Open"
// on the second; they close ("Door1Close", "Door2Close") two seconds after
// the last hit, so repeated hits hold them open without opening them again.
// Whoever steps into the sensor's trigger hits it; the player and walking
// scripts hit it directly. The sensor is the leaves' holder rather than a
// leaf, so that a leaf turning does not carry the trigger away.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class DoorSensor : public MonoBehaviour
{
public:
    void Start();
    void Update();
    void OnTriggerEnter(Collider* other);
    void OnTriggerExit(Collider* other);

    // Opens the doors when they are closed, and restarts the hold.
    void GetHit();

    // Elements 0 and 1 are the two leaves, each with an Animation.
    ostrac::Array<Ref<GameObject>> door;
    bool doorOpen = false;
    // Seconds since the last hit.
    float holdOpenTime = 0.0f;
    // The leaves' local positions when the sensor started.
    ostrac::Array<Vector3> originPosDoor = ostrac::Array<Vector3>::Create(2);

private:
    // Cross-fades each leaf there is to its clip of the pair.
    void FadeDoors(const char* first, const char* second);
};
}  // namespace bookstore
